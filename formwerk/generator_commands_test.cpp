// The generators through the editor's commands, with their dialogs answered by the test.
#include "formwerk/editor_test_support.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/generator_commands.h"
#include "formwerk/language/statement_generators.h"

#include <QColorDialog>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace formwerk::test {
namespace {

// Sets the controls by id (numbers as text) and presses OK, or Cancel when `ok` is false.
std::function<int(QDialog&)> Answer(std::map<int, double> values, bool ok = true, int* runs = nullptr) {
    // The map is captured by value, so the returned function can sit in runDialog after Answer has
    // returned. `runs` is captured as a bare pointer, so its counter must outlive each call of the
    // function.
    return [values, ok, runs](QDialog& dialog) {
        if (runs)
            ++*runs;
        // std::map hands the ids out in ascending order, whatever order the test writes them in,
        // so handlers that react to a change see the low ids first.
        for (const auto& [id, value] : values) {
            QWidget* w = dialog.findChild<QWidget*>(QString::number(id));
            EXPECT_NE(w, nullptr) << id;
            // QString::number writes doubles in the short "g" form: 10 becomes "10" and 0.2 stays
            // "0.2", so whole-number fields get no decimals.
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setText(QString::number(value));
            else if (auto* l = qobject_cast<QListWidget*>(w))
                l->setCurrentRow(static_cast<int>(value));
            else if (auto* r = qobject_cast<QRadioButton*>(w))
                r->setChecked(value != 0);
        }
        // click() runs the connected slots before it returns, so the result can be read at once
        // without an event loop. An OK that the dialog refuses leaves the result at its initial 0,
        // which equals QDialog::Rejected, and the command then sees the same answer as after
        // Cancel.
        dialog.findChild<QPushButton*>(ok ? "1" : "2")->click();
        return dialog.result();
    };
}

TEST(Generators, MenuEntriesAreEnabled) {
    Editor e;
    e.Frame().UpdateCommandUi();
    for (CommandId id :
         {kInsertColor, kInsertTexture, kInsertRailing, kInsertWindow, kInsertStairs, kFileImport})
        EXPECT_TRUE(e.Frame().Action(id)->isEnabled()) << id;
}

TEST(Generators, RailingInsertsOneUndoStepAndKeepsItsValues) {
    Editor e;
    e.View().setPlainText("box 1\n");
    e.PutCaret(1);
    GeneratorCommands& g = *e.app->Generators();
    // Ids left out keep what the dialog was filled with. The thickness 0.2 is halved around each
    // post: the posts at x 0 and 10 become boxes from -0.1 to 0.1 and from 9.9 to 10.1, and the
    // rail lies at height 1.0 with length 10.
    g.runDialog = Answer({{1001, 0}, {1004, 10}, {1010, 1}, {1007, 2}, {1008, 1}, {1009, 0.2}});
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertRailing));
    EXPECT_EQ(e.View().EditText(), "box 1\r\n// Gel\xe4nder: 0,0,0, 10,0,0,  1,2,1,0.2\r\n"
                                   "box -0.1,-0.1,0.0, 0.1,0.1,1.0\r\nbox 9.9,-0.1,0.0, 10.1,0.1,1.0\r\n"
                                   "cylinder 0,0,1.0, 10.0,0.1,0.1,4, 0,90.0,0.0\r\n");
    EXPECT_EQ(language::ParseRailingSetting(e.app->Settings().railing).ex, 10.0f);
    // A single undo must take back all four generated lines; more than one edit block would leave
    // some of them behind.
    e.View().undo();
    EXPECT_EQ(e.View().EditText(), "box 1\r\n");
}

TEST(Generators, CancelAndRefusalLeaveTextAndSettings) {
    Editor e;
    GeneratorCommands& g = *e.app->Generators();
    // This has to be a copy: the commands write to the same settings object that e.app returns.
    const FormwerkSettings before = e.app->Settings();
    g.runDialog = Answer({{1004, 10}, {1010, 1}}, false);
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertRailing));
    g.runDialog = Answer({{1024, 3}}, false);
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertTexture));
    // Start equal to end: OK is refused with a message and the dialog stays open.
    g.runDialog = Answer({{1001, 2}, {1004, 2}, {1010, 1}});
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertRailing));
    // The one message comes from the refused OK; both cancelled dialogs stay silent.
    EXPECT_EQ(e.messages.Count(), 1u);
    EXPECT_EQ(e.View().EditText(), "");
    EXPECT_EQ(e.app->Settings(), before);
}

