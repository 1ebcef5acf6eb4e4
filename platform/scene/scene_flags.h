#pragma once
// The literal option values the scene builders pass through to geometry nodes. Each has one
// meaning here, and only here.

#include <cstdint>

namespace platform::scene {

// A flat or open shape lit from both sides: its normals turn towards the viewer.
inline constexpr int32_t kFlagTwoSided = 16;
// A closed body seen from outside: normals point away from its axis or centre.
inline constexpr int32_t kFlagOutside = 100020;
// A body seen from inside (a tunnel wall, a backdrop ring): normals point towards its axis.
inline constexpr int32_t kFlagInside = 100021;

} // namespace platform::scene
