// Marking, the internal clipboard and deleting elements.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using namespace plan_edit;

namespace {

// Marks pieces, copies them to and from the clipboard and deletes them. The marks are the shared
// selection: each element carries m_bMarked, and m_nMarkedCount has to agree with it, so code that
// sets marks directly must recount afterwards. Copying goes from the marked pieces through
// ChooseCopies and CloneInto into the application's clipboard list, and Paste clones from that
// list into the plan, either joined to the free current end or hanging on the mouse. Deletion cuts
// links on both sides before a piece goes, and the commands that complete a step wrap these
// helpers in a PlanEdit.
bool IsWire(const CGleis& e) {
    const CGleisDef* def = FindDef(e.m_nKey);
    return def != nullptr && def->IsCatenaryWire();
}

// A new element with what belongs to the placement; links and anchors start empty.
std::unique_ptr<CGleis> CopyPlacement(const CGleis& s) {
    auto e =
        std::make_unique<CGleis>(s.m_nKey, s.m_x, s.m_y, s.m_angle, s.m_nVariant, s.m_nLayer, s.m_wFlags);
    e->m_colour = s.m_colour;
    e->m_colour2 = s.m_colour2;
    e->m_nKindValue = s.m_nKindValue;
    e->m_fExtraFloat = s.m_fExtraFloat;
    e->m_strText = s.m_strText;
    e->m_strText2 = s.m_strText2;
    e->m_fTextSize = s.m_fTextSize;
    e->m_fTextAngle = s.m_fTextAngle;
    e->m_nHeight0 = s.m_nHeight0;
    e->m_nHeight1 = s.m_nHeight1;
    e->m_extraByte = s.m_extraByte;
    e->m_endAttr = s.m_endAttr;
    e->m_nCableCircuit = s.m_nCableCircuit;
    // CloneInto writes one link for each slot of the source, so the copy needs at least as many
    // slots.
    if (e->m_arrEndLinks.size() < s.m_arrEndLinks.size())
        e->m_arrEndLinks.resize(s.m_arrEndLinks.size(), nullptr);
    return e;
}

// Which of the sources are copied: an element that needs its anchors (a road or wire kind, or an
// own description) is left out when one of them is not copied, so that no copy ever points at it.
std::vector<CGleis*> ChooseCopies(std::vector<CGleis*> sources) {
    std::unordered_set<const CGleis*> in(sources.begin(), sources.end());
    auto needsAnchors = [](const CGleis* e) {
        const CGleisDef* def = FindDef(e->m_nKey);
        return e->m_nKey == kOwnDescriptionKey || (def != nullptr && def->IsStreetKind());
    };
    // Repeats until nothing changes, because leaving out one element can strand another. If A is
    // anchored to B and B to a piece that is not copied, B goes first and A may follow only in the
    // next pass. Each further pass needs a removal in the one before, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (const CGleis* e : sources) {
            if (!in.count(e) || !needsAnchors(e))
                continue;
            // An empty anchor is no obstacle; only one that points outside the copied set is.
            if ((e->m_pAnchor1 != nullptr && !in.count(e->m_pAnchor1)) ||
                (e->m_pAnchor2 != nullptr && !in.count(e->m_pAnchor2))) {
                in.erase(e);
                changed = true;
            }
        }
    }
    std::erase_if(sources, [&](const CGleis* e) { return !in.count(e); });
    return sources;
}

// Copies the sources with their links and anchors remapped among the copies; `add` takes each new
// element and returns where it now lives. Returns old -> new.
template <class Add>
std::unordered_map<const CGleis*, CGleis*> CloneInto(const std::vector<CGleis*>& chosen, Add add) {
    std::unordered_map<const CGleis*, CGleis*> remap;
    remap.reserve(chosen.size() * 2);
    // All copies have to exist before any link is mapped, since a link may point to a piece later
    // in the list. The pointer that add returns is the one the links will use, so it must be the
    // element's final address.
    for (const CGleis* s : chosen)
        remap[s] = add(CopyPlacement(*s));
    auto map = [&](POSITION p) -> POSITION {
        // A pointer to something outside the copied set becomes null, so no copy keeps a link into
        // the plan it came from.
        auto it = remap.find(p);
        return it == remap.end() ? nullptr : it->second;
    };
    for (const CGleis* s : chosen) {
        CGleis* n = remap[s];
        for (size_t i = 0; i < s->m_arrEndLinks.size(); ++i) {
            POSITION to = map(s->m_arrEndLinks[i]);
            SetLink(n, static_cast<int>(i), to);
            // The attributes were copied whole. Where the neighbour was not copied, the low three
            // bits are cleared, as they are when a joint is cut.
            if (to == nullptr && i < 4)
                n->m_endAttr[i] &= 0xF8;
        }
        n->m_pAnchor1 = map(s->m_pAnchor1);
        n->m_pAnchor2 = map(s->m_pAnchor2);
    }
    return remap;
}

} // namespace

