// Mirroring marked groups: each piece is reflected across a line and replaced by the variant (of
// its own definition or the adjacent one) whose ends lie where the mirrored ends lie, with its
// links and isolation carried to those ends.
#include "platform/base/message_service.h"
#include "track/document/cable_edit.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/document/turnout_accessories.h"
#include "track/library/description_builder.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Ends match when x and y each differ by less than this; an offset of exactly 0.1 already fails.
constexpr float kEndTolerance = 0.1f;
// From this value up, m_nVariant marks an accessory docked to the piece in m_pAnchor1 and no
// longer picks a variant of the definition.
constexpr int kFirstDockedVariant = 250;

CGleisDef* DefinitionOf(uint16_t key) {
    CGleisDef* def = nullptr;
    return TheTrackApp().GetGleisList().FindByKey(key, def) ? def : nullptr;
}

// For keys in this range MirrorMarked tries the piece's own definition only, never an adjacent
// one.
bool IsOwnSymbolKey(uint16_t key) {
    return key >= 55000 && key <= 64999;
}

// The end records of a copy of the element, ends only (the reference point is left out).
std::vector<CVerbindPos> EndsOf(const CGleis& element) {
    // The ends are computed in a temporary document, so the real plan's end records stay untouched
    // while variants are tried.
    CTrackDoc probe(&element, nullptr);
    std::vector<CVerbindPos> ends;
    for (const auto& [key, pos] : probe.EndPositions())
        if (pos->m_nEnd > 0)
            ends.push_back(*pos);
    return ends;
}

// Exchanges bits 0 and 1, the two running rails, and keeps the higher bits of `target`. With saved
// 1 and target 4 the swapped pair is 2 and the result 6.
uint8_t SwapRunningRails(uint8_t saved, uint8_t target) {
    const uint8_t swapped = static_cast<uint8_t>(((saved & 1) << 1) | ((saved & 2) >> 1));
    return static_cast<uint8_t>((target & ~3) | swapped);
}

// The links and attributes of the element once set to a matching variant.
struct MirroredEnds {
    EndLinks links;
    std::array<uint8_t, 4> attr{};
};

// Tries every variant of the candidate on the element (at the origin); true with the element set
// to the first variant whose ends mirror `original` across the x axis, links and isolation only
// then carried over.
bool MatchVariant(CGleis& element, const std::vector<CVerbindPos>& original, int endCount, int variants,
                  const EndLinks& savedLinks, const std::array<uint8_t, 4>& savedAttr, MirroredEnds& out) {
    // A definition that reports no variants is still tried once, as variant 0. After a failure the
    // element keeps the last variant tried, so the caller has to restore it.
    for (int v = 0; v < std::max(1, variants); ++v) {
        element.m_nVariant = v;
        const std::vector<CVerbindPos> mirrored = EndsOf(element);
        MirroredEnds trial;
        trial.links.assign(savedLinks.size(), nullptr);
        trial.attr = savedAttr;
        int found = 0;
        for (const CVerbindPos& r : original) {
            for (const CVerbindPos& s : mirrored) {
                // Mirroring across the x axis keeps x and negates y, so the y values must cancel
                // out: an end at (30, 5) is met by one at (30, -5). Directions are not compared.
                if (std::fabs(s.m_x - r.m_x) >= kEndTolerance || std::fabs(s.m_y + r.m_y) >= kEndTolerance)
                    continue;
                // End numbers start at 1, the link and attribute arrays at 0.
                const size_t from = r.m_nEnd - 1u, to = s.m_nEnd - 1u;
                if (to < trial.links.size() && from < savedLinks.size())
                    trial.links[to] = savedLinks[from];
                if (from < 4 && to < 4)
                    trial.attr[to] = SwapRunningRails(savedAttr[from], savedAttr[to]);
                ++found;
                break;
            }
        }
        // The break above counts an original end once at most, so a piece with two ends needs a
        // partner for both before the variant is accepted.
        if (found >= endCount && static_cast<int>(original.size()) >= endCount) {
            out = trial;
            return true;
        }
    }
    return false;
}

// The three conversions succeed only if the fixed text between them matches too; the comma after
// the last number does not affect the result.
bool ReadsCurveHeights(const std::string& description) {
    int i = 0;
    float a = 0, b = 0;
    return std::sscanf(description.c_str(), "B%i,Dp+,b,PNK%f,%f,", &i, &a, &b) == 3;
}

} // namespace