TEST(Generators, TextureFromTheListAndRemembered) {
    Editor e;
    e.app->Settings().texture = 5;
    GeneratorCommands& g = *e.app->Generators();
    QString shown;
    // The label is read before the answer changes the list row, so it shows what the dialog made
    // of the saved setting.
    g.runDialog = [&](QDialog& d) {
        shown = d.findChild<QLabel*>("1026")->text();
        return Answer({{1024, 8}})(d);
    };
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertTexture));
    // The setting holds the zero-based list row, while label and model text count from one: 5 is
    // shown as 6, and row 8 gives "texture 9" but is saved as 8.
    EXPECT_EQ(shown, "6");
    EXPECT_EQ(e.View().EditText(), "texture 9,1,0,0\r\ntexture 0\r\n");
    EXPECT_EQ(e.app->Settings().texture, 8);
}

TEST(Generators, ColourWithCustomColours) {
    Editor e;
    // Colours are kept as numbers with red in the low byte and blue in the high one. 0x00FF00 is
    // green in either byte order; the order is pinned down below, where blue is saved as 0xFF0000
    // and red as 0x0000FF.
    e.app->Settings().customColours[3] = 0x00FF00;
    GeneratorCommands& g = *e.app->Generators();
    g.runDialog = [](QDialog& d) {
        auto& c = static_cast<QColorDialog&>(d);
        // QColorDialog's custom colours are static, shared by the whole process, so the command
        // has to load them from the settings before the dialog runs and read them back afterwards.
        EXPECT_EQ(QColorDialog::customColor(3), QColor(0, 255, 0));
        c.setCurrentColor(QColor(255, 0, 0));
        QColorDialog::setCustomColor(5, QColor(0, 0, 255));
        // accept() is not called here, so the command has to go by the returned code.
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertColor));
    EXPECT_EQ(e.View().EditText(), "color 1.00,0.00,0.00\r\n");
    EXPECT_EQ(e.app->Settings().customColours[5], 0xFF0000u);
    EXPECT_EQ(g.InsertColour(), 0x0000FFu);
}

TEST(Generators, ObjImportAtTheCaretWithItsMessages) {
    Editor e;
    fs::create_directory(e.File("Models"));
    // The file has three vertices, so the face naming vertex 99 is dropped and the import counts
    // one face. The colour comes from the .mtl file next to it, through the shared name Dach.
    WriteBytes(e.File("Models/House.obj"),
               "usemtl Dach\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\nf 1 2 99\r\n");
    WriteBytes(e.File("Models/House.mtl"), "newmtl Dach\r\nKd 0 0 1\r\n");
    GeneratorCommands& g = *e.app->Generators();
    g.askObjFile = [&] { return QString::fromStdString(e.File("Models/House.obj").string()); };
    ASSERT_TRUE(e.Frame().ExecuteCommand(kFileImport));
    EXPECT_EQ(e.View().EditText(),
              "// Import: House.obj (1 faces)\r\n// usemtl:Dach\r\ncolor 0.00,0.00,1.00\r\n"
              "polygon 0.0,0.0,0.0, 1.0,0.0,0.0, 0.0,1.0,0.0\r\n// Import: Ende House.obj\r\n");
    ASSERT_EQ(e.messages.Count(), 2u);
    // The literal is split after \xfc because a hex escape takes in every hex digit that follows,
    // and the "b" would become part of it.
    EXPECT_EQ(e.messages.Last().text, "Import von 1 faces erfolgreich abgeschlossen.\n(1 von 1 Farben aus "
                                      "mtl-Datei \xfc"
                                      "bernommen)");
    // A null QString stands for a cancelled file query: no text and no further message.
    g.askObjFile = [] { return QString(); };
    ASSERT_TRUE(e.Frame().ExecuteCommand(kFileImport));
    EXPECT_EQ(e.messages.Count(), 2u);
}