// Marking --------------------------------------------------------------------------------------

void CTrackDoc::ClearMarks() {
    for (auto& e : m_elements)
        e->m_bMarked = false;
    m_nMarkedCount = 0;
}

// Recounts from the elements and stores the result, which brings m_nMarkedCount back in line after
// loops that set m_bMarked directly.
int CTrackDoc::CountMarked() {
    int n = 0;
    for (const auto& e : m_elements)
        n += e->m_bMarked ? 1 : 0;
    m_nMarkedCount = n;
    return n;
}

// exceptSlot blocks the way out of the start piece only; further pieces are followed through all
// their ends. Pieces already marked stop the walk, so callers who want exactly one group clear the
// marks first. The count is not updated here.
void CTrackDoc::MarkConnected(POSITION start, int exceptSlot) {
    if (start == nullptr || start->m_bMarked)
        return;
    // A stack instead of recursion: long runs of joined pieces must not exhaust the call stack.
    std::vector<std::pair<CGleis*, int>> stack{{start, exceptSlot}};
    while (!stack.empty()) {
        auto [e, except] = stack.back();
        stack.pop_back();
        // A piece can be pushed by two neighbours before it is taken off the stack, so the mark is
        // tested again.
        if (e->m_bMarked)
            continue;
        e->m_bMarked = true;
        for (size_t i = 0; i < e->m_arrEndLinks.size(); ++i) {
            CGleis* next = e->m_arrEndLinks[i];
            if (static_cast<int>(i) != except && next != nullptr && !next->m_bMarked)
                stack.emplace_back(next, -1);
        }
    }
}

// Marks what has to move together: first the joined pieces, then what is docked, and last the
// descriptions, whose test needs the marks of the first two stages to be complete.
void CTrackDoc::MarkGroup(POSITION start, int exceptSlot) {
    MarkConnected(start, exceptSlot);
    for (auto& e : m_elements)
        if (!e->m_bMarked && IsDockedTo(e.get(), nullptr))
            e->m_bMarked = true;
    for (auto& e : m_elements) {
        if (!e->m_bMarked || e->m_nKey != kOwnDescriptionKey)
            continue;
        // An own description stays marked only when both its anchors are. One that spans a moving
        // and a fixed piece is left behind, even if it was marked before.
        e->m_bMarked = e->m_pAnchor1 != nullptr && e->m_pAnchor1->m_bMarked && e->m_pAnchor2 != nullptr &&
                       e->m_pAnchor2->m_bMarked;
    }
    CountMarked();
}

void CTrackDoc::MarkDockedAccessories() {
    for (auto& e : m_elements)
        if (!e->m_bMarked && IsDockedTo(e.get(), nullptr))
            e->m_bMarked = true;
    CountMarked();
}

void CTrackDoc::UnmarkDockedAccessories() {
    // Goes by the variant alone, 250 and above, and not by how the mark was set.
    for (auto& e : m_elements)
        if (e->m_nVariant >= 250)
            e->m_bMarked = false;
    CountMarked();
}

// Returns how many matches were skipped on hidden layers, not how many were marked. Pieces match
// by designation and description, so two different keys with equal texts are selected together. An
// unknown key marks nothing and returns 0.
int CTrackDoc::SelectIdentical(uint16_t key, bool allLayers, int* counter) {
    ClearMarks();
    int skipped = 0;
    POSITION remembered = nullptr;
    const CGleisDef* def = FindDef(key);
    if (def != nullptr) {
        for (auto& e : m_elements) {
            const CGleisDef* d = FindDef(e->m_nKey);
            if (d == nullptr || d->m_strDesignation != def->m_strDesignation ||
                d->m_strDescription != def->m_strDescription)
                continue;
            if (!IsLayerShown(e->m_nLayer) && !allLayers) {
                ++skipped;
                continue;
            }
            e->m_bMarked = true;
            ++m_nMarkedCount;
            // With allLayers set, a match may lie on a hidden layer; showing that layer keeps a
            // marked piece from being out of sight.
            if (e->m_nLayer >= 0 && e->m_nLayer < kLayers)
                Layers()[static_cast<size_t>(e->m_nLayer)].visibility = 1;
            if (counter != nullptr && (m_nMarkedCount == 1 || m_nMarkedCount == *counter))
                remembered = e.get();
        }
    }
    SetCurrentPos(nullptr);
    // Sends a counter that has run past the last match back to the first: with 3 matches, 4
    // becomes 1 while 3 stays.
    if (counter != nullptr && m_nMarkedCount > 0 && remembered != nullptr && m_nMarkedCount < *counter)
        *counter = 1;
    UpdateAllViews(0);
    return skipped;
}

