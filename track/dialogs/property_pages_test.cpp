#include "platform/ui/colour_field.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/file_link.h"
#include "track/dialogs/property_forms.h"
#include "track/dialogs/property_pages.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/scoped_track_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using platform::PageControlId;
using platform::ScriptedRunner;

constexpr uint16_t kCamera = 2001;
constexpr uint16_t kConnection = 2002;

class SheetTest : public PlanTest {
protected:
    SheetTest() : scope(script) {
        AddDef(kCamera, "Kamera", "K", "", "S", 0, 0, "Camera\n", CameraValues().BuildDescription(), 0);
        AddDef(kConnection, "Anschluss", "", "", "S", 0, 0, "Connection\n",
               "X1,1,10,0,_t,Trafo,HNTp+,2,Tp-,5,NA#", 0);
        app().RebuildSymbolMaps();
        doc.InitNewPlan();
    }
    CGleis* Add(uint16_t key, float x = 0, int layer = 9, uint16_t flags = 0) {
        return doc.AddElement(key, x, 0, 0, 0, layer, flags);
    }
    static void Join(CGleis* a, int endA, CGleis* b, int endB) { JoinEnds(a, endA, b, endB); }
    void Mark(std::initializer_list<CGleis*> elements) {
        for (CGleis* e : elements)
            e->m_bMarked = true;
        doc.m_nMarkedCount = int(elements.size());
    }
    PropertiesResult Run() {
        SheetRunner sheet;
        return ApplyProperties(doc, sheet);
    }
    const ScriptedRunner::Record& Shown(size_t i = 0) const { return script.Records().at(i); }
    std::string SavedBytes() { return SavedPlanBytes(doc); }

    CTrackDoc doc;
    ScriptedRunner script;
    platform::ScopedModalRunner scope;
};

constexpr int G(int control) {
    return PageControlId(kPageGeneral, control);
}

