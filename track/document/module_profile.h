#pragma once
// Module transition profiles: the cross-section of a module's end plate as the user keeps it,
// "description,length,x1,h1[,x2,h2...]". A height with a leading '=' is plain ground (a point of
// the terrain); without it a track lies at that point.

#include <string>
#include <vector>

struct TransitionPoint {
    float position = 0.0f; // across the plate from its start
    float height = 0.0f;
    bool track = true;
};

struct TransitionProfile {
    static constexpr std::size_t kMaxPoints = 10;
    // The description is cut after kMaxName characters; a height text longer than
    // kMaxHeightText refuses the profile (it gives no points).
    static constexpr std::size_t kMaxName = 499;
    static constexpr std::size_t kMaxHeightText = 19;
    std::string name;
    float length = 0.0f; // the width of the end plate across the module
    std::vector<TransitionPoint> points;
    // The fields the text gave, description first: 2 or more when the length reads.
    int fields = 0;
};

// At most kMaxPoints points; a trailing position without its height does not count.
TransitionProfile ParseTransitionProfile(const std::string& text);

// "Manage/insert module transition": the kept profiles (handed back as edited however the
// dialog ends), the profile chosen and what the dialog ended with. In choose mode (opened from
// "Create module") Create module is hidden and Insert only hands back the chosen profile.
struct ModuleTransitionValues {
    enum class Result { Closed, Insert, CreateModule };
    std::vector<std::string> profiles;
    int chosen = -1;
    Result result = Result::Closed;
    bool choose = false;
};