void CTrackDoc::OnSelectIdentical() {
    if (Current().element == nullptr)
        return Beep();
    // Read before the call, because SelectIdentical resets the current element.
    const uint16_t key = Current().element->m_nKey;
    // The number counts matches left out on hidden layers. Only then is there a reason to ask, and
    // a yes repeats the selection across all layers.
    const int n = SelectIdentical(key, false, nullptr);
    if (n > 0) {
        const std::string text =
            platform::FormatC(platform::LoadString(IDS_IDENTICAL_ON_HIDDEN_LAYERS).c_str(), n);
        if (platform::ShowMessage(text, platform::MB_YESNO) == platform::IDYES)
            SelectIdentical(key, true, nullptr);
    }
}

bool CTrackDoc::SelectInBetween() {
    CGleis* first = FindOtherMarkedElement(nullptr);
    CGleis* other = first != nullptr ? FindOtherMarkedElement(first) : nullptr;
    if (first == nullptr || other == nullptr) {
        Beep();
        return false;
    }
    // Follow the run of two-end pieces from the first piece along each of its ends until it
    // reaches the other piece.
    for (size_t start = 0; start < first->m_arrEndLinks.size(); ++start) {
        std::vector<CGleis*> run;
        CGleis* prev = first;
        CGleis* at = first->m_arrEndLinks[start];
        // Only pieces with two ends have a single way on, so a switch or a dead end stops the run.
        // The size limit ends a walk that circles without meeting either marked piece.
        while (at != nullptr && at != other && at != first && EndCountOf(at->m_nKey) == 2 &&
               run.size() < m_elements.size()) {
            run.push_back(at);
            // Leaves through the slot that does not lead back: if slot 0 points to the previous
            // piece, the walk goes on through slot 1.
            CGleis* next = at->m_arrEndLinks.size() == 2
                               ? at->m_arrEndLinks[at->m_arrEndLinks[0] == prev ? 1 : 0]
                               : nullptr;
            prev = at;
            at = next;
        }
        // Neighbours joined directly also succeed; the run between them is simply empty.
        if (at == other) {
            for (CGleis* e : run)
                e->m_bMarked = true;
            CountMarked();
            UpdateAllViews(4);
            return true;
        }
    }
    // Without a connection just the two pieces stay marked, and further marks that existed before
    // are dropped.
    ClearMarks();
    Beep();
    first->m_bMarked = true;
    other->m_bMarked = true;
    m_nMarkedCount = 2;
    return false;
}

CGleis* CTrackDoc::FindCarrierTrack(POSITION element) const {
    CGleis* e = element;
    // Climbs the first anchors from a piece without ends until one that has ends is found; a piece
    // with ends is its own carrier. The limit of 16 steps makes the search end even if anchors
    // form a circle.
    for (int steps = 0; e != nullptr && steps < 16; ++steps) {
        if (EndCountOf(e->m_nKey) >= 1)
            return e;
        e = e->m_pAnchor1;
    }
    return nullptr;
}

// Clipboard ------------------------------------------------------------------------------------

bool CTrackDoc::CanCopy() const {
    return m_nMarkedCount > 0 || Current().element != nullptr;
}

bool CTrackDoc::CanPaste() const {
    return !TheTrackDocApp().m_listClipboard.empty();
}

namespace {

void CloneMarkedToClipboard(CTrackDoc& doc) {
    CTrackDocApp& app = TheTrackDocApp();
    std::vector<CGleis*> marked;
    for (const auto& e : doc.Elements())
        if (e->m_bMarked)
            marked.push_back(e.get());
    // Chosen before the clipboard is emptied. The old contents are replaced even when no element
    // remains to be copied.
    const std::vector<CGleis*> chosen = ChooseCopies(std::move(marked));
    app.ClearClipboardList();
    app.m_bClipboardHasOwnLayers = true;
    app.m_listClipboard.reserve(chosen.size());
    CloneInto(chosen, [&](std::unique_ptr<CGleis> copy) {
        // Taken before the move. The element itself stays at its address when ownership passes to
        // the list, so the pointer remains valid.
        CGleis* raw = copy.get();
        raw->SetListPosition(raw);
        app.m_listClipboard.push_back(std::move(copy));
        app.DuplicateOwnSymbol(raw);
        return raw;
    });
}

} // namespace

