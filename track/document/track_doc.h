#pragma once
// The plan document: owns the placed elements in drawing and file order, the end-position map
// that tells where every element end lies, the 99 layers, the plan and marking extents, the
// saved views and the 3D and module settings that travel in the plan file, and the undo
// history of the plan.

#include "platform/gdi/gdi_types.h"
#include "track/document/circuit_model.h"
#include "track/document/current_position.h"
#include "track/document/end_grid.h"
#include "track/document/gleis.h"
#include "track/document/layer_table.h"
#include "track/document/module_table.h"
#include "track/document/plan_3d_settings.h"
#include "track/document/plan_point.h"
#include "track/document/saved_views.h"
#include "track/document/undo_history.h"
#include "track/document/verbind_pos.h"
#include "track/library/geometry.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class AutoConnectUi;
class CGleisDef;
class CTrackDocApp;
class PlanEdit;
class PropertySheetRunner;
struct AutoConnectSettings;
struct FlexParams;
struct FlexPieceValues;
struct HelixValues;
struct ImageSizeValues;
struct RadiusConnectionValues;
struct RadiusSegment;
struct TransitionValues;
struct ViewSettings;
struct PreviewCache;

namespace platform {
class ArchiveClassRegistry;
class ArchiveReader;
class ArchiveWriter;
class Device;
} // namespace platform

// What the document needs of the view that shows it: the stored zoom and scroll position and
// the settings its plan is drawn with, which the file's preview picture is drawn with too.
class CPlanViewLink {
public:
    virtual ~CPlanViewLink() = default;
    virtual float GetZoom() const = 0;
    virtual platform::Point GetScrollPosition() const = 0;
    // The settings the plan is drawn with, which the file's preview picture is drawn with too.
    virtual const ViewSettings& DrawingSettings() const = 0;
    // The plan changed: hint 0 all of it, 1/2 the current position or overlays, 4 the rectangle
    // (plan mm: left, top, right, bottom) when one is given.
    virtual void OnUpdate(int /*hint*/, const int* /*planRect*/) {}
    // Shows the whole plan (after an insert that placed a whole framework or module).
    virtual void ZoomToWholePlan() {}
};

struct FrameworkEdge {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CGleis* plate = nullptr;
};

class CTrackDoc : public CUndoHistory {
public:
    static constexpr int kLayers = LayerTable::kSize;
    static constexpr int kSavedViews = SavedViewTable::kSize;
    static constexpr int kCameraRecords = Plan3dSettings::kCameraRecords;
    static constexpr int kCameraRecordSize = Plan3dSettings::kCameraRecordSize;
    static constexpr int kModules = ModuleTable::kSize;
    // Element numbers in plan files and undo snapshots are 16-bit: a plan holds at most this
    // many elements, so that every link it stores names the right element.
    static constexpr int kMaxElements = 65535;

    CTrackDoc();
    // A one-element plan of a definition, for previews.
    explicit CTrackDoc(CGleisDef* def);
    // Records the end positions of one or two copies of elements, so that their ends can be
    // compared.
    CTrackDoc(const CGleis* a, const CGleis* b);
    ~CTrackDoc() override;
    CTrackDoc(const CTrackDoc&) = delete;
    CTrackDoc& operator=(const CTrackDoc&) = delete;

    // Life cycle.
    void InitNewPlan();
    bool OnNewDocument();
    // Reads a ".tra" plan file; false (with a message) when it cannot be opened.
    bool OnOpenDocument(const std::filesystem::path& path);
    // Writes the plan atomically in the given format (see DoSave); false (with a message) when it
    // cannot be written.
    bool OnSaveDocument(const std::filesystem::path& path, int fileVersion = 140, bool h02l = false);
    // Save (path given) or Save As (no path) in the format chosen: code 140, 110, 100, 90, 80, 70
    // or 61, with "H0 2L" for the formats that offer it. The file dialog comes later; the caller
    // passes its answer.
    bool DoSave(const std::filesystem::path& path, int fileVersionCode = 140, bool h02l = false);
    // The name the Save As dialog proposes: the plan folder and the title before the first plan
    // has been saved in this run, else the plan's path, else (when replacing) the title up to
    // the first of " #%;/\\" with ".tra".
    std::filesystem::path ProposeSaveName(bool saveAs, bool replace) const;
    void SetTitle(const std::string& title) { m_strTitle = title; }
    void DeleteContents() override;
    const platform::ArchiveClassRegistry* SnapshotClasses() const override;
    // Drops the links that are not returned and those of an element to itself, wraps the angles,
    // then finishes as FinishRepairAfterLoad.
    void RepairAfterLoad();
    // Builds the library's symbol maps and the end records of the anchors of docked accessories,
    // once their angles are wrapped.
    void FinishRepairAfterLoad(std::span<const POSITION> accessoryAnchors);
    // Loads the profile file that the plan names, from its stored path or else from the data
    // folder; nothing when it is in neither place.
    void LoadPlanProfile();
    // Whether the last plan file read gives the same plan when its bytes are read again as an
    // undo step: the current format with its own-symbol block, every element keeping the symbol
    // number its record names, and no message shown on the way.
    bool LoadIsRepeatable() const { return m_bLoadRepeatable; }

    // The plan file as bytes: blocks 1 to 5 (Serialize with a storing / loading archive). Storing
    // writes the current format; WritePlanFile writes the one given: 140, 110, 100, 90, 80, 70 or
    // 61, with gauge class byte 3 when h02l is set.
    void Serialize(platform::ArchiveWriter& ar) override;
    void Serialize(platform::ArchiveReader& ar) override;
    void WritePlanFile(platform::ArchiveWriter& ar, int fileVersion, bool h02l = false);
    void WriteSettingsBlock(platform::ArchiveWriter& ar, int fileVersion);
    void ReadSettingsBlock(platform::ArchiveReader& ar);
    // Reads blocks 1 and 2; returns the gauge class and keeps the plan's system code.
    static int ReadPlanHeader(platform::ArchiveReader& ar);

    CPlanViewLink* GetTrackView() const { return m_pView; }
    // What the last saves kept of their preview pictures; null before the first.
    const PreviewCache* GetPreviewCache() const { return m_previewCache.get(); }
    void SetTrackView(CPlanViewLink* view) { m_pView = view; }
    // The views that show this plan, in the order they were added; every change of the plan
    // reaches them through UpdateAllViews (all but `except`).
    void AddView(CPlanViewLink* view);
    void RemoveView(CPlanViewLink* view);
    const std::vector<CPlanViewLink*>& Views() const { return m_views; }
    void UpdateAllViews(int hint, const int* planRect = nullptr, const CPlanViewLink* except = nullptr);
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const std::filesystem::path& GetPathName() const { return m_path; }
    const std::string& GetTitle() const { return m_strTitle; }

    // Accessors.
    int GetCurrentLayer() const { return m_nCurrentLayer; }
    POSITION GetCurrentPos() const { return m_current.element; }
    void SetCurrentPos(POSITION pos);
    CVerbindPos* GetCurrentEnd() { return &m_current.end; }
    CGleis* GetLastInserted() const { return m_current.lastInserted; }
    void SetCircuitsDirty() { m_bCircuitsDirty = true; }
    int GetGleisSystem() const { return m_nGleisSystem; }
    std::string GetSavedViewName(int slot) const;
    bool IsLayerFixed(int layer) const;
    bool IsLayerShown(int layer) const;
    bool IsLayerNotHidden(int layer) const;
    int GetLayerDisplayIndex(int layer) const;
    CGleisDef* GetSelectedDef() const;
    int GetAreaLimit() const { return m_nAreaLimit; }

    // Element list.
    POSITION GetFirstElementPosition() const;
    CGleis* GetNextElement(POSITION& pos) const;
    CGleis* GetElement(POSITION pos) const { return pos; }
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    const ElementList& Elements() const { return m_elements; }
    // Whether `count` more elements fit under kMaxElements; when not and `tell` is set, the user
    // is told that the plan is full.
    bool CanAddElements(size_t count, bool tell = true) const;
    // A new element at the tail (or head); nullptr, with the message of a full plan, when the plan
    // already holds kMaxElements.
    CGleis* AddElement(uint16_t key, float x, float y, float angle, int variant, int layer, uint16_t flags);
    // Takes an element that was made elsewhere (file reader) to the tail of the list; nullptr
    // (the element is deleted) when the plan is full.
    CGleis* AppendElement(std::unique_ptr<CGleis> element) {
        if (m_elements.size() >= static_cast<size_t>(kMaxElements)) {
            CanAddElements(1);
            return nullptr;
        }
        CGleis* raw = element.get();
        m_elements.push_back(std::move(element));
        raw->m_it = std::prev(m_elements.end());
        raw->m_pos = raw;
        return raw;
    }
    // Removes and deletes one element; links, anchors, end records and the current element and
    // end that name it are cleared. The extents stay as they are.
    void RemoveElement(POSITION pos);
    // Removes and deletes many elements at once (nulls and repeats are ignored), clearing what
    // names them as RemoveElement does, in time linear in the size of the plan; then computes the
    // extents once when recalcExtents is set.
    void RemoveElements(std::span<const POSITION> elements, bool recalcExtents = true);

