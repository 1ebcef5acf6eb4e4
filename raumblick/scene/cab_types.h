#pragma once
// The cab types of the ride: the eight rows the options list in this order (`LokStand` is the row
// index), then the road row and the free-flight row.

#include <array>

namespace raumblick {

struct CabType {
    const char* picture; // in the program folder; empty: none
    unsigned nameId;     // 0: not listed; 1: the free-flight row
    const char* name;    // the text of nameId
    float topSpeed;      // km/h
    float lookAngle;     // degrees
    const char* horn;    // sound file; empty: none
};

inline constexpr int kListedCabTypes = 8;
inline constexpr int kRoadCabRow = 8;
inline constexpr int kFlightCabRow = 9;

inline constexpr std::array<CabType, 10> kCabTypes = {{
    {"ice3.jpg", 158, "ICE3", 250, 0, "ice3.wav"},
    {"br101.jpg", 163, "BR 101", 220, 0, "br101.wav"},
    {"br111.jpg", 155, "Class 111 DB", 160, 0, "br111.wav"},
    {"br110.jpg", 156, "Class 110 DB", 150, 0, "br110.wav"},
    {"br52.jpg", 157, "Class 52 DRG", 80, 15, "br52.wav"},
    {"br218.jpg", 159, "Class 218 DB", 140, 0, "br218.wav"},
    {"br421.jpg", 160, "Re 421", 140, 0, "br421.wav"},
    {"", 154, "Without driver's cab", 150, 0, ""},
    {"touran.jpg", 0, "", 180, 0, "touran.wav"},
    {"", 1, "", 100, 15, ""},
}};

} // namespace raumblick
