#pragma once
// The cab types of the ride: the eight rows the options list in this order (`LokStand` is the row
// index), then the road row and the free-flight row. The window outlines are in the pixels of
// the row's picture (tools/make_cab_data.py draws the pictures from the same outlines); a row
// without a picture uses the 100 x 100 outline of the picture-less panel.

#include <array>

namespace raumblick {

struct CabPoint {
    int x = 0, y = 0;
};
// Ends every window outline.
inline constexpr CabPoint kOutlineEnd{-1, -1};

// The steering wheel in picture pixels; fullLock is the wheel's angle at full lock in degrees.
struct SteeringWheel {
    int x, y, radius, rim, fullLock;
};

// The outlines of the picture rows (pictures of 1600 x 1200).
namespace cab_outline {
inline constexpr CabPoint kIce3Left[] = {{150, 130}, {780, 60},  {780, 640},
                                         {230, 700}, {120, 520}, kOutlineEnd};
inline constexpr CabPoint kIce3Right[] = {{820, 60},   {1450, 130}, {1480, 520},
                                          {1370, 700}, {820, 640},  kOutlineEnd};
inline constexpr CabPoint kBr101Left[] = {{200, 150}, {770, 150}, {770, 620}, {160, 620}, kOutlineEnd};
inline constexpr CabPoint kBr101Right[] = {{830, 150}, {1400, 150}, {1440, 620}, {830, 620}, kOutlineEnd};
inline constexpr CabPoint kBr111Left[] = {{180, 180}, {760, 140}, {760, 600},
                                          {200, 640}, {150, 400}, kOutlineEnd};
inline constexpr CabPoint kBr111Right[] = {{840, 140},  {1420, 180}, {1450, 400},
                                           {1400, 640}, {840, 600},  kOutlineEnd};
inline constexpr CabPoint kBr110Left[] = {{220, 200}, {760, 170}, {760, 580}, {220, 620}, kOutlineEnd};
inline constexpr CabPoint kBr110Right[] = {{840, 170}, {1380, 200}, {1380, 620}, {840, 580}, kOutlineEnd};
inline constexpr CabPoint kBr52[] = {{912, 84}, {1378, 1}, {1551, 912}, {1103, 1006}, kOutlineEnd};
inline constexpr CabPoint kBr218Side[] = {{40, 160}, {300, 200}, {300, 640}, {40, 700}, kOutlineEnd};
inline constexpr CabPoint kBr218Front[] = {{380, 160}, {1220, 160}, {1220, 600}, {380, 600}, kOutlineEnd};
inline constexpr CabPoint kBr218Other[] = {{1300, 200}, {1560, 160}, {1560, 700}, {1300, 640}, kOutlineEnd};
inline constexpr CabPoint kBr421SideLeft[] = {{30, 180}, {240, 220}, {240, 620}, {30, 660}, kOutlineEnd};
inline constexpr CabPoint kBr421Left[] = {{300, 140}, {780, 120}, {780, 580}, {300, 600}, kOutlineEnd};
inline constexpr CabPoint kBr421Right[] = {{820, 120}, {1300, 140}, {1300, 600}, {820, 580}, kOutlineEnd};
inline constexpr CabPoint kBr421SideRight[] = {
    {1360, 220}, {1570, 180}, {1570, 660}, {1360, 620}, kOutlineEnd};
inline constexpr CabPoint kTouranScreen[] = {{260, 60},  {1340, 60}, {1480, 560}, {1200, 640},
                                             {400, 640}, {120, 560}, kOutlineEnd};
inline constexpr CabPoint kTouranLeft[] = {{0, 120}, {150, 80}, {60, 600}, {0, 640}, kOutlineEnd};
inline constexpr CabPoint kTouranRight[] = {{1450, 80}, {1600, 120}, {1600, 640}, {1540, 600}, kOutlineEnd};
// Rows without a picture: the top 87 % of the 100 x 100 fallback.
inline constexpr CabPoint kOpen[] = {{0, 0}, {99, 0}, {99, 87}, {0, 87}, kOutlineEnd};
} // namespace cab_outline

inline constexpr SteeringWheel kRoadWheel{915, 1190, 420, 50, 140};

struct CabType {
    const char* picture;                       // in the program folder; empty: none
    unsigned nameId;                           // 0: not listed; 1: the free-flight row
    const char* name;                          // the text of nameId
    float topSpeed;                            // km/h
    float lookAngle;                           // degrees
    const char* horn;                          // sound file; empty: none
    std::array<const CabPoint*, 4> outlines{}; // window outlines; null where a row has fewer
    const char* secondSound = "";              // empty in every row
    const SteeringWheel* wheel = nullptr;      // the road row only
};

inline constexpr int kListedCabTypes = 8;
inline constexpr int kRoadCabRow = 8;
inline constexpr int kFlightCabRow = 9;

namespace co = cab_outline;
inline constexpr std::array<CabType, 10> kCabTypes = {{
    {"ice3.jpg", 158, "ICE3", 250, 0, "ice3.wav", {co::kIce3Left, co::kIce3Right}},
    {"br101.jpg", 163, "BR 101", 220, 0, "br101.wav", {co::kBr101Left, co::kBr101Right}},
    {"br111.jpg", 155, "Class 111 DB", 160, 0, "br111.wav", {co::kBr111Left, co::kBr111Right}},
    {"br110.jpg", 156, "Class 110 DB", 150, 0, "br110.wav", {co::kBr110Left, co::kBr110Right}},
    {"br52.jpg", 157, "Class 52 DRG", 80, 15, "br52.wav", {co::kBr52}},
    {"br218.jpg",
     159,
     "Class 218 DB",
     140,
     0,
     "br218.wav",
     {co::kBr218Side, co::kBr218Front, co::kBr218Other}},
    {"br421.jpg",
     160,
     "Re 421",
     140,
     0,
     "br421.wav",
     {co::kBr421SideLeft, co::kBr421Left, co::kBr421Right, co::kBr421SideRight}},
    {"", 154, "Without driver's cab", 150, 0, "", {co::kOpen}},
    {"touran.jpg",
     0,
     "",
     180,
     0,
     "touran.wav",
     {co::kTouranScreen, co::kTouranLeft, co::kTouranRight},
     "",
     &kRoadWheel},
    {"", 1, "", 100, 15, "", {co::kOpen}},
}};

} // namespace raumblick
