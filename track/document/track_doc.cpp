/*
 * Keeps the elements of a plan, finds the ends and reference points near a position, and puts the
 * plan in order after loading, undo and redo. m_elements owns the elements and a POSITION is a
 * plain pointer to one, so whatever holds such pointers must let go before the element is freed.
 * Running an element's shape records its ends through SetEndPosition in m_endMap, which owns the
 * records, and in m_endGrid, which only points to them. Lookups such as FindEndPosition call
 * EnsureEnds first, so RecordEndsOnDemand can clear the records and leave the work until they are
 * needed. UpdateAllViews refreshes the circuits before it tells the registered views.
 */
#include "track/document/track_doc.h"

#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/plan_articles.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_geometry.h"
#include "track/document/plan_preview.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc_app.h"
#include "track/library/app_helpers.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

namespace {

// Null means that the list has no definition for the key. A plan can contain such elements, so
// callers test the result.
CGleisDef* FindDef(uint16_t key) {
    CGleisDef* def = nullptr;
    return TheTrackApp().GetGleisList().FindByKey(key, def) ? def : nullptr;
}

bool Contains(const std::string& text, std::string_view what) {
    return text.find(what) != std::string::npos;
}

// Exactly four characters starting with 18x: 18xa matches, while 18x and 18xab do not.
bool IsGeneratedTrack(const CGleisDef& def) {
    return def.m_strModelFile.size() == 4 && def.m_strModelFile.compare(0, 3, "18x") == 0;
}

} // namespace

CTrackDoc::CTrackDoc() : CUndoHistory(4, 16384) {
    InitDefaults();
    SetLevelLimit(TheTrackDocApp().m_nUndoLevels);
}

// Builds a temporary plan around a single element at the origin, with extents that leave some room
// around a small shape.
CTrackDoc::CTrackDoc(CGleisDef* def) : CUndoHistory(4, 16384) {
    InitDefaults();
    m_bTemporary = true;
    m_nAreaLimit = 15000;
    Settings3d().startOption = 9;
    Layers()[0].in3d = 1;
    Settings3d().createBridges = 1;
    Settings3d().ballastDistance = 0;
    // Needed a second time: InitDefaults derived the empty extents from its own area limit, which
    // may be 60000, and they have to start from the 15000 set above.
    ClearEndPositions();
    CGleis* element = AddElement(def->m_nKey, 0.0f, 0.0f, 0.0f, 0, 0, kFlagItemNumber);
    TheTrackDocApp().DuplicateOwnSymbol(element);
    const platform::Rect r = MeasureShape(*def, 0.0f, 0.0f, 0.0f, 0);
    const float half = 40.0f * TheTrackApp().GetScaleRatio();
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // The extents are stored as left, right, top, bottom and reach at least half to each side of
    // the centre. With a scale ratio of 1, a shape from -10 to 30 has its centre at 10 and is
    // widened to -30 to 50; a shape wider than 80 keeps its own bounds.
    m_planExtents = {std::min(r.left, static_cast<int>(static_cast<float>(cx) - half)),
                     std::max(r.right, static_cast<int>(static_cast<float>(cx) + half)),
                     std::min(r.top, static_cast<int>(static_cast<float>(cy) - half)),
                     std::max(r.bottom, static_cast<int>(static_cast<float>(cy) + half))};
}

// Builds a temporary plan from copies of up to two elements, either of which may be null. Anchors
// and end links are not taken over, because they would point to elements that this plan does not
// own.
CTrackDoc::CTrackDoc(const CGleis* a, const CGleis* b) : CUndoHistory(4, 16384) {
    InitDefaults();
    m_bTemporary = true;
    ClearEndPositions();
    for (const CGleis* source : {a, b}) {
        if (source == nullptr)
            continue;
        auto copy = std::make_unique<CGleis>();
        copy->m_nKey = source->m_nKey;
        copy->m_x = source->m_x;
        copy->m_y = source->m_y;
        copy->m_angle = source->m_angle;
        copy->m_nVariant = source->m_nVariant;
        copy->m_nLayer = source->m_nLayer;
        copy->m_wFlags = source->m_wFlags;
        copy->m_strText = source->m_strText;
        copy->m_nHeight0 = source->m_nHeight0;
        copy->m_nHeight1 = source->m_nHeight1;
        copy->m_fExtraFloat = source->m_fExtraFloat;
        copy->m_bSharesDefinition = true;
        // The copy joins the list before its ends are recorded, since the records are keyed by the
        // element's address.
        RecalcElementEnds(AppendElement(std::move(copy)));
    }
}

CTrackDoc::~CTrackDoc() {
    ClearEndPositions();
    // A plan may outlive the application object (one a tool keeps until it exits).
    if (HasTrackApp()) {
        CTrackDocApp& app = TheTrackDocApp();
        // Another plan may have become the current one in the meantime, so the application's
        // pointers and counts are reset only where they still refer to this plan.
        if (app.m_pCurrentDoc == this) {
            app.m_pCurrentDoc = nullptr;
            app.GetGleisList().ResetCounts();
        }
        if (app.m_p3dDoc == this)
            app.m_p3dDoc = nullptr;
    }
    m_elements.clear();
}

void CTrackDoc::InitDefaults() {
    m_endMap.reserve(499);
    m_nCurrentLayer = 9;
    m_savedViews.Reset();
    CTrackDocApp& app = TheTrackDocApp();
    m_layers.Reset(app.m_defaultLayerColour, app.m_bPlatteFest);
    m_nGleisSystem = app.GetGaugeClass();
    m_nAreaLimit = app.IsWinNT4OrLater() ? 60000 : 15000;
    // Has to follow the area limit, from which the empty extents are derived.
    ClearEndPositions();
}

