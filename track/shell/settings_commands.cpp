// Options/Screen and Options/Settings: the application's settings (and the active plan's 3D
// values) go into the pages of a sheet, and after OK what the user changed comes back. A value
// that the sheet shows scaled or rounded is stored back only when its shown value was changed, so
// that OK without a change never moves a setting or modifies the plan.

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/dialogs/settings_sheets.h"
#include "track/document/connection_rows.h"
#include "track/document/plan_3d_values.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/track_app.h"
#include "track/view/track_view.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Pairs of a page member and the setting it shows: copied in before the sheet runs and back on OK.
class Bindings {
public:
    // Keeps references to both sides, so the page and the setting must outlive this object; the
    // callers declare the sheet before their Bindings for that reason. The casts allow the two
    // types to differ. Out() writes each pair back, edited or not, so a value shown scaled or
    // rounded must not be added here but needs its own comparison after OK.
    template <class Page, class Setting> void Add(Page& page, Setting& setting) {
        m_pairs.push_back([&page, &setting](bool back) {
            if (back)
                setting = static_cast<Setting>(page);
            else
                page = static_cast<Page>(setting);
        });
    }
    // Runs once all pairs are added and before the sheet opens; a pair added later would leave its
    // page member unfilled, and Out() would then store that over the setting.
    void In() const {
        for (const auto& p : m_pairs)
            p(false);
    }
    void Out() const {
        for (const auto& p : m_pairs)
            p(true);
    }

private:
    std::vector<std::function<void(bool back)>> m_pairs;
};

// Takes the italic value whole, so that StoreFont compares the edited font with exactly what was
// shown.
SheetFont ToSheet(const CTrackSettings::FontRecord& r) {
    return {r.height, r.weight, r.italic};
}

// A font record the user changed; only the italic field's low byte is kept.
void StoreFont(const SheetFont& shown, const SheetFont& edited, CTrackSettings::FontRecord& r) {
    // An untouched font leaves the record alone, including any higher bits of italic that the mask
    // below would clear: 257 stays 257 here but would become 1 there.
    if (edited == shown)
        return;
    r.height = edited.height;
    r.weight = edited.weight;
    r.italic = edited.italic & 0xFF;
}

// Connection tolerances as the page shows them: whole millimetres, whole degrees.
int ShownLength(float mm) {
    // The cast cuts the fraction off, so 2.9 mm is shown as 2. Writing that 2 back unasked would
    // shrink the tolerance, hence the comparison with the shown value after OK.
    return int(mm);
}
int ShownDegrees(float radians) {
    // Adding 0.5 before the cast rounds a non-negative angle to the nearest degree: 0.1 rad is
    // 5.73 degrees, becomes 6.23 and is shown as 6. Turned back, 6 degrees would be about 0.1047
    // rad, not 0.1.
    return int(radians * 57.295776f + 0.5f);
}

} // namespace

void CTrackApp::RegisterSettingsSheetCommands() {
    Commands().On(ID_OPTIONS_SCREEN, [this] { OnOptionsScreen(); });
    Commands().On(ID_OPTIONS_SETTINGS, [this] { OnOptionsSettings(); });
}

