#include "track/document/module_profile.h"

#include "platform/base/c_number.h"

#include <algorithm>
#include <string_view>

namespace {

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return parts;
        text.remove_prefix(comma + 1);
    }
}

bool ReadNumber(std::string_view field, float& out) {
    std::size_t used = 0;
    const double value = platform::StrToDouble(field, &used);
    if (used == 0)
        return false;
    out = static_cast<float>(value);
    return true;
}

} // namespace

TransitionProfile ParseTransitionProfile(const std::string& text) {
    TransitionProfile profile;
    const std::vector<std::string_view> parts = SplitAtCommas(text);
    // The fields are read in order and the reading stops at the first one that does not convert,
    // so that a damaged tail leaves the points before it.
    if (parts[0].empty())
        return profile;
    profile.name = std::string(parts[0].substr(0, TransitionProfile::kMaxName));
    profile.fields = 1;
    if (parts.size() < 2 || !ReadNumber(parts[1], profile.length))
        return profile;
    profile.fields = 2;
    bool refused = false;
    for (std::size_t i = 2; i < parts.size() && profile.points.size() < TransitionProfile::kMaxPoints;
         i += 2) {
        TransitionPoint point;
        if (!ReadNumber(parts[i], point.position))
            break;
        ++profile.fields;
        if (i + 1 >= parts.size() || parts[i + 1].empty())
            break;
        std::string_view height = parts[i + 1];
        ++profile.fields;
        // A height longer than a number can sensibly be is a damaged text: no point of it is used.
        if (height.size() > TransitionProfile::kMaxHeightText) {
            refused = true;
            break;
        }
        point.track = height[0] != '=';
        if (!point.track)
            height.remove_prefix(1);
        point.height = static_cast<float>(platform::Atof(height));
        profile.points.push_back(point);
    }
    if (refused)
        profile.points.clear();
    return profile;
}