    // End positions.
    CVerbindPos* SetEndPosition(float x, float y, float angle, uint8_t end, POSITION element, bool noExtents);
    CVerbindPos* FindEndPosition(POSITION element, uint8_t end) const;
    const std::unordered_map<EndKey, std::unique_ptr<CVerbindPos>, EndKeyHash>& EndPositions() const {
        EnsureEnds();
        return m_endMap;
    }
    void ClearEndPositions();
    // The ends of a plan just read or reloaded are recorded when something first asks for them (a
    // hit test, an edit, a lookup), not while the plan is read: opening and Undo stay as fast as
    // reading, and nothing ever sees a stale record.
    void RecordEndsOnDemand();
    void EnsureEnds() const {
        if (m_bEndsPending)
            const_cast<CTrackDoc*>(this)->RecordPendingEnds();
    }
    void RemoveEndPositions(POSITION element);
    bool IsEndFree(const CVerbindPos* p) const;
    // Runs the element's description without a device, recording its ends.
    void RecalcElementEnds(CGleis* element);
    // Ends of every element.
    void RecalcAllEnds();

    // Extents and heights.
    void ExtendPlanExtents(int x, int y);
    void ExtendMarkedExtents(int x, int y);
    void RecalcExtents();
    void CalcHeightRange();
    bool DeleteElementsOutsideArea(bool doDelete);
    // After an edit, elements with ends outside the planning square: the user is asked (message
    // 38) whether they go. Inside: there are none; Deleted: they went (no current element, no
    // marks); Keep: the user declined, nothing changed.
    enum class AreaAnswer { Inside, Deleted, Keep };
    AreaAnswer AskAboutElementsOutsideArea();

    // Hit tests.
    CVerbindPos* HitTestEnd(float x, float y, bool withImages, int maxDist);
    CVerbindPos* HitTestMarkedEnd(float x, float y) const;
    CGleis* HitTestElementOrigin(float x, float y);
    CVerbindPos* HitTestCatenaryMast(float x, float y, CVerbindPos** tubeHit);
    const std::vector<CVerbindPos*>& HitCandidates() const { return m_arrHitCandidates; }

    // Display filter and predicates.
    bool IsShownByFilter(const CGleis* element, CGleisDef** def) const;
    bool IsRoadCurve(POSITION pos) const;
    CGleis* FindOtherMarkedElement(const CGleis* except) const;
    bool ConfirmMoveMarked() const;

    // Docking.
    bool IsDockedTo(const CGleis* element, POSITION anchor) const;
    bool DockMarkedSymbols(bool apply);
    bool DetachMarkedSymbols(bool apply);
    platform::Rect* DeleteMarkedAndDocked(platform::Rect* out, POSITION anchor);
    void SetFlagsOfDocked(POSITION anchor, uint16_t set, uint16_t clear);
    void ReplaceDockAnchor(POSITION oldPos, POSITION newPos);
    void OnDetachDockedSymbols();
    void OnShowDockingSymbol();
    // The element that the view picked as the docking target.
    POSITION m_posDockTarget = nullptr;

    // Framework edges.
    void CollectFrameworkEdges(float offset);
    bool SnapToFrameworkEdge(float* x, float* y, int mode) const;
    // While a framework side is placed: the end of the current plate's edge (edge 0) that the
    // point being placed starts from snaps to an end of another edge within 30. `line` holds the
    // side's points; *secondPoint tells whether the second point is placed (set when the first
    // one snapped). Returns whether it snapped; *outState becomes 3 then.
    bool SnapToFrameworkCorner(std::span<CFloatPoint> line, int* outState, bool* secondPoint, bool shiftHeld);
    // Which edge end the corner snap took for the first and the second point (edge index * 2 +
    // end, -1 for none).
    std::array<int, 2> m_snapResults{-1, -1};
    bool IsOverFramework(float x0, float y0, float a0, float x1, float y1, float a1, float tol) const;
    // The area covered by the base plates in square centimetres of a millimetre plan: plate
    // outlines counted half, the regions they enclose around pieces with ends in full.
    int CalcFootprintArea();
    const std::vector<FrameworkEdge>& FrameworkEdges() const { return m_arrFrameworkEdges; }

    // Undo (the document's side of the history).
    void Undo();
    // Reloads the plan of the last step, dropping every change since: no current element, no
    // marks, the ends recorded again, the views updated.
    void RestoreLastStep();
    void OnEditRedo();
    // The name of an undo action ("Add track"), empty when it has none.
    static std::string GetActionName(UndoAction action) { return UndoActionName(action); }

    // Editing (plan_edit_*.cpp). Every command runs as one edit step (plan_edit.h): it takes one
    // undo checkpoint at its end, and a command that is cancelled or refused leaves the plan as it
    // was. A command called while another edit runs becomes part of that edit's step.
    // Current end and insertion.
    bool HasCurrentEnd() const { return m_current.HasEnd(); }
    CVerbindPos* LookupEndPosition(POSITION element, int end) const;
    // Makes a copy of the record the current end; nullptr only clears the current end.
    void SetCurrentEnd(const CVerbindPos* end);
    void SetCurrentEndToLastRecorded();
    // After the element's ends were recorded: the last end the description recorded for it
    // becomes the current end; with no such record (a key the library lacks, a piece without
    // ends) the element becomes the current element.
    void TakeLastRecordedEndOf(CGleis* element);
    bool CycleCurrentEnd(bool backwards);
    // 2 only the new piece needs drawing, 0 redraw all, -1 nothing inserted. With `checkpoint`
    // the insert is one step ("Add track", or "Insert track" between two joined pieces) and the
    // views are updated with the returned hint. Without it and outside an edit, no step is taken
    // and the views are not updated: the caller finishes. New callers open a PlanEdit around the
    // call instead; within one, `checkpoint` makes no difference.
    int InsertElementAtCurrentEnd(uint16_t symbol, int variant, int layer, bool checkpoint);
    bool ConnectEnd(const CVerbindPos* end, bool testOnly);
    void ToggleConnectionAtCurrentEnd();
    // Distance (mm) and angle (radians) tolerance of the plan's track system.
    float ConnectDistanceTolerance() const;
    float ConnectAngleTolerance() const;
    // The height at an element end, for handing it on across a joint.
    void PropagateHeight(CGleis* from, int slot, int height);
    // Marking.
    void ClearMarks();
    int CountMarked();
    void MarkConnected(POSITION start, int exceptSlot);
    void MarkGroup(POSITION start, int exceptSlot);
    void MarkDockedAccessories();
    void UnmarkDockedAccessories();
    int SelectIdentical(uint16_t key, bool allLayers, int* counter);
    void OnSelectIdentical();
    bool SelectInBetween();
    CGleis* FindCarrierTrack(POSITION element) const;
    // Clipboard.
    bool CanCopy() const;
    bool OnEditCopy();
    // Copies the marked (else the current) elements to the clipboard and deletes them, without
    // finishing the edit; false when there is nothing to cut. OnEditCut makes it one step "Cut".
    bool CutMarked();
    bool OnEditCut();
    bool CanPaste() const;
    bool Paste(bool keepLayers, uint8_t tag);
    bool OnEditPasteWithLayers();
    // Deletion.
    void DisconnectAll(CGleis* element, POSITION* outNeighbour, uint8_t* outEnd);
    // Removes the element with its links and end records; the neighbour's end that it freed
    // becomes the current end. out gets the element's extended bounds.
    platform::Rect* RemoveElement(platform::Rect* out, POSITION pos);
    bool CanDelete() const;
    // Deletes the marked elements, else the current element or the element of the current end,
    // with what is docked to them. With `checkpoint` one step "Remove"; without it and outside an
    // edit the views are updated and the plan marked modified but no step is taken. New callers
    // open a PlanEdit around the call instead; within one, `checkpoint` makes no difference.
    bool DeleteSelected(bool checkpoint);
    bool CanDeleteAndContinue() const;
    // Removes the current piece and closes the gap, or puts the replacement in its place.
    bool DeleteAndContinue(const CGleisDef* replacement = nullptr);
    bool OnEditDeleteAll();
    void DeleteLooseWires();
    bool IsWireHeld(const CGleis* wire) const;
    // Moving and rotating.
    void AlignElementsToEnd(float x0, float y0, float angle0, const CVerbindPos* target, bool all);
    // Recomputes the end records of every marked element.
    void RecalcMarkedEnds();
    CGleis* GetRotatableElement() const;
    bool RotateCurrentElement();
    void ReplaceElementReferences(POSITION oldPos, POSITION newPos);
    POSITION MoveElementInZOrder(CGleis* element, bool toFront);
    bool ChangeZOrder(bool toFront);
    bool CanMove() const;
    bool MoveGroup(bool mouse, float angleDeg, int dx, int dy);
    bool OnTurn180();
    // Turns (degrees) and moves every element but the base plates about the plan's middle.
    void MoveTrackPlan(float dx, float dy, float angleDeg);
    bool OnMoveTrackPlan();
    void SetCurveDirection(bool left);
    bool OnRequiredItemNumbers();
    bool OnAllItemNumbers();
    // Item numbers on every element (required: only the first of a run of equal joined pieces),
    // as one step.
    bool SetItemNumbersOfPlan(bool required, UndoAction action);
    void SetItemNumberMode(int mode);
    void CountItems(bool notHiddenOnly, bool markedOnly, float* lengthByColour, int* isolations);
    // A plain beep for a refused command; counted for tests.
    void Beep();
    int BeepCount() const { return m_nBeeps; }