// Fills the sheet in two ways: plain values through Bindings, converted ones by hand with a copy
// of what was shown. After OK the bound values return as a block, while the converted ones are
// compared with their copies first. The plan's 3D values go to the document and not into the
// settings.
void CTrackApp::OnOptionsScreen() {
    CTrackSettings& s = m_settings;
    CEinstellungenDlg sheet;
    sheet.fonts.face = s.ArtikelFont;
    // A chooser set in chooseSheetFont takes precedence. The fallback wraps the sheet's font in a
    // settings record for ChooseDefaultFont and copies the record back only when that returns
    // true.
    sheet.fonts.choose = chooseSheetFont ? chooseSheetFont : [this](SheetFont& font, std::string& face) {
        // The one font dialog of the program, which also gives the hint when the face changes.
        CTrackSettings::FontRecord record{font.height, font.weight, font.italic};
        if (!ChooseDefaultFont(record, face, true))
            return false;
        font = {record.height, record.weight, record.italic};
        return true;
    };
    Bindings b;

    CBildschirm& sym = sheet.symbols;
    b.Add(sym.detail, s.Detail);
    b.Add(sym.dashed, s.Gestrichelt);
    b.Add(sym.bridgesXXX, s.BrueckeXXX);
    b.Add(sym.lineColour, s.Farben.line);
    b.Add(sym.keptColour, s.Farben.screenSheet);
    b.Add(sym.tunnelOutline, s.Linienfarbe12);
    b.Add(sym.fillWidth, s.IndiFarbFuellIntens);
    b.Add(sym.tunnelIntensity, s.TunnelFarbIntens);
    b.Add(sym.routeDraw, s.TrasseDraw);
    b.Add(sym.routeColour, s.Farben.route);
    b.Add(sym.routeWidth, s.Trasse);
    b.Add(sym.texturesIn2d, s.WasserMitTextur);
    b.Add(sym.waterTexture, s.WasserTextur);
    b.Add(sym.selectionColour, s.Farben.selection);
    b.Add(sym.lineWidth, s.Strichdicke);
    b.Add(sym.lineWidthPower, s.StrichdickeStrom);
    b.Add(sym.connector, s.Symbolverbinder);
    b.Add(sym.alwaysFilled, s.ImmerAusfuellen);

    CArtNumDlg& num = sheet.itemNumbers;
    b.Add(num.alignment, s.ArtikelNummer.alignment);
    b.Add(num.autoSize, s.ArtikelNummer.autoSize);
    b.Add(num.colour, s.ArtikelNummer.colour);
    b.Add(num.lengthOnFlex, s.LaengeFlex);
    b.Add(num.lengthOnCatenary, s.LaengeOL);

    CHoehenDlg& hgt = sheet.heights;
    b.Add(hgt.mode, s.Hoehen.mode);
    b.Add(hgt.colour, s.Hoehen.colour);

    C3DAnsicht& v3 = sheet.view3d;
    // The position in this table is the position in v3.checks, so a new entry must go in at the
    // same index in both, and the table needs at least as many entries as the page has checks. The
    // null at index 2 keeps the place of the resolution check, which is converted by hand below.
    int* const listed[] = {&s.NoMenu,     &s.EscTaste,      nullptr,
                           &s.Texturen,   &s.Bettung3d,     &s.Spanten,
                           &s.Kulissen3D, &s.Fussboden,     &s.Oberleitung.realisticWire,
                           &s.KameraPos,  &s.KameraDialog,  &s.WasserFarbe3D,
                           &s.NurFelsen,  &s.FWKDateiMelden};
    for (std::size_t i = 0; i < v3.checks.size(); ++i)
        if (listed[i])
            b.Add(v3.checks[i], *listed[i]);

    CZusatzInfoDlg& zi = sheet.additionalInfo;
    b.Add(zi.colour, s.ZI.colour);
    b.Add(zi.connectionLine, s.ZI.connectionLine);
    b.Add(zi.frame, s.ZI.frame);
    b.Add(zi.deviceIdKind, s.ZI.deviceIdKind);

    CBildRasterDlg& grid = sheet.misc;
    b.Add(grid.gridShown, s.Raster50.shown);
    b.Add(grid.gridLayer, s.RasterEbene);
    b.Add(grid.gridColour, s.Raster50.colour);
    b.Add(grid.gridSpace, s.Raster50.spaceIndex);
    b.Add(grid.mainEvery, s.Raster50.mainEvery);
    b.Add(grid.showMode, s.Raster50.showMode);
    b.Add(grid.catchMode, s.Raster50.catchMode);
    b.Add(grid.openEndColour, s.Farben.openEnd);
    b.Add(grid.anchors, s.Anfasser);
    b.Add(grid.freehandCoordinates, s.FreihandKoord);
    b.Add(grid.fixedMark, s.Fixiert);
    b.Add(grid.isolationsInside, s.IsolInnen);
    b.Add(grid.crossHairs, s.Fadenkreuz);
    b.Add(grid.connectionsScaled, s.SizeAnschluesseVar);
    b.In();

    // The values that are shown converted.
    const int shownResolution = s.Aufloesung == 2 ? 1 : 0;
    // Only the value 2 ticks this check. Any other value shows as unticked and survives an OK
    // without a change; unticking the check stores 1.
    v3.checks[2] = shownResolution;
    // The check has the opposite sense of the setting: backdrop 0 shows as ticked. Another value,
    // such as 5, shows as unticked and stays 5 unless the user changes the check.
    const int shownCancelBackdrop = s.ArtikelNummer.backdrop == 0 ? 1 : 0;
    num.cancelBackdrop = shownCancelBackdrop;
    // The order here is item numbers, heights, additional info, misc, with font records 0, 3, 5
    // and 2. The assignments below and the StoreFont calls after OK rely on the same pairing.
    const SheetFont shownFonts[] = {ToSheet(s.ArtikelFontN[0]), ToSheet(s.ArtikelFontN[3]),
                                    ToSheet(s.ArtikelFontN[5]), ToSheet(s.ArtikelFontN[2])};
    num.font = shownFonts[0];
    hgt.font = shownFonts[1];
    zi.font = shownFonts[2];
    grid.font = shownFonts[3];

    CTrackDoc* doc = m_pActiveDoc;
    if (doc)
        for (int layer = 0; layer < LayerTable::kSize; ++layer) {
            // The plan's layers in display order; each entry stands for its layer.
            const int shown = doc->Layers()[std::size_t(layer)].order;
            // The order field is used as a layer index, so an invalid one is skipped before the
            // lookup. If position 0 holds order 3, the first entry has the name of layer 3 and
            // carries the value 3.
            if (LayerTable::Valid(shown))
                grid.layerEntries.emplace_back(doc->Layers()[std::size_t(shown)].name, shown);
        }
    else
        grid.FillDefaultLayers();

    const float ratio = GetGaugeRatio();
    Plan3dValues plan;
    Plan3dValues shownPlan;
    if (doc) {
        // Two copies are needed: plan keeps the exact values for the way back, while shownPlan
        // gets its four lengths multiplied by the gauge ratio and later tells which of them were
        // edited.
        plan = GetPlan3dValues(*doc);
        shownPlan = plan;
        for (int* v : {&shownPlan.ribCutTracks, &shownPlan.ribCutRoads, &shownPlan.ribCutSpecial,
                       &shownPlan.ballastDistance})
            *v = RoundInt(float(*v) * ratio);
        v3.planActive = true;
        v3.terrain = shownPlan.terrain;
        v3.landscape = shownPlan.landscape;
        v3.ribCutTracks = shownPlan.ribCutTracks;
        v3.ribCutRoads = shownPlan.ribCutRoads;
        v3.ribCutSpecial = shownPlan.ribCutSpecial;
        v3.frameThickness = shownPlan.frameThickness;
        v3.ballastDistance = shownPlan.ballastDistance;
        v3.referenceHeight = shownPlan.referenceHeight;
        v3.createBridges = shownPlan.createBridges;
    }

    // This method has written nothing to the settings or the plan up to here, so leaving the sheet
    // without OK needs no undoing.
    if (sheet.DoModal() != platform::IDOK)
        return;

    b.Out();
    if (v3.checks[2] != shownResolution)
        s.Aufloesung = v3.checks[2] ? 2 : 1;
    if (num.cancelBackdrop != shownCancelBackdrop)
        s.ArtikelNummer.backdrop = num.cancelBackdrop ? 0 : 1;
    StoreFont(shownFonts[0], num.font, s.ArtikelFontN[0]);
    StoreFont(shownFonts[1], hgt.font, s.ArtikelFontN[3]);
    // The height settings hold the font height a second time; it follows the record only when the
    // font was edited.
    if (!(hgt.font == shownFonts[1]))
        s.Hoehen.fontHeight = hgt.font.height;
    StoreFont(shownFonts[2], zi.font, s.ArtikelFontN[5]);
    StoreFont(shownFonts[3], grid.font, s.ArtikelFontN[2]);
    s.ArtikelFont = sheet.fonts.face;

    // The active plan may have closed meanwhile only if the sheet let the program run on; it is
    // looked up again.
    if (doc && doc == m_pActiveDoc) {
        // Starts from the unscaled values, so a length that was not edited keeps its exact number.
        // With a ratio of 0.3, a length of 21 is shown as 6, and dividing that back would give 20.
        Plan3dValues edited = plan;
        edited.terrain = v3.terrain;
        edited.landscape = v3.landscape;
        edited.frameThickness = v3.frameThickness;
        edited.referenceHeight = v3.referenceHeight;
        edited.createBridges = v3.createBridges;
        // A scaled value comes back divided only when it was edited.
        const std::pair<int*, std::pair<int, int>> scaled[] = {
            {&edited.ribCutTracks, {shownPlan.ribCutTracks, v3.ribCutTracks}},
            {&edited.ribCutRoads, {shownPlan.ribCutRoads, v3.ribCutRoads}},
            {&edited.ribCutSpecial, {shownPlan.ribCutSpecial, v3.ribCutSpecial}},
            {&edited.ballastDistance, {shownPlan.ballastDistance, v3.ballastDistance}}};
        // A ratio of zero or less cannot be divided by; the typed number is then stored as it is.
        for (const auto& [target, values] : scaled)
            if (values.first != values.second)
                *target = ratio > 0.0f ? RoundInt(float(values.second) / ratio) : values.second;
        ApplyPlan3dValues(*doc, edited);
    }
    // Must come after the last store into s, since the settings are applied and the plans updated
    // from here on.
    CollectSettings(); // the current system and symbol files stay as they are now
    ApplySettings();
    UpdateAllPlans();
}

