// The framework dialog: the edges each shape opens, the range of the edges (a used edge needs a
// length), the shape checks with their messages, and the form.

#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/insert_framework_dlg.h"
#include "track/dialogs/scripted_edit_forms.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

using D = CInsertFrameworkDlg;

FrameworkInsertValues Preset() {
    FrameworkInsertValues v;
    v.maxEdge = 3000;
    return v;
}

// The edits a to f with texts, a first.
std::map<int, std::string> Edges(std::initializer_list<const char*> texts) {
    std::map<int, std::string> values;
    int id = D::kEdgeA;
    for (const char* t : texts)
        values[id++] = t;
    return values;
}

} // namespace

class InsertFrameworkDlgTest : public PlanTest {};

TEST_F(InsertFrameworkDlgTest, EachShapeOpensItsEdges) {
    const std::pair<int, const char*> cases[] = {{0, "ab"}, {1, "abcd"}, {2, "abcd"}, {3, "abcdef"}};
    for (const auto& [shape, letters] : cases) {
        D dlg(Preset());
        dlg.SelectShape(shape);
        std::string open;
        for (int i = 0; i < FrameworkInsertValues::kEdges; ++i)
            if (dlg.EdgeEnabled(i))
                open += static_cast<char>('a' + i);
        EXPECT_EQ(open, letters) << shape;
        // No item leaves the shape as it was.
        dlg.SelectShape(-1);
        EXPECT_EQ(dlg.m_nShape, shape);
    }
    EXPECT_EQ(D::ShapeNames(), (std::vector<std::string>{"Rectangle", "L-shape", "L-shape", "U-shape"}));
    EXPECT_EQ(D::kHelpContext, 131310u);
}

// Each row: shape, edges a to f, whether OK ends the dialog, the message it shows.
TEST_F(InsertFrameworkDlgTest, TheEdgesAndTheShapeChecks) {
    struct Case {
        int shape;
        std::initializer_list<const char*> edges;
        bool accepted;
        unsigned message;
    } cases[] = {
        {0, {"100", "200", "0", "0", "0", "0"}, true, 0},
        {0, {"0", "200", "0", "0", "0", "0"}, false, 0},    // a used edge of 0 gives no plate
        {0, {"100", "3001", "0", "0", "0", "0"}, false, 0}, // beyond the largest edge
        {0, {"100", "200", "-1", "0", "0", "0"}, false, 0}, // an unused edge stays in range too
        {0, {"100", "200", "50", "0", "0", "0"}, true, 0},  // ... but may hold a length
        {1, {"100", "200", "50", "0", "0", "0"}, false, 0},
        {1, {"100", "200", "50", "199", "0", "0"}, true, 0},
        {1, {"100", "200", "50", "200", "0", "0"}, false, IDS_FRAMEWORK_D_NOT_BELOW_B},
        {2, {"100", "200", "50", "250", "0", "0"}, false, IDS_FRAMEWORK_D_NOT_BELOW_B},
        {3, {"300", "200", "300", "80", "120", "100"}, false, IDS_FRAMEWORK_DE_NOT_BELOW_B},
        {3, {"300", "200", "300", "80", "100", "300"}, false, IDS_FRAMEWORK_F_NOT_BELOW_AC},
        {3, {"300", "200", "150", "80", "100", "150"}, false, IDS_FRAMEWORK_F_NOT_BELOW_AC},
        {3, {"300", "200", "150", "80", "100", "149"}, true, 0},
        {3, {"300", "200", "150", "80", "100", "0"}, false, 0},
    };
    for (const Case& c : cases) {
        platform::MessageRecorder messages;
        platform::ScriptedRunner runner;
        platform::ScopedModalRunner scope(runner);
        runner.Push({D::kId, Edges(c.edges), platform::IDOK},
                    [shape = c.shape](platform::Dialog& d) { static_cast<D&>(d).SelectShape(shape); });
        D dlg(Preset());
        const int result = dlg.Run();
        const std::string row = std::to_string(c.shape) + " " + *(c.edges.begin() + 3);
        ASSERT_EQ(runner.Records().size(), 1u);
        EXPECT_EQ(result == platform::IDOK, c.accepted) << row;
        EXPECT_EQ(runner.Records()[0].refused, !c.accepted) << row;
        if (c.message == 0) {
            EXPECT_EQ(messages.Count(), 0u) << row;
        } else {
            ASSERT_EQ(messages.Count(), 1u) << row;
            EXPECT_EQ(messages.Last().text, platform::LoadString(c.message));
            EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
        }
    }
}

// The form: the list shows the four pictures with shape 0 chosen, picking the U-shape opens all
// edits, and OK hands the values back through the prompts.
TEST_F(InsertFrameworkDlgTest, TheFormHandsBackShapeEdgesAndOrigin) {
    bool worked = false;
    const ScriptedEditForms forms([&](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Insert framework");
        auto* list = form.findChild<QListWidget*>(QString::number(D::kShapeList));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_FALSE(list->item(3)->icon().isNull());
        auto edit = [&](int i) { return form.findChild<QLineEdit*>(QString::number(D::kEdgeA + i)); };
        EXPECT_TRUE(edit(1)->isEnabled());
        EXPECT_FALSE(edit(2)->isEnabled());
        list->setCurrentRow(3);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(edit(i)->isEnabled()) << i;
        const char* texts[] = {"300", "200", "150", "80", "100", "40"};
        for (int i = 0; i < 6; ++i)
            edit(i)->setText(texts[i]);
        form.findChild<QRadioButton*>(QString::number(D::kMiddle + 2))->setChecked(true);
        worked = true;
        form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
    });
    int immediate = 0, relative = 0;
    CEditDialogs dialogs{&immediate, &relative};
    CTrackDoc doc;
    FrameworkInsertValues values = Preset();
    ASSERT_TRUE(dialogs.RunInsertFrameworkDialog(doc, values));
    EXPECT_TRUE(worked);
    EXPECT_EQ(values.shape, 3);
    EXPECT_EQ(values.edges, (std::array<int, 6>{300, 200, 150, 80, 100, 40}));
    EXPECT_EQ(values.origin, 2);
}