    // ---- What the symbol bar, the autosave and the Move dialog ask of the plan
    // (plan_edit_symbol.cpp) ----
    enum class InsertOutcome {
        Inserted,
        Refused,   // nothing changed; the user heard a beep
        Cancelled, // the user declined a question; nothing changed
    };
    // The double click and Enter of the symbol bar, as one step: an accessory goes to the current
    // end (or the current element's reference point); a piece with ends joins a free current end
    // or starts an empty plan ("Add track"); a current element joined at one end makes way for
    // it; one joined at both ends is replaced by a two-end piece ("Insert track"). A joined
    // current end takes nothing.
    InsertOutcome InsertDefinition(const CGleisDef& def);
    // A definition dragged from the symbol bar over a view: placed at the point on the current
    // layer, taken by the view's move of a piece, which makes the step at the drop. nullptr when
    // the plan is full.
    CGleis* PlaceDraggedDefinition(const CGleisDef& def, float x, float y);
    // The drag ended elsewhere: the plan goes back to its last step, with no step of its own.
    void DropDraggedDefinition();
    // Writes the plan to a further file (the autosave); the plan keeps its file, title, modified
    // state and the application's note of a user's save.
    bool SaveCopy(const std::filesystem::path& path);
    // A plan recovered from the autosave is a new, unsaved plan with that title.
    void TakeAsRecovered(const std::string& title);
    // The Move dialog's live preview: turns and shifts the marked group so that the current end
    // moves by (dx, dy) and turns by angleDeg, the current end with it. No step: the command that
    // ran the dialog takes one or takes the preview back.
    void ShiftAtCurrentEnd(float dx, float dy, float angleDeg);
    // ---- end of the symbol bar's, the autosave's and the Move dialog's functions ----
    // Pasted elements that hang on the mouse until the view drops them (checkpoint 4 "Paste").
    bool m_bPasteHanging = false;
    // The marked items follow the mouse until the view drops them (checkpoint 9 "Scroll").
    bool m_bMovingItems = false;
    // Where a piece goes when there is no current end: x, y, angle.
    std::array<float, 3> m_insertPoint{};
    // Moving along the alignment: where it began, the open ends either side of the opened joint,
    // and the end dragged for additional alignment with the free end found for it.
    struct AlignMoveState {
        CVerbindPos start;
        bool hasFixedEnd = false;
        CVerbindPos fixedEnd;
        CVerbindPos movingEnd;
        bool hasDraggedEnd = false;
        CVerbindPos draggedEnd;
        bool hasTargetEnd = false;
        CVerbindPos targetEnd;
        bool additionalAlignment = false;
    };
    AlignMoveState m_alignMove;
    // Set while the marked items follow the mouse along their alignment.
    bool m_bMoveAlongAlignment = false;
    bool StartMoveAlongAlignment();
    // The free end of an unmarked element, ahead of the dragged end and facing it, with the
    // smallest lateral offset within the tolerances; nullptr when none.
    const CVerbindPos* FindAlignedFreeEnd(const CVerbindPos& dragged, float* lateral) const;
    // The items moved along the alignment were dropped: one step "Scroll".
    void OfferFlexConnection();
    // The move start: the current end when a move began.
    CVerbindPos m_moveStart;
    // The key of the element that RemoveElement removed last.
    uint16_t m_nRemovedKey = 0;
    platform::Rect m_rcRedraw;

    // The layer menu's entries list the layers whose "EL" value is set, in display order: the
    // layer of entry n, or -1 when there are fewer. A click on an entry (Shift: make it current;
    // Ctrl: move the marked or current elements there; Alt: inactive or shown; else shown or
    // hidden) changes the plan with one undo step; false when nothing changed.
    int GetLayerOfMenuEntry(int n) const;
    bool OnLayerMenuEntry(int n, bool shift, bool ctrl, bool alt);
    // Counts the elements of every layer. The refresh counts again only when an element came,
    // went or moved in the list (ElementGeneration) or a change was recorded (CheckPointCount)
    // since the last count.
    void CountElementsPerLayer();
    void RefreshLayerCounts();
    // Brings back the layers, filter and item number mode of saved view `slot` (or, with `free`,
    // frees the slot); returns the view's flags word, -1 when nothing was recalled.
    int RecallSavedView(int slot, bool free);
    // Keeps the layers, the filter, item numbers, current layer, scroll position and zoom as saved
    // view `slot` under the name, with one undo step.
    void SaveView(int slot, const std::string& name, bool showConnections, platform::Point scroll,
                  float zoom);
    // The next element after the one found last whose legend text or additional information
    // holds the text, walking the list once round; it becomes current. nullptr when none.
    CGleis* FindNextBySymbol(const std::string& text, bool matchCase, bool forward);
    // Frees the module slots no element belongs to (an element's module is its extra byte);
    // true when some element belongs to a module.
    bool CheckModules();
    // Marks exactly the elements of module `module` (1-based); no current element.
    void SelectModule(int module);
    // The used module slots (0-based) in the order of their names.
    std::vector<int> ModulesByName();
    std::string m_strLastSearch;
    const CGleis* m_pLastFound = nullptr;

    // Layers.
    int m_nCurrentLayer = 9;
    LayerTable& Layers() { return m_layers; }
    const LayerTable& Layers() const { return m_layers; }
    SavedViewTable& SavedViews() { return m_savedViews; }
    const SavedViewTable& SavedViews() const { return m_savedViews; }

    // Current element and ends.
    CurrentPosition& Current() { return m_current; }
    const CurrentPosition& Current() const { return m_current; }
    int m_nMarkedCount = 0;

    int m_nGleisSystem = 0; // gauge class of the plan
    int m_nAreaLimit = 60000;
    bool m_bInsertAtHead = false;
    int m_nFrameThickness = 16;
    std::string m_strVersionTag;

    uint16_t m_wDisplayFilter = 0xFFFF;
    Plan3dSettings& Settings3d() { return m_settings3d; }
    const Plan3dSettings& Settings3d() const { return m_settings3d; }
    bool m_bPortrait = false;

    int m_nItemNumberMode = 1;
    bool m_bAutoTracking = false;
    bool m_b3dHeights = false;
    int m_nHeightMax = 0;
    int m_nHeightMin = 0;
    // Extents: min x, max x, min y, max y.
    std::array<int, 4> m_planExtents{};
    std::array<int, 4> m_markedExtents{};
    int m_nStoredZoom = -1;
    platform::Point m_storedScroll;
    bool m_bCurveDirection = true;
    uint8_t m_nCurveDirectionByte = 1;
    bool m_bAdditionalInfo = true;
    std::filesystem::path m_companionPath;
    std::string m_strProfilePath;
    ModuleTable& Modules() { return m_modules; }
    const ModuleTable& Modules() const { return m_modules; }
    bool m_bElectricTest = false;
    bool m_bCablesDirty = true;
    bool m_bCircuitsDirty = true;