bool CTrackDoc::OnEditCopy() {
    if (m_nMarkedCount == 0 && Current().element == nullptr) {
        Beep();
        return false;
    }
    if (m_nMarkedCount == 0) {
        // The current element is marked just for the copy, so that it takes the same path as a
        // selection. The marks are cleared afterwards and the plan looks as before.
        Current().element->m_bMarked = true;
        m_nMarkedCount = 1;
        MarkDockedAccessories();
        CloneMarkedToClipboard(*this);
        ClearMarks();
    } else {
        MarkDockedAccessories();
        CloneMarkedToClipboard(*this);
        // Takes back the marks set for docked pieces, so that copying does not widen the user's
        // selection.
        UnmarkDockedAccessories();
    }
    return true;
}

// Opens no edit and takes no step; the caller has to do both. It returns false before changing
// anything when there is neither a mark nor a current element.
bool CTrackDoc::CutMarked() {
    if (m_nMarkedCount == 0) {
        if (Current().element == nullptr)
            return false;
        Current().element->m_bMarked = true;
        m_nMarkedCount = 1;
    }
    MarkDockedAccessories();
    // Copying has to come before the deletion, since the copies are made from the plan's own
    // elements.
    CloneMarkedToClipboard(*this);
    platform::Rect r;
    DeleteMarkedAndDocked(&r, nullptr);
    m_nMarkedCount = 0;
    return true;
}

bool CTrackDoc::OnEditCut() {
    PlanEdit edit(*this, UndoAction::Cut);
    // On failure the edit is left without a change reported, so its destructor neither restores
    // the plan nor records a step.
    if (!CutMarked()) {
        Beep();
        return false;
    }
    edit.Changed();
    return edit.Commit(0);
}

bool CTrackDoc::OnEditPasteWithLayers() {
    if (!CanPaste()) {
        Beep();
        return false;
    }
    // The pieces keep their layers here, so those layers are shown first; otherwise pasted pieces
    // could land out of sight.
    for (const auto& e : TheTrackDocApp().m_listClipboard)
        if (e->m_nLayer >= 0 && e->m_nLayer < kLayers)
            Layers()[static_cast<size_t>(e->m_nLayer)].visibility = 1;
    return Paste(true, 0);
}

