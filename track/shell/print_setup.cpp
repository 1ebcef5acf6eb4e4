// The page setup and the printer: the sheet "Setup page and printing options", the printer
// set-up, its orientation and paper size, and the font chooser of the font buttons.

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "track/dialogs/page_setup_dlg.h"
#include "track/dialogs/settings_sheets.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/track_app.h"
#include "track/view/print_commands.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

PrintSetting CTrackApp::PrintSettings() const {
    const CTrackSettings& s = m_settings;
    PrintSetting p;
    // Stored choices outside 2 to 7 are pulled to the nearest end, so 0 prints as 2. The setting
    // itself stays as it is.
    p.slot = std::clamp(s.Layout.scaleChoice, 2, 7);
    p.scale = s.Layout.scale;
    p.margins = s.Layout.margins;
    p.paperWidth = m_fPaperWidth;
    p.paperHeight = m_fPaperHeight;
    p.header = s.Zusatzinfos != 0;
    p.headerTop = s.ZusatzinfosOben != 0;
    p.cutMarks = s.Kleben != 0;
    p.coordinates = s.Koordinaten != 0;
    // Keeps the interval at 1 or more, even when the setting holds 0.
    p.coordinateEvery = std::max(1, s.KoordOft);
    return p;
}

// Returns true when the dialog was accepted. The dialogs change the shared plan printer directly,
// so callers have to refresh the paper size themselves, as OnFilePageSetup does.
bool CTrackApp::DoPrintSetup() {
    QPrinter& printer = ThePlanPrinter();
    // The page set-up works on system printers only; a PDF printer is set up in the print dialog.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        QPageSetupDialog dialog(&printer, m_pMainFrame.get());
        return RunDialog(dialog) == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer, m_pMainFrame.get());
    return RunDialog(dialog) == QDialog::Accepted;
}

bool CTrackApp::IsPortraitOrientation() const {
    return ThePlanPrinter().pageLayout().orientation() == QPageLayout::Portrait;
}

void CTrackApp::SetPrintOrientation(bool portrait) {
    ThePlanPrinter().setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // Turning the page swaps width and height (A4 goes from 210 x 297 to 297 x 210), so the cached
    // size must be read again after the orientation is set.
    UpdatePaperSize();
}

void CTrackApp::UpdatePaperSize() {
    // A printer without a page size leaves the size as it was.
    PaperSizeOf(ThePlanPrinter(), m_fPaperWidth, m_fPaperHeight);
}

// Font and face are both input and output: they preselect the dialog and are overwritten on
// acceptance. On cancel the function returns before touching either.
bool CTrackApp::ChooseDefaultFont(CTrackSettings::FontRecord& font, std::string& face, bool hint) {
    QFont start(QString::fromStdString(platform::Cp1252ToUtf8(face.substr(0, 31))));
    // The sign of the height is dropped, so -12 starts the dialog at 12 pixels. A height of 0
    // leaves Qt's default size.
    if (font.height != 0)
        start.setPixelSize(std::abs(font.height));
    // A weight of 0 counts as unset and becomes 400; the clamp keeps the rest within the 1 to 1000
    // that QFont accepts.
    start.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
    start.setItalic((font.italic & 0xFF) != 0);
    QFontDialog dialog(start, m_pMainFrame.get());
    dialog.setOption(QFontDialog::ScalableFonts, true);
    dialog.setOption(QFontDialog::NoButtons, false);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    // Faces are kept in the settings' code page, at most 31 characters.
    const std::string chosenFace = platform::Utf8ToCp1252(chosen.family().toStdString());
    if (hint)
        TakeChosenFace(chosenFace, face);
    else
        face = chosenFace.substr(0, 31);
    // QFont reports -1 for whichever unit was not used. Points are converted at 96 dpi and
    // rounded: 12 pt gives 16.5, cut to 16, stored as -16. If neither size is positive the old
    // height stays.
    if (chosen.pixelSize() > 0)
        font.height = -chosen.pixelSize();
    else if (chosen.pointSizeF() > 0)
        font.height = -static_cast<int>(chosen.pointSizeF() * 96.0 / 72.0 + 0.5);
    font.weight = chosen.weight();
    font.italic = chosen.italic() ? 1 : 0;
    return true;
}

void CTrackApp::OnFilePageSetup() {
    CTrackSettings& s = m_settings;
    // The sheet edits this copy, and the settings are written back after OK, so cancelling needs
    // no undo.
    PageSetupValues v;
    v.scaleChoice = s.Layout.scaleChoice;
    v.scale = s.Layout.scale;
    v.margins = s.Layout.margins;
    v.cutMarks = s.Kleben != 0;
    v.header = s.Zusatzinfos != 0;
    v.headerTop = s.ZusatzinfosOben != 0;
    v.coordinates = s.Koordinaten != 0;
    v.coordinateSize = s.KoordSize;
    v.coordinateEvery = s.KoordOft;
    const CTrackSettings::FontRecord& record = s.ArtikelFontN[1];
    v.fontHeight = record.height;
    v.fontWeight = record.weight;
    v.fontItalic = record.italic;
    v.fontFace = s.ArtikelFont;
    CPageSetupDlg sheet(
        v, [this] { DoPrintSetup(); },
        [this](PageSetupValues& values) {
            // The chooser works on a temporary record, copied into the sheet's values on
            // acceptance. The settings get the font later, together with the other fields.
            CTrackSettings::FontRecord f{values.fontHeight, values.fontWeight, values.fontItalic};
            if (ChooseDefaultFont(f, values.fontFace, true)) {
                values.fontHeight = f.height;
                values.fontWeight = f.weight;
                values.fontItalic = f.italic;
            }
        },
        m_pMainFrame.get());
    const bool ok = RunDialog(sheet) == QDialog::Accepted;
    if (ok) {
        const PageSetupValues& r = sheet.Values();
        s.Layout.scaleChoice = r.scaleChoice;
        s.Layout.scale = r.scale;
        s.Layout.margins = r.margins;
        s.Kleben = r.cutMarks ? 1 : 0;
        s.Zusatzinfos = r.header ? 1 : 0;
        s.ZusatzinfosOben = r.headerTop ? 1 : 0;
        s.Koordinaten = r.coordinates ? 1 : 0;
        s.KoordSize = r.coordinateSize;
        s.KoordOft = r.coordinateEvery;
        s.ArtikelFontN[1] = {r.fontHeight, r.fontWeight, r.fontItalic & 0xFF};
        s.ArtikelFont = r.fontFace;
        // Runs after every field is stored, so the settings are applied as one consistent set.
        ApplySettings();
    }
    // The printer set-up holds even when the sheet was cancelled.
    if (ok || sheet.PrinterSetupRun()) {
        // The order matters: the paper size and the plan's orientation are brought in line with
        // the printer before the plans are updated.
        UpdatePaperSize();
        if (m_pActiveDoc != nullptr)
            m_pActiveDoc->SetPrintPortrait(IsPortraitOrientation());
        UpdateAllPlans();
    }
}

// Also registers the help commands, so a caller needs no separate call for them.
void CTrackApp::RegisterPrintCommands() {
    platform::CommandTarget& app = Commands();
    app.On(ID_FILE_PAGE_SETUP, [this] { OnFilePageSetup(); });
    RegisterHelpCommands();
}