// The mirror line runs through the axis point at right angles to its direction. Each marked piece
// is matched at the origin first and only then moved to its reflected place; pieces that find no
// match are removed at the end and named in a message. Marks must stay set until the loop is over,
// because cables look at the marks of the pieces they hang on.
void CTrackDoc::MirrorMarked(const CVerbindPos* axis) {
    if (axis == nullptr)
        return;
    PlanEdit edit(*this, UndoAction::MirrorTracks);
    const float a = NormWinkel(axis->m_angle + kHalfPi);
    const float sa = std::sin(a), ca = std::cos(a);
    const float c = axis->m_x * sa - axis->m_y * ca;
    auto reflect = [&](float& x, float& y) {
        // k is twice the signed distance from the line. With the axis at (100, 0) and angle 0, sa
        // is 1, ca is 0 and c is 100; the point (30, 10) gives k = -140 and lands at (170, 10).
        const float k = 2.0f * (x * sa - y * ca - c);
        x -= k * sa;
        y += k * ca;
    };

    std::vector<POSITION> unmatched;
    std::string names;
    std::vector<CGleis*> marked;
    for (const auto& e : m_elements)
        if (e->m_bMarked && e->m_nVariant < kFirstDockedVariant)
            marked.push_back(e.get());
    for (CGleis* element : marked) {
        CGleisDef* own = DefinitionOf(element->m_nKey);
        // An element with an unknown key stays in the plan where it is and does not count as
        // unmatched.
        if (own == nullptr)
            continue;
        const int endCount = own->GetStateCount();
        const float x = element->m_x, y = element->m_y, angle = element->m_angle;
        const uint16_t key = element->m_nKey;
        const int variant = element->m_nVariant;
        const EndLinks savedLinks = element->m_arrEndLinks;
        const std::array<uint8_t, 4> savedAttr = element->m_endAttr;
        // At the origin and unrotated, the ends depend on the shape alone, so one reflection
        // across the x axis serves for any mirror line; the real line enters later through the
        // position and angle.
        element->m_x = element->m_y = element->m_angle = 0.0f;
        const std::vector<CVerbindPos> original = EndsOf(*element);

        MirroredEnds ends;
        bool matched = false;
        CGleisDef* candidate = own;
        // The first round tries the piece's own definition, the second the adjacent one, if there
        // is one.
        for (int round = 0; round < 2 && candidate != nullptr && !matched; ++round) {
            element->m_nKey = candidate->m_nKey;
            // A point-list flex keeps its shape in the definition, so the curve itself is mirrored
            // before its ends are compared.
            if (candidate->IsPointListFlex())
                MirrorFreeCurve(*candidate);
            // Without ends there is nothing to compare: the piece matches at once and `ends` stays
            // empty.
            matched = endCount == 0 || MatchVariant(*element, original, endCount, own->GetStatePartCount(),
                                                    savedLinks, savedAttr, ends);
            if (!matched && candidate->IsPointListFlex())
                MirrorFreeCurve(*candidate); // back as it was
            if (!matched)
                candidate =
                    IsOwnSymbolKey(key) ? nullptr : TheTrackApp().GetGleisList().FindAdjacentVariant(own);
        }
        if (!matched) {
            // Links and isolation need no restoring, since they are written only after a match.
            element->m_x = x, element->m_y = y, element->m_angle = angle;
            element->m_nKey = key, element->m_nVariant = variant;
            unmatched.push_back(element);
            const std::string name = own->m_strDesignation;
            if (names.find(name) == std::string::npos)
                names += (names.empty() ? "" : ", ") + name;
            continue;
        }
        if (endCount == 0)
            element->m_nVariant = variant;
        float nx = x, ny = y;
        reflect(nx, ny);
        element->m_x = nx;
        element->m_y = ny;
        // A direction reflected across a line at angle a becomes 2a - angle: with a at 90 degrees,
        // 0.5 turns into pi - 0.5.
        element->m_angle = NormWinkel(2.0f * a - angle);
        if (endCount > 0) {
            // Neighbours link to the element and not to one of its end numbers, so only this
            // side's links have to change places.
            element->m_arrEndLinks = ends.links;
            element->m_endAttr = ends.attr;
            if (endCount == 2 &&
                (candidate->m_strKind == "B" || ReadsCurveHeights(candidate->m_strDescription)))
                std::swap(element->m_nHeight0, element->m_nHeight1);
            // The docked accessories are not mirrored themselves: they take their places beside
            // the mirrored piece's ends again.
            RemoveEndPositions(element);
            RecalcElementEnds(element);
            PlaceTurnoutAccessories(*this, element, true);
        } else if (element->HasOwnDescription()) {
            // A cable's terminal numbers 1 and 3 name the two rails, which trade sides.
            auto swapTerminal = [](POSITION anchor, int& number) {
                // Terminals trade only at a marked piece with ends. 4 - number turns 1 into 3 and
                // 3 into 1; other terminals keep their number.
                if (anchor != nullptr && anchor->m_bMarked && anchor->GetEndCount() > 0 &&
                    (number == 1 || number == 3))
                    number = 4 - number;
            };
            swapTerminal(element->m_pAnchor1, element->m_nHeight0);
            swapTerminal(element->m_pAnchor2, element->m_nHeight1);
            // Span 0: the next cable recalculation routes it anew between its terminals.
            if (IsLaidCable(*element))
                element->m_fTextSize = 0.0f;
        } else if (candidate->IsPlatte()) {
            // The description's leading angle t, in degrees, is mirrored as well: with a reflected
            // angle of 0 and t = 30 the element ends up at 180 - 60 = 120 degrees.
            float t = 0.0f;
            if (std::sscanf(candidate->m_strDescription.c_str(), "T%f,", &t) == 1 ||
                std::sscanf(candidate->m_strDescription.c_str(), "NT%f,", &t) == 1)
                element->m_angle = NormWinkel(element->m_angle + kPi - 2.0f * t * kPi / 180.0f);
        } else if (candidate->IsFreehandLine() || candidate->IsGraphicLine() || candidate->IsDimension() ||
                   candidate->IsPlatform()) {
            MirrorDescription(*candidate);
        } else if (candidate->IsLegend()) {
            element->m_angle = NormWinkel(element->m_angle + kPi);
        }
        edit.Touch(element);
    }
    // Everything to remove is collected first, as RemoveElements changes the list being walked.
    // The two searches cannot yield the same accessory: one wants an empty anchor, the other an
    // anchor that is going away. The first covers the whole plan, marked or not.
    std::vector<POSITION> removed = unmatched;
    for (const auto& e : m_elements)
        if (e->m_nVariant >= kFirstDockedVariant && e->m_pAnchor1 == nullptr)
            removed.push_back(e.get());
    // Docked accessories of removed pieces go with them.
    for (const auto& e : m_elements)
        for (POSITION gone : unmatched)
            if (e->m_nVariant >= kFirstDockedVariant && e->m_pAnchor1 == gone)
                removed.push_back(e.get());
    if (!removed.empty()) {
        RemoveElements(removed);
        edit.Changed();
    }
    InvalidateWiring();
    SetCurrentPos(nullptr);
    ClearMarks();
    ClearEndPositions();
    edit.Commit(0);
    // The change is already committed when the message box opens.
    if (!unmatched.empty()) {
        std::string text = platform::LoadString(IDS_MIRROR_UNMATCHED);
        if (const size_t at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, names);
        platform::ShowMessage(text, platform::MB_OK | platform::MB_ICONWARNING);
    }
}