// Makes this plan the application's current one; the destructor takes that pointer back.
void CTrackDoc::InitNewPlan() {
    m_bCurveDirection = true;
    m_nItemNumberMode = 1;
    m_bAutoTracking = false;
    m_nStoredZoom = -1;
    CTrackDocApp& app = TheTrackDocApp();
    m_nGleisSystem = app.GetGaugeClass();
    app.m_pCurrentDoc = this;
    app.SetPrintOrientation(m_bPortrait);
}

bool CTrackDoc::OnNewDocument() {
    DeleteContents();
    InitNewPlan();
    // Comes last so that the step is taken from the emptied plan with its new settings.
    CheckPoint(UndoAction::NewPlan);
    return true;
}

void CTrackDoc::SetCurrentPos(POSITION pos) {
    Current().element = pos;
    // A chosen end belonged to the element that was current before and means nothing for the new
    // one.
    Current().endSet = false;
}

// Gives a question mark for a slot out of range as well as for one that holds no view.
std::string CTrackDoc::GetSavedViewName(int slot) const {
    if (slot < 0 || slot >= kSavedViews || SavedViews()[slot].used == 0)
        return "?";
    return SavedViews()[slot].name;
}

bool CTrackDoc::IsLayerFixed(int layer) const {
    return m_layers.IsFixed(layer);
}

bool CTrackDoc::IsLayerShown(int layer) const {
    return m_layers.IsShown(layer);
}

bool CTrackDoc::IsLayerNotHidden(int layer) const {
    return m_layers.IsNotHidden(layer);
}

int CTrackDoc::GetLayerDisplayIndex(int layer) const {
    return m_layers.DisplayIndex(layer);
}

CGleisDef* CTrackDoc::GetSelectedDef() const {
    return Current().element != nullptr ? FindDef(Current().element->m_nKey) : nullptr;
}

POSITION CTrackDoc::GetFirstElementPosition() const {
    return m_elements.empty() ? nullptr : m_elements.front().get();
}

// pos must not be null on entry and becomes null after the last element. It has already moved on
// when the element is returned, so a caller may remove that element and still go on with the loop.
CGleis* CTrackDoc::GetNextElement(POSITION& pos) const {
    CGleis* element = pos;
    auto next = std::next(element->m_it);
    pos = next == m_elements.end() ? nullptr : next->get();
    return element;
}

