// The "Create module" dialog's values: what it starts with, what it hands back and what it
// refuses.

#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/create_module_dlg.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/module_transition_dlg.h"
#include "track/document/plan_test_fixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <map>

namespace {

// Control values by id, read or written as the dialog exchanges them.
class MapExchange : public platform::DataExchange {
public:
    explicit MapExchange(bool saving) : m_saving(saving) {}
    bool Saving() const override { return m_saving; }
    void Text(int, std::string&) override {}
    void Int(int id, int& value) override {
        // at() throws for an id that is not in the map, so a saving test has to supply every
        // control the dialog exchanges. The whole numbers used here pass through float exactly.
        m_saving ? void(value = int(values.at(id))) : void(values[id] = value);
    }
    void Float(int id, float& value) override {
        m_saving ? void(value = values.at(id)) : void(values[id] = value);
    }
    void Check(int, int&) override {}
    void Radio(int, int&) override {}
    void Fail(int id, const std::string&) override {
        failedAt = id;
        m_failed = true;
    }
    std::map<int, float> values;
    // Stays 0 while nothing was refused; no control of the dialog has that id.
    int failedAt = 0;

private:
    bool m_saving;
};

} // namespace

// One load gives a complete set of accepted values; each case then changes one of them and saves,
// so a refusal can come only from that value.
TEST(CreateModuleDlg, StartsWithItsDefaultsAndRefusesValuesOutOfRange) {
    CreateModuleValues start;
    start.profiles = {"A,600,250,50", "B,700,250,50"};
    CCreateModuleDlg dlg(start);
    MapExchange shown(false);
    dlg.DoDataExchange(shown);
    using D = CCreateModuleDlg;
    EXPECT_EQ(shown.values,
              (std::map<int, float>{
                  {D::kLeft, 0}, {D::kRight, 0}, {D::kShapes, 0}, {D::kLength, 1000}, {D::kBend, 10}}));

    // The cases sit on both sides of the limits: length 50 and 10000 pass, 49 and 10001 fail. With
    // two profiles, right index 1 passes and 2 fails; of the six shapes, 5 is the last.
    struct Case {
        int id;
        float value;
        int failedAt; // 0: taken
    } cases[] = {
        {D::kLength, 50, 0},          {D::kLength, 10000, 0},
        {D::kLength, 49, D::kLength}, {D::kLength, 10001, D::kLength},
        {D::kBend, 180, 0},           {D::kBend, 180.5f, D::kBend},
        {D::kBend, -1, D::kBend},     {D::kRight, 1, 0},
        {D::kRight, 2, D::kRight},    {D::kShapes, 5, 0},
        {D::kShapes, 6, D::kShapes},
    };
    for (const Case& c : cases) {
        // A refused value is already stored by the time it is checked, so each case starts from a
        // new dialog.
        CCreateModuleDlg edited(start);
        MapExchange read(true);
        read.values = shown.values;
        read.values[c.id] = c.value;
        edited.DoDataExchange(read);
        EXPECT_EQ(read.failedAt, c.failedAt) << c.id << " " << c.value;
        if (c.failedAt == 0 && c.id == D::kRight) {
            EXPECT_EQ(edited.Values().right, 1);
        }
    }
}

TEST(CreateModuleDlg, ListsDescriptionsAndTheSixShapes) {
    ScopedTrackApp<CTrackDocApp> app;
    // Hyphens and the full stop stay; only the first comma ends the description.
    EXPECT_EQ(ProfileDescription("Muster-eben-2gl.,600,250,50"), "Muster-eben-2gl.");
    const std::vector<std::string> shapes = ModuleShapeNames();
    ASSERT_EQ(shapes.size(), 6u);
    EXPECT_EQ(shapes[0], "Straight module, front alignment");
    // The last name appears only if the table text ends it with a semicolon too.
    EXPECT_EQ(shapes[5], "Bowed module, curved framework sides");
}