// Tries to join the clipboard to a free current end and otherwise lets the copies hang on the
// mouse. A tag other than 0 is written to each pasted piece and demands a joint at a transition
// piece, so it fails when there is none. With tag 0 any open end will do.
bool CTrackDoc::Paste(bool keepLayers, uint8_t tag) {
    if (!CanPaste()) {
        Beep();
        return false;
    }
    CTrackDocApp& app = TheTrackDocApp();
    std::vector<CGleis*> sources;
    sources.reserve(app.m_listClipboard.size());
    for (const auto& e : app.m_listClipboard)
        sources.push_back(e.get());

    if (HasCurrentEnd() && IsEndFree(&Current().end)) {
        // The joints are tried on copies of the clipboard whose ends go into a scratch plan, so
        // that a cancelled paste leaves the clipboard and this plan as they were.
        CTrackDoc scratch(nullptr, nullptr);
        std::vector<CGleis*> copies;
        copies.reserve(sources.size());
        CloneInto(sources, [&](std::unique_ptr<CGleis> copy) {
            copy->m_bSharesDefinition = true;
            CGleis* raw = scratch.AppendElement(std::move(copy));
            copies.push_back(raw);
            return raw;
        });
        const int base = Current().end.m_pElement->EndHeight(*this, Current().end.m_nEnd - 1);
        std::vector<CVerbindPos> candidates;
        for (CGleis* e : copies) {
            e->m_extraByte = tag;
            if (!keepLayers)
                e->m_nLayer = m_nCurrentLayer;
            scratch.RecalcElementEnds(e);
            const bool transition = e->m_nKey == TheTrackDocApp().GetModuleSymbolNumber();
            for (size_t i = 0; i < e->m_arrEndLinks.size(); ++i) {
                // Only ends left open among the copies can meet the plan. With a tag, those of the
                // module symbol alone are offered.
                if (e->m_arrEndLinks[i] != nullptr || (tag != 0 && !transition))
                    continue;
                if (const CVerbindPos* p = scratch.LookupEndPosition(e, static_cast<int>(i) + 1))
                    candidates.push_back(*p);
            }
        }
        if (!candidates.empty()) {
            PlanEdit edit(*this, UndoAction::Paste);
            const CVerbindPos target = Current().end;
            bool pasted = false;
            if (CEditPrompts* prompts = CurrentEditPrompts())
                prompts->BeginPaste();
            for (size_t k = 0;;) {
                // K must be a copy: it is the pivot of the movement below, and the candidate it
                // comes from is moved in the same pass. A reference would change the pivot halfway
                // through.
                const CVerbindPos K = candidates[k];
                const int d = std::abs(base - K.m_pElement->EndHeight(scratch, K.m_nEnd - 1));
                // Turn and move the copies and the candidates so that K faces the current end.
                const float d0 = NormWinkel(K.m_angle - kPi) - target.m_angle;
                const float c = std::cos(d0), s = std::sin(d0);
                // A rigid movement about K: the point at K has dx and dy of 0 and lands exactly on
                // the target. K's own angle becomes the target's plus a half turn, so the two ends
                // face each other. If K points to half a turn and the target to 0, d0 is 0 and the
                // pieces are only shifted.
                auto move = [&](float& x, float& y, float& angle) {
                    const float dx = x - K.m_x, dy = y - K.m_y;
                    x = dx * c + dy * s + target.m_x;
                    y = target.m_y - dx * s + dy * c;
                    angle = NormWinkel(angle - d0);
                };
                for (CGleis* e : copies)
                    move(e->m_x, e->m_y, e->m_angle);
                for (CVerbindPos& p : candidates)
                    move(p.m_x, p.m_y, p.m_angle);
                UpdateAllViews(0);
                std::string hint;
                // A height difference of 1 is let pass without a remark; the hint starts at 2.
                if (tag != 0 && d > 1)
                    hint = platform::FormatC(platform::LoadString(IDS_PASTE_HEIGHT_DIFFERENCE).c_str(), d);
                CEditPrompts* prompts = CurrentEditPrompts();
                // Without installed prompts the answer counts as cancel, so nothing is pasted.
                const int answer =
                    prompts != nullptr ? prompts->RunPasteDialog(*this, hint) : platform::IDCANCEL;
                if (answer == kPasteContinue) {
                    const auto remap = CloneInto(copies, [&](std::unique_ptr<CGleis> copy) {
                        CGleis* raw = AppendElement(std::move(copy));
                        app.DuplicateOwnSymbol(raw);
                        return raw;
                    });
                    // K names an element of the scratch plan; the map leads to its counterpart in
                    // this one.
                    CGleis* joined = remap.at(K.m_pElement);
                    CGleis* r = Current().end.m_pElement;
                    // A joint consists of two links, one from each piece, and both have to be set.
                    SetLink(joined, K.m_nEnd - 1, r);
                    SetLink(r, Current().end.m_nEnd - 1, joined);
                    PropagateHeight(r, Current().end.m_nEnd - 1, base);
                    if (!keepLayers)
                        app.m_bClipboardHasOwnLayers = false;
                    CGleis* last = nullptr;
                    for (CGleis* e : copies) {
                        last = remap.at(e);
                        // Reset for each piece, so that after the loop the last recorded end
                        // belongs to the last piece or is null. TakeLastRecordedEndOf depends on
                        // that.
                        Current().lastRecordedEnd = nullptr;
                        RecalcElementEnds(last);
                    }
                    TakeLastRecordedEndOf(last);
                    edit.Changed();
                    pasted = true;
                    break;
                }
                if (answer != kPasteTurn)
                    break;
                // Turning offers the next open end and starts over after the last: with three
                // candidates, index 2 is followed by 0.
                k = (k + 1) % candidates.size();
            }
            // A cancelled paste never reported a change, so the edit ends without a step.
            if (pasted)
                return edit.Commit(0);
            UpdateAllViews(0);
            return false;
        }
        if (tag != 0) {
            platform::ShowMessage(IDS_MODULE_NO_INTERSECTION, platform::MB_OK | platform::MB_ICONWARNING);
            UpdateAllViews(0);
            return false;
        }
    }

    // Free paste: the copies hang on the mouse until the view drops them; the first one starts
    // at (30000, 30000).
    const CGleis* first = sources.front();
    // All copies get the same offset and keep their arrangement. If the first lies at (1000,
    // 2000), each is shifted by 29000 and 28000. The list cannot be empty here, as CanPaste was
    // tested at the start.
    const float dx = 30000.0f - first->m_x;
    const float dy = 30000.0f - first->m_y;
    Current().end = CVerbindPos(30000.0f, 30000.0f, 0.0f, 0, nullptr);
    Current().endSet = false;
    // After this, just the pasted pieces carry marks, which is how they are told from the rest of
    // the plan while they hang.
    ClearMarks();
    const auto remap = CloneInto(sources, [&](std::unique_ptr<CGleis> copy) {
        copy->m_x += dx;
        copy->m_y += dy;
        CGleis* raw = AppendElement(std::move(copy));
        app.DuplicateOwnSymbol(raw);
        return raw;
    });
    for (const CGleis* s : sources) {
        CGleis* e = remap.at(s);
        e->m_bMarked = true;
        e->m_extraByte = tag;
        if (!keepLayers)
            e->m_nLayer = m_nCurrentLayer;
        RecalcElementEnds(e);
    }
    CountMarked();
    m_bPasteHanging = true;
    SetModifiedFlag();
    SetCurrentPos(nullptr);
    UpdateAllViews(0);
    return true;
}

