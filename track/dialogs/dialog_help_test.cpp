// The help buttons of the dialogs: each opens its dialog's page through the help link.

#include "track/dialogs/bend_dlg.h"
#include "track/dialogs/catenary_dlg.h"
#include "track/dialogs/complex_slope_dlg.h"
#include "track/dialogs/create_module_dlg.h"
#include "track/dialogs/dialog_help.h"
#include "track/dialogs/framework_side_dlg.h"
#include "track/dialogs/grade_dlg.h"
#include "track/dialogs/helix_dlg.h"
#include "track/dialogs/help_link.h"
#include "track/dialogs/image_size_dlg.h"
#include "track/dialogs/insert_cable_dlg.h"
#include "track/dialogs/insert_framework_dlg.h"
#include "track/dialogs/layers_sheet.h"
#include "track/dialogs/library_sheet.h"
#include "track/dialogs/module_transition_dlg.h"
#include "track/dialogs/move_dlg.h"
#include "track/dialogs/my_symbol_dlg.h"
#include "track/dialogs/new_origin_dlg.h"
#include "track/dialogs/new_track_wizard_dlg.h"
#include "track/dialogs/parallel_track_dlg.h"
#include "track/dialogs/paste_dlg.h"
#include "track/dialogs/radius_connection_dlg.h"
#include "track/dialogs/save_view_dlg.h"
#include "track/dialogs/scripted_edit_forms.h"
#include "track/dialogs/settings_sheets.h"
#include "track/dialogs/transition_curve_dlg.h"
#include "track/document/element_properties.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/command_ids.h"

#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

namespace {

// The fixture swaps the application's help handler for one that records the requested contexts, so
// a click on a help button can be checked without showing a page.
class DialogHelpTest : public PlanTest {
protected:
    DialogHelpTest() {
        SetHelpHandler([this](unsigned context) { asked.push_back(context); });
        doc.OnNewDocument();
    }
    // The installed handler captures this fixture, so it must be replaced before the members it
    // writes to are destroyed.
    ~DialogHelpTest() override { SetHelpHandler({}); }

    CTrackDoc doc;
    // Backing storage for the two settings the move dialog takes by pointer; they have to outlive
    // that dialog.
    int immediate = 0, relative = 0;

    // Contexts in the order of the clicks. A test that runs several dialogs clears it before each
    // one, otherwise earlier clicks would count as the next dialog's.
    std::vector<unsigned> asked;
};

// A context maps straight to a file name: 131199 is looked for as help/131199.html under the data
// folder. A missing file gives false. Context 0 means "no page", so callers that allow it test for
// 0 first.
bool PageShipped(unsigned context) {
    return std::filesystem::is_regular_file(std::filesystem::path(BRAMBEL_DATA_DIR) / "help" /
                                            (std::to_string(context) + ".html"));
}

// The button is recognised by its property, not by its text or id. The test is isValid() and not
// the value, because a sheet's button stores context 0 and would be missed if the number itself
// were tested.
QPushButton* HelpButton(QDialog& form) {
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->property(kHelpButtonProperty).isValid())
            return button;
    // A form without a help page ends here, which the cases with context 0 count on.
    return nullptr;
}