// The limit itself is allowed: a plan may hold exactly kMaxElements. With tell set, a refusal is
// also shown to the user.
bool CTrackDoc::CanAddElements(size_t count, bool tell) const {
    if (m_elements.size() + count <= static_cast<size_t>(kMaxElements))
        return true;
    if (tell)
        platform::ShowMessage(platform::LoadString(IDS_PLAN_FULL),
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

// Returns null when the plan is full. The element's ends are not recorded here; that takes a call
// such as RecalcElementEnds.
CGleis* CTrackDoc::AddElement(uint16_t key, float x, float y, float angle, int variant, int layer,
                              uint16_t flags) {
    if (!CanAddElements(1))
        return nullptr;
    const bool bothRails = TheTrackDocApp().m_bBothRailsChoice;
    // Both rail flags are worked out anew from the article and the application's choice, so what
    // the caller passes for them is dropped. kFlagTerminals is different: it is added for terminal
    // articles but a passed one stays.
    flags = static_cast<uint16_t>(flags & ~(kFlagBothRails | kFlagMiddleRail));
    if (IsBothRailsArticle(key) && bothRails)
        flags |= kFlagBothRails;
    if (IsMiddleRailArticle(key))
        flags |= kFlagMiddleRail;
    if (IsTerminalArticle(key))
        flags |= kFlagTerminals;
    auto element = std::make_unique<CGleis>(key, x, y, angle, variant, layer, flags);
    CGleis* raw = element.get();
    if (m_bInsertAtHead) {
        m_elements.push_front(std::move(element));
        // The iterator exists only after the insertion. GetNextElement starts from it, so an
        // element in the list without a valid m_it would break every walk over the plan.
        raw->m_it = m_elements.begin();
    } else {
        m_elements.push_back(std::move(element));
        raw->m_it = std::prev(m_elements.end());
    }
    raw->m_pos = raw;
    return raw;
}

void CTrackDoc::RemoveElement(POSITION pos) {
    RemoveElements(std::span<const POSITION>(&pos, 1), false);
}

void CTrackDoc::DeleteContents() {
    // Everything that points to an element or an end record is emptied first, and the elements
    // themselves are freed at the end. The order keeps dangling pointers from outliving the
    // elements.
    m_arrHitCandidates.clear();
    Current().lastRecordedEnd = nullptr;
    Current().element = nullptr;
    Current().lastInserted = nullptr;
    m_posDockTarget = nullptr;
    m_pLastFound = nullptr;
    Current().end.m_pElement = nullptr;
    Current().secondEnd.m_pElement = nullptr;
    // The end map keeps no records of deleted elements: it would hand out stale positions.
    m_endMap.clear();
    m_endGrid.Reset();
    m_editTouched.clear();
    // With no elements left there is nothing to record, so a recording still outstanding is called
    // off.
    m_bEndsPending = false;
    m_circuitModel.ClearTerminals();
    SetCircuitsDirty();
    while (!m_elements.empty())
        m_elements.pop_front();
}

// End positions ------------------------------------------------------------------------------

CVerbindPos* CTrackDoc::SetEndPosition(float x, float y, float angle, uint8_t end, POSITION element,
                                       bool noExtents) {
    // The cast cuts towards zero, so x = -3.7 extends the extents to -3. The marked extents below
    // grow even when noExtents is set.
    if (!noExtents)
        ExtendPlanExtents(static_cast<int>(x), static_cast<int>(y));
    if (element != nullptr && element->m_bMarked)
        ExtendMarkedExtents(static_cast<int>(x), static_cast<int>(y));
    const EndKey key{end, element};
    auto record = std::make_unique<CVerbindPos>(x, y, angle, end, element);
    CVerbindPos* raw = record.get();
    auto it = m_endMap.find(key);
    // One record exists per element and end number. Storing a new one frees the old one, so the
    // last recorded end, the hit candidates and the grid must drop their pointers to it before the
    // assignment.
    if (it != m_endMap.end()) {
        if (Current().lastRecordedEnd == it->second.get())
            Current().lastRecordedEnd = nullptr;
        std::erase(m_arrHitCandidates, it->second.get());
        m_endGrid.Remove(it->second.get());
        it->second = std::move(record);
    } else {
        m_endMap.emplace(key, std::move(record));
    }
    m_endGrid.Add(raw);
    // End 0 is the element's reference point and does not count as the last recorded end.
    if (end != 0)
        Current().lastRecordedEnd = raw;
    return raw;
}

CVerbindPos* CTrackDoc::FindEndPosition(POSITION element, uint8_t end) const {
    // Records that are still pending are made first, otherwise an end that exists would be
    // reported as missing.
    EnsureEnds();
    auto it = m_endMap.find(EndKey{end, element});
    return it == m_endMap.end() ? nullptr : it->second.get();
}

const EndPositionGrid& CTrackDoc::CurrentEndGrid() const {
    EnsureEnds();
    // The map is the master copy: a stale grid is thrown away and filled again from the map's
    // records.
    if (m_endGrid.IsStale()) {
        m_endGrid.Reset();
        for (const auto& [key, record] : m_endMap)
            m_endGrid.Add(record.get());
    }
    return m_endGrid;
}

void CTrackDoc::ClearEndPositions() {
    m_endMap.clear();
    m_endGrid.Reset();
    m_arrHitCandidates.clear();
    Current().lastRecordedEnd = nullptr;
    const int half = m_nAreaLimit / 2;
    // The extents start inside out so that the first point sets all four sides. With a limit of
    // 15000 they are 7500, -7500, 7500, -7500, and the point (100, 200) turns them into 100, 100,
    // 200, 200.
    m_planExtents = {half, -half, half, -half};
    m_markedExtents = m_planExtents;
}

// Stops at the first end number without a record, so it relies on an element's ends being numbered
// from 0 without gaps. The bound of 256 covers the values of the one-byte end number. Extents
// cannot be shrunk by a single point, hence the full recalculation at the end.
void CTrackDoc::RemoveEndPositions(POSITION element) {
    for (int end = 0; end < 256; ++end) {
        auto it = m_endMap.find(EndKey{static_cast<uint8_t>(end), element});
        if (it == m_endMap.end())
            break;
        if (Current().lastRecordedEnd == it->second.get())
            Current().lastRecordedEnd = nullptr;
        std::erase(m_arrHitCandidates, it->second.get());
        m_endGrid.Remove(it->second.get());
        m_endMap.erase(it);
    }
    RecalcExtents();
}

bool CTrackDoc::IsEndFree(const CVerbindPos* p) const {
    const CGleis* e = p->m_pElement;
    if (e == nullptr || p->m_nEnd == 0)
        return false;
    // End numbers start at 1 and links at 0, so end 2 uses link 1. A link array that is too short
    // counts as open, as does a null link. An open end on a layer that is not shown is still not
    // free.
    const size_t index = static_cast<size_t>(p->m_nEnd - 1);
    const bool open = index >= e->m_arrEndLinks.size() || e->m_arrEndLinks[index] == nullptr;
    return open && IsLayerShown(e->m_nLayer);
}

void CTrackDoc::RecalcElementEnds(CGleis* element) {
    // Pending recording has to run before this element's shape does. If it ran later, its
    // ClearEndPositions would throw away the records made here.
    EnsureEnds();
    CGleisDef* def = FindDef(element->m_nKey);
    if (def == nullptr)
        return;
    RunShapeForEnds(*this, *def, *element);
}

// Cheap way to invalidate all records after a large change: they are cleared now and made again
// when a lookup calls for them.
void CTrackDoc::RecordEndsOnDemand() {
    ClearEndPositions();
    m_bEndsPending = true;
}

void CTrackDoc::RecordPendingEnds() {
    // The flag goes first, because RecalcAllEnds reaches EnsureEnds through RecalcElementEnds and
    // would otherwise start the recording again from within itself.
    m_bEndsPending = false;
    ClearEndPositions();
    RecalcAllEnds();
}

void CTrackDoc::RecalcAllEnds() {
    for (auto& e : m_elements)
        RecalcElementEnds(e.get());
}

// Null and views already registered are ignored, so a view is told once per update.
void CTrackDoc::AddView(CPlanViewLink* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CTrackDoc::RemoveView(CPlanViewLink* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CTrackDoc::UpdateAllViews(int hint, const int* planRect, const CPlanViewLink* except) {
    // An edit being committed: its cables follow their terminals within the same step.
    if (m_pEdit != nullptr && m_pEdit->IsCommitted() && FollowCablesOfCommittingEdit()) {
        // Cables that followed may lie outside the rectangle the caller passed, so the views get a
        // general update in its place.
        hint = 0;
        planRect = nullptr;
    }
    // Done before the views are told, so that they find the circuits up to date.
    RefreshCircuits();
    // By index and on a copy: a view may go away while it handles the update.
    const std::vector<CPlanViewLink*> views = m_views;
    for (CPlanViewLink* view : views)
        if (view != except && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(hint, planRect);
}

// Save As proposes the plan folder with the title as it stands, as long as nothing has been saved
// since the start and the folder is set. Otherwise the plan's own path is used. A plan without a
// path gives an empty result, or with replace set a name made from its title.
std::filesystem::path CTrackDoc::ProposeSaveName(bool saveAs, bool replace) const {
    if (saveAs) {
        const CTrackDocApp& app = TheTrackDocApp();
        if (!app.m_bSavedSinceStart && !app.m_strPlanFolder.empty())
            return platform::FromFileName(app.m_strPlanFolder) / m_strTitle;
    }
    if (!m_path.empty())
        return m_path;
    if (!replace)
        return {};
    std::string name = m_strTitle;
    // The title is cut at the first blank or special character: "Yard 2;old" becomes Yard.tra.
    if (const size_t cut = name.find_first_of(" #%;/\\"); cut != std::string::npos)
        name.resize(cut);
    return name + ".tra";
}

// Extents ------------------------------------------------------------------------------------

void CTrackDoc::ExtendPlanExtents(int x, int y) {
    m_planExtents[0] = std::min(m_planExtents[0], x);
    m_planExtents[1] = std::max(m_planExtents[1], x);
    m_planExtents[2] = std::min(m_planExtents[2], y);
    m_planExtents[3] = std::max(m_planExtents[3], y);
}

void CTrackDoc::ExtendMarkedExtents(int x, int y) {
    m_markedExtents[0] = std::min(m_markedExtents[0], x);
    m_markedExtents[1] = std::max(m_markedExtents[1], x);
    m_markedExtents[2] = std::min(m_markedExtents[2], y);
    m_markedExtents[3] = std::max(m_markedExtents[3], y);
}

// Starts again from the inverted extents and works from the element bounds, not from the end
// records, so it can also shrink the extents.
void CTrackDoc::RecalcExtents() {
    const int half = m_nAreaLimit / 2;
    m_planExtents = {half, -half, half, -half};
    m_markedExtents = m_planExtents;
    for (auto& e : m_elements) {
        CGleisDef* def = FindDef(e->m_nKey);
        // All-zero bounds mean not calculated yet; they are worked out here on first use and kept
        // in the element.
        if (e->BoundsAreZero())
            e->CalcBounds(def);
        const platform::Rect& b = e->m_rcBounds;
        if (e->m_bMarked) {
            ExtendMarkedExtents(b.left, b.top);
            ExtendMarkedExtents(b.right, b.bottom);
        }
        // A Platte does not widen the plan extents, though a marked one still counts for the
        // marked extents above.
        if (def == nullptr || !def->IsPlatte()) {
            ExtendPlanExtents(b.left, b.top);
            ExtendPlanExtents(b.right, b.bottom);
        }
    }
}

// Covers m_nHeight0 of the elements that have at least one end. If there are none, the maximum
// stays INT_MIN and the minimum INT_MAX, so the range is valid only when the minimum does not
// exceed the maximum.
void CTrackDoc::CalcHeightRange() {
    m_nHeightMax = INT_MIN;
    m_nHeightMin = INT_MAX;
    for (auto& e : m_elements) {
        if (e->GetEndCount() < 1)
            continue;
        m_nHeightMax = std::max(m_nHeightMax, e->m_nHeight0);
        m_nHeightMin = std::min(m_nHeightMin, e->m_nHeight0);
    }
}

// Hit tests ----------------------------------------------------------------------------------

namespace {

// A fixed order of end records at the same distance: by end, then by element.
bool EndBefore(const CVerbindPos& a, const CVerbindPos& b) {
    if (a.m_nEnd != b.m_nEnd)
        return a.m_nEnd < b.m_nEnd;
    // std::less gives a total order even for pointers to unrelated objects, which a plain < does
    // not promise and which the sort in HitTestEnd needs.
    return std::less<const CGleis*>()(a.m_pElement, b.m_pElement);
}

} // namespace

// Gives two answers: the nearest record within maxDist as the result, and in m_arrHitCandidates
// the records within the capture radius or whose element covers the point. With maxDist 10 and a
// capture radius of 25, a record at distance 18 is too far for the result but becomes a candidate,
// and is returned after all if nothing nearer is found.
CVerbindPos* CTrackDoc::HitTestEnd(float x, float y, bool withImages, int maxDist) {
    m_arrHitCandidates.clear();
    CVerbindPos* result = nullptr;
    float best = FLT_MAX;
    const int capture = TheTrackDocApp().m_nCaptureRadius;
    // Only records nearer than the larger radius can be the result or a candidate by distance;
    // reference points also count where the point lies in their element's bounds.
    const float reach = static_cast<float>(std::max({maxDist, capture, 0}));
    std::vector<std::pair<float, CVerbindPos*>> candidates;
    auto touches = [&](CVerbindPos* p) {
        CGleis* e = p->m_pElement;
        if (e->BoundsAreZero())
            e->CalcBounds();
        // Elements with their own description are taken as larger by the margin named in the grid
        // class.
        const int grow = e->HasOwnDescription() ? EndPositionGrid::kCoverMargin : 0;
        const platform::Rect& b = e->m_rcBounds;
        return x >= static_cast<float>(b.left - grow) && x <= static_cast<float>(b.right + grow) &&
               y >= static_cast<float>(b.top - grow) && y <= static_cast<float>(b.bottom + grow);
    };
    auto consider = [&](CVerbindPos* p, float d, bool touching) {
        CGleis* e = p->m_pElement;
        if (!IsLayerShown(e->m_nLayer))
            return;
        CGleisDef* def = nullptr;
        if (!IsShownByFilter(e, &def))
            return;
        const bool nearer =
            d < best || (d == best && result != nullptr && EndBefore(*p, *result)); // ties: a fixed order
        // Images can be the result even without withImages; that switch only keeps them out of the
        // candidates below.
        if (nearer && d < static_cast<float>(maxDist)) {
            result = p;
            best = d;
        }
        if ((d < static_cast<float>(capture) || touching) &&
            (withImages || def == nullptr || !def->IsImage()))
            candidates.emplace_back(d, p);
    };
    const EndPositionGrid& grid = CurrentEndGrid();
    // First pass: records within reach. A reference point here may also count as touching, so a
    // small capture radius does not shut it out.
    grid.ForEachNear(x, y, reach, [&](CVerbindPos* p) {
        if (p->m_pElement == nullptr)
            return;
        const float d = std::hypot(x - p->m_x, y - p->m_y);
        if (d < reach)
            consider(p, d, p->m_nEnd == 0 && touches(p));
    });
    // What the grid has not seen: reference points far off whose element covers the point.
    grid.ForEachOriginCovering(x, y, [&](CVerbindPos* p) {
        if (p->m_pElement == nullptr || !touches(p))
            return;
        const float d = std::hypot(x - p->m_x, y - p->m_y);
        // Records within reach were already considered in the first pass; the opposite condition
        // keeps them from becoming candidates twice.
        if (!(d < reach))
            consider(p, d, true);
    });
    // Nearest first; the order of equally near ones is fixed by end and element.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : EndBefore(*a.second, *b.second);
    });
    for (const auto& c : candidates)
        m_arrHitCandidates.push_back(c.second);
    if (result == nullptr && !m_arrHitCandidates.empty())
        return m_arrHitCandidates.front();
    return result;
}

// Accepts ends from number 1 up on marked elements, strictly nearer than the pick radius. Layers
// and the display filter play no part, and unlike HitTestEnd it leaves the hit candidates alone.
CVerbindPos* CTrackDoc::HitTestMarkedEnd(float x, float y) const {
    const float pick = static_cast<float>(TheTrackDocApp().m_nPickRadius);
    CVerbindPos* result = nullptr;
    float best = pick;
    CurrentEndGrid().ForEachNear(x, y, std::max(pick, 0.0f), [&](CVerbindPos* p) {
        if (p->m_nEnd == 0 || p->m_pElement == nullptr || !p->m_pElement->m_bMarked)
            return;
        const float d = std::hypot(x - p->m_x, y - p->m_y);
        if (d < best || (d == best && result != nullptr && EndBefore(*p, *result))) {
            best = d;
            result = p;
        }
    });
    return result;
}

// The nearest record has to be a reference point: where an end lies closer, there is no hit.
// Because it goes through HitTestEnd, the call also replaces the hit candidates.
CGleis* CTrackDoc::HitTestElementOrigin(float x, float y) {
    const int pick = TheTrackDocApp().m_nPickRadius;
    CVerbindPos* q = HitTestEnd(x, y, false, pick);
    if (q == nullptr || q->m_nEnd != 0)
        return nullptr;
    const float ratio = TheTrackApp().GetScaleRatio();
    // HitTestEnd may return a candidate that merely covers the point from far away, so the
    // distance is tested again. The radius follows the scale, for example 10 units at a ratio of
    // 0.5.
    if (!(std::hypot(x - q->m_x, y - q->m_y) < 20.0f * ratio))
        return nullptr;
    CGleis* e = q->m_pElement;
    const CGleisDef* def = FindDef(e->m_nKey);
    if (def == nullptr || def->m_nEndCount <= 0 || IsGeneratedTrack(*def) ||
        (e->m_wFlags & kFlagTerminals) != 0)
        return nullptr;
    return e;
}

CVerbindPos* CTrackDoc::HitTestCatenaryMast(float x, float y, CVerbindPos** tubeHit) {
    *tubeHit = nullptr;
    // Goes through all reference points and returns the first mast found nearer than 10 units. On
    // the way tubeHit takes the last tube element whose bounds cover the point, so it can be set
    // whether or not a mast is returned.
    for (const auto& [key, rec] : EndPositions()) {
        if (rec->m_nEnd != 0 || rec->m_pElement == nullptr)
            continue;
        CGleis* e = rec->m_pElement;
        if (!IsLayerShown(e->m_nLayer))
            continue;
        CGleisDef* def = FindDef(e->m_nKey);
        if (def == nullptr)
            continue;
        const bool mast = Contains(def->m_strKind, "O") || Contains(def->m_strKind, "M");
        if (mast && std::hypot(x - rec->m_x, y - rec->m_y) < 10.0f)
            return rec.get();
        if ((mast || Contains(def->m_strKind, "U")) && Contains(def->m_strDescription, "Srohr,")) {
            if (e->BoundsAreZero())
                e->CalcBounds(def);
            const int ix = static_cast<int>(x);
            const int iy = static_cast<int>(y);
            const platform::Rect& b = e->m_rcBounds;
            // The coordinates are cut to whole units before the comparison, and the bounds are
            // widened by 10 on each side.
            if (ix >= b.left - 10 && ix <= b.right + 10 && iy >= b.top - 10 && iy <= b.bottom + 10)
                *tubeHit = rec.get();
        }
    }
    return nullptr;
}

// Filter and predicates ----------------------------------------------------------------------

bool CTrackDoc::IsShownByFilter(const CGleis* element, CGleisDef** def) const {
    // def works both ways: a definition the caller already has saves the lookup, and otherwise the
    // one found is handed back. It must therefore point to null or to the element's own
    // definition. An element without a definition is not shown.
    if (*def == nullptr)
        *def = FindDef(element->m_nKey);
    const CGleisDef* d = *def;
    if (d == nullptr)
        return false;
    // One bit per group, and the first rule that fits decides, so the order of the tests matters.
    // A filter of 0x30, for instance, shows track with and without the tunnel flag but hides
    // streets, legends and lines.
    const unsigned filter = m_wDisplayFilter & 0xFF;
    auto tunnelRule = [filter](const CGleis* e) {
        return (e->m_wFlags & kFlagTunnel) != 0 ? (filter & 0x20) != 0 : (filter & 0x10) != 0;
    };
    // Elements with this key ignore the filter, provided their definition exists.
    if (element->m_nKey == 3000)
        return true;
    if (d->IsLegend() || d->IsElevationMarker())
        return (filter & 0x04) != 0;
    if (d->IsFreehandLine())
        return (filter & 0x02) != 0;
    if (d->IsGraphicLine() || element->m_nKey == kOwnDescriptionKey)
        return (filter & 0x08) != 0;
    if (d->IsStreetKind())
        return (filter & 0x80) != 0;
    // Below 250, elements without ends depend on bit 0x40, except Platte and Spante, which are
    // shown regardless. Elements with ends follow the tunnel rule.
    if (element->m_nVariant < 250) {
        if (d->m_nEndCount <= 0 && !d->IsPlatte() && !d->IsSpante())
            return (filter & 0x40) != 0;
        if (d->m_nEndCount > 0)
            return tunnelRule(element);
        return true;
    }
    if ((filter & 0x01) == 0)
        return false;
    // From variant 250 on, an element also follows its anchor. With a filter of 0x11 it is shown
    // on an anchor outside a tunnel and hidden on one with the tunnel flag.
    return element->m_pAnchor1 == nullptr || tunnelRule(element->m_pAnchor1);
}

bool CTrackDoc::IsRoadCurve(POSITION pos) const {
    const CGleisDef* def = pos != nullptr ? FindDef(pos->m_nKey) : nullptr;
    return def != nullptr && def->IsStreetKind() && Contains(def->m_strDescription, "Sbogen,");
}

CGleis* CTrackDoc::FindOtherMarkedElement(const CGleis* except) const {
    for (const auto& e : m_elements)
        if (e->m_bMarked && e.get() != except)
            return e.get();
    return nullptr;
}

// Collects the reasons over all marked elements and asks one question for the lot, with No as the
// default button. Hidden layers count only if the application is set to warn about them; without
// any reason the move goes ahead unasked.
bool CTrackDoc::ConfirmMoveMarked() const {
    bool fixedLayer = false;
    bool fixedElement = false;
    bool hiddenLayer = false;
    const bool warnHidden = TheTrackDocApp().m_bWarnenVerschieben;
    for (const auto& e : m_elements) {
        if (!e->m_bMarked)
            continue;
        fixedLayer = fixedLayer || IsLayerFixed(e->m_nLayer);
        fixedElement = fixedElement || (e->m_wFlags & kFlagFixed) != 0;
        hiddenLayer = hiddenLayer || (warnHidden && !IsLayerShown(e->m_nLayer));
    }
    std::string collected;
    if (fixedLayer)
        collected += platform::LoadString(IDS_MOVE_FIXED_LAYER);
    if (fixedElement)
        collected += platform::LoadString(IDS_MOVE_FIXED_ELEMENT);
    if (hiddenLayer)
        collected += platform::LoadString(IDS_MOVE_HIDDEN_LAYER);
    if (collected.empty())
        return true;
    const std::string text = platform::ActiveStringTable().Format(IDS_MOVE_PROTECTED, collected.c_str());
    return platform::ShowMessage(text, platform::MB_YESNO | platform::MB_ICONWARNING |
                                           platform::MB_DEFBUTTON2) != platform::IDNO;
}

// Docking ------------------------------------------------------------------------------------

namespace {

// Follows both anchors upwards. With an anchor given, it asks whether the chain leads there; with
// null, whether the element or something it is docked to is marked. The step count ends the search
// on anchors that form a ring, which would otherwise recurse forever.
bool DockedWithin(const CGleis* element, POSITION anchor, int steps) {
    if (element == nullptr)
        return false;
    if (anchor == nullptr && element->m_bMarked)
        return true;
    if (anchor != nullptr && (element->m_pAnchor1 == anchor || element->m_pAnchor2 == anchor))
        return true;
    if (steps >= 16)
        return false;
    return DockedWithin(element->m_pAnchor1, anchor, steps + 1) ||
           DockedWithin(element->m_pAnchor2, anchor, steps + 1);
}

bool IsDockable(const CGleisDef* def, const CGleis& e) {
    return def != nullptr && def->m_nEndCount <= 0 && !def->IsStreetKind() && e.m_nKey != kOwnDescriptionKey;
}

} // namespace

bool CTrackDoc::IsDockedTo(const CGleis* element, POSITION anchor) const {
    return DockedWithin(element, anchor, 0);
}

// With apply false it only tells whether there is something to dock. The target itself is never
// anchored to itself, and a null target would clear the first anchors, so m_posDockTarget has to
// be set before applying.
bool CTrackDoc::DockMarkedSymbols(bool apply) {
    bool any = false;
    for (auto& e : m_elements) {
        if (!e->m_bMarked && e.get() != Current().element)
            continue;
        if (!IsDockable(FindDef(e->m_nKey), *e))
            continue;
        any = true;
        if (apply && e.get() != m_posDockTarget)
            e->m_pAnchor1 = m_posDockTarget;
    }
    return any;
}

bool CTrackDoc::DetachMarkedSymbols(bool apply) {
    bool any = false;
    for (auto& e : m_elements) {
        if (!e->m_bMarked && e.get() != Current().element)
            continue;
        if (!IsDockable(FindDef(e->m_nKey), *e) || e->m_pAnchor1 == nullptr)
            continue;
        any = true;
        if (apply) {
            e->m_pAnchor1 = nullptr;
            e->m_pAnchor2 = nullptr;
        }
    }
    return any;
}

// Reaches symbols docked indirectly too, through IsDockedTo. With a null anchor it therefore
// affects the marked elements and what is docked to them.
void CTrackDoc::SetFlagsOfDocked(POSITION anchor, uint16_t set, uint16_t clear) {
    for (auto& e : m_elements) {
        if (!IsDockedTo(e.get(), anchor))
            continue;
        const CGleisDef* def = FindDef(e->m_nKey);
        if (def != nullptr) {
            uint16_t add = set;
            if ((set & kFlagTunnel) != 0 && (def->IsTunnel() || def->IsOwnDescriptionKey()))
                add = 0;
            e->m_wFlags |= add;
        }
        // Clearing comes after setting, so a bit in both masks ends up cleared. It also applies to
        // elements without a definition.
        e->m_wFlags = static_cast<uint16_t>(e->m_wFlags & ~clear);
    }
}

// oldPos must not be null, since null would match each unused anchor and dock those elements to
// newPos.
void CTrackDoc::ReplaceDockAnchor(POSITION oldPos, POSITION newPos) {
    for (auto& e : m_elements) {
        if (e->m_pAnchor1 == oldPos)
            e->m_pAnchor1 = newPos;
        if (e->m_pAnchor2 == oldPos)
            e->m_pAnchor2 = newPos;
    }
}

void CTrackDoc::OnDetachDockedSymbols() {
    PlanEdit edit(*this, UndoAction::DetachDockedSymbols);
    if (DetachMarkedSymbols(true)) {
        edit.Changed();
        edit.Commit(0);
    }
}

void CTrackDoc::OnShowDockingSymbol() {
    // A symbol that is not docked has a null anchor, which leaves no element current.
    if (Current().element != nullptr)
        SetCurrentPos(Current().element->m_pAnchor1);
}

// Framework edges ----------------------------------------------------------------------------

void CTrackDoc::CollectFrameworkEdges(float offset) {
    // Fills the list in one of two layouts. A positive offset stores two parallel edges per
    // element, one after the other, as IsOverFramework expects. Otherwise one centre line is
    // stored per element on a shown layer, with the current element's first, where
    // SnapToFrameworkCorner looks for it.
    m_arrFrameworkEdges.clear();
    for (auto& e : m_elements) {
        const CGleisDef* def = FindDef(e->m_nKey);
        if (def == nullptr || !def->IsPlatte())
            continue;
        float angle = 0.0f;
        float half = 0.0f;
        float ignored = 0.0f;
        const std::string& d = def->m_strDescription;
        if (platform::ScanC(d, "T%f,0,Dp,%f,", &angle, &half) != 2 &&
            platform::ScanC(d, "NT%f,%f,T%f,", &angle, &half, &ignored) < 2)
            continue;
        // The description gives degrees, the element radians. For 90 degrees, a half length of 50
        // and an unrotated element at (100, 0), the line runs from (100, 50) to (100, -50).
        const float a = angle * kDegToRad + e->m_angle;
        float cx = e->m_x;
        float cy = e->m_y;
        const float dx = half * std::cos(a);
        const float dy = half * std::sin(a);
        if (offset > 0.0f) {
            PolarStep(&cx, &cy, a + kPi / 2.0f, offset);
            m_arrFrameworkEdges.push_back({cx + dx, cy + dy, cx - dx, cy - dy, nullptr});
            // The centre has already moved by offset to one side, so the way to the other side is
            // twice as long.
            PolarStep(&cx, &cy, a - kPi / 2.0f, 2.0f * offset);
            m_arrFrameworkEdges.push_back({cx + dx, cy + dy, cx - dx, cy - dy, nullptr});
        } else if (IsLayerShown(e->m_nLayer)) {
            const FrameworkEdge edge{cx + dx, cy + dy, cx - dx, cy - dy, e.get()};
            if (e.get() == Current().element)
                m_arrFrameworkEdges.insert(m_arrFrameworkEdges.begin(), edge);
            else
                m_arrFrameworkEdges.push_back(edge);
        }
    }
}

bool CTrackDoc::SnapToFrameworkEdge(float* x, float* y, int mode) const {
    float best = FLT_MAX;
    float bx = *x;
    float by = *y;
    for (const FrameworkEdge& edge : m_arrFrameworkEdges) {
        // Each edge starts from the original point, because PointSegmentDistance puts the snapped
        // position into fx and fy.
        float fx = *x;
        float fy = *y;
        const float d = PointSegmentDistance(edge.x0, edge.y0, edge.x1, edge.y1, fx, fy, mode != 0);
        if (d < best) {
            best = d;
            bx = fx;
            by = fy;
        }
    }
    // At 30 units or more the caller's point stays untouched. Among equally near edges the earlier
    // one in the list wins.
    if (best >= 30.0f)
        return false;
    *x = bx;
    *y = by;
    return true;
}

// Tries to join one end of the current element to an end of another. It needs the centre lines
// from CollectFrameworkEdges with the current element at index 0; secondPoint tells which of its
// two ends is tested.
bool CTrackDoc::SnapToFrameworkCorner(std::span<CFloatPoint> line, int* outState, bool* secondPoint,
                                      bool shiftHeld) {
    if (m_arrFrameworkEdges.empty() || line.size() < 2)
        return false;
    const FrameworkEdge& own = m_arrFrameworkEdges[0];
    const CFloatPoint candidate = *secondPoint ? CFloatPoint(own.x1, own.y1) : CFloatPoint(own.x0, own.y0);
    if (shiftHeld)
        return false;
    for (size_t i = 1; i < m_arrFrameworkEdges.size(); ++i) {
        const FrameworkEdge& edge = m_arrFrameworkEdges[i];
        int end = -1;
        if (candidate.Distance(edge.x0, edge.y0) < 30.0f)
            end = 0;
        else if (candidate.Distance(edge.x1, edge.y1) < 30.0f)
            end = 1;
        if (end < 0)
            continue;
        const CFloatPoint snapped = end == 0 ? CFloatPoint(edge.x0, edge.y0) : CFloatPoint(edge.x1, edge.y1);
        const int index = static_cast<int>(i);
        if (*secondPoint) {
            line[1] = snapped;
            // Edge index and end packed into one number: for edge 3, end 0 gives 6 and end 1 gives
            // 7.
            m_snapResults[1] = index * 2 + end;
        } else {
            // Makes room at the front by moving the points up from the back, so {A, B, C} becomes
            // {S, A, B} and the last point drops out. Going forwards would copy A into all places.
            for (size_t k = line.size() - 1; k > 0; --k)
                line[k] = line[k - 1];
            line[0] = snapped;
            // For the first point the two ends are swapped compared with the second: edge 3 gives
            // 7 for end 0 and 6 for end 1.
            m_snapResults[0] = index * 2 - end + 1;
            m_snapResults[1] = -1;
            *secondPoint = true;
        }
        *outState = 3;
        return true;
    }
    return false;
}

// Tells whether an arc passes over a framework strip, by cutting it into short pieces and testing
// their end points. The edges must have been collected with a positive offset, and the angles are
// in radians.
bool CTrackDoc::IsOverFramework(float x0, float y0, float a0, float x1, float y1, float a1, float tol) const {
    // Halving an arc ends after a bounded depth even for tolerances that can never be met.
    struct Part {
        float x0, y0, a0, x1, y1, a1;
        int depth;
    };
    std::vector<Part> stack{{x0, y0, a0, x1, y1, a1, 0}};
    while (!stack.empty()) {
        const Part p = stack.back();
        stack.pop_back();
        // A piece is short enough when both coordinates change by at most tol and the direction by
        // at most 0.27, about 15 degrees. A straight run of 100 along x with a tol of 30 is halved
        // twice, which tests the points at 25, 50, 75 and 100.
        const bool final = (std::fabs(p.x1 - p.x0) <= tol && std::fabs(p.y1 - p.y0) <= tol &&
                            std::fabs(p.a1 - p.a0) <= 0.27f) ||
                           p.depth >= 24;
        if (final) {
            for (size_t i = 0; i + 1 < m_arrFrameworkEdges.size(); i += 2) {
                const FrameworkEdge& e1 = m_arrFrameworkEdges[i];
                const FrameworkEdge& e2 = m_arrFrameworkEdges[i + 1];
                // The corners go around the strip: along the first edge, across, then back along
                // the second. Another order could make the outline cross itself.
                const float xs[4] = {e1.x1, e1.x0, e2.x0, e2.x1};
                const float ys[4] = {e1.y1, e1.y0, e2.y0, e2.y1};
                if (IsInsideConvexPolygon(p.x1, p.y1, xs, ys, 4))
                    return true;
            }
            continue;
        }
        // The arc leaving point 0 in direction a0 and reaching point 1: its midpoint lies in
        // direction a0 + (a1 - a0) / 4 at half the chord over the cosine of that quarter turn.
        const float chord = std::hypot(p.x1 - p.x0, p.y1 - p.y0);
        // For a quarter circle from (0, 0) in direction 0 to (10, 10) in direction pi/2, the chord
        // is 14.14 and the quarter turn 22.5 degrees. Half comes to 7.07 / 0.924 = 7.65, which
        // puts the midpoint at (7.07, 2.93), on the circle of radius 10.
        const float quarter = (p.a1 - p.a0) / 4.0f;
        const float c = std::cos(quarter);
        const float half = c != 0.0f ? chord / 2.0f / c : chord / 2.0f;
        float mx = p.x0;
        float my = p.y0;
        PolarStep(&mx, &my, p.a0 + quarter, half);
        const float ma = p.a0 + (p.a1 - p.a0) / 2.0f;
        // Second half pushed first so that the first half is tested first.
        stack.push_back({mx, my, ma, p.x1, p.y1, p.a1, p.depth + 1});
        stack.push_back({p.x0, p.y0, p.a0, mx, my, ma, p.depth + 1});
    }
    return false;
}

// Repair and undo ----------------------------------------------------------------------------

void CTrackDoc::RepairAfterLoad() {
    // One pass: links that are not returned are dropped, angles wrapped; then the end records
    // of the anchors of docked accessories, which need the anchors' wrapped angles.
    std::vector<POSITION> accessoryAnchors;
    for (auto& e : m_elements) {
        for (POSITION& link : e->m_arrEndLinks) {
            if (link == nullptr)
                continue;
            // A link to the element itself goes as well. One pass is enough, since dropping a link
            // that was not returned cannot leave another one unreturned.
            if (link == e.get() || link->GetEndIndexTo(e.get()) < 0)
                link = nullptr;
        }
        e->m_angle = NormWinkel(e->m_angle);
        // Such an anchor may come later in the list and still have an unwrapped angle, so it is
        // only noted here. An anchor noted twice does no harm, as SetEndPosition replaces its
        // records.
        if (e->m_nKey == 3510 && e->m_nVariant >= 250 && e->m_pAnchor1 != nullptr)
            accessoryAnchors.push_back(e->m_pAnchor1);
    }
    FinishRepairAfterLoad(accessoryAnchors);
}

void CTrackDoc::FinishRepairAfterLoad(std::span<const POSITION> accessoryAnchors) {
    TheTrackApp().RebuildSymbolMaps();
    for (POSITION anchor : accessoryAnchors)
        RecalcElementEnds(anchor);
}

// A reload keeps no element positions, current element or end records: the ends are recorded
// again at once, so that hit tests never see stale ones.
void CTrackDoc::Undo() {
    CUndoHistory::Undo();
    // The current element belonged to the list before the reload, so its pointer is dropped before
    // anything else runs.
    SetCurrentPos(nullptr);
    m_nMarkedCount = 0;
    RecordEndsOnDemand();
    SetCircuitsDirty();
    RefreshCircuits();
    SetModifiedFlag();
}

// The reload comes first, since the end records have to be cleared for the elements it brings
// back. They are keyed by address and cannot be carried over.
void CTrackDoc::OnEditRedo() {
    CUndoHistory::Redo();
    SetCurrentPos(nullptr);
    RecordEndsOnDemand();
    SetCircuitsDirty();
    RefreshCircuits();
}

void CTrackDoc::RestoreLastStep() {
    RestoreCurrent();
    SetCurrentPos(nullptr);
    m_nMarkedCount = 0;
    RecordEndsOnDemand();
    // Marking the circuits is sufficient here, because UpdateAllViews refreshes them before it
    // tells the views.
    SetCircuitsDirty();
    UpdateAllViews(0);
}