// Deletion -------------------------------------------------------------------------------------

void CTrackDoc::DisconnectAll(CGleis* element, POSITION* outNeighbour, uint8_t* outEnd) {
    if (outNeighbour != nullptr)
        *outNeighbour = nullptr;
    // Cuts every joint from both sides, so that no neighbour keeps a pointer to this element. With
    // several neighbours the outputs describe the last one found; the end number handed out starts
    // at 1.
    for (size_t i = 0; i < element->m_arrEndLinks.size(); ++i) {
        CGleis* nb = element->m_arrEndLinks[i];
        if (nb == nullptr)
            continue;
        if (outNeighbour != nullptr)
            *outNeighbour = nb;
        element->m_arrEndLinks[i] = nullptr;
        const int back = nb->GetEndIndexTo(element);
        if (back >= 0) {
            nb->m_arrEndLinks[static_cast<size_t>(back)] = nullptr;
            if (outEnd != nullptr)
                *outEnd = static_cast<uint8_t>(back + 1);
            if (back < 4)
                nb->m_endAttr[static_cast<size_t>(back)] &= 0xF8;
        }
    }
}

platform::Rect* CTrackDoc::RemoveElement(platform::Rect* out, POSITION pos) {
    // The key, the links and the bounds are all read from the element, so they are dealt with
    // before it is removed. This overload also moves the current position, so callers who want
    // another one set it afterwards.
    m_nRemovedKey = pos->m_nKey;
    POSITION neighbour = nullptr;
    uint8_t end = 0;
    DisconnectAll(pos, &neighbour, &end);
    pos->GetExtendedBounds(out);
    RemoveElement(pos);
    RecalcExtents();
    Current().endSet = false;
    // The neighbour's freed end becomes the current end, when its record exists.
    const CVerbindPos* freed = neighbour != nullptr ? FindEndPosition(neighbour, end) : nullptr;
    if (freed != nullptr)
        SetCurrentEnd(freed);
    else
        SetCurrentPos(nullptr);
    return out;
}

bool CTrackDoc::CanDelete() const {
    // At a current end only a free one: a joined end names the joint, not a piece to delete.
    if (HasCurrentEnd())
        return IsCurrentEndFree();
    return HasSelection();
}