// Each dialog runs once: its help button (when it has one) is clicked, the dialog stays open
// and is then cancelled; the contexts asked for are those of its page.
TEST_F(DialogHelpTest, EachDialogsHelpButtonAsksForItsPage) {
    // The dialogs are kept as factories, so each is built only when its turn comes and is gone
    // before the next one starts.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<platform::Dialog>()> make;
        unsigned context; // 0: no help button
    };
    // Two rows may name the same page: "own symbol" and "new track" both expect 131274. The
    // captures of `this` lend the document and the two settings to the move and helix dialogs.
    const Case cases[] = {
        {"paste", [] { return std::make_unique<CPasteDlg>(); }, 131199},
        {"bend", [] { return std::make_unique<CBendDlg>(BendValues{}, nullptr, nullptr); }, 131206},
        {"new origin", [] { return std::make_unique<CNewOriginDlg>(); }, 131221},
        {"move", [this] { return std::make_unique<CMoveDlg>(doc, false, &immediate, &relative); }, 131224},
        {"helix", [this] { return std::make_unique<CHelixDlg>(doc, HelixValues{}); }, 131501},
        {"framework side", [] { return std::make_unique<CFrameworkSideDlg>(); }, 131255},
        {"grade", [] { return std::make_unique<CGradeDlg>(); }, 131271},
        {"own symbol", [] { return std::make_unique<CMySymbolDlg>(); }, 131274},
        {"new track", [] { return std::make_unique<CNeuGleisDlg>(NewTrackWizardValues{}); }, 131274},
        {"insert framework", [] { return std::make_unique<CInsertFrameworkDlg>(FrameworkInsertValues{}); },
         131310},
        {"parallel", [] { return std::make_unique<CParallelTrackDlg>(ParallelTrackValues{}); }, 131375},
        {"transition", [] { return std::make_unique<CTransitionCurveDlg>(); }, 131377},
        {"check grade", [] { return std::make_unique<CCheckGradeDlg>(); }, 131379},
        {"catenary", [] { return std::make_unique<CCatenaryDlg>(CatenaryDialogValues{}); }, 131429},
        {"complex slope", [] { return std::make_unique<CComplexSlopeDlg>(ComplexSlopeValues{}); }, 131444},
        {"module transition", [] { return std::make_unique<CModuleTransitionDlg>(ModuleTransitionValues{}); },
         131451},
        {"create module", [] { return std::make_unique<CCreateModuleDlg>(CreateModuleValues{}); }, 131454},
        {"radius connection", [] { return std::make_unique<CRadiusConnectionDlg>(RadiusConnectionValues{}); },
         131462},
        {"insert cable", [] { return std::make_unique<CInsertCableDlg>(InsertCableValues{}); }, 131468},
        {"image size", [] { return std::make_unique<CImageSizeDlg>(ImageSizeValues{}); }, 0},
        {"save view", [] { return std::make_unique<CSaveViewDlg>(); }, 0},
    };
    for (const Case& c : cases) {
        asked.clear();
        bool ran = false;
        bool stayedOpen = false;
        // The callback runs while the dialog is open, so it has to be in place before DoModal. It
        // reports through the captured locals, which are new for each case.
        const ScriptedEditForms forms([&](QDialog& form) {
            ran = true;
            if (QPushButton* help = HelpButton(form)) {
                EXPECT_EQ(help->text(), "&Help") << c.name;
                EXPECT_EQ(help->objectName(), "151") << c.name;
                EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1)) << c.name;
                help->click();
                // Read straight after the click and before the reject below. A help click that
                // closed its form would leave this false.
                stayedOpen = form.isVisible();
            }
            // Ends the modal run; without it DoModal would keep waiting for a user.
            form.reject();
        });
        std::unique_ptr<platform::Dialog> dlg = c.make();
        dlg->DoModal();
        // Needed most by the cases without help: if their form never opened, `asked` would be
        // empty and `stayedOpen` false, and the checks below would pass for nothing.
        EXPECT_TRUE(ran) << c.name;
        // The whole list is compared, so a click that asks twice fails just like one that asks for
        // the wrong page.
        EXPECT_EQ(asked, c.context ? std::vector<unsigned>{c.context} : std::vector<unsigned>{}) << c.name;
        EXPECT_EQ(stayedOpen, c.context != 0) << c.name;
        if (c.context != 0) {
            EXPECT_TRUE(PageShipped(c.context)) << c.name;
        }
    }
}

// A sheet's help button asks for the page of the tab in front.
TEST_F(DialogHelpTest, ASheetsHelpFollowsTheTabInFront) {
    CEinstellungenDlg screen;
    CEinstellungen2Dlg settings;
    CEbeneDlg layers("Layers");
    CLibSheet library("Choose symbol files", 0, false);
    // The list type is spelled out because the four addresses have different types, from which a
    // plain braced list could not deduce a common one.
    for (platform::PropertySheet* sheet :
         std::initializer_list<platform::PropertySheet*>{&screen, &settings, &layers, &library}) {
        asked.clear();
        const ScriptedEditForms forms([&](QDialog& form) {
            auto* tabs = form.findChild<QTabWidget*>("sheetTabs");
            QPushButton* help = HelpButton(form);
            ASSERT_TRUE(tabs && help && tabs->count() > 1) << sheet->Caption();
            for (int i : {0, 1}) {
                // The same button is clicked for both tabs, so its context has to be worked out at
                // the click and not when the form is built.
                tabs->setCurrentIndex(i);
                help->click();
            }
            form.reject();
        });
        sheet->DoModal();
        std::vector<unsigned> pages;
        // The expected contexts come from the sheet's own pages, base plus template id, in the
        // order in which the tabs were brought to the front.
        for (int i : {0, 1})
            pages.push_back(kHelpDialogBase + unsigned(sheet->Pages()[std::size_t(i)]->TemplateId()));
        EXPECT_EQ(asked, pages) << sheet->Caption();
        // If both tabs shared one page, a button stuck on the first tab would go unnoticed.
        EXPECT_NE(pages[0], pages[1]);
    }
}