// Modify opens the transition dialog in choose mode (no Create module there); Insert hands the
// row back for that side, a profile added there joins the list, and the other side keeps its
// profile even though the rows moved.
TEST(CreateModuleDlg, ModifyChoosesTheSideThroughTheTransitionDialog) {
    ScopedTrackApp<CTrackDocApp> app;
    platform::QtModalRunner runner;
    RegisterEditForms(runner);
    const platform::ScopedModalRunner scope(runner);
    using D = CCreateModuleDlg;
    using T = CModuleTransitionDlg;
    int opened = 0;
    bool createShown = true;
    int rightShown = -1, leftShown = -1;
    runner.beforeExec = [&](QDialog& form) {
        // Numbers the forms as they open: 0 is Create module, 1 the transition dialog nested in
        // it. The timer's lambda needs its own copy, since opened has moved on when it fires.
        const int run = opened++;
        // The zero timer fires once the form's event loop runs, so the clicks reach an open
        // dialog.
        QTimer::singleShot(0, &form, [&, run] {
            auto button = [&form](int id) { return dialog_forms::Find<QPushButton>(form, id); };
            if (run == 1) { // the transition dialog: delete row 0, add a profile and choose it
                createShown = !button(T::kCreateModule)->isHidden();
                dialog_forms::Find<QListWidget>(form, T::kList)->setCurrentRow(0);
                platform::MessageRecorder yes({platform::IDYES});
                button(T::kDelete)->click();
                button(T::kNew)->click();
                auto* edit = dialog_forms::Find<QLineEdit>(form, T::kEdit);
                // setText does not emit textEdited, so the signal is sent by hand to stand for
                // typing.
                edit->setText("C,800,300,40");
                emit edit->textEdited(edit->text());
                button(T::kResume)->click();
                button(T::kInsert)->click();
                return;
            }
            // The click returns only after the nested dialog has closed and the boxes are
            // refilled, so the indices read next are the new ones.
            button(D::kModifyRight)->click();
            rightShown = dialog_forms::Find<QComboBox>(form, D::kRight)->currentIndex();
            leftShown = dialog_forms::Find<QComboBox>(form, D::kLeft)->currentIndex();
            button(platform::IDOK)->click();
        });
    };
    CreateModuleValues values;
    // Left starts on B (1), right on A (0). Deleting row 0 puts B at 0 and the new C goes to 1, so
    // left follows to 0 and right takes the chosen 1.
    values.profiles = {"A,600,250,50", "B,700,250,50"};
    values.left = 1;
    values.right = 0;
    CEditDialogs dialogs(nullptr, nullptr);
    CTrackDoc doc;
    ASSERT_TRUE(dialogs.RunCreateModuleDialog(doc, values));
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(createShown);
    EXPECT_EQ(values.profiles, (std::vector<std::string>{"B,700,250,50", "C,800,300,40"}));
    EXPECT_EQ(values.right, 1);
    EXPECT_EQ(values.left, 0);
    EXPECT_EQ(rightShown, 1);
    EXPECT_EQ(leftShown, 0);
}

// Closing the chooser changes no side; a side whose profile was deleted there is left unchosen
// and OK is then refused.
TEST(CreateModuleDlg, ModifyClosedKeepsTheSideAndADeletedSideIsRefused) {
    ScopedTrackApp<CTrackDocApp> app;
    platform::QtModalRunner runner;
    RegisterEditForms(runner);
    const platform::ScopedModalRunner scope(runner);
    using T = CModuleTransitionDlg;
    bool deleteRow = false;
    runner.beforeExec = [&](QDialog& form) {
        // deleteRow is read when the timer fires, so each Modify below acts on the setting it has
        // then.
        QTimer::singleShot(0, &form, [&] {
            auto button = [&form](int id) { return dialog_forms::Find<QPushButton>(form, id); };
            if (deleteRow) {
                platform::MessageRecorder yes({platform::IDYES});
                button(T::kDelete)->click(); // row 1, the right side's profile
            }
            button(platform::IDCANCEL)->click();
        });
    };
    CreateModuleValues start;
    start.profiles = {"A,600,250,50", "B,700,250,50"};
    start.left = 0;
    start.right = 1;
    // Modify is called without running the Create module form, so the chooser is the only form
    // that opens.
    CCreateModuleDlg kept(start);
    EXPECT_FALSE(kept.Modify(false));
    EXPECT_EQ(kept.Values().left, 0);
    EXPECT_EQ(kept.Values().right, 1);
    deleteRow = true;
    // Deleting B leaves one profile, so right index 1 no longer exists and becomes -1, while left
    // finds A again at 0. The shorter list is kept although the chooser was cancelled.
    CCreateModuleDlg dropped(start);
    EXPECT_FALSE(dropped.Modify(true));
    EXPECT_EQ(dropped.Values().profiles, (std::vector<std::string>{"A,600,250,50"}));
    EXPECT_EQ(dropped.Values().left, 0);
    EXPECT_EQ(dropped.Values().right, -1);
    MapExchange read(true);
    // Every value but the right side is in range, so the refusal can only be about the missing
    // profile.
    read.values = {{CCreateModuleDlg::kLeft, 0},
                   {CCreateModuleDlg::kRight, -1},
                   {CCreateModuleDlg::kShapes, 0},
                   {CCreateModuleDlg::kLength, 1000},
                   {CCreateModuleDlg::kBend, 10}};
    dropped.DoDataExchange(read);
    EXPECT_EQ(read.failedAt, CCreateModuleDlg::kRight);
}