    // ---- What the plan view reads, and the edits its mouse operations end in ----------------
    // (plan_edit_mouse.cpp). The view collects clicks and points; each function below that
    // changes the plan is one undo step (PlanEdit) unless it says otherwise.
    int MarkedCount() const { return m_nMarkedCount; }
    bool IsCurrentEndSet() const { return Current().endSet; }
    const CVerbindPos& CurrentEnd() const { return Current().end; }
    // The extents grow with every end recorded, so they wait for the ends too.
    const std::array<int, 4>& PlanExtents() const {
        EnsureEnds();
        return m_planExtents;
    }
    const std::array<int, 4>& MarkedExtents() const {
        EnsureEnds();
        return m_markedExtents;
    }
    int StoredZoom() const { return m_nStoredZoom; }
    platform::Point StoredScroll() const { return m_storedScroll; }
    bool IsPortrait() const { return m_bPortrait; }
    bool IsAutoTracking() const { return m_bAutoTracking; }
    bool ShowsAdditionalInfo() const { return m_bAdditionalInfo; }
    bool CurveDirection() const { return m_bCurveDirection; }
    int ItemNumberMode() const { return m_nItemNumberMode; }
    bool IsMovingItems() const { return m_bMovingItems; }
    bool IsPasteHanging() const { return m_bPasteHanging; }
    // Marks or unmarks one element, the marked count following (marks are no undo step).
    void MarkElement(CGleis* element, bool marked);
    // The marks of the rubber band: exactly the elements whose reference points lie in the
    // rectangle (plan mm) on layers neither hidden nor fixed, with switchesOnly only those with
    // three ends or more; no current element or end.
    void MarkInRectangle(float x0, float y0, float x1, float y1, bool switchesOnly);
    // The marks of an area entered by points: the pieces whose reference points lie inside the
    // closed polygon on layers not hidden (onlyWithStates: those with ends) are marked too; no
    // current element.
    void MarkInArea(std::span<const PlanPointF> polygon, bool onlyWithStates);
    // A click on a free end with automatic joining on: the end is joined to a free end that
    // meets it ("Link / Disconnect"); false when none did. hint goes to the views.
    bool JoinEndByClick(const CVerbindPos& end, int hint);
    // Joins the free end b to the current end a by library pieces that the connection search
    // finds ("Connect"); ui is the window side of the search. False when none were put in.
    bool ConnectEndsAutomatically(const CVerbindPos& a, const CVerbindPos& b, AutoConnectUi& ui,
                                  AutoConnectSettings& settings);
    // The marked symbols dock to the target ("Dock symbols"); false when none did.
    bool DockMarkedSymbolsTo(CGleis* target);
    // A placement by the mouse: `place` puts its item into the plan (a document function that
    // opens an edit of its own nests in this one) and answers whether it did. With an action the
    // placement is its step; with UndoAction::None the plan is only modified, as for the pieces
    // of a chained placement, whose step FinishPlacement takes after the last one.
    bool PlacePieceByMouse(UndoAction action, const std::function<bool()>& place);
    void FinishPlacement(UndoAction action);
    // The values the "New origin" dialog hands back for a piece placed by the mouse.
    struct PlacedPieceValues {
        int x = 0, y = 0, angleDeg = 0, height = 0;
    };
    // A loose piece dragged by the mouse (inserted: one the symbol bar hung on it) is put down at
    // x, y, angle; an inserted piece with ends is offered to askPlace first, and its accessories
    // to offerAccessories after joining. With `join` its free ends that land on facing free
    // ends are put onto them and joined. One step: "Add track" for an inserted piece, else
    // "Scroll".
    void DropElementByMouse(CGleis* element, float x, float y, float angle, bool inserted, bool join,
                            const std::function<std::optional<PlacedPieceValues>(const CGleis&)>& askPlace,
                            const std::function<void()>& offerAccessories);
    // Moving the marked items by the mouse (MoveGroup or StartMoveAlongAlignment began it): the
    // grab at x, y (returns the angle of the reference: the current end's), each drop from the
    // reference `from` onto `to` (no step yet, the plan is modified), and the end of the move:
    // one step "Scroll" when anything moved.
    float GrabMarkedItems(float x, float y);
    void MoveMarkedItems(const CVerbindPos& from, const CVerbindPos& to);
    void EndItemMove(bool moved);
    // Moving along the alignment: the drop that ends it (one step "Scroll"), or Esc before any
    // drop (the joint it opened is closed again, no step).
    void FinishMoveAlongAlignment();
    void CancelMoveAlongAlignment();
    // "Move to track": the marked items turn and move so that the current end meets the end hit,
    // which must be a free end of an unmarked element ("Scroll"); a beep otherwise. The marks go.
    bool MoveMarkedOntoEnd(const CVerbindPos* hit);
    // Layer, colour and label size of source go to target ("Transfer properties").
    bool TransferPropertiesTo(const CGleis& source, CGleis& target);
    // The additional-information label of the element at its distance and turn (radians) from
    // its anchor ("Scroll additional info").
    bool PlaceLabel(CGleis& element, float distance, float angle);
    // A drawn item reshaped by its handles: the shape text goes into the element's own text
    // (a cable) or its definition's description, its reference point to `at`.
    bool ChangeItemShape(CGleis& element, std::string shape, bool ownText, PlanPointF at, UndoAction action);
    // The plan point x, y becomes the new point 0/0 ("Scroll track plan"); refused with a beep
    // when an end would leave the planning square.
    bool MoveOriginTo(float x, float y);
    // Pasted items that hang on the mouse are put down with their first marked element at `at`
    // (or where they are without one), still marked ("Paste"); false when none hung.
    bool PutDownPastedItems(const PlanPointF* at);
    // The bend of a flexible turnout as the wheel sets it; its ends follow (no step).
    void SetFlexTurnoutBend(CGleis& element, float bend);
    // ---- Flex track, helix, transition curve (flex_builder.cpp, helix_builder.cpp,
    // transition_curve.cpp) ------------------------------------------------------------------
    // The parameters a flex definition carries, with the kind mirrored on request.
    void GetFlexSymbolParams(FlexParams* out, const CGleisDef* def, bool mirror) const;
    // The parameters of a flex piece continuing the current end: the track system's current flex
    // piece, or the kind the flexible-turnout table gives for the current end's piece and end
    // (mirror 1 takes the other hand).
    void GetFlexTurnoutParams(FlexParams* out, int mirror) const;
    // A flex straight (angleDeg <= 0, radiusOrLength its length) or curve. With a symbol number a
    // definition under it joins the library and its piece goes to the current end (or the insert
    // point) with variant `mirror` (a straight is never mirrored); returns the insert's hint, -1
    // when nothing was put in, and then the definition is gone again. With symbol 0 base is
    // rewritten in place. The parameters come from base when given, else GetFlexTurnoutParams.
    // Runs in the caller's edit; without one no step is taken.
    int MakeFlexSymbol(uint16_t symbol, float radiusOrLength, float angleDeg, int mirror, int layer,
                       CGleisDef* base);
    // Turns def into a generic flex piece: type 1 street, 2 path, 3 water (MakeGenericFlexDefinition).
    void MakeGenericFlexSymbol(CGleisDef* def, int type, int width, int listIndex);
    // Whether an own number is free for a flex piece; message 36 when none is. The flex page asks
    // before it opens.
    bool HasFreeFlexNumber() const;
    // The flex page's piece at the free current end, as one step "Add track". Refused with a beep,
    // nothing changed and no step, when there is no current end or it is joined; message 36 when
    // no own number is free.
    bool InsertFlexPiece(const FlexPieceValues& values);
    // The flex page's piece when there is no current end: put at x, y (angle 0) on the current
    // layer for the view's move of a piece, as PlaceDraggedDefinition does, with no step. The drop
    // (DropElementByMouse, inserted) makes the step "Add track"; DropDraggedDefinition takes the
    // piece away again with its definition. nullptr with a beep at a current end, with message
    // 36 when no own number is free.
    CGleis* PlaceFlexPieceByMouse(const FlexPieceValues& values, float x, float y);
    // The helix dialog's values to start from: the remembered ones, the current layer as the
    // level, the tunnel on and the height of the current end as the start height.
    HelixValues HelixPreset() const;
    // A helix at the free current end (helix_builder.h), one step "Helix": each spiral of library
    // curves or flex pieces of at most 345 degrees rises evenly from the start to the end height
    // and ends in the exit track. Refused with a beep, nothing changed and no step, without a free
    // current end, with no turn at all or with a library curve of no angle. When no own number is
    // free (message 36) the helix keeps what it laid; a helix that laid nothing takes no step.
    bool InsertHelix(const HelixValues& values);
    // Insert/Helix: the helix dialog (CEditPrompts) from HelixPreset, then InsertHelix with the
    // values of OK, which are remembered. Without a free current end: a beep and no dialog.
    bool OnInsertHelix();
    // A transition curve at the free current end (or the insert point), as one step "Add track";
    // a curve into straight is laid turned about, its curved end at the current end. Refused
    // with a beep at a joined end; message 36 when no own number is free. Radii of a pair too
    // close for a piece give message 302: Retry when the user wants to try other values, Ended
    // when not; neither changes anything.
    enum class TransitionOutcome { Inserted, Refused, Retry, Ended };
    TransitionOutcome InsertTransitionCurve(const TransitionValues& values);
    // The transition dialog's values to start from: kind and direction as last chosen, angle
    // and radii from the application's setting.
    TransitionValues TransitionPreset() const;
    // Insert/Flex symbol/Transition curve: the transition dialog (CEditPrompts) from
    // TransitionPreset, the values of OK stored back, then InsertTransitionCurve; message 302
    // answered Yes opens the dialog again. Without a free current end: a beep and no dialog;
    // message 36 and no dialog when no own number is free.
    bool OnInsertTransitionCurve();
    // ---- end of flex track ----
    // ---- flex page, properties of flex pieces, replace flex ----
    // The flex page's preset for Insert/Flex symbol: the remembered values; the kind -1 (the
    // kind of the end it continues) at a current end, else track when the system has flex track
    // and street when not; the parameters of GetFlexTurnoutParams.
    struct FlexPageValues FlexPagePreset() const;
    // Insert/Flex symbol/Straight/Curve: message 36 and no page when no own number is free, a
    // beep at a joined current end. Then the flex page (CEditPrompts::RunFlexPage) from
    // FlexPagePreset, its values remembered on OK. At the current end the piece continues it
    // (InsertFlexPiece, one step); without one it is put at x, y for the view's move of a piece
    // (PlaceFlexPieceByMouse) and handed back in onMouse.
    struct FlexInsertOutcome {
        bool laid = false;
        CGleis* onMouse = nullptr;
    };
    FlexInsertOutcome OnInsertFlexSymbol(float x, float y);
    // ---- parallel track, bending, track sections, complex slope ----
    // What one parallel-track command has asked and laid so far (parallel_track.cpp).
    struct ParallelRun {
        int status = -1; // -1 nothing asked; 2 declined (nothing stays); 6 flex agreed; 7 no flex
        bool overlap = false;
        bool flexAllowed = false;
        bool useFlex = false;          // the dialog's choice
        uint16_t plateSymbol = 0;      // the piece laid along a plate edge
        std::vector<uint16_t> symbols; // own numbers made for flex pieces
    };
    // Insert/Parallel track: the dialog (CEditPrompts) beside the current end's piece or the
    // current element, then one piece beside it or one beside every piece of its run, library
    // pieces first, flex where none fits. One step "Parallel track" when anything was laid;
    // declining flex or the overlap warning leaves the plan as it was. Without a source: a beep.
    bool OnParallelTrack();
    // Lays one piece beside source at distance d (to the left of direction a); multi asks the
    // run's questions. Nothing is laid for a turnout or other piece of no known kind.
    void MakeParallelTrack(CGleis* source, float a, bool currentLayer, float d, bool multi, ParallelRun& run);
    // Edit/Bend track: the smaller side of the current end's joint (the neighbour's on a tie) is
    // marked and turned about the joint by the bend dialog's angle, one step "Bend". Message 21
    // when both sides are joined elsewhere too; Cancel leaves the plan exactly as it was.
    bool OnBendTrack();
    // Turns the marked elements about the pivot point by angleDeg (counter-clockwise) and
    // records their ends again; no step.
    void RotateMarked(float angleDeg, const CVerbindPos& pivot);
    // Extras/Length of track section and Edit/Select/Select section of track: marks the run of
    // the current end's piece or the current element with the buffer stops at its ends; returns
    // its length in mm, -1 (a beep) without a start piece. No plan change.
    float OnTrackSectionLength();
    // The info text the view shows for the marked section ("Marked length:  %.2f m").
    static std::string SectionLengthText(float lengthMm);
    // Lays a grade along a drawn path over the marked pieces: the path is smoothed, the
    // complex-slope dialog (CEditPrompts) asked, each marked end gets the height its distance
    // along the path gives; one step "Inclined plane". False on Cancel or with no marked piece.
    bool ApplyComplexSlope(std::vector<PlanPointF> path);
    // The height profile of the run from the current element (without one, the first marked piece)
    // to the other marked piece, in the sheet with the profile page alone (runner); OK writes its
    // heights as one step "Properties". A beep when the two do not bound a run. The marks go
    // either way.
    bool ShowSectionProfile(PropertySheetRunner& runner);
    // ---- connection with a given radius ----
    // The radius dialog's values for a connection from `from` to `to`: copies of both ends, the
    // gauge's smallest radius (200 mm at the reference gauge) and the remembered radii.
    RadiusConnectionValues RadiusConnectionPreset(const CVerbindPos& from, const CVerbindPos& to) const;
    // Lays the pieces of at least 0.5 mm as flex track from the free end `from`, each on the
    // start element's layer, and joins the last one to the free end `to`, as one step "Connect";
    // the heights climb evenly from `from`'s height to `to`'s. Refused with a beep and no step
    // when an end is not free or both belong to one element. When no own number is free
    // (message 36) the pieces laid so far stay as the step and the result is false.
    bool LayRadiusConnection(const CVerbindPos& from, const CVerbindPos& to,
                             const std::array<RadiusSegment, 4>& segments);
    // "Connection with a fixed radius": the radius dialog (CEditPrompts) from
    // RadiusConnectionPreset, the radii it used remembered, then LayRadiusConnection. Cancel
    // changes nothing.
    bool ConnectWithRadius(const CVerbindPos& from, const CVerbindPos& to);
    // Move along alignment: the free end of the moved items whose facing free end the drop is
    // to reach (the end as it lay when it was chosen; the move is added on).
    void ChooseAlignmentEnd(const CVerbindPos& end);
    // The picture export's size: the plan's extents as the aspect reference and 1000 pixels on
    // the longer side; false for a plan without extents (nothing to draw).
    bool ImageSizePreset(ImageSizeValues& values) const;
    // Asks for the picture size (CEditPrompts) from ImageSizePreset, 24 bits preset when the
    // format needs them; false without a dialog for a plan without extents, and on Cancel.
    bool AskImageSize(bool needs24Bit, ImageSizeValues& values);
    // ---- flex symbols by mouse: points, divide, combine ----
    // A point-list flex piece from the input (flex_points.h), its points thinned by minSpacing mm:
    // into the edited element's definition (the element turned end for end when reversed), else
    // as a new definition under a free own number whose piece goes to the current end and becomes
    // input.edited. A snapped target end, still free, is joined at end 1 and gives its height.
    // Runs in the caller's edit; alone it is one step "Change flex track" or "Add track".
    // Returns the definition; nullptr when nothing was built (message 36: no own number free; a
    // beep for a curve of no length).
    CGleisDef* BuildFlexFromPoints(struct FlexPointInput& input, FlexParams params, double minSpacing);
    // The end of an input by mouse: built with the parameters of the edited definition (mirrored
    // when reversed) or of the current flex kind, no points thinned. A new piece needs a free
    // current end (else a beep and no change).
    bool FinishFlexInput(FlexPointInput& input);
    // Insert/Flex symbol/Input via mouse: the track system has flex track.
    bool CanInputFlexByMouse() const;
    // Change flex symbol: the current element is a generated flex piece.
    bool CanChangeFlexSymbol() const;
    // A new input at the free current end: point 0 there, both angles its direction, tension
    // 2.5. None (with a beep) without a free current end.
    std::optional<FlexPointInput> BeginFlexInput();
    // The current element loaded for Change flex symbol: a point-list piece with its points (at
    // most 20 after its start, the last its far end) and tension, a flex curve or straight by its
    // two ends with a tension from its turn; reversed when end 0 is open and end 1 joined (the
    // points then run from end 1). None (with a beep) when the current element is no flex piece.
    std::optional<FlexPointInput> LoadFlexForChange();
    // The dragged last point of a flex input snapped to the nearest free end within the catch
    // distance ("Mauszeiger") and closer than 1.5 track widths: the point moves onto it and it
    // becomes input.target; true when it snapped, else the target is cleared. Ends of the changed
    // element, of its neighbour at its start and of the current end's element are not taken.
    bool SnapFlexEndToFreeEnd(FlexPointInput& input, PlanPointF& point);
    // Divide, combine, bend and replace of flex symbols (flex_edit.cpp).
    // The flexible turnout Bend flex turnout works on: the element of the current end, else the
    // current element; nullptr when that is no flexible turnout.
    CGleis* GetFlexTurnoutToBend() const;
    bool CanBendFlexTurnout() const { return GetFlexTurnoutToBend() != nullptr; }
    // How the turnout lay before its bend began.
    struct FlexTurnoutBendStart {
        CGleis* element = nullptr;
        float x = 0.0f, y = 0.0f, angle = 0.0f;
        int variant = 0;
        float bend = 0.0f;
    };
    // Begins a bend: the turnout takes its first joined end other than the one it is referenced by
    // as its reference, so that the joined side stays put while it bends, and becomes the current
    // element. No step; nullopt (and a beep) when there is no flexible turnout.
    std::optional<FlexTurnoutBendStart> BeginFlexTurnoutBend();
    // The bend is done: one step "Bend flexible turnout" when the turnout changed.
    bool FinishFlexTurnoutBend(const FlexTurnoutBendStart& start);
    // The bend is cancelled: the turnout lies exactly as it lay before.
    void CancelFlexTurnoutBend(const FlexTurnoutBendStart& start);
    // Edit/Flex symbol/turnout/Replace flex symbol: the current generated flex symbol takes the
    // names and width of the chosen flex track, its shape kept; one step "Flexgleis ersetzen".
    bool CanReplaceFlex() const;
    bool ReplaceFlexSymbol();
    // The current element when it is a generated flex symbol that can be divided (a curve, a
    // straight or a point list); nullptr otherwise.
    CGleis* GetFlexToDivide() const;
    bool CanDivideFlexSymbol() const { return GetFlexToDivide() != nullptr; }
    // A point on a flex symbol: where it lies, the direction of travel there from the element's
    // reference point (radians), the distance along the piece from the reference point and from
    // the probe point, and the segment of a point list it lies on.
    struct FlexSplitPoint {
        float x = 0.0f, y = 0.0f, direction = 0.0f;
        float along = 0.0f;
        float distance = 0.0f;
        int segment = 0;
    };
    // The point of the flex symbol nearest to (x, y); nullopt when the piece is no flex symbol.
    std::optional<FlexSplitPoint> NearestFlexPoint(const CGleis& element, float x, float y) const;
    // Divides the flex symbol at the point into two joined pieces, one step "Divide flex track":
    // the far end's joint goes to the new piece, the heights are split in proportion to the
    // lengths. A point at an end (a part of no length or angle) beeps and changes nothing;
    // message 36 when no own number is free.
    bool DivideFlexAt(CGleis& element, const FlexSplitPoint& at);
    // The two marked flex symbols when they are joined to each other; nullptr pair otherwise.
    std::pair<CGleis*, CGleis*> GetFlexPairToCombine() const;
    bool CanCombineFlex() const { return GetFlexPairToCombine().first != nullptr; }
    // The two marked joined flex symbols become one, one step "Combine flex track".
    bool CombineFlexSymbols();
    // ---- circuit model ----
    // The plan's electrical model (circuit_model.h), derived from the elements.
    CCircuitModel& Circuits() { return m_circuitModel; }
    const CCircuitModel& Circuits() const { return m_circuitModel; }
    // Brings the model up to date when the circuits are out of date: the terminal list always,
    // the circuits, colours and marks with the electric test on. Runs after every change (the
    // views' update, undo, redo, open), never from painting.
    void RefreshCircuits();
    // View/Electric Test: switches the electric test; switched on, the circuits are computed
    // anew. The views are updated; the plan is not changed.
    void ToggleElectricTest();
    bool IsElectricTestOn() const { return m_bElectricTest; }
    // Extras/Show electric circuit: the terminal nearest to (x, y) and its circuit are drawn
    // highlighted until ClearShownCircuit. Without a terminal there, or when it carries no
    // circuit, it beeps and gives false. Neither changes the plan nor takes an undo step.
    bool ShowCircuitAt(float x, float y);
    void ClearShownCircuit();
    // The caption a pointer at the terminal shows: its label, " <-" added when it feeds its
    // circuit; empty for none.
    static std::string TerminalCaption(const CircuitTerminal* terminal);
    CCircuitModel m_circuitModel{this};
    // ---- rail isolation, cable junctions ----
    // The element and slot (0-3) that hold the isolation bits of the joint at `end` (the current
    // end when nullptr). A joint's bits live on one side only: normally the side they were set
    // from, the other side when only that one carries bits, and never a piece of 5 or more ends.
    // nullptr when the end is free, names no slot, or neither side can carry bits.
    CGleis* GetIsolationOwner(const CVerbindPos* end, uint8_t* outSlot) const;
    // The joint's bits 1 (first rail), 2 (second rail), 4 (third rail); 0 without an owner.
    uint8_t GetIsolationBits(const CVerbindPos* end = nullptr) const;
    // byte = (byte | set) & ~clear on the joint's owner, as one step "Isolation" (or part of the
    // edit running); with the electric test on the connections are shown. False (no change)
    // without an owner.
    bool SetIsolation(const CVerbindPos* end, uint8_t set, uint8_t clear);
    // An isolation command on the current joint: with `electricTest` the test is switched on
    // first (the flag only), then SetIsolation, all one step "Isolation".
    bool ApplyIsolationCommand(uint8_t set, uint8_t clear, bool electricTest);
    // The menu text of the first-rail (true) or second-rail entry: the rail named by the
    // direction of the current joint's owner end.
    std::string IsolationRailText(bool firstRail) const;
    // Cables and circuits are out of date: the next drawing with the electric test recomputes
    // them.
    void InvalidateWiring() {
        m_bCablesDirty = true;
        m_bCircuitsDirty = true;
    }
    // Where `cable` and an earlier own-description polyline on a layer not hidden leave a common
    // anchor together (CableJunctionPoint), with the larger of their kind values.
    struct CableJunctionDot {
        CFloatPoint at;
        int kind = 0;
    };
    std::vector<CableJunctionDot> FindCableJunctions(const CGleis& cable) const;
    // Those junctions as dots in the pen's colour; `scale` takes plan mm to logical units and
    // `lineWidth` is the drawing's line width. Always true.
    bool DrawCableJunction(platform::Device& dc, float scale, const CGleis& cable, int lineWidth) const;
    // With cables shown by the display filter: the own-description polyline on a shown layer
    // nearest to (x, y), nearer than 10 and than *bestDist; *bestDist and *out (its reference
    // record) are replaced then and the nearest segment recorded. False when there is none.
    bool HitTestPolyline(float x, float y, float* bestDist, CVerbindPos** out) const;
    // ---- cables ----
    // (cable_edit.cpp) The terminal list the cables are routed between: the circuit model's
    // unless another was set (nullptr goes back to it).
    void SetCableTerminals(std::shared_ptr<class CableTerminalSource> source) {
        m_cableTerminals = std::move(source);
    }
    CableTerminalSource* GetCableTerminals() const;
    // Routes the cable afresh between its terminals (flipEnd 1 or 2 turns the side of that end
    // first) and stores the route; false, and the cable unchanged, when a terminal is missing.
    bool RouteCableElement(CGleis& cable, int flipEnd);
    // Brings every cable into line with its terminals (all of them routed afresh with
    // `forceAll`); cables whose terminal vanished are deleted. Changes the plan without a step
    // of its own: callers run it inside an edit. Returns how many cables were routed or deleted.
    int RecalculateCables(bool rebuildTerminals, bool forceAll);
    // A new cable from one terminal to another, one step "Cable"; without `to` the insert cable
    // dialog asks for it. nullptr (with a beep where nothing was asked) when none was laid.
    CGleis* AddCable(const struct TerminalRef& from, const TerminalRef* to);
    // A new cable from the terminal to the cable nearest to (x, y), which is cut there by a new
    // junction; one step "Cable". Returns the junction, nullptr when nothing was done.
    CGleis* BranchCable(const TerminalRef& from, float x, float y);
    // The two cables that meet at the junction's terminal become one that runs along both their
    // paths; the two go. False when fewer than two cables meet there.
    bool JoinCablesAtJunction(CGleis* junction, int terminal);
    // Extras/Recalculate all cables: every cable routed afresh, one step "Change freehand line".
    bool OnRecalculateAllCables();
    // The current element (a cable) routed afresh, one step "Change freehand line".
    bool CanRecalcCable() const;
    bool OnRecalculateSelectedCable();
    // The cable leaves the terminal at end 1 or 2 on its other side, one step "Cable".
    bool RerouteSelectedCable(CGleis& cable, int end);
    // Whether a cable is anchored at the element with that terminal number at the same end
    // (number 0: any terminal).
    bool IsTerminalWired(const CGleis* element, int number) const;
    // The point of the laid cable on a shown layer nearest to (x, y) within the hit distance,
    // with the direction of its segment there; no cable when none is that near.
    struct CablePoint {
        CGleis* cable = nullptr;
        float x = 0.0f, y = 0.0f, direction = 0.0f;
    };
    CablePoint NearestCablePoint(float x, float y) const;
    // The end (1 or 2) of the cable whose terminal lies within reach of (x, y), 0 when none.
    int HitSelectedCableEnd(const CGleis& cable, float x, float y) const;
    // Called by the views' update while an edit is being committed: the cables follow their
    // terminals within that same step. True when a cable changed.
    bool FollowCablesOfCommittingEdit();
    // Before a deletion: the cables meeting at each junction about to go (the target, else the
    // marked ones) are joined.
    void JoinCablesAtJunctionsBeingDeleted(CGleis* target);
    mutable std::shared_ptr<CableTerminalSource> m_cableTerminals;
    // Insert/Cable is about to take clicks: hidden wiring is offered to be shown (message 168,
    // no step), the connections are shown and the electric test switched on; false when the
    // user declined.
    bool OnInsertCable();
    // Insert/Cable clicked an element's reference point: the element shows its connections
    // (flag 0x0080), so that one of its terminals can be clicked; one step "Properties". False
    // when it shows them already.
    bool ShowConnectionsOf(CGleis* element);
    // ---- catenary ----
    // Catenary placed with the mouse (catenary_edit.cpp). The parts of a run go in one by one,
    // the plan modified but no step taken; FinishCatenaryRun takes the run's one step.
    struct CatenaryPart {
        uint16_t key = 0;
        float x = 0.0f, y = 0.0f, angle = 0.0f;
        uint16_t flags = 2;
        CGleis* dockTo = nullptr; // takes its flag 0x1 with the anchor
    };
    // A pole, arm or part on the current layer; nullptr when the plan is full.
    CGleis* AddCatenaryPart(const CatenaryPart& part);
    // A contact wire from one pole to the next: the key, start, direction and length, its kind
    // value and colour (0: that of a wire already hung at either pole, else the given default).
    // Anchored at both poles. With the run's first wire given, that one takes the key and this
    // one becomes a continuing wire (key 39999).
    struct CatenarySpan {
        uint16_t key = 0;
        float x = 0.0f, y = 0.0f, angle = 0.0f, length = 0.0f;
        int kind = 1;
        uint32_t defaultColour = 0;
        CGleis* from = nullptr;
        CGleis* to = nullptr;
        CGleis* firstWire = nullptr;
    };
    static constexpr uint16_t kContinuingWireKey = 39999;
    CGleis* AddCatenaryWire(const CatenarySpan& span);
    // A contact wire anchored at the pole, nullptr when none.
    CGleis* FindWireAt(const CGleis* pole) const;
    // One step "Insert catenary" for what the run placed.
    void FinishCatenaryRun();
    // Elements named by their place in the list, as a run keeps its poles across the plan being
    // read back; -1 and nullptr for none.
    int IndexOfElement(const CGleis* element) const;
    CGleis* ElementAtIndex(int index) const;
    // ---- connections page, complex slope ----
    // The connections page of one element: its title and its terminals, each with the terminal a
    // cable joins it to (connection_rows.cpp).
    struct ConnectionsPageValues ConnectionsOf(const CGleis& element) const;
    // The line from a terminal to the one a cable joins it to (plan mm); empty when there is none.
    std::vector<PlanPointF> ConnectionLine(const struct TerminalRef& key) const;
    // ---- plan file commands ----
    // The profile file the plan names (cp1252 file name; empty for none): loaded when it opens.
    const std::string& GetProfilePath() const { return m_strProfilePath; }
    // Names the profile file in the plan, or removes it (empty path): one step "Assign/remove
    // profile". False when nothing changed or the step was dropped.
    bool AssignProfile(const std::filesystem::path& profile);
    // Writes the plan file without a message: empty when written, else why not (the old file is
    // then kept). Changes neither the plan's file, title and modified state nor the note of a
    // user's save: the autosave writes its copy this way, and Save through it.
    std::string WritePlanFileTo(const std::filesystem::path& path, int fileVersion = 140, bool h02l = false);

