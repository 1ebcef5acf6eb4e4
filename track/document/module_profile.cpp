#include "track/document/module_profile.h"

#include "platform/base/c_number.h"

#include <algorithm>
#include <array>

TransitionProfile ParseTransitionProfile(const std::string& text) {
    TransitionProfile profile;
    std::array<float, TransitionProfile::kMaxPoints> x{};
    std::array<std::string, TransitionProfile::kMaxPoints> h;
    std::vector<platform::ScanArg> args{&profile.name, &profile.length};
    std::string format = "%[^,],%f";
    for (std::size_t i = 0; i < x.size(); ++i) {
        format += ",%f,%[^,]";
        args.emplace_back(&x[i]);
        args.emplace_back(&h[i]);
    }
    profile.fields = std::max(0, platform::ScanC(text, format, args));
    const int count = std::min(profile.fields / 2 - 1, TransitionProfile::kMaxPoints);
    for (int i = 0; i < count; ++i) {
        const std::string& height = h[static_cast<std::size_t>(i)];
        const bool ground = !height.empty() && height[0] == '=';
        profile.points.push_back({x[static_cast<std::size_t>(i)],
                                  static_cast<float>(platform::Atof(ground ? height.substr(1) : height)),
                                  !ground});
    }
    return profile;
}
