#pragma once
// The position of one element end, as the shape interpreter computes it.

#include <cstddef>
#include <cstdint>
#include <functional>

class CGleis;

// An element's identity inside its document: the element itself. It stays
// valid while the element is in the list; end links, anchors and end keys
// all use it.
using POSITION = CGleis*;

class CVerbindPos {
public:
    CVerbindPos() = default;
    CVerbindPos(float x, float y, float angle, uint8_t end, POSITION element)
        : m_x(x), m_y(y), m_angle(angle), m_nEnd(end), m_pElement(element) {}

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_angle = 0.0f;
    uint8_t m_nEnd = 0; // 1-based end index; 0 is the reference point
    POSITION m_pElement = nullptr;

    bool operator==(const CVerbindPos&) const = default;
};

// Key of the end-position map. All ends of one element hash alike, so they
// share a bucket.
struct EndKey {
    uint8_t end = 0;
    POSITION element = nullptr;
    bool operator==(const EndKey&) const = default;
};

struct EndKeyHash {
    size_t operator()(const EndKey& k) const noexcept { return reinterpret_cast<uintptr_t>(k.element) >> 3; }
};
