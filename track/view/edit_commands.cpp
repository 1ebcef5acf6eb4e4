/*
 * Binds the edit, view, insert, conversion, module and isolation command ids to methods of the
 * plan document. Each id gets two callbacks in the command target: one that runs the command, and
 * one that asks the document, whenever the entry is updated, whether it is available. Most pass
 * through a local helper that also redraws the views after the run. Entries with a check mark are
 * registered directly, because the helper's update callback only enables or greys. Nothing is
 * stored here: the callbacks read the document's state anew at each call.
 */
#include "track/view/edit_commands.h"

#include "platform/ui/command_target.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"

namespace {

// The item-number display mode of each menu entry.
struct ItemNumberEntry {
    unsigned id;
    int mode;
};
// The loop at the end of the registration goes over this table, so a row added here gets both its
// handler and its check mark. The modes must stay distinct, or two entries would be checked
// together.
constexpr ItemNumberEntry kItemNumberModes[] = {
    {ID_VIEW_ITEMNO_NONE, 0},        {ID_VIEW_ITEMNO_TRACKS, 1},           {ID_VIEW_ITEMNO_CATENARY, 2},
    {ID_VIEW_ITEMNO_FROM_TRACKS, 3}, {ID_VIEW_ITEMNO_FROM_ACCESSORIES, 4}, {ID_VIEW_ITEMNO_FROM_ELECTRIC, 5}};

} // namespace