bool CTrackDoc::DeleteSelected(bool checkpoint) {
    // Without a step of its own and outside any edit, the caller takes the step.
    std::optional<PlanEdit> edit;
    if (checkpoint || PlanEdit::Running(*this) != nullptr)
        edit.emplace(*this, UndoAction::Remove);
    int hint = 0;
    int rect[4] = {};
    if (m_nMarkedCount == 0) {
        // Without marks the piece at the current end comes before the current element. Any marks
        // take precedence over both.
        POSITION target = HasCurrentEnd() ? Current().end.m_pElement : Current().element;
        if (target == nullptr) {
            Beep();
            return false;
        }
        ClearMarks();
        // Has to see the junctions while they are still in the plan.
        JoinCablesAtJunctionsBeingDeleted(target);
        platform::Rect docked;
        // What is docked to the target goes first, while the target it refers to still exists.
        DeleteMarkedAndDocked(&docked, target);
        platform::Rect r;
        RemoveElement(&r, target);
        r = r.Normalized();
        r = {std::min(r.left, docked.left), std::min(r.top, docked.top), std::max(r.right, docked.right),
             std::max(r.bottom, docked.bottom)};
        // Only the combined area of the piece and its docked parts is redrawn. An empty rectangle
        // or the electric test leaves the hint at 0, which redraws everything.
        if (!(r == platform::Rect{}) && !m_bElectricTest) {
            hint = 4;
            rect[0] = r.left, rect[1] = r.top, rect[2] = r.right, rect[3] = r.bottom;
        }
    } else {
        JoinCablesAtJunctionsBeingDeleted(nullptr);
        MarkDockedAccessories();
        platform::Rect r;
        DeleteMarkedAndDocked(&r, nullptr);
        m_nMarkedCount = 0;
    }
    const int* area = hint == 4 ? rect : nullptr;
    if (edit) {
        edit->Changed();
        return edit->Commit(hint, area);
    }
    // Without an edit the work of a commit is done here, except for the checkpoint, which is left
    // to the caller.
    SetCircuitsDirty();
    UpdateAllViews(hint, area);
    SetModifiedFlag();
    return true;
}

bool CTrackDoc::CanDeleteAndContinue() const {
    const CGleis* r = Current().element;
    // The size is tested before the two slots are read. Both must be joined, since the neighbours
    // are to be brought together.
    return r != nullptr && EndCountOf(r->m_nKey) == 2 && r->m_arrEndLinks.size() >= 2 &&
           r->m_arrEndLinks[0] != nullptr && r->m_arrEndLinks[1] != nullptr;
}

bool CTrackDoc::DeleteAndContinue(const CGleisDef* replacement) {
    if (!CanDeleteAndContinue()) {
        Beep();
        return false;
    }
    PlanEdit edit(*this, UndoAction::RemoveAndTracking);
    CGleis* r = Current().element;
    CGleis* a = r->m_arrEndLinks[0];
    CGleis* b = r->m_arrEndLinks[1];
    // The slots that lead back to the piece can be found only while its links are intact.
    const int slotA = a->GetEndIndexTo(r);
    const int slotB = b->GetEndIndexTo(r);
    JointSides sides;
    if (ChooseMovingSide(*this, a, slotA, b, slotB, sides) <= 0)
        return false;
    CGleis* moving = sides.moving;
    const int movingSlot = sides.movingSlot;
    CGleis* fixed = sides.fixed;
    const int fixedSlot = sides.fixedSlot;
    const CVerbindPos* m = LookupEndPosition(moving, movingSlot + 1);
    const CVerbindPos* f = LookupEndPosition(fixed, fixedSlot + 1);
    if (m == nullptr || f == nullptr) {
        ClearMarks();
        Beep();
        return false;
    }
    const CVerbindPos movingEnd = *m;
    const CVerbindPos fixedEnd = *f;
    // Reported before the first change, so that each return further down without a commit puts the
    // plan back.
    edit.Changed();
    DisconnectAll(r, nullptr, nullptr);
    SetLink(moving, movingSlot, fixed);
    SetLink(fixed, fixedSlot, moving);
    // Closes the gap: the marked side is brought up to the fixed end. A replacement later pushes
    // it away again by its own length.
    AlignElementsToEnd(movingEnd.m_x, movingEnd.m_y, NormWinkel(movingEnd.m_angle - kPi), &fixedEnd, false);
    DeleteLooseWires();
    RecalcMarkedEnds();
    CGleis* current = moving;
    if (replacement != nullptr) {
        // The replacement goes in at the fixed side; the marked side moves on by its length. It
        // keeps the removed piece's orientation when both have variants.
        const CGleisDef* removed = FindDef(r->m_nKey);
        int k = 0;
        // a sits at slot 0 of the removed piece and b at slot 1. The new piece meets the fixed
        // side with the same slot as the old one did: 0 when that side is a, 1 when it is b.
        if (replacement->m_nVariantCount > 0)
            k = removed != nullptr && removed->m_nVariantCount > 0 ? (fixed != a ? 1 : 0)
                                                                   : (m_bCurveDirection ? 1 : 0);
        if (k >= replacement->m_nEndCount)
            k = 0;
        const int hM = moving->EndHeight(*this, movingSlot);
        const int hF = fixed->EndHeight(*this, fixedSlot);
        CGleis* n = AddElement(replacement->m_nKey, fixedEnd.m_x, fixedEnd.m_y, fixedEnd.m_angle, k,
                               r->m_nLayer, static_cast<uint16_t>(r->m_wFlags & kInheritedFlags));
        if (n == nullptr)
            return false; // the plan is full: the edit puts it back as it was
        n->m_colour = r->m_colour;
        if (HasTrackApp())
            TheTrackDocApp().DuplicateOwnSymbol(n);
        // Height 0 belongs to slot 0. With k at 1 the fixed side is at slot 1, so slot 0 takes the
        // height of the moving side.
        n->m_nHeight0 = k == 1 ? hM : hF;
        n->m_nHeight1 = k == 1 ? hF : hM;
        Join(fixed, fixedSlot, n, k);
        RecalcElementEnds(n);
        const CVerbindPos* w = LookupEndPosition(n, 2 - k);
        // Looked up again, because the moving side has already been shifted once and its earlier
        // record no longer fits.
        const CVerbindPos* m2 = LookupEndPosition(moving, movingSlot + 1);
        if (w != nullptr && m2 != nullptr) {
            const CVerbindPos far = *w;
            const CVerbindPos movingNow = *m2;
            Join(n, far.m_nEnd - 1, moving, movingSlot);
            AlignElementsToEnd(movingNow.m_x, movingNow.m_y, NormWinkel(movingNow.m_angle - kPi), &far,
                               false);
            RecalcMarkedEnds();
        } else {
            // The fixed side now leads to the new piece, so the direct link still held by the
            // moving side would be one-sided.
            SetLink(moving, movingSlot, nullptr);
        }
        // Hands over what was docked to the removed piece. It must come before the deletion below,
        // which takes whatever is still docked to that piece.
        ReplaceDockAnchor(r, n);
        current = n;
        edit.SetAction(UndoAction::InsertTrack);
    }
    // The moved side is still marked and must not be taken for the selection when the docked
    // pieces are deleted.
    ClearMarks();
    platform::Rect docked;
    DeleteMarkedAndDocked(&docked, r);
    // The pieces pulled together take the height the moving side brings to the new joint.
    if (replacement == nullptr)
        PropagateHeight(moving, movingSlot, moving->EndHeight(*this, movingSlot));
    RemoveElement(r);
    RecalcExtents();
    SetCurrentPos(current);
    return edit.Commit(0);
}

