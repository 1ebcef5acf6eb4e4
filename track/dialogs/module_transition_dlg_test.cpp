// "Manage/insert module transition": editing the profile list, what is enabled when, and the
// drawn cross-section.

#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/module_transition_dlg.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

const std::string kLevel = "Level,700,250,50,400,50";
const std::string kHill = "Hill,600,250,50,400,100,600,=60";

ModuleTransitionValues Start() {
    ModuleTransitionValues v;
    v.profiles = {kLevel, kHill};
    return v;
}

} // namespace

class ModuleTransitionDlgTest : public PlanTest {};

TEST_F(ModuleTransitionDlgTest, ResumeReplacesOrAppendsAndDiscardRestores) {
    CModuleTransitionDlg dlg(Start());
    dlg.Select(1);
    EXPECT_EQ(dlg.Text(), kHill);
    dlg.EditText("Hill,650,250,50");
    EXPECT_EQ(dlg.State(), CModuleTransitionDlg::kEdited);
    dlg.Select(0); // the list is locked while edited
    EXPECT_EQ(dlg.Selection(), 1);
    dlg.Resume();
    EXPECT_EQ(dlg.Profiles(), (std::vector<std::string>{kLevel, "Hill,650,250,50"}));
    EXPECT_EQ(dlg.State(), CModuleTransitionDlg::kUnchanged);

    dlg.EditText("Hill,1,1,1");
    dlg.Discard();
    EXPECT_EQ(dlg.Text(), "Hill,650,250,50");
    EXPECT_EQ(dlg.Profiles()[1], "Hill,650,250,50");

    dlg.New();
    EXPECT_EQ(dlg.Selection(), -1);
    EXPECT_EQ(dlg.Text(), "");
    dlg.EditText("Flat,500,250,0");
    EXPECT_EQ(dlg.State(), CModuleTransitionDlg::kNewEntry) << "a new entry stays new";
    dlg.Resume();
    ASSERT_EQ(dlg.Profiles().size(), 3u);
    EXPECT_EQ(dlg.Profiles()[2], "Flat,500,250,0");
    EXPECT_EQ(dlg.Selection(), 2);

    const ModuleTransitionValues out = dlg.Values(CModuleTransitionDlg::kInsert);
    EXPECT_EQ(out.profiles, dlg.Profiles());
    EXPECT_EQ(out.chosen, 2);
    EXPECT_EQ(out.result, ModuleTransitionValues::Result::Insert);
    EXPECT_EQ(dlg.Values(platform::IDCANCEL).result, ModuleTransitionValues::Result::Closed);
    EXPECT_EQ(dlg.Values(CModuleTransitionDlg::kCreateModule).result,
              ModuleTransitionValues::Result::CreateModule);
}

TEST_F(ModuleTransitionDlgTest, EnablingFollowsTheEditState) {
    struct Case {
        const char* name;
        std::function<void(CModuleTransitionDlg&)> reach;
        bool list, insert, discard, resume, edit;
    } cases[] = {
        {"nothing selected", [](CModuleTransitionDlg&) {}, true, false, false, false, false},
        {"selected", [](CModuleTransitionDlg& d) { d.Select(0); }, true, true, false, false, true},
        {"edited",
         [](CModuleTransitionDlg& d) {
             d.Select(0);
             d.EditText("Level,700,250,40");
         },
         false, false, true, true, true},
        {"edited to no point",
         [](CModuleTransitionDlg& d) {
             d.Select(0);
             d.EditText("Level,700");
         },
         false, false, true, false, true},
        {"new entry", [](CModuleTransitionDlg& d) { d.New(); }, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModuleTransitionDlg dlg(Start());
        c.reach(dlg);
        EXPECT_EQ(dlg.CanUseList(), c.list);
        EXPECT_EQ(dlg.CanInsert(), c.insert);
        EXPECT_EQ(dlg.CanDiscard(), c.discard);
        EXPECT_EQ(dlg.CanResume(), c.resume);
        EXPECT_EQ(dlg.CanEdit(), c.edit);
    }
}

TEST_F(ModuleTransitionDlgTest, DeleteAsksFirst) {
    CModuleTransitionDlg dlg(Start());
    dlg.Select(0);
    {
        platform::MessageRecorder messages{platform::IDNO};
        EXPECT_FALSE(dlg.Delete());
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MODULE_PROFILE_DELETE_ASK));
    }
    EXPECT_EQ(dlg.Profiles().size(), 2u);
    platform::MessageRecorder messages{platform::IDYES};
    EXPECT_TRUE(dlg.Delete());
    EXPECT_EQ(dlg.Profiles(), std::vector<std::string>{kHill});
    EXPECT_EQ(dlg.Selection(), -1);
    EXPECT_FALSE(dlg.Delete()) << "nothing selected";
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(ModuleTransitionDlgTest, PreviewStopsAtThePlateEnd) {
    EXPECT_TRUE(TransitionPreviewLines("Level,700", 1.0f).empty());
    EXPECT_TRUE(TransitionPreviewLines("Odd,700,-5,50", 1.0f).empty());
    // Two track points: base, both ends, the ground in five pieces and four marks a track.
    const auto level = TransitionPreviewLines(kLevel, 1.0f);
    EXPECT_EQ(level.size(), 3u + 5u + 8u);
    EXPECT_EQ(level[0], (std::array<float, 4>{0, 0, 700, 0}));
    // The last point lies on the plate's end: a track there would reach past it.
    const auto cut = TransitionPreviewLines("Edge,420,250,50,400,50", 1.0f);
    EXPECT_EQ(cut.size(), 3u + 3u + 4u);
}

// The window form: a row chosen, a new entry typed and resumed, then Insert with it.
TEST_F(ModuleTransitionDlgTest, TheFormEditsTheListAndInsertsTheNewEntry) {
    platform::QtModalRunner runner;
    RegisterEditForms(runner);
    const platform::ScopedModalRunner scope(runner);
    bool insertWithRow = false, insertWhileNew = true, resumeTyped = false;
    int rows = 0;
    runner.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&] {
            auto* list = dialog_forms::Find<QListWidget>(form, CModuleTransitionDlg::kList);
            auto* edit = dialog_forms::Find<QLineEdit>(form, CModuleTransitionDlg::kEdit);
            auto* insert = dialog_forms::Find<QPushButton>(form, CModuleTransitionDlg::kInsert);
            rows = list->count();
            list->setCurrentRow(1);
            insertWithRow = insert->isEnabled() && edit->text().toStdString() == kHill;
            dialog_forms::Find<QPushButton>(form, CModuleTransitionDlg::kNew)->click();
            insertWhileNew = insert->isEnabled();
            edit->setText("Flat,500,250,0");
            emit edit->textEdited(edit->text());
            auto* resume = dialog_forms::Find<QPushButton>(form, CModuleTransitionDlg::kResume);
            resumeTyped = resume->isEnabled();
            resume->click();
            insert->click();
        });
    };
    CEditDialogs dialogs(nullptr, nullptr);
    ModuleTransitionValues values = Start();
    CTrackDoc doc;
    EXPECT_TRUE(dialogs.RunModuleTransitionDialog(doc, values));
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(insertWithRow);
    EXPECT_FALSE(insertWhileNew);
    EXPECT_TRUE(resumeTyped);
    EXPECT_EQ(values.profiles, (std::vector<std::string>{kLevel, kHill, "Flat,500,250,0"}));
    EXPECT_EQ(values.chosen, 2);
    EXPECT_EQ(values.result, ModuleTransitionValues::Result::Insert);
}