TEST_F(SheetTest, SingleAndMarkedElementsShowTheirValuesAndWriteOnlyChanges) {
    CGleis* a = Add(kStraight, 0, 3, kFlagTunnel);
    CGleis* b = Add(kStraight, 200, 5, 0);
    CGleis* house = Add(kSymbol, 400, 3, 0);
    struct Case {
        const char* what;
        std::vector<CGleis*> marked; // one element: the current one
        std::map<int, std::string> entered;
        std::map<int, std::string> expectShown;
        std::function<void()> check;
    } cases[] = {
        {"one straight",
         {a},
         {{G(411), "1"}, {G(165), "7"}},
         {{G(163), "1"}, {G(411), "0"}, {G(165), "3"}},
         [&] {
             EXPECT_EQ(a->m_wFlags & kFlagBridge, kFlagBridge);
             EXPECT_EQ(a->m_nLayer, 7);
             EXPECT_EQ(b->m_nLayer, 5);
         }},
        {"two straights, mixed tunnel and layer",
         {a, b},
         {{G(271), "1"}},
         {{G(163), "2"}, {G(165), "0"}, {G(558), ""}},
         [&] {
             EXPECT_EQ(a->m_nLayer, 7);
             EXPECT_EQ(b->m_nLayer, 5);
             EXPECT_EQ(a->m_wFlags & kFlagTunnel, kFlagTunnel);
             EXPECT_EQ(b->m_wFlags & kFlagTunnel, 0);
             EXPECT_EQ(a->m_wFlags & kFlagFixed, kFlagFixed);
             EXPECT_EQ(b->m_wFlags & kFlagFixed, kFlagFixed);
         }},
        {"a straight and a symbol",
         {b, house},
         {{G(163), "1"}},
         {{G(163), "0"}, {G(271), "2"}},
         [&] {
             EXPECT_EQ(b->m_wFlags & kFlagTunnel, kFlagTunnel);
             EXPECT_EQ(house->m_wFlags & kFlagTunnel, kFlagTunnel);
             EXPECT_EQ(house->m_wFlags & kFlagFixed, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : doc.Elements())
            e->m_bMarked = false;
        doc.m_nMarkedCount = 0;
        if (c.marked.size() == 1)
            doc.SetCurrentPos(c.marked[0]);
        else
            for (CGleis* e : c.marked)
                e->m_bMarked = true, ++doc.m_nMarkedCount;
        const size_t n = script.Records().size();
        script.Push({kPropertiesSheetId, c.entered, platform::IDOK});
        EXPECT_TRUE(Run().ok);
        const auto& shown = Shown(n);
        EXPECT_EQ(shown.error, "");
        for (const auto& [id, value] : c.expectShown) {
            ASSERT_TRUE(shown.shown.count(id)) << id;
            EXPECT_EQ(shown.shown.at(id), value) << id;
        }
        c.check();
    }
    // The symbol shows no bridge box: only the boxes both masks allow.
    EXPECT_EQ(Shown(2).shown.count(G(411)), 0u);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
}

TEST_F(SheetTest, CancelLeavesTheSavedFileByteIdentical) {
    CGleis* a = Add(kStraight, 0);
    CGleis* b = Add(kStraight, 100);
    Join(a, 1, b, 0);
    CGleis* camera = Add(kCamera, 500);
    doc.SetCurrentPos(a);
    doc.CheckPoint(UndoAction::NewPlan);
    const std::string before = SavedBytes();
    script.Push({kPropertiesSheetId,
                 {{G(163), "1"}, {G(558), "x"}, {PageControlId(kPageProfile, 416), "99"}},
                 platform::IDCANCEL},
                [](platform::Dialog& d) {
                    auto& sheet = static_cast<CEigenschaftenDlg&>(d);
                    sheet.profile.height = 40;
                    sheet.profile.Set();
                    sheet.SetActivePage(2); // the profile page marks its run
                });
    EXPECT_FALSE(Run().ok);
    doc.SetCurrentPos(camera);
    script.Push({kPropertiesSheetId, {{PageControlId(kPageCamera, 170), "45"}}, platform::IDCANCEL});
    EXPECT_FALSE(Run().ok);
    doc.SetCurrentPos(a);
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_FALSE(a->m_bMarked);
    EXPECT_FALSE(b->m_bMarked);
    EXPECT_EQ(a->m_nHeight0, 0);
}

TEST_F(SheetTest, HeightProfileEditGivesTheComputedHeights) {
    CGleis* p[3] = {Add(kStraight, 0), Add(kStraight, 100), Add(kStraight, 200)};
    Join(p[0], 1, p[1], 0);
    Join(p[1], 1, p[2], 0);
    doc.SetCurrentPos(p[2]);
    script.Push({kPropertiesSheetId, {}, platform::IDOK}, [](platform::Dialog& d) {
        C3dDlg& page = static_cast<CEigenschaftenDlg&>(d).profile;
        ASSERT_EQ(page.profile.PointCount(), 3);
        page.PressAt(0);
        page.ReleaseAt(3);
        page.height = 20;
        page.Set();
        page.PressAt(1);
        page.ReleaseAt(3);
        page.grade = 2.0f;
        page.Compute(); // from joint 1 at 20: 22 and 24
        page.UpdateGradeFromRange(true);
        EXPECT_NEAR(page.grade, 2.0f, 1e-4f);
    });
    EXPECT_TRUE(Run().ok);
    EXPECT_EQ(Shown().shown.at(PageControlId(kPageProfile, 416)), "0");
    EXPECT_EQ(p[0]->m_nHeight0, 20);
    EXPECT_EQ(p[0]->m_nHeight1, 20);
    EXPECT_EQ(p[1]->m_nHeight0, 20);
    EXPECT_EQ(p[1]->m_nHeight1, 22);
    EXPECT_EQ(p[2]->m_nHeight0, 22);
    EXPECT_EQ(p[2]->m_nHeight1, 24);
    EXPECT_EQ(doc.m_nMarkedCount, 0);
    EXPECT_FALSE(p[1]->m_bMarked);
}

TEST_F(SheetTest, RangeErrorsAndIncompleteConnectionsKeepTheSheetOpen) {
    CGleis* camera = Add(kCamera);
    doc.SetCurrentPos(camera);
    script.Push({kPropertiesSheetId, {{PageControlId(kPageCamera, 170), "90"}}, platform::IDOK});
    EXPECT_FALSE(Run().ok);
    EXPECT_TRUE(Shown(0).refused);
    EXPECT_NE(Shown(0).error.find(std::to_string(PageControlId(kPageCamera, 170))), std::string::npos);
    EXPECT_EQ(camera->m_nKey, kCamera);

    script.Push({kPropertiesSheetId,
                 {{PageControlId(kPageCamera, 170), "30"},
                  {PageControlId(kPageCamera, 185), "10"},
                  {PageControlId(kPageCamera, 177), "50"}},
                 platform::IDOK});
    EXPECT_TRUE(Run().ok);
    // Nothing changed: the library's definition is still shared, no copy was made.
    EXPECT_EQ(camera->m_nKey, kCamera);

    CGleis* point = Add(kConnection, 300);
    doc.SetCurrentPos(point);
    platform::MessageRecorder messages;
    script.Push({kPropertiesSheetId, {{PageControlId(kPageConnection, 190), "  "}}, platform::IDOK});
    EXPECT_FALSE(Run().ok);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("incomplete"), std::string::npos);
    EXPECT_EQ(Shown(2).shown.at(PageControlId(kPageConnection, 190)), "Trafo");

    script.Push(
        {kPropertiesSheetId,
         {{PageControlId(kPageConnection, 190), " Trafo,2 "}, {PageControlId(kPageConnection, 783), "1"}},
         platform::IDOK});
    EXPECT_TRUE(Run().ok);
    const CGleisDef* def = app().FindGleisDef(point->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strDescription, "X1,1,10,0,_t,Trafo\xA1"
                                     "2,HNTp+,2,Tp-,5,NA#");
    EXPECT_NEAR(point->m_angle, 3 * kPi / 4, 1e-5f);
    EXPECT_EQ(app().FindGleisDef(kConnection)->m_strDescription.find("Trafo,"), 13u);
}

TEST_F(SheetTest, TheAccessoriesPageAddsTheChosenAccessories) {
    AddDef(3001, "Weiche", "WA", "", "W", 1, 100, "Turnout with drives\n",
           "PAL100,EZT15,100,E~3101,0,0,1,90,20,0,~3102,0,0,1,90,20,0,~\n", 3);
    AddDef(3101, "Antrieb", "A", "", "S", 1, 0, "Drive\n", "T0,5,T90,5,", 0);
    AddDef(3102, "Antrieb", "B", "", "S", 1, 0, "Other drive\n", "T0,5,T90,5,", 0);
    app().RebuildSymbolMaps();
    CGleis* t = Add(3001);
    doc.SetCurrentPos(t);
    const int row = CWeichenzubehoerDlg::kFirstRow;
    script.Push({kPropertiesSheetId, {{PageControlId(kPageAccessories, row + 1), "1"}}, platform::IDOK});
    EXPECT_TRUE(Run().ok);
    ASSERT_EQ(Shown().error, "");
    EXPECT_EQ(Shown().shown.at(PageControlId(kPageAccessories, row)), "0");
    EXPECT_NE(FindAccessory(doc, 3102, t, 0), nullptr);
    // Ticking the other drive of the group drops this one.
    script.Push({kPropertiesSheetId, {{PageControlId(kPageAccessories, row), "1"}}, platform::IDOK});
    EXPECT_TRUE(Run().ok);
    EXPECT_NE(FindAccessory(doc, 3101, t, 0), nullptr);
    EXPECT_EQ(FindAccessory(doc, 3102, t, 0), nullptr);
}

TEST_F(SheetTest, TheGradeStepChoiceIsKeptInTheProfile) {
    {
        C3dDlg page;
        EXPECT_EQ(page.decimalSteps, 0);
        page.decimalSteps = 1;
    }
    C3dDlg again;
    EXPECT_EQ(again.decimalSteps, 1);
    EXPECT_EQ(app().Profile().GetInt("Profil3d", "SpinDezimal", 0), 1);
}

TEST(GeneralPage, ChecksLineThicknessAndLaysOutItsBoxes) {
    EXPECT_EQ(CDarstellDlg::CheckBoxOrder(PmBit(kPmItemNumber) | PmBit(kPmFixed)),
              (std::vector<int>{164, 269, 271}));
    EXPECT_EQ(CDarstellDlg::CheckBoxOrder(0x2000003Fu),
              (std::vector<int>{164, 269, 412, 166, 163, 411, 271}));

    CDarstellDlg page;
    page.mask = PmBit(kPmKindValue);
    page.lineThickness = -1;
    ScriptedRunner script;
    platform::ScopedModalRunner scope(script);
    platform::PropertySheet sheet(kPropertiesSheetId, "Properties");
    sheet.AddPage(&page);
    script.Push({0, {{G(500), "20"}}, platform::IDOK});
    EXPECT_EQ(sheet.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(script.Records()[0].shown.at(G(500)), "");
    EXPECT_TRUE(script.Records()[0].refused);
    script.Push({0, {{G(500), ""}}, platform::IDOK});
    EXPECT_EQ(sheet.DoModal(), platform::IDOK);
    EXPECT_EQ(page.lineThickness, -1);
    script.Push({0, {{G(500), "19"}}, platform::IDOK});
    EXPECT_EQ(sheet.DoModal(), platform::IDOK);
    EXPECT_EQ(page.lineThickness, 19);

    // Colours: the chooser's answer is taken on OK only; a click on the field removes the colour.
    page.mask = PmBit(kPmColour) | PmBit(kPmBridge);
    page.colour = 0x00FF00;
    {
        platform::ScopedColourChooser cancel([](uint32_t& c, platform::CustomColourTable&) {
            c = 0x0000FF;
            return false;
        });
        EXPECT_FALSE(page.ChangeColour());
    }
    EXPECT_EQ(page.colour, 0x00FF00u);
    EXPECT_EQ(page.TooltipString(), 412);
    page.ClickColourField();
    EXPECT_EQ(page.colour, platform::kNoColour);
    EXPECT_EQ(page.TooltipString(), 0);
}

TEST(ProfilePage, GradeSpinStepsAndImageRatio) {
    ScopedTrackApp<> app;
    struct Case {
        float grade;
        int decimal, delta;
        float expected;
    } cases[] = {
        {1.25f, 0, 1, 2.0f}, {1.25f, 0, -1, 1.0f}, {-0.5f, 0, -1, -1.0f},
        {1.25f, 1, 1, 1.3f}, {1.25f, 1, -1, 1.2f}, {1.2f, 1, -1, 1.1f},
    };
    for (const Case& c : cases) {
        C3dDlg page;
        page.grade = c.grade;
        page.decimalSteps = c.decimal;
        page.StepGrade(c.delta);
        EXPECT_NEAR(page.grade, c.expected, 1e-5f) << c.grade << " " << c.delta;
    }
    CGrafikDlg image;
    image.ratio = 2.0f;
    image.WidthChanged(301);
    EXPECT_EQ(image.height, 151);
    image.HeightChanged(100);
    EXPECT_EQ(image.width, 200);
    image.ratio = 0.0f;
    image.WidthChanged(50); // no division by a zero ratio
    EXPECT_EQ(image.height, 100);
}

class FileLinkTest : public ::testing::Test {
protected:
    FileLinkTest() {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "plan.txt") << "x";
        std::ofstream(dir / "run.sh") << "echo";
        std::ofstream(dir / "tool") << "x";
        std::filesystem::permissions(dir / "tool", std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
    }
    ~FileLinkTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "brambel_file_link_test";
};

TEST_F(FileLinkTest, OnlyFilesAndWebLinksOpenAndProgramsAskFirst) {
    struct Case {
        std::string link;
        FileLinkKind kind;
    } cases[] = {
        {"", FileLinkKind::Refused},
        {"javascript:alert(1)", FileLinkKind::Refused},
        {"ftp://example.org/a", FileLinkKind::Refused},
        {"http://example.org/plan", FileLinkKind::Web},
        {"HTTPS://example.org", FileLinkKind::Web},
        {(dir / "plan.txt").string(), FileLinkKind::File},
        {"file://" + (dir / "plan.txt").string(), FileLinkKind::File},
        {(dir / "missing.txt").string(), FileLinkKind::Refused},
        {dir.string(), FileLinkKind::Refused},
        {(dir / "run.sh").string(), FileLinkKind::Executable},
        {(dir / "tool").string(), FileLinkKind::Executable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyFileLink(c.link), c.kind) << c.link;

    std::vector<std::string> opened;
    ScopedLinkOpener opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    platform::MessageRecorder messages{platform::IDNO, platform::IDYES};
    EXPECT_FALSE(OpenFileLink((dir / "tool").string()));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(OpenFileLink((dir / "tool").string()));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("file://", 0), 0u);
    EXPECT_TRUE(OpenFileLink("https://example.org/x"));
    EXPECT_EQ(opened.back(), "https://example.org/x");
    EXPECT_FALSE(OpenFileLink("javascript:alert(1)"));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(messages.Count(), 3u); // two questions, one refusal
}

TEST_F(SheetTest, LineThicknessShowsTheFirstTargetsValueEvenWhereItCannotChange) {
    // Pieces with ends may not change their thickness (no mask bit 6); a symbol may.
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, int>> targets; // key, kind value
        std::string shown;
    } cases[] = {
        {"one piece", {{kStraight, 7}}, "7"},
        {"equal pieces", {{kStraight, 7}, {kStraight, 7}}, "7"},
        {"mixed pieces", {{kStraight, 7}, {kStraight, 3}}, ""},
        {"a symbol", {{kSymbol, 4}}, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.InitNewPlan();
        std::vector<CGleis*> targets;
        for (auto [key, kind] : c.targets) {
            targets.push_back(Add(key, 200.0f * float(targets.size())));
            targets.back()->m_nKindValue = kind;
        }
        doc.m_nMarkedCount = 0;
        if (targets.size() == 1) {
            doc.SetCurrentPos(targets[0]);
        } else {
            for (CGleis* e : targets)
                e->m_bMarked = true;
            doc.m_nMarkedCount = int(targets.size());
        }
        const size_t runs = script.Records().size();
        script.Push({0, {{G(500), "12"}}, platform::IDOK});
        Run();
        ASSERT_EQ(script.Records().size(), runs + 1);
        const auto& shown = script.Records().back().shown;
        ASSERT_TRUE(shown.count(G(500))) << "the edit is filled";
        EXPECT_EQ(shown.at(G(500)), c.shown);
        // Only the page that may change the thickness writes what was typed.
        EXPECT_EQ(targets[0]->m_nKindValue, c.targets[0].first == kSymbol ? 12 : c.targets[0].second);
    }
}

TEST_F(SheetTest, TheThicknessEditAndItsSpinAreDisabledWithoutTheirMaskBit) {
    struct Case {
        uint16_t key;
        bool enabled;
    } cases[] = {{kStraight, false}, {kSymbol, true}};
    platform::QtModalRunner runner;
    RegisterPropertyForms(runner);
    platform::ScopedModalRunner scopeQt(runner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        doc.InitNewPlan();
        CGleis* e = Add(c.key);
        e->m_nKindValue = 7;
        doc.SetCurrentPos(e);
        QString text;
        bool editEnabled = !c.enabled, spinEnabled = !c.enabled;
        int minimum = -1, maximum = -1, spinValue = -1;
        runner.beforeExec = [&](QDialog& form) {
            QTimer::singleShot(0, &form, [&] {
                auto* edit = form.findChild<QLineEdit*>(QString::number(G(500)));
                auto* spin = form.findChild<QSpinBox*>(QString::number(G(276)));
                if (edit != nullptr) {
                    text = edit->text();
                    editEnabled = edit->isEnabled();
                }
                if (spin != nullptr) {
                    spinEnabled = spin->isEnabled();
                    minimum = spin->minimum();
                    maximum = spin->maximum();
                    spinValue = spin->value();
                }
                form.reject();
            });
        };
        EXPECT_FALSE(Run().ok);
        EXPECT_EQ(text, "7");
        EXPECT_EQ(editEnabled, c.enabled);
        EXPECT_EQ(spinEnabled, c.enabled);
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, 19);
        EXPECT_EQ(spinValue, 7);
    }
}

TEST_F(SheetTest, TheWindowFormShowsThePagesAndKeepsTunnelAndBridgeApart) {
    CGleis* t = Add(kTurnout, 0, 9, kFlagTunnel);
    doc.SetCurrentPos(t);
    platform::QtModalRunner runner;
    RegisterPropertyForms(runner);
    QStringList tabs;
    bool tunnelAfter = true;
    int fixedColumn = -1;
    runner.beforeExec = [&](QDialog& form) {
        auto* tabWidget = form.findChild<QTabWidget*>("sheetTabs");
        for (int i = 0; i < tabWidget->count(); ++i)
            tabs << tabWidget->tabText(i);
        QTimer::singleShot(0, &form, [&form, &tunnelAfter, &fixedColumn] {
            auto* bridge = form.findChild<QCheckBox*>(QString::number(G(411)));
            auto* tunnel = form.findChild<QCheckBox*>(QString::number(G(163)));
            auto* fixed = form.findChild<QCheckBox*>(QString::number(G(271)));
            bridge->click();
            tunnelAfter = tunnel->isChecked();
            auto* grid = qobject_cast<QGridLayout*>(fixed->parentWidget()->layout());
            for (int i = 0; grid && i < grid->count(); ++i) {
                if (auto* inner = qobject_cast<QGridLayout*>(grid->itemAt(i)->layout())) {
                    int row, column, rs, cs;
                    inner->getItemPosition(inner->indexOf(fixed), &row, &column, &rs, &cs);
                    fixedColumn = column;
                }
            }
            form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
        });
    };
    platform::ScopedModalRunner scopeQt(runner);
    EXPECT_TRUE(Run().ok);
    EXPECT_EQ(tabs, (QStringList{"General", "Electrical", "3D"}));
    EXPECT_FALSE(tunnelAfter);
    EXPECT_EQ(fixedColumn, 1); // 164, 269, 166 in the first column; 163, 411, 271 in the second
    EXPECT_EQ(t->m_wFlags & (kFlagTunnel | kFlagBridge), kFlagBridge);
}

} // namespace