bool CTrackDoc::OnEditDeleteAll() {
    if (platform::ShowMessage(IDS_DELETE_ALL_UNSAVED, platform::MB_YESNOCANCEL) != platform::IDYES)
        return false;
    // The emptied plan differs from its file until it is saved: the step sets the modified flag.
    PlanEdit edit(*this, UndoAction::DeleteAll);
    // The end records refer to elements, so they are cleared together with them, and the current
    // position is reset for the same reason.
    DeleteContents();
    ClearEndPositions();
    SetCurrentPos(nullptr);
    m_nMarkedCount = 0;
    edit.Changed();
    return edit.Commit(0);
}

// Pieces other than wires always count as held. A wire is held when both anchors are marked, so
// the answer makes sense only while the moving group is marked.
bool CTrackDoc::IsWireHeld(const CGleis* wire) const {
    if (!IsWire(*wire))
        return true;
    return wire->m_pAnchor1 != nullptr && wire->m_pAnchor1->m_bMarked && wire->m_pAnchor2 != nullptr &&
           wire->m_pAnchor2->m_bMarked;
}

void CTrackDoc::DeleteLooseWires() {
    // Collected first, because removing an element changes the list that is being walked.
    std::vector<POSITION> loose;
    for (const auto& e : m_elements)
        if (e->m_bMarked && !IsWireHeld(e.get()))
            loose.push_back(e.get());
    for (POSITION e : loose) {
        platform::Rect r;
        RemoveElement(&r, e);
    }
    // The removed wires were marked, so the stored count would be too high without this.
    if (!loose.empty())
        CountMarked();
}

void CTrackDoc::AppendClipboardCopies() {
    std::vector<CGleis*> sources;
    for (const auto& e : TheTrackDocApp().m_listClipboard)
        sources.push_back(e.get());
    CloneInto(sources, [&](std::unique_ptr<CGleis> copy) {
        // These copies are flagged as sharing their definition, and DuplicateOwnSymbol is not
        // called for them as it is when pasting into a plan. Their positions stay as on the
        // clipboard, and their ends are not recorded here.
        copy->m_bSharesDefinition = true;
        return AppendElement(std::move(copy));
    });
}