// The callbacks stay in `target` after this function returns and refer to the document without
// owning it, so the document must live as long as they can be called. `centre` may be empty; it is
// copied into the paste handlers and asked at each paste, so it gives the middle of the window as
// it is then.
void RegisterEditCommands(platform::CommandTarget& target, CTrackDoc* doc,
                          std::function<PlanPointF()> centre) {
    // Without a document nothing is registered, and the ids get no handler from here.
    if (doc == nullptr)
        return;
    // A reference rather than the pointer: `[&d]` then binds the document itself and not a local
    // variable, so the callbacks remain valid once this function has ended.
    CTrackDoc& d = *doc;
    // Runs a command and shows its result at once.
    auto command = [&](unsigned id, auto run, auto enabled) {
        // `run` is copied into the handler because the lambda passed in is a temporary. The redraw
        // comes after the run, so the views show the changed state.
        target.On(id, [&d, run] {
            run();
            d.UpdateAllViews(0);
        });
        // `enabled` is kept as a function and called at each update; calling it here once would
        // freeze the state found at registration.
        target.OnUpdate(id, [enabled](platform::CommandUi& ui) { ui.Enable(enabled()); });
    };
    // Shared by the commands that work on the whole plan: it depends on the element count alone,
    // not on marks or a current element.
    auto hasElements = [&d] { return d.GetElementCount() > 0; };

    command(
        ID_EDIT_ROTATE, [&d] { d.RotateCurrentElement(); },
        [&d] { return d.GetRotatableElement() != nullptr; });
    command(
        ID_EDIT_DELETE, [&d] { d.DeleteSelected(true); }, [&d] { return d.CanDelete(); });
    command(
        ID_EDIT_DELETE_CONTINUE, [&d] { d.DeleteAndContinue(); }, [&d] { return d.CanDeleteAndContinue(); });
    command(
        ID_EDIT_CLEAR_ALL, [&d] { d.OnEditDeleteAll(); }, hasElements);
    command(
        ID_EDIT_COPY, [&d] { d.OnEditCopy(); }, [&d] { return d.CanCopy(); });
    // Cut has the same condition as Copy, so the two are greyed together.
    command(
        ID_EDIT_CUT, [&d] { d.OnEditCut(); }, [&d] { return d.CanCopy(); });
    // Pasted elements that would hang on the mouse are put down, still marked, in the middle of the
    // window: one step "Paste".
    auto dropHanging = [&d, centre] {
        // A paste that left nothing hanging, for example because it failed or already placed its
        // elements, ends here.
        if (!d.IsPasteHanging())
            return;
        // An empty `std::function` throws when called, hence the test. In that case the document
        // gets a null pointer below instead of the point (0, 0), so it can tell "no position
        // given" from a real one.
        const PlanPointF at = centre ? centre() : PlanPointF{};
        d.PutDownPastedItems(centre ? &at : nullptr);
    };
    command(
        ID_EDIT_PASTE,
        [&d, dropHanging] {
            d.Paste(false, 0);
            dropHanging();
        },
        [&d] { return d.CanPaste(); });
    command(
        ID_EDIT_PASTE_LAYER,
        [&d, dropHanging] {
            d.OnEditPasteWithLayers();
            dropHanging();
        },
        [&d] { return d.CanPasteWithLayers(); });
    command(
        ID_EDIT_CONNECT_END, [&d] { d.ToggleConnectionAtCurrentEnd(); },
        [&d] { return d.IsCurrentEndOnShownLayer(); });
    command(
        ID_EDIT_TO_FOREGROUND, [&d] { d.ChangeZOrder(true); }, [&d] { return d.HasSelection(); });
    command(
        ID_EDIT_TO_BACKGROUND, [&d] { d.ChangeZOrder(false); }, [&d] { return d.HasSelection(); });
    command(
        ID_EDIT_MOVE_DIALOG, [&d] { d.MoveGroup(false, 360.0f, 0, 0); }, [&d] { return d.CanMove(); });
    command(
        ID_EDIT_TURN_180, [&d] { d.OnTurn180(); }, [&d] { return d.GetCurrentPos() != nullptr; });
    command(
        ID_MOVE_TRACK_PLAN, [&d] { d.OnMoveTrackPlan(); }, hasElements);
    command(
        ID_EDIT_SELECT_BETWEEN, [&d] { d.SelectInBetween(); }, [&d] { return d.CanSelectBetween(); });
    command(
        ID_EDIT_SELECT_IDENTICAL, [&d] { d.OnSelectIdentical(); },
        [&d] { return d.GetCurrentPos() != nullptr; });
    command(
        ID_INSERT_HELIX, [&d] { d.OnInsertHelix(); }, [&d] { return d.IsCurrentEndFree(); });
    command(
        ID_INSERT_TRANSITION_CURVE, [&d] { d.OnInsertTransitionCurve(); },
        [&d] { return d.CanInputFlexAtCurrentEnd(); });
    // The grade commands change no plan: the calculator only computes, the check only marks.
    command(
        ID_CALCULATE_GRADE, [&d] { d.OnCalculateGrade(); }, [] { return true; });
    command(
        ID_CHECK_GRADE, [&d] { d.OnCheckGrade(); }, [] { return true; });
    // ---- parallel track, bending, track sections ----
    // Without a piece to start from the command beeps.
    command(
        ID_INSERT_PARALLEL, [&d] { d.OnParallelTrack(); }, [] { return true; });
    command(
        ID_BEND_TRACK, [&d] { d.OnBendTrack(); }, [&d] { return d.HasCurrentEnd(); });
    // ---- flex by mouse ----
    command(
        ID_EDIT_COMBINE_FLEX, [&d] { d.CombineFlexSymbols(); }, [&d] { return d.CanCombineFlex(); });
    command(
        ID_EDIT_REPLACE_FLEX, [&d] { d.ReplaceFlexSymbol(); }, [&d] { return d.CanReplaceFlex(); });
    // ---- plan file commands ----

    // ---- printing ----

    // ---- settings sheets ----

    // ---- library and layers sheets ----
    command(
        ID_VIEW_LAYERS, [&d] { d.EditLayers(); }, [] { return true; });

    // ---- parts list ----

    // ---- conversion and mirroring ----
    command(
        ID_EDIT_MIRROR_JOINER, [&d] { d.MirrorAtCurrentEnd(); }, [&d] { return d.HasCurrentEnd(); });
    command(
        ID_EDIT_MIRROR_VERTICAL, [&d] { d.MirrorMarkedGroups(false); }, hasElements);
    command(
        ID_EDIT_MIRROR_HORIZONTAL, [&d] { d.MirrorMarkedGroups(true); }, hasElements);
    // `system` and `direction` are handed to the document as they are. Rows with the same system
    // are the two directions of one conversion, such as 1, 0 and 1, 1; system 3 has a single row.
    // `question` is a string id.
    const struct {
        unsigned id, question;
        int system, direction;
    } conversions[] = {
        {ID_CONVERT_C_TO_TRIX, IDS_CONVERT_C_TO_TRIX, 1, 0},
        {ID_CONVERT_TRIX_TO_C, IDS_CONVERT_TRIX_TO_C, 1, 1},
        {ID_CONVERT_ROCO_BEDDING, IDS_CONVERT_ROCO_TO_BEDDING, 2, 1},
        {ID_CONVERT_ROCO_NO_BEDDING, IDS_CONVERT_ROCO_FROM_BEDDING, 2, 0},
        {ID_CONVERT_PIKO_BEDDING, IDS_CONVERT_PIKO_TO_BEDDING, 4, 1},
        {ID_CONVERT_PIKO_NO_BEDDING, IDS_CONVERT_PIKO_FROM_BEDDING, 4, 0},
        {ID_CONVERT_GAUGE1, IDS_CONVERT_GAUGE1, 3, 0},
    };
    // The handler copies the row, since the table is a local array and is gone when the handler
    // runs.
    for (const auto& c : conversions)
        command(
            c.id, [&d, c] { d.OnConvertTrackSystem(c.question, c.system, c.direction); }, hasElements);
    // ---- create and separate symbols ----
    command(
        ID_EXTRAS_CREATE_SYMBOL, [&d] { d.OnCreateSymbol(); }, [&d] { return d.MarkedCount() > 0; });
    command(
        ID_EXTRAS_SEPARATE_SYMBOL, [&d] { d.SeparateSymbol(); }, [&d] { return d.CanSeparateSymbol(); });
    // ---- command availability ----
    // Layers and remaining commands
    target.On(ID_VIEW_ALL_LAYERS, [&d] { d.ShowAllLayers(); });
    // Always enabled; the check mark tells whether all layers are visible at the moment.
    target.OnUpdate(ID_VIEW_ALL_LAYERS, [&d](platform::CommandUi& ui) {
        ui.Enable(true);
        ui.SetCheck(d.AreAllLayersVisible() ? 1 : 0);
    });
    command(
        ID_VIEW_ONLY_LAYER, [&d] { d.ShowOnlyChosenLayer(); }, [] { return true; });
    command(
        ID_VIEW_HIDE_LAYER, [&d] { d.HideLayerOfCurrentElement(); },
        [&d] { return d.CanHideLayerOfCurrentElement(); });
    command(
        ID_INSERT_SIMULATION_START, [&d] { d.InsertSimulationStart(); },
        [&d] { return d.CanInsertSimulationStart(); });
    command(
        ID_EDIT_DETACH, [&d] { d.OnDetachDockedSymbols(); }, [&d] { return d.CanDetachDockedSymbols(); });
    command(
        ID_EDIT_SHOW_DOCKING, [&d] { d.OnShowDockingSymbol(); }, [&d] { return d.CanShowDockingSymbol(); });
    // ---- modules ----
    command(
        ID_MODULE_DELETE, [&d] { d.OnDeleteModule(); }, [&d] { return d.GetSelectedModule() != 0; });
    // Like deleting, refreshing needs a selected module; 0 means that none is selected.
    command(
        ID_MODULE_REFRESH, [&d] { d.OnRefreshModule(); }, [&d] { return d.GetSelectedModule() != 0; });
    command(
        ID_MODULE_CREATE, [&d] { d.OnCreateModuleCommand(); }, [] { return true; });
    // ---- new-track wizard ----
    // ---- 3D view launch ----
    for (unsigned id : {ID_VIEW_3D_SHOW, ID_VIEW_3D_COMPLETE, ID_VIEW_3D_NO_TUNNEL, ID_VIEW_3D_FROM_SHELL,
                        ID_VIEW_3D_FROM_FRAME, ID_VIEW_3D_QUICK}) {
        target.On(id, [&d, id] { d.OnView3d(id); });
        // The six 3D entries share one availability but have a check mark each, so `id` is copied
        // into both callbacks.
        target.OnUpdate(id, [&d, id](platform::CommandUi& ui) {
            ui.Enable(d.CanView3d());
            ui.SetCheck(d.IsView3dChecked(id) ? 1 : 0);
        });
    }
    // ---- framework insert and modules ----
    command(
        ID_INSERT_FRAMEWORK, [&d] { d.OnInsertFramework(); }, [] { return true; });
    // ---- circuit model ----
    target.On(ID_VIEW_ELECTRIC_TEST, [&d] { d.ToggleElectricTest(); });
    target.OnUpdate(ID_VIEW_ELECTRIC_TEST, [&d](platform::CommandUi& ui) {
        ui.Enable(true);
        ui.SetCheck(d.IsElectricTestOn() ? 1 : 0);
    });
    // ---- rail isolation, cable junctions ----
    // The isolation of the current joint. Each entry is checked when the joint's bits under
    // `mask` equal `want`; all but "Remove all isolation" switch the electric test on.
    struct IsolationEntry {
        unsigned id;
        // `set` and `clear` go to the document when the command runs; `mask` and `want` serve the
        // check mark only.
        uint8_t set, clear, mask, want;
    };
    // Bits 1 and 2 are handled apart from bit 4, so one entry of each group can be checked at
    // once. With bits 5, 5 & 3 = 1 checks rail A and 5 & 4 = 4 checks the third rail, while "both"
    // would need 5 & 3 = 3.
    constexpr IsolationEntry kIsolationEntries[] = {
        {ID_ISOLATION_BOTH, 3, 0, 3, 3},       {ID_ISOLATION_NONE, 0, 3, 3, 0},
        {ID_ISOLATION_RAIL_A, 1, 2, 3, 1},     {ID_ISOLATION_RAIL_B, 2, 1, 3, 2},
        {ID_ISOLATION_THIRD_RAIL, 4, 0, 4, 4}, {ID_ISOLATION_THIRD_RAIL_OFF, 0, 4, 4, 0},
        {ID_ISOLATION_REMOVE_ALL, 0, 7, 0, 0}};
    for (const IsolationEntry& entry : kIsolationEntries) {
        // This row has mask 0 and want 0, which match whatever the bits are; the flag keeps it
        // from showing a permanent check mark.
        const bool removeAll = entry.id == ID_ISOLATION_REMOVE_ALL;
        // The step's commit redraws the views.
        target.On(entry.id,
                  [&d, entry, removeAll] { d.ApplyIsolationCommand(entry.set, entry.clear, !removeAll); });
        target.OnUpdate(entry.id, [&d, entry, removeAll](platform::CommandUi& ui) {
            // Only the two single-rail entries get their text from the document, renewed at each
            // update.
            if (entry.id == ID_ISOLATION_RAIL_A || entry.id == ID_ISOLATION_RAIL_B)
                ui.SetText(d.IsolationRailText(entry.id == ID_ISOLATION_RAIL_A));
            // Without an owner of the isolation every entry is greyed and unchecked. The test is
            // needed for the check mark too: bits 0 would otherwise match the entries whose `want`
            // is 0.
            const bool owned = d.GetIsolationOwner(nullptr, nullptr) != nullptr;
            const uint8_t bits = d.GetIsolationBits();
            // "Remove all" also needs at least one bit set, as there is nothing to remove
            // otherwise.
            ui.Enable(owned && (!removeAll || bits != 0));
            if (!removeAll)
                ui.SetCheck(owned && (bits & entry.mask) == entry.want ? 1 : 0);
        });
    }
    command(
        ID_EXTRAS_RECALC_CABLES, [&d] { d.OnRecalculateAllCables(); }, hasElements);
    command(
        ID_EXTRAS_RECALC_CABLE, [&d] { d.OnRecalculateSelectedCable(); },
        [&d] { return d.CanRecalculateSelectedCable(); });
    command(
        ID_EXTRAS_REQUIRED_ITEMS, [&d] { d.OnRequiredItemNumbers(); }, hasElements);
    command(
        ID_EXTRAS_ALL_ITEMS, [&d] { d.OnAllItemNumbers(); }, hasElements);

    // Both entries compare the same direction with opposite values, so they behave as a pair of
    // radio buttons.
    for (bool left : {true, false}) {
        const unsigned id = left ? ID_EDIT_CURVE_LEFT : ID_EDIT_CURVE_RIGHT;
        target.On(id, [&d, left] { d.SetCurveDirection(left); });
        target.OnUpdate(id, [&d, left](platform::CommandUi& ui) {
            ui.Enable(true);
            ui.SetCheck(d.CurveDirection() == left ? 1 : 0);
        });
    }
    for (const ItemNumberEntry& entry : kItemNumberModes) {
        // Copied out so that the callbacks hold the plain number and not a reference to the loop's
        // entry.
        const int mode = entry.mode;
        target.On(entry.id, [&d, mode] { d.SetItemNumberMode(mode); });
        target.OnUpdate(entry.id, [&d, mode](platform::CommandUi& ui) {
            ui.Enable(true);
            ui.SetCheck(d.ItemNumberMode() == mode ? 1 : 0);
        });
    }
}