    // ---- printing ----
    // Before a printout with joiner coordinates: of the elements whose definition has ends, in
    // list order, every `every`-th gets the flag that prints its coordinates and the others lose
    // it (print_marks.cpp). A mark for the printout, not an edit: no undo step, not modified.
    void MarkPrintCoordinates(int every);
    // The printer's orientation as the plan keeps it (the page setup stores it), saved with the plan.
    void SetPrintPortrait(bool portrait) { m_bPortrait = portrait; }

    // ---- settings sheets ----

    // ---- library and layers sheets ----
    // The layers sheet's values from the plan, and back (layer_settings.cpp). Applying them is one
    // step "Layers" (false, and no step, when nothing changed); the current layer is always
    // shown, and a current element that is now hidden or filtered out stops being current.
    struct LayerSettings GetLayerSettings() const;
    bool ApplyLayerSettings(const struct LayerSettings& values);
    // Every element but the module transition piece and own descriptions takes the elevation of
    // its layer; one step "Set elevation". False when no element changed.
    bool SetElevationsFromLayers();
    // View/Layers/symbols: the layers sheet on the plan; after OK, when asked, the elevations.
    bool EditLayers();

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // Reflects every marked element across the line through the axis point whose direction is the
    // axis angle + pi/2 (plan_mirror.cpp), as one step; pieces without a mirrored variant are
    // removed and named in a message.
    void MirrorMarked(const CVerbindPos* axis);
    // The groups of the current end, element or marked elements mirrored across the centre of
    // their extents: a vertical line (leftRight) or a horizontal one.
    void MirrorMarkedGroups(bool leftRight);
    // The current end's group mirrored across the line through that end.
    void MirrorAtCurrentEnd();
    // Converts the pieces of one track system to a related one by the table (plan_convert.cpp),
    // direction 0 from its first column, 1 from its second; the pieces without counterpart are
    // marked and their designations listed in `list`, each once ("., a, b"). Returns their count.
    int ConvertElements(bool apply, int system, int direction, std::string& list);
    // The whole conversion as one step, asking whether the pieces without counterpart go.
    bool ConvertTrackSystem(int system, int direction);
    // The menu command: the question `question` first.
    bool OnConvertTrackSystem(unsigned question, int system, int direction);
    // ---- create and separate symbols ----
    // Extras/Create symbol: the marked legends, freehand lines, structures and terminals become
    // one new own symbol that draws them as they lie, after the own-symbol page. The plan is
    // not changed. The new symbol's number, 0 when nothing was made (with a message).
    uint16_t OnCreateSymbol();
    // The current element draws a composite symbol that Separate symbol takes apart.
    bool CanSeparateSymbol() const;
    // Replaces the current composite element by one generated symbol per part, each where the
    // composite drew it, as one step; out of numbers nothing stays behind.
    bool SeparateSymbol();
    // ---- command availability ----
    // Availability: the predicates that the update handlers of the menu, tool-bar and context
    // entries ask (command_availability.cpp).
    bool HasSelection() const;
    bool IsCurrentEndFree() const;
    // A current end whose element lies on a shown layer (connect/disconnect, move along).
    bool IsCurrentEndOnShownLayer() const;
    // Exactly two marked elements, both with two ends.
    bool CanSelectBetween() const;
    // The element of the current end, else the current element, exists and has two ends.
    bool CanSelectSection() const;
    // A free current end whose flex turnout parameters name a flex track (not "0...").
    bool CanInputFlexAtCurrentEnd() const;
    // Without a current end always; with one, when its flex parameters name a flex track.
    bool CanInputFlexStraightCurve() const;
    // The track system has flex track and the current end is free.
    bool CanConnectWithFixedRadius() const;
    // Paste, and the clipboard list was filled by this planner's own copy.
    bool CanPasteWithLayers() const;
    // Elements in the plan, the display filter shows the street and catenary kinds, and the
    // catenary's standard layer, when one is chosen, is not hidden.
    bool CanInsertCatenary() const;
    static constexpr std::size_t kCatenaryStandardLayer = 5;
    // Marked elements, or a current element without a current end.
    bool CanShowProperties() const;
    // A current element without a current end whose definition the symbol bar's filter lists.
    bool CanShowInSymbolWindow() const;
    // A free current end and a library with track-connection records.
    bool CanConnectAutomatically() const;
    // The piece of the current end (else the current element) is a two-ended straight, curve or
    // generated track, or a plate of the "T" kind while the symbol bar has a straight chosen.
    bool CanInsertParallel() const;
    // The conversion table's system 3 (gauge 1) applies to plans of track system index 1, all
    // others to index 0.
    static constexpr int kGaugeOneConversion = 3;
    bool CanConvertTrackSystem(int system) const;
    // View switches (display_switches.cpp): each marks the plan modified and takes no step.
    void ToggleAdditionalInfo();
    // True when tracking is now on (the view then centres on the current end).
    bool ToggleAutoTracking();
    // Switching 3D heights on offers the filled detail when the height colouring needs it.
    void Toggle3dHeights();
    bool Shows3dHeights() const { return m_b3dHeights; }
    // The summed length (mm) of the catenary wires (plan_services.cpp).
    float GetCatenaryLength() const;
    // Redraws the element's area (hint 4); the whole views when its bounds are unknown, or for
    // a wiring change while the electric test is on, which also recolours the circuits.
    void RedrawElement(const CGleis* element, bool wiring);
    // Layers and remaining commands
    // View/All layers visible shows every layer; it changes no plan, so it takes no step.
    bool AreAllLayersVisible() const;
    void ShowAllLayers();
    // View/Layer invisible hides the current element's layer (never the current layer) and
    // leaves no current element; one step "Layers".
    bool CanHideLayerOfCurrent() const;
    bool HideLayerOfCurrentElement();
    // View/Only chosen layer: every layer but the framework layer hidden, then the current
    // layer and the layer worked on shown; one step "Layers".
    bool ShowOnlyChosenLayer();
    // A simulation starting point at the current end (else the current element's first end),
    // docked to that end's element, becomes the current element; one step. nullptr when the
    // library lacks it or there is no end to start at.
    bool CanInsertSimulationStart() const;
    CGleis* InsertSimulationStart();
    // Whether Edit/Detach docked symbols and Edit/Display docking symbol apply.
    bool CanDetachDockedSymbols();
    bool CanShowDockingSymbol() const;
    // ---- modules ----
    // The module (1-based) of the current element, else the one module all marked elements
    // with a module share; 0 when there is none or they name two (module_commands.cpp).
    uint8_t GetSelectedModule() const;
    // The file path of module `module` (the part of its name after the first line end).
    std::string ModuleFilePath(int module) const;
    // The name of module slot `index` (0-based): its text up to the first line end.
    std::string GetModuleName(int index) const;
    // Modules/Delete selected module: its elements with everything docked to them, one step
    // "Delete module". False when no module is selected.
    bool OnDeleteModule();
    // Modules/Refresh selected module: message 276 when its file is gone; after Yes to 277 the
    // file is read first, and only when it read are the module's elements replaced by it, one
    // step "Update module": joined again at the end its old elements were joined to
    // (FindModuleJoint), else put down at dropAt (or where its file has it). False when nothing
    // changed.
    bool OnRefreshModule(const PlanPointF* dropAt = nullptr);
    // The module titles in the order of their names, each followed by a line end.
    std::string ModuleListText();
    // "Create module" with the profile `preset` on both sides, then CreateModule with its
    // values. False when there is no profile, on Cancel or when refused.
    bool OnCreateModuleCommand(int preset = 0);
    // Modules/Module transition/Create module...: the transition dialog over the kept profiles,
    // which are kept back as edited. Insert puts the chosen transition at a free current end
    // (InsertModuleTransition); without one its profile is handed back in *placeByClicks for the
    // view's two-click placement. With no own number free, message 125 and the dialog again.
    // Create module opens "Create module" with that profile. True when the plan changed or a
    // placement is to start.
    bool OnModuleTransitionCommand(std::string* placeByClicks);
    // Appends copies of the internal clipboard's elements with their links and anchors among
    // them; the copies share the clipboard's definitions (plan_edit_marking.cpp).
    void AppendClipboardCopies();
    // Modules/Join module: the first module (first: no current element, the module is put down
    // at dropAt, else where its file has it) or one more joined at the current end. The file
    // picked (ChooseAndLoadMacro) becomes the first free module slot, one step "Insert module";
    // message 248 when no slot is free, 249 (Yes joins it once more) when the same file is
    // already part of the plan (module_join.cpp). False when nothing was joined.
    bool OnJoinModule(bool first, const PlanPointF* dropAt = nullptr);
    // The end of the neighbour that module `module` (1-based) is joined to at one of its
    // transition pieces: the first such piece in list order whose end 0 or 1 (in this order)
    // leads to an element of another module. nullptr when there is none.
    const CVerbindPos* FindModuleJoint(int module) const;
    // Whether Join module applies: the current end is a free end of a module transition piece.
    bool CanJoinModule() const;
    // Where the first element of the internal clipboard lies (where a module's file has it).
    static PlanPointF ClipboardOrigin();
    // ---- new-track wizard ----
    // ---- 3D export file ----
    // Writes the plan for the 3D view as "track.tr3" at path (tr3_export.cpp), variant 0 to 4
    // choosing what goes in; oneSymbol for a temporary document of one symbol. The file is
    // replaced only when written whole; false (with a message) when it could not be.
    bool WriteTr3File(int variant, const std::filesystem::path& path, bool oneSymbol = false);
    // ---- 3D view launch ----
    // View/3D view (view3d_launch.cpp). With query, whether a 3D view can start now: not while
    // the one this program started last still runs. Otherwise writes the export "track.tr3"
    // into the data folder and starts the 3D view on it; false while one runs or when the
    // export could not be written, true after the start (also after a failed one, reported).
    bool Start3dView(int variant, bool query);
    // The camera positions, names, light and current view the 3D view handed back when it
    // closed (the bytes of "~status3d.tmp"); the plan is then modified. Bytes that end early
    // change nothing (false).
    bool ImportViewerStatus(std::span<const uint8_t> bytes);
    // The command of one of the six View/3D view entries: "Show" starts the remembered variant,
    // the others remember theirs and start it.
    void OnView3d(unsigned commandId);
    // Update state of the six entries: enabled while a start is possible, the plan has elements
    // and the track system is of neither gauge class 15 nor 18; checked for the entry of the
    // remembered variant.
    bool CanView3d();
    bool IsView3dChecked(unsigned commandId) const;
    // ---- plan exports ----
    // Pictures
    // The picture export's size: the image size dialog (CEditPrompts) shown with values (the
    // preset, ImageSizeFor the exported extent, or the answer shown again); they are the user's
    // on OK. A JPEG is always 24 bits. False on Cancel.
    bool AskPictureSize(bool jpeg, ImageSizeValues& values);
    // ---- framework ----
    enum class FrameworkPiece { Side, Rib };
    // One framework piece from (x0, y0) to (x0 + dx, y0 + dy) under a free own number
    // (framework.cpp): a side, an arc through both points with a bend (degrees), or a rib. The
    // element stands at the middle on the framework layer with its colour and kind value. label
    // nullptr gives the length label, "" none; a label with '#' is refused. One step "Plate" or
    // "Ribs" (a part of the enclosing edit's step when nested); nullptr when nothing was placed
    // (no own number left, the plan full).
    CGleis* MakeFrameworkSymbol(float dx, float dy, float x0, float y0, const char* label, float bendDeg,
                                FrameworkPiece piece = FrameworkPiece::Side);
    // Before a framework input starts: a free own number for its first piece (else message 37
    // for a side, 125 for a rib) and, for sides, the framework layer not hidden (else message
    // 32769); the framework edges that the input snaps to are collected. False: no input.
    bool BeginFrameworkInput(FrameworkPiece piece);
    // Whether a free own number is left for the next side of a running input; message 37 when not.
    bool HasNumberForNextSide();
    // The framework side dialog loop from the plan point: each side by its extents and bend, from
    // where the last one ended, until Exit, Cancel, no extent, no own number left (message 37) or
    // 80 sides; Delete takes back this loop's last side. One step "Plate" for all; the number of
    // sides placed.
    int PlaceFrameworkSidesByDialog(PlanPointF start);
    // The clearance from the current end to the nearest straight framework side on a layer not
    // hidden, measured square to the side where the end lies beside it; none when it lies beside
    // none (or there is no current end).
    std::optional<float> DistanceToFrameworkSide();
    // The start and end (plan mm) of a framework side's chord or of a rib; none for other
    // elements.
    std::optional<std::array<PlanPointF, 2>> FrameworkPieceEnds(const CGleis& piece) const;
    // A framework side's corner (0 its start, 1 its end) dragged to a point: the side is fitted
    // between its other corner and the point, and so is every other side on a layer not hidden
    // with a corner there, unless keepNeighbours. One step "Change framework sides"; false when
    // nothing changed (a side would have no length).
    bool MoveFrameworkCorner(CGleis& side, int corner, PlanPointF to, bool keepNeighbours);
    // A rib's point (0 its start, 1 its end) dragged: the rib is fitted between its points; one
    // step "Ribs".
    bool MoveRibPoint(CGleis& rib, int point, PlanPointF to);
    // ---- framework insert and modules ----
    // Insert/Framework (framework_insert.cpp): the outline the dialog gives as framework sides,
    // each under a fresh own number (a side without one is skipped), as one step "Baseplate";
    // then the view shows the whole plan. False when cancelled, refused or nothing was placed
    // (message 37).
    bool OnInsertFramework();
    // Asks the document's view to show the whole plan.
    void ZoomFullscreen();
    // Ends a run of framework pieces in its edit: message 37 when none could be placed, else the
    // step and the zoom to the whole plan. True when the step was taken.
    bool FinishFrameworkRun(PlanEdit& edit);
    // Module transitions and modules from transition profiles (module_builder.cpp).
    // One transition line from (x, y) along `angle` (radians): its framework side with the
    // length label, a terrain point ("Freihand", flag 0x0010) for each point with '=' and a
    // transition piece (flag 0x0040) for each track point; from the first position that runs
    // backwards on no terrain points follow and the track points carry 0x0001. side 1 is the
    // module's left end, 2 its right end, 0 asks (message 273) when the profile has terrain
    // points. One step "Insert module intersection" (a part of the enclosing edit's step when
    // nested). True when done (a profile without points places nothing); false when cancelled
    // or when the transition could not be placed.
    bool AddFreehandLine(int side, const std::string& profile, float x, float y, float angle);
    // The transition of the profile at the current free end: built at the origin and moved onto
    // the end (neither clipboard is touched), its first piece joined there; the piece's other
    // end becomes the current end. One step "Insert module intersection"; without a free current
    // end a beep, without an own number message 275.
    bool InsertModuleTransition(const std::string& profile);
    // A whole module of `length` mm: the left transition (profile1) at the origin across the
    // y axis, the right one (profile2) and the two plate sides between them placed by shape 0-5
    // (straight front, rear, centred; angled by bendDeg front, rear; bowed). One step "Create
    // module", then the view shows the whole plan. Refused (no step) for profiles without a
    // width, an unknown shape or no length (a beep), without an own number for a transition
    // (message 275) and when nothing could be placed (message 37).
    bool CreateModule(const std::string& profile1, const std::string& profile2, float length, float bendDeg,
                      int shape);
    // ---- freehand lines by mouse ----
    // Insert/Freehand line: a free own number for the item (message 46 when none is left), once
    // freehand lines are shown (question 170 offers to show them); 0 when the input does not
    // start (freehand_symbol.cpp).
    uint16_t OnInsertFreehandLine();
    // ---- double-click, lasso, polyline points ----
    // A piece of the key at the free current end, on the current layer, joined there by its end
    // `variant`, with a generated own symbol copied for it: one step "Add track". False, with no
    // step, without a free current end or when the piece does not go there (repeat_piece.cpp).
    bool InsertPieceAtCurrentEnd(uint16_t key, int variant);
    // The piece of the free current end once more at that end: its key, and its variant when its
    // definition has fewer than two state parts, else variant 0. As InsertPieceAtCurrentEnd.
    bool RepeatPieceAtCurrentEnd();
    // ---- grades (grade_check.cpp) ----
    // The nominal length in mm of the marked pieces (false) or of all but generated track
    // (true); a piece with more than two ends counts half.
    float GetTrackLength(bool all) const;
    // Marks every piece steeper than `maxGrade` percent (the marks before are cleared once one is
    // found) and, with one found, clears the current element; no plan change, no step. With
    // `shownLayersOnly` pieces on hidden layers are left out. Returns the count.
    int MarkSteeperPieces(float maxGrade, bool shownLayersOnly);
    // Extras/Calculate grade: the calculator (CEditPrompts) with the marked length in cm and the
    // grade setting; a grade above 0.01 on Close is stored back. The plan stays as it is.
    void OnCalculateGrade();
    // Extras/Check grade: the limit and the layer switch from their settings, stored back on
    // OK, then MarkSteeperPieces and message 140. Cancel does nothing. Returns the count, -1 on
    // Cancel.
    int OnCheckGrade();
    // Right after a plan was opened and shown: elements outside the planning square are offered
    // for deletion, as an edit would; Cancel leaves them, as the undo of nothing did.
    void CheckPlanningAreaAfterOpen();

private:
    friend class PlanEdit;
    void InitDefaults();
    // Gives every element its docking distance to the elements whose distance is already 0 (at
    // most `limit` anchor steps; -1 for none) in one pass per step.
    void LabelDockingSteps(int limit);