TEST(Generators, WindowReplacesTheWallLine) {
    Editor e;
    e.View().setPlainText("box 0,0,0,1,100,50\nbox 2\n");
    e.PutCaret(0, 3);
    GeneratorCommands& g = *e.app->Generators();
    // Too near the wall's end: refused, the wall line stays selected and the text unchanged.
    g.runDialog = Answer({{1017, 5}, {1018, 10}});
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertWindow));
    ASSERT_EQ(e.messages.Count(), 1u);
    EXPECT_EQ(e.messages.Last().text, kWindowPositionInvalid);
    // QTextCursor gives line breaks as U+2029, so the selection covers the wall line with its
    // break. Replacing it leaves "box 2" directly after the generated lines.
    EXPECT_EQ(e.View().textCursor().selectedText(), QString("box 0,0,0,1,100,50") + QChar(0x2029));
    EXPECT_TRUE(e.app->Settings().window.empty());
    // With y 50 the opening runs from 40 to 60, inside the wall's 0 to 100; at y 5 the same width
    // would start at -5. The wall piece below ends at 9.5, and the one above fills 30 to 50.
    g.runDialog = Answer({{1017, 50}, {1018, 10}});
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertWindow));
    const std::string text = e.View().EditText();
    // rfind with position 0 can match only at the start, so this tests the beginning of the text
    // without searching the rest.
    EXPECT_EQ(text.rfind("box 1,40,0,0,60,9.5, 2\r\nbox 1,40,30,0,60,50, 2\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("// Fenster: Ende\r\nbox 2\r\n"), std::string::npos) << text;
    EXPECT_EQ(language::ParseWindowSetting(e.app->Settings().window).y, 50.0f);
    e.View().undo();
    EXPECT_EQ(e.View().EditText(), "box 0,0,0,1,100,50\r\nbox 2\r\n");
}

TEST(Generators, StairsRefusesAThinPitchThenInserts) {
    Editor e;
    GeneratorCommands& g = *e.app->Generators();
    g.runDialog = Answer({{1004, 4}, {1006, 3}, {1007, 3}, {1010, 1.5}});
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertStairs));
    ASSERT_EQ(e.messages.Count(), 1u);
    EXPECT_EQ(e.messages.Last().text, language::kStairsPitchTooSmall);
    EXPECT_EQ(e.View().EditText(), "");
    EXPECT_TRUE(e.app->Settings().stairs.empty());
    // Control 1010 drops from 1.5 to 0.5 while 1004, 1006 and 1007 stay the same, which takes the
    // entry past the pitch check. The refused run saved nothing, so this dialog starts from the
    // same settings as the first.
    g.runDialog =
        Answer({{1004, 4}, {1006, 3}, {1007, 3}, {1010, 0.5}, {1011, 1}, {1013, 3}, {1019, 1}, {1017, 1}});
    ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertStairs));
    const std::string text = e.View().EditText();
    EXPECT_EQ(text.rfind("// Treppe: 0,0,0, 4,3,3,  3,0.5,1,1,3, 0\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("box 4.0,-1.5,3.0, 3.0,1.5,2.5\r\ndrehen -2\r\n"), std::string::npos) << text;
    EXPECT_EQ(language::ParseStairsSetting(e.app->Settings().stairs).steps, 3);
}

TEST(Generators, RangeChecksKeepTheDialogOpen) {
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{1007, "1", "Geben Sie bitte eine ganze Zahl zwischen 2 und 100 ein."},
                          Case{1008, "2.5", "Geben Sie bitte eine ganze Zahl ein."},
                          Case{1010, "1001", "Geben Sie bitte eine Zahl zwischen 0.1 und 1000 ein."},
                          Case{1001, "x", "Geben Sie bitte eine Zahl ein."}}) {
        // A fresh editor for each case starts the message count at zero and leaves no saved
        // railing values from the case before.
        Editor e;
        GeneratorCommands& g = *e.app->Generators();
        g.runDialog = [&](QDialog& d) {
            // These two entries make the railing valid, so the refusal can come only from the
            // entry under test. That one is set last because the 1010 case has to overwrite the
            // "1" put in here.
            d.findChild<QLineEdit*>("1004")->setText("10");
            d.findChild<QLineEdit*>("1010")->setText("1");
            d.findChild<QLineEdit*>(QString::number(c.id))->setText(c.text);
            d.findChild<QPushButton*>("1")->click();
            return d.result();
        };
        ASSERT_TRUE(e.Frame().ExecuteCommand(kInsertRailing));
        // The count is asserted before Last() is used, and it also shows that one bad entry brings
        // up one message, not a series.
        ASSERT_EQ(e.messages.Count(), 1u) << c.text;
        EXPECT_EQ(e.messages.Last().text, c.message);
        EXPECT_EQ(e.View().EditText(), "");
    }
}

} // namespace
} // namespace formwerk::test
