#pragma once
// One placed element of a plan: a track piece or symbol referring to its library definition by
// key, with what belongs to this placement (position, variant, layer, flags, heights, texts,
// links to the elements joined at its ends, docking anchors). End positions are not kept here:
// the document computes them from the definition's description.

#include "platform/gdi/gdi_types.h"
#include "track/document/verbind_pos.h"
#include "track/library/element_flags.h"
#include "track/library/special_keys.h"

#include <array>
#include <climits>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CGleisDef;
class CTrackDoc;

namespace platform {
class ArchiveReader;
class ArchiveWriter;
} // namespace platform

class CFloatPoint;

class CGleis {
public:
    // Empty texts, zero bounds, no anchors, links or circuit slots; the file reader fills it.
    CGleis();
    // A new placement; the end count comes from the application's library.
    CGleis(uint16_t key, float x, float y, float angle, int variant, int layer, uint16_t flags);
    // Removes the element's generated definition (own number, variant not negative) from the
    // library: each generated definition belongs to exactly one element.
    ~CGleis();
    CGleis(const CGleis&) = delete;
    CGleis& operator=(const CGleis&) = delete;

    // Six slots for crossings and double-track pieces, else three.
    void AllocCircuitSlots();

    bool HasOwnDescription() const { return m_nKey == kOwnDescriptionKey; }
    bool IsCrossing() const;
    bool IsDoubleTrack() const;
    bool IsAllEndsJoinedType() const;
    bool IsAlongAxis(float angle) const;
    int CountConnectedEnds() const;
    int GetEndIndexTo(POSITION other) const;
    // This element's 0-based end joined to end otherEnd of other, -1 when none.
    int GetEndJoinedTo(CGleis* other, int otherEnd) const;
    // Height at end `end`; for pieces without exactly two ends measured along end 1 with the
    // grade (tenths of a percent in height 1 unless given). Needs the document's end records.
    int EndHeight(const CTrackDoc& doc, int end, int base = INT_MAX, float grade = 1000.0f) const;
    // The text after the first backslash; a docked accessory shows its anchor's text tail.
    std::string GetTextTail() const;
    // The first text also sets the default text size and angle.
    void SetText(const std::string& text);

    POSITION GetListPosition() const { return m_pos; }
    void SetListPosition(POSITION pos) { m_pos = pos; }

    // Bounds in plan units, y up: left/right are x, top is the smaller y, bottom the larger.
    void ResetBounds();
    void ExtendBounds(float x, float y);
    bool BoundsAreZero() const { return m_rcBounds == platform::Rect{}; }
    void CalcBounds(CGleisDef* def = nullptr);
    void GetExtendedBounds(platform::Rect* out) const;
    float GetBoundsRadius();
    // Points of an own-description "T%f,%f," chain; at most maxPoints are written.
    int GetPolylinePoints(CFloatPoint* out, int maxPoints = 80) const;
    float DistanceToPolyline(int x, int y) const;

    // Number of ends of the element's definition, -1 when the key is not in the library.
    int GetEndCount() const;

    // The plan file record (see element_record.cpp).
    void Store(platform::ArchiveWriter& ar, int fileVersion) const;
    void Load(platform::ArchiveReader& ar);

    uint16_t m_nKey = 0; // 999 own description, 3000 simulation start, 55000-64999 generated
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_angle = 0.0f; // radians, wrapped into (-pi, pi] after loading
    int m_nVariant = 0;   // 250 + n: turnout accessory n; negative: keep the definition
    int m_nLayer = 0;     // 0 to 98
    bool m_bMarked = false;
    uint16_t m_wFlags = 0;
    uint32_t m_colour = 0;               // 0 = default
    std::vector<POSITION> m_arrEndLinks; // one per end, nullptr = open end
    POSITION m_pAnchor1 = nullptr;       // docked to; cables: element at the start terminal
    POSITION m_pAnchor2 = nullptr;       // cables: element at the end terminal
    std::array<uint8_t, 4> m_endAttr{};  // isolation bits 1/2/4, 8 short, 16 ground conflict
    std::vector<int> m_arrCircuits;      // 3 or 6 circuit slots for elements with ends
    int m_nCableCircuit = 0;             // key 999: the cable's circuit number
    uint16_t m_nNumber = 0;              // 1-based, assigned just before storing
    int m_nHeight0 = 0;
    int m_nHeight1 = 0; // two-end pieces: height at end 1; others: grade in tenths of a percent
    int m_nKindValue = 0;
    float m_fExtraFloat = 0.0f; // flexible turnouts only
    std::string m_strText;      // label; for key 999 the own shape string
    std::string m_strText2;
    float m_fTextSize = 0.0f;
    float m_fTextAngle = 0.0f;
    uint32_t m_colour2 = platform::kNoColour; // key 999: text or line colour, or none
    uint8_t m_extraByte = 0;
    platform::Rect m_rcBounds;

    // Element numbers of the links while a plan is being read, resolved by the list reader.
    std::vector<uint16_t> m_arrLoadLinks;
    uint16_t m_nLoadAnchor1 = 0;
    uint16_t m_nLoadAnchor2 = 0;

private:
    friend class CTrackDoc;
    POSITION m_pos = nullptr;
    // Copies in a temporary document share their original's definition and must not remove it.
    bool m_bSharesDefinition = false;
    // Working state of the document's passes over many elements: set while the element is being
    // removed, and its docking distance while docked elements are collected.
    bool m_bRemoving = false;
    int m_nDockSteps = -1;
    std::list<std::unique_ptr<CGleis>>::iterator m_it; // place in the owning document's list
};