    ElementList m_elements;
    LayerTable m_layers;
    SavedViewTable m_savedViews;
    Plan3dSettings m_settings3d;
    CurrentPosition m_current;
    ModuleTable m_modules;
    void RemoveModuleElements(int module);
    std::unordered_map<EndKey, std::unique_ptr<CVerbindPos>, EndKeyHash> m_endMap;
    std::vector<CVerbindPos*> m_arrHitCandidates;
    // The records of m_endMap by position, for the hit tests (end_grid.h).
    mutable EndPositionGrid m_endGrid;
    const EndPositionGrid& CurrentEndGrid() const;
    std::vector<FrameworkEdge> m_arrFrameworkEdges;
    CPlanViewLink* m_pView = nullptr;
    // The innermost edit running (plan_edit.h) and the elements its step has touched so far.
    PlanEdit* m_pEdit = nullptr;
    std::vector<CGleis*> m_editTouched;
    // The end map is empty and waits for RecordPendingEnds (RecordEndsOnDemand).
    bool m_bEndsPending = false;
    void RecordPendingEnds();
    // The preview block of the last save and what it was drawn from (plan_preview.cpp).
    std::unique_ptr<PreviewCache> m_previewCache;
    // Gauge byte, element list, settings block and own-symbol block: the plan file after its
    // preview.
    void WritePlanBody(platform::ArchiveWriter& ar, int fileVersion, bool h02l);
    // A hash of what the preview picture may read of the plan beyond its elements.
    uint64_t PreviewPlanKey(int fileVersion);
    std::vector<CPlanViewLink*> m_views;
    bool m_bModified = false;
    bool m_bLoadRepeatable = false;
    std::filesystem::path m_path;
    std::string m_strTitle;
    bool m_bTemporary = false;
    int m_nBeeps = 0;
};
