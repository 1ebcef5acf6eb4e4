// The pole dialog: which parts it lists for each placement step, the distance and its reach
// label, the values it keeps from one opening to the next, the last-pole button and the message
// when no part is left to choose.

#include "platform/base/message_service.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/catenary_dlg.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/preview3d_panel.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

class CatenaryDlgTest : public PlanTest {
protected:
    CatenaryDlgTest() {
        // system 0 (category 201): a generic pole, a pole, an arm, a tube part and a part on it
        Add(37017, "Mast allgemein", "O", "NTp+,12,S5,", 201);
        Add(37100, "Mast", "O", "NTp+,10,S5,", 201);
        Add(37200, "Ausleger", "M", "NTp+,20,S5,", 201);
        Add(37210, "Rohr", "U", "NTp+,8,S0,Srohr,", 201);
        Add(37220, "Isolator", "V", "NTp+,2,S0,", 201);
        Add(37300, "Mast anders", "O", "NTp+,10,S5,", 214); // system 1
        app().RebuildSymbolMaps();
        CCatenaryDlg::KeptValues() = {};
    }
    ~CatenaryDlgTest() override { CCatenaryDlg::KeptValues() = {}; }
    void Add(uint16_t key, const std::string& name, const std::string& kind, const std::string& description,
             int category) {
        auto def = std::make_unique<CGleisDef>(key, name, "", "", kind, 1, 0, 0, name + "\n", description, 0,
                                               0, category, 0, -1);
        app().m_mapKeyToDef[key] = app().GetGleisList().Add(std::move(def));
    }
    static std::vector<uint16_t> Keys(const std::vector<const CGleisDef*>& defs) {
        std::vector<uint16_t> keys;
        for (const CGleisDef* d : defs)
            keys.push_back(d->m_nKey);
        return keys;
    }
    int Run(CatenaryDialogValues& values, platform::ScriptedRunner::Step step) {
        runner.Push(std::move(step));
        return dialogs.RunCatenaryDialog(doc, values);
    }

    CTrackDoc doc;
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scoped{runner};
};

} // namespace