// The current end decides what is mirrored, then the current element, and only without either the
// marked elements. Whichever it is, the choice grows to whole connected groups.
void CTrackDoc::MirrorMarkedGroups(bool leftRight) {
    if (HasCurrentEnd()) {
        POSITION start = Current().end.m_pElement;
        ClearMarks();
        MarkGroup(start, -1);
    } else if (POSITION current = GetCurrentPos()) {
        ClearMarks();
        MarkGroup(current, -1);
    } else {
        std::vector<POSITION> seeds;
        for (const auto& e : m_elements)
            if (e->m_bMarked)
                seeds.push_back(e.get());
        ClearMarks();
        // A seed that an earlier seed's group has already taken in is skipped.
        for (POSITION s : seeds)
            if (!s->m_bMarked)
                MarkGroup(s, -1);
    }
    if (MarkedCount() == 0) {
        Beep();
        return;
    }
    // Must follow the marking, as the extents cover the marked elements. A box of 0 to 200 by 0 to
    // 100 puts the axis at (100, 50); angle 0 then gives the vertical line x = 100, a quarter turn
    // the horizontal line y = 50.
    RecalcExtents();
    const std::array<int, 4>& box = m_markedExtents; // min x, max x, min y, max y
    const float cx = (box[0] + box[1]) / 2.0f;
    const float cy = (box[2] + box[3]) / 2.0f;
    const CVerbindPos axis(cx, cy, leftRight ? 0.0f : kHalfPi, 0, nullptr);
    MirrorMarked(&axis);
}

void CTrackDoc::MirrorAtCurrentEnd() {
    if (!HasCurrentEnd()) {
        Beep();
        return;
    }
    // A copy, so that the axis does not hang on the current position, which MirrorMarked resets.
    const CVerbindPos axis = Current().end;
    ClearMarks();
    MarkGroup(axis.m_pElement, -1);
    MirrorMarked(&axis);
}