// Follows the same course as OnOptionsScreen: bind, fill, run the sheet, store after OK. Converted
// by hand here are only the six tolerances; the list of wired terminals is for display and is not
// read back.
void CTrackApp::OnOptionsSettings() {
    CTrackSettings& s = m_settings;
    CEinstellungen2Dlg sheet;
    Bindings b;

    CRButtonDlg& misc = sheet.misc;
    b.Add(misc.planFolder, s.Pfad);
    b.Add(misc.autoSave, s.AutoSave);
    b.Add(misc.loadRecent, s.LoadRecentFile);
    b.Add(misc.undoLevels, s.UndoLevels);
    b.Add(misc.fullColourTrack, s.Farben.fullColourTrack);
    b.Add(misc.middleButton, s.MButton);
    b.Add(misc.rightButton, s.RButton);
    b.Add(misc.dontAbortMove, s.VerschiebMausNichtAbbrechen);
    b.Add(misc.autoDock, s.AutoAndocken);
    b.Add(misc.warnMove, s.WarnenVerschieben);
    b.Add(misc.sameCurveDirection, s.Bogengleich);
    b.Add(misc.savedViewPosition, s.AnsichtPosition);

    CRasterDlg& fw = sheet.framework;
    b.Add(fw.input, s.PlatteDlg);
    b.Add(fw.layerFixed, s.PlatteFest);
    b.Add(fw.relativeThickness, s.Farben.relativeThickness);
    b.Add(fw.individualColour, s.Farben.individual);

    CToleranzDlg& tol = sheet.tolerances;
    b.Add(tol.autoConnect, s.AutoVerknuepfen);
    b.Add(tol.impreciseJoins, s.NichtPassendeVerbindungen);
    b.Add(tol.roundOpenEnd, s.FlexgleisWinkelRunden);
    b.Add(tol.minRadius, s.FlexRadius);
    b.Add(tol.pickDistance, s.Mauszeiger);
    b.Add(tol.contextDistance, s.AbstandContext);
    b.Add(tol.moveStep, s.VerschiebenDelta);
    b.Add(tol.turnStep, s.DrehenDelta);

    COberleitungDlg& cat = sheet.catenary;
    b.Add(cat.lineWidth, s.Oberleitung.lineWidth);
    b.Add(cat.colour, s.Oberleitung.colour);
    b.Add(cat.maxDeviation, s.Oberleitung.maxDeviation);
    b.Add(cat.mountColour, s.Oberleitung.mountColour);

    CDiversStromlaufDlg& el = sheet.electrical;
    b.Add(el.connectProfiles, s.CMProfileVerbinden);
    b.Add(el.routeAnew, s.NeuRouten);
    b.Add(el.groundAsLightning, s.MasseBlitz);
    // Pairs colours by index, so KabelFarben needs at least as many entries as the page has cable
    // colours.
    for (std::size_t i = 0; i < el.cableColours.size(); ++i)
        b.Add(el.cableColours[i], s.KabelFarben[i]);
    b.In();

    // The wired terminals of the active plan, while its electric test is on.
    CTrackDoc* doc = m_pActiveDoc;
    // Without an active plan or with its electric test off, the page gets neither rows nor a
    // highlight callback.
    if (doc && doc->m_bElectricTest) {
        for (const auto& element : doc->Elements()) {
            const CGleisDef* def = FindGleisDef(element->m_nKey);
            for (const ConnectionRow& row : doc->ConnectionsOf(*element).rows) {
                // A terminal with neither a partner tail nor a partner label is not wired and is
                // left out; one of the two is enough to list it.
                if (row.partnerTail.empty() && row.partnerLabel.empty())
                    continue;
                // An element without a definition is still listed, with an empty title. The third
                // text joins both ends: label "A", partner tail "12" and partner label "B" give "A
                // -> 12 B".
                el.rows.push_back({row.tail, def ? def->GetTitle() : std::string(),
                                   row.label + " -> " + row.partnerTail + " " + row.partnerLabel,
                                   row.terminal});
            }
        }
        el.SortRows();
        // The callback holds a plain pointer to the plan, so it compares that with the active plan
        // before using it and does nothing once another plan is active. A null terminal sends an
        // empty line to the view.
        el.highlight = [this, doc](const TerminalRef* terminal) {
            if (m_pActiveView && m_pActiveDoc == doc)
                m_pActiveView->ShowPlanPolyline(terminal ? doc->ConnectionLine(*terminal)
                                                         : std::vector<PlanPointF>());
        };
    }

    std::array<int, 6> shownTolerance{};
    // Lengths and angles alternate in Toleranz: even indexes hold millimetres, odd ones radians.
    // The store after OK must use the same even and odd split, or an angle would be saved as a
    // length.
    for (std::size_t i = 0; i < shownTolerance.size(); ++i)
        shownTolerance[i] = i % 2 == 0 ? ShownLength(s.Toleranz[i]) : ShownDegrees(s.Toleranz[i]);
    tol.tolerance = shownTolerance;

    sheet.reset.resetSettings = [this] { ResetSettings(); };

    if (sheet.DoModal() != platform::IDOK)
        return;

    // Has to run before the loop over the documents, which reads the new undo depth from s.
    b.Out();
    // A tolerance is stored back only when its shown whole number was changed.
    for (std::size_t i = 0; i < shownTolerance.size(); ++i)
        if (tol.tolerance[i] != shownTolerance[i])
            s.Toleranz[i] = i % 2 == 0 ? float(tol.tolerance[i]) : float(tol.tolerance[i]) * 0.01745329f;
    // The undo depth applies to every open plan at once.
    for (const auto& d : m_documents)
        d->SetLevelLimit(s.UndoLevels);
    CollectSettings();
    ApplySettings();
    UpdateAllPlans();
}