TEST_F(CatenaryDlgTest, EachStepListsItsKindsOfTheSystem) {
    struct Case {
        int step, system;
        const char* filter;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {0, 0, "", {37017, 37100}},
        {1, 0, "", {37100, 37200}}, // the generic pole only along a track
        {2, 0, "", {37210}},
        {3, 0, "", {37220}},
        {0, 1, "", {37300}},
        {1, 0, ",37200,1234,", {37100}}, // filtered out
        {0, 0, ",3710,37017,", {37100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keys(CCatenaryDlg::ListedParts(c.step, c.system, c.filter)), c.keys) << c.step << c.filter;
}

// The distance starts at the pole's reach with the label hidden; a distance of its own shows the
// reach and comes back at the next opening; the result is the distance beyond the reach.
TEST_F(CatenaryDlgTest, DistanceAndReachAreKept) {
    CatenaryDialogValues values;
    values.step = 0;
    ASSERT_EQ(Run(values, {CCatenaryDlg::kId,
                           {{CCatenaryDlg::kDistance, "32.5"}, {CCatenaryDlg::kSideFirst, "1"}},
                           platform::IDOK}),
              kCatenaryDialogOk);
    const auto& first = runner.Records()[0].shown;
    EXPECT_EQ(first.at(CCatenaryDlg::kDistance), "12.0");
    EXPECT_EQ(first.at(CCatenaryDlg::kReachLabel), "");
    EXPECT_EQ(first.at(CCatenaryDlg::kShowAgain), "1");
    EXPECT_EQ(values.key, 37017);
    EXPECT_FLOAT_EQ(values.distance, 20.5f);
    EXPECT_EQ(values.side, 1);
    EXPECT_FALSE(values.last);

    CatenaryDialogValues again;
    ASSERT_EQ(Run(again, {CCatenaryDlg::kId, {}, CCatenaryDlg::kInsertLast}), kCatenaryDialogOk);
    const auto& second = runner.Records()[1].shown;
    EXPECT_EQ(second.at(CCatenaryDlg::kDistance), "32.5");
    EXPECT_EQ(second.at(CCatenaryDlg::kReachLabel), "<-> 12.0");
    EXPECT_EQ(second.at(CCatenaryDlg::kSideFirst), "1");
    EXPECT_TRUE(again.last);
    EXPECT_FLOAT_EQ(again.distance, 20.5f);

    // in another step the kept part is not listed: the first row, at its reach
    CatenaryDialogValues arm;
    arm.step = 1;
    ASSERT_EQ(Run(arm, {CCatenaryDlg::kId, {}, platform::IDCANCEL}), kCatenaryDialogCancel);
    EXPECT_EQ(runner.Records()[2].shown.at(CCatenaryDlg::kDistance), "10.0");
    EXPECT_EQ(arm.key, 0); // Cancel hands nothing back
}

TEST_F(CatenaryDlgTest, AnotherRowStartsAtItsReach) {
    CatenaryDialogValues values;
    values.step = 1;
    CCatenaryDlg dlg(values);
    dlg.m_rows = CCatenaryDlg::ListedParts(1, 0, "");
    dlg.OnInitDialog();
    std::string error;
    ASSERT_TRUE(dlg.TakeDistance("50", error));
    EXPECT_EQ(dlg.ReachLabel(), "<-> 10.0");
    dlg.SelectRow(1);
    EXPECT_FLOAT_EQ(dlg.m_fDistance, 20.0f);
    EXPECT_EQ(dlg.ReachLabel(), "");
    EXPECT_EQ(dlg.Values().key, 37200);
    EXPECT_FALSE(dlg.TakeDistance("200.5", error));
    EXPECT_FALSE(dlg.TakeDistance("x", error));
    EXPECT_TRUE(dlg.TakeDistance("200", error));
}

TEST_F(CatenaryDlgTest, NoPartToChooseIsReported) {
    platform::MessageRecorder messages;
    CatenaryDialogValues values;
    values.step = 3;
    values.filter = ",37220,";
    EXPECT_EQ(dialogs.RunCatenaryDialog(doc, values), kCatenaryNoPole);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, platform::LoadString(IDS_NO_POLE_TO_CHOOSE));
    EXPECT_TRUE(runner.Records().empty());
}

// ---- embedded 3D previews ----

namespace {

// A stand-in 3D view: appends its arguments, answers as embedded and runs until it is ended.
constexpr const char* kPreviewStandIn =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$dir/args.txt\"\n"
    "answer=\"$(dirname \"$1\")/~embed3d_${2#*/}.tmp\"\n"
    "printf 'embedded 0000ABCD\\n' > \"$answer.part\"\n"
    "mv \"$answer.part\" \"$answer\"\n"
    "exec sleep 30\n";

bool Alive(int pid) {
    return pid > 0 && ::kill(pid, 0) == 0;
}

// Waits for the stand-in's answer (a hang here fails by the test's timeout).
void WaitForAnswer(CPreview3dPanel& panel) {
    while (panel.Preview().Running() && panel.Preview().Report().state == Preview3dReport::kNone) {
        panel.PollReport();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

TEST_F(CatenaryDlgTest, PreviewShowsTheChosenPartAndEndsWithTheDialog) {
    const std::filesystem::path program = m_app.WriteProgramFile("raumblick", kPreviewStandIn);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    app().m_view3dProgram = program;
    auto args = [&] {
        std::ifstream in(m_app.ProgramDir() / "args.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    platform::QtModalRunner qt;
    RegisterCatenaryForm(qt);
    platform::ScopedModalRunner scope(qt);
    int pid = 0;
    std::vector<std::string> expected;
    qt.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&] {
            auto* button = form.findChild<QPushButton*>(QString::number(CCatenaryDlg::kPreview));
            auto* list = form.findChild<QListWidget*>(QString::number(CCatenaryDlg::kList));
            auto* panel = form.findChild<CPreview3dPanel*>();
            ASSERT_TRUE(button && list && panel);
            ASSERT_TRUE(button->isEnabled());
            const int width = form.width();
            char host[16];
            std::snprintf(host, sizeof host, "/%08X", static_cast<unsigned>(panel->winId()));
            button->click();
            EXPECT_TRUE(button->isChecked());
            EXPECT_EQ(form.width(), width + width * 3 / 4);
            WaitForAnswer(*panel);
            const int first = panel->Preview().ProcessId();
            EXPECT_TRUE(Alive(first));
            const std::vector<std::string> one = {app().GetDataDir() + "track.tr3",
                                                  std::string("-119") + host};
            for (int i = 0; i < 3; ++i)
                expected.insert(expected.end(), one.begin(), one.end());
            // Another pole: the old view goes first.
            list->setCurrentRow(1);
            EXPECT_FALSE(Alive(first));
            WaitForAnswer(*panel);
            pid = panel->Preview().ProcessId();
            EXPECT_TRUE(Alive(pid));
            // Off and on again: one view at a time.
            button->click();
            EXPECT_FALSE(Alive(pid));
            EXPECT_EQ(form.width(), width);
            button->click();
            WaitForAnswer(*panel);
            pid = panel->Preview().ProcessId();
            form.findChild<QPushButton*>(QString::number(platform::IDCANCEL))->click();
        });
    };
    CatenaryDialogValues values;
    values.step = 1;
    ASSERT_EQ(dialogs.RunCatenaryDialog(doc, values), kCatenaryDialogCancel);
    // The dialog took its view along, and remembers that the preview was on.
    EXPECT_FALSE(Alive(pid));
    EXPECT_TRUE(CCatenaryDlg::KeptValues().preview);
    EXPECT_EQ(args(), expected);

    // The next opening starts the preview by itself.
    bool started = false;
    qt.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(20, &form, [&] {
            auto* panel = form.findChild<CPreview3dPanel*>();
            ASSERT_TRUE(panel);
            WaitForAnswer(*panel);
            pid = panel->Preview().ProcessId();
            started = Alive(pid) &&
                      form.findChild<QPushButton*>(QString::number(CCatenaryDlg::kPreview))->isChecked();
            form.findChild<QPushButton*>(QString::number(platform::IDCANCEL))->click();
        });
    };
    ASSERT_EQ(dialogs.RunCatenaryDialog(doc, values), kCatenaryDialogCancel);
    EXPECT_TRUE(started);
    EXPECT_FALSE(Alive(pid));
    EXPECT_EQ(args().size(), expected.size() + 2);
}