TEST(DialogHelpContext, CommandSheetsAndPlainDialogs) {
    // Two offsets are covered. Dialog ids add 131072, so 152 gives 131224; the command ids add
    // 65536, so 32785 gives 98321. The image size dialog and id 0 have no page.
    const std::pair<int, unsigned> cases[] = {
        {152, 131224},           {429, 131501},  {356, 131428},  {401, 131473},
        {394, 131466},           {32785, 98321}, {32779, 98315}, {CNeuGleisDlg::kId, 131274},
        {CImageSizeDlg::kId, 0}, {0, 0},
    };
    for (const auto& [dialog, context] : cases) {
        EXPECT_EQ(DialogHelpContext(dialog), context) << dialog;
        EXPECT_TRUE(context == 0 || PageShipped(context)) << dialog;
    }
}

// Every page of every sheet has its help page, as have the shell's own dialogs.
TEST(DialogHelpContext, EverySheetPageHasAShippedPage) {
    SheetFonts fonts;
    CEinstellungenDlg screen;
    CEinstellungen2Dlg settings;
    CEbeneDlg layers("Layers");
    CLibSheet library("Symbol files", 0, false);
    // Starts with page ids listed by hand; the pages of the four sheets built above are appended
    // to them.
    std::vector<int> pages = {kPageGeneral,     kPageProfile,    kPagePiece3d,  kPageSymbol3d,
                              kPageAccessories, kPageElectrical, kPageImage,    kPageConnection,
                              kPageConnections, kPageCamera,     kPageFlex,     kPageElevation,
                              kPageLegend,      kPageDimension,  kPageBackdrop, kPageRoofPitch,
                              kPageStructure,   kPagePlatform,   kPageFreehand};
    for (const platform::PropertySheet* sheet :
         std::initializer_list<const platform::PropertySheet*>{&screen, &settings, &layers, &library})
        for (const platform::PropertyPage* page : sheet->Pages())
            pages.push_back(page->TemplateId());
    // The list above holds 19 ids, so the sheets must add at least 17. This catches sheets that
    // report no pages, which would leave the loop below with little to test.
    EXPECT_GT(pages.size(), 35u);
    for (int page : pages)
        EXPECT_TRUE(PageShipped(DialogHelpContext(page))) << page;
    // These two are contexts already, so they are checked directly without a lookup by dialog id.
    for (unsigned context : {131466u, 161795u})
        EXPECT_TRUE(PageShipped(context)) << context;
}

// The index links only pages that are shipped, and every page links back to it.
TEST(DialogHelpContext, TheIndexLinksShippedPagesOnly) {
    const std::filesystem::path folder = std::filesystem::path(BRAMBEL_DATA_DIR) / "help";
    std::ostringstream text;
    text << std::ifstream(folder / "index.html").rdbuf();
    const std::string index = text.str();
    // Only numeric names match, so a link to index.html is not counted; the group captures the
    // number, such as 131199.
    const std::regex link("href=\"([0-9]+)\\.html\"");
    int links = 0;
    // The iterator keeps referring to `index` and `link`, so both are named objects that live
    // through the loop.
    for (auto it = std::sregex_iterator(index.begin(), index.end(), link); it != std::sregex_iterator();
         ++it) {
        ++links;
        const std::filesystem::path page = folder / ((*it)[1].str() + ".html");
        // Stops the test at a missing page, since there would be no body to search for the link
        // back.
        ASSERT_TRUE(std::filesystem::is_regular_file(page)) << page;
        std::ostringstream body;
        body << std::ifstream(page).rdbuf();
        EXPECT_NE(body.str().find("href=\"index.html\""), std::string::npos) << page;
    }
    int pages = 0;
    // Counts each entry of the folder except the index. A picture or style sheet placed here would
    // count as a page and upset the comparison below.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        pages += entry.path().filename() != "index.html";
    EXPECT_EQ(links, pages); // and every page is listed
}

} // namespace
