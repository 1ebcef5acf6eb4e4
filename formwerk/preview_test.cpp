/*
 * The Preview tests run a whole editor: they put text into the view, execute a command such as
 * kView3d or kMovePolygons, and look at what the controller, the window, the messages and the
 * settings hold afterwards. Answers to message boxes are queued before the call that brings the
 * box up, so the order of those two lines matters. Work the editor leaves for later runs in
 * RunIdle or OnTimerTick, which the tests call by hand. The last test needs no editor and checks
 * text outlines alone.
 */
#include "formwerk/editor_test_support.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/preview_controller.h"
#include "formwerk/text_outlines.h"
#include "platform/base/folders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace formwerk {
namespace {

namespace fs = std::filesystem;
using test::Editor;
using test::WriteBytes;

// The window must be open, since Window() gives null otherwise. The node belongs to the scene that
// window owns, so the pointer must not be kept across a build or a close.
const platform::scene::Node* ColourNode(PreviewController& p, platform::scene::NodeHandle handle) {
    return p.Window()->Scene().Find(handle);
}

TEST(Preview, AnUnknownKeywordSelectsItsLineAndCancelClosesThePreview) {
    Editor e;
    e.View().setPlainText(
        "COLOR 1,1,1\nBOX 0,0,0,1,1,1\n\n// c\nCOLOR 1,0,0\nKUGL 0,0,0,10,8\nBOX 0,0,0,1,1,1\n");
    // The rounds share one editor. OK leaves the preview open, so the second round begins with an
    // open window, and Cancel has to take that one away as well.
    for (int answer : {platform::IDOK, platform::IDCANCEL}) {
        e.messages.Clear();
        e.messages.QueueAnswer(answer);
        ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
        ASSERT_EQ(e.messages.Count(), 1u);
        EXPECT_TRUE(
            e.messages.Last().text.starts_with("Unexisting command!\n\nDid you perhaps suppose:\nKUGEL  "));
        EXPECT_EQ(e.messages.Last().flags, platform::MB_OKCANCEL | platform::MB_ICONWARNING);
        const QTextCursor selection = e.View().textCursor();
        // The selection runs over the line's end, and Qt hands that line break back as a paragraph
        // separator, not as a newline.
        EXPECT_EQ(selection.selectedText(), QString("KUGL 0,0,0,10,8") + QChar::ParagraphSeparator);
        EXPECT_EQ(e.View().document()->findBlock(selection.selectionStart()).blockNumber(), 5);
        EXPECT_EQ(e.app->Preview()->IsOpen(), answer == platform::IDOK);
        EXPECT_EQ(e.View().GeneratedLine(), ""); // a stopped build leaves it alone
    }
}

TEST(Preview, BuildTitlesTheWindowAndTheGeneratedLineIsSavedFirst) {
    platform::TestFolder files;
    const fs::path model = files.Path() / "r.fwk";
    WriteBytes(model, "COLOR 1,0,0\r\nRECHTECK2D 0,0,20,10,1\r\nBOX 0,0,0,1,1,1\r\n");
    Editor e({model.string()});
    EXPECT_FALSE(e.app->Preview()->IsOpen());
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    ASSERT_TRUE(e.app->Preview()->IsOpen());
    // The six are the faces of the box; the flat RECHTECK2D adds none to the count.
    EXPECT_EQ(e.app->Preview()->Window()->windowTitle(), "Formwerk: 3D-view (faces: approx. 6)");
    EXPECT_TRUE(e.Doc().IsModified()); // the generated line changed
    ASSERT_TRUE(e.Frame().ExecuteCommand(kFileSave));
    // The generated line goes in front of the model text and ends with the same CR LF as the lines
    // read from the file. The dereference needs the save above to have written the file.
    EXPECT_EQ(*platform::ReadFile(model),
              "//Formwerk_generiert:C0.00,0.0,-0.00,IL20,ITp+,10,ITp+,20,ITp+,10,I255,\r\n"
              "COLOR 1,0,0\r\nRECHTECK2D 0,0,20,10,1\r\nBOX 0,0,0,1,1,1\r\n");
    // The same build again changes nothing.
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    // The window is built anew, but the generated line comes out equal to the saved one, so the
    // document must not be marked as changed.
    EXPECT_FALSE(e.Doc().IsModified());
    ASSERT_TRUE(e.Frame().ExecuteCommand(kMovePolygons));
    EXPECT_EQ(e.app->Preview()->Window()->windowTitle(), "Formwerk: 3D-view (Polygone teilen)");
}

TEST(Preview, CloseWithThreeDWaitsForThePreviewWindow) {
    platform::TestFolder files;
    fs::create_directory(files.Path() / "3x");
    const fs::path model = files.Path() / "3x" / "a.fwk";
    WriteBytes(model, "BOX 0,0,0,1,1,1\r\n");
    {
        // The switch has to be a whole argument. Here "3x" is only one part of the path, so
        // nothing is built on loading and the idle step leaves the frame open.
        Editor e({model.string()}); // a folder named "3x" is no switch
        EXPECT_FALSE(e.app->Preview()->IsOpen());
        e.app->RunIdle();
        EXPECT_TRUE(e.Frame().isVisible());
    }
    {
        Editor e({"/3", model.string()}); // builds at once, stays when the preview goes
        ASSERT_TRUE(e.app->Preview()->IsOpen());
        e.app->Preview()->Window()->close();
        // The frame would be closed from the idle step, not from the preview's own close, so the
        // check means something only after RunIdle.
        e.app->RunIdle();
        EXPECT_TRUE(e.Frame().isVisible());
    }
    Editor e({"/3x", model.string()});
    ASSERT_TRUE(e.app->Preview()->IsOpen());
    // An idle step with the preview still open must not end the program. Only the one after the
    // window has gone hides the frame.
    e.app->RunIdle();
    EXPECT_TRUE(e.Frame().isVisible());
    e.app->Preview()->Window()->close();
    e.app->RunIdle();
    EXPECT_FALSE(e.Frame().isVisible());
}

TEST(Preview, CloseWithThreeDAsksOnceWhenTheUserKeepsTheChanges) {
    platform::TestFolder files;
    const fs::path model = files.Path() / "a.fwk";
    WriteBytes(model, "BOX 0,0,0,1,1,1\r\n");
    Editor e({"/3x", model.string()});
    // The edit makes the document modified, which is what brings up the question about saving when
    // the frame is to close.
    e.View().insertPlainText("// changed\n");
    e.app->Preview()->Window()->close();
    // Queued after the window's close and still in time, because the question is asked in the next
    // RunIdle.
    e.messages.QueueAnswer(platform::IDCANCEL);
    e.app->RunIdle();
    // The second idle step finds the preview still closed. The Cancel has ended the wait, so the
    // count stays at 1 and the user isn't asked again and again.
    e.app->RunIdle();
    EXPECT_TRUE(e.Frame().isVisible());
    ASSERT_EQ(e.messages.Count(), 1u);
    EXPECT_NE(e.messages.Last().text.find("Save changes"), std::string::npos);
    // A new preview starts the wait again: closing this one asks a second time, and No lets the
    // frame close without saving.
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    e.app->RunIdle();
    e.app->Preview()->Window()->close();
    e.messages.QueueAnswer(platform::IDNO);
    e.app->RunIdle();
    EXPECT_FALSE(e.Frame().isVisible());
    EXPECT_EQ(e.messages.Count(), 2u);
}

TEST(Preview, TheWindowTakesTheSavedRectangleAndKeepsItsOwn) {
    Editor e;
    // The setting holds left, top, right and bottom, while QRect takes a width and a height: 500 -
    // 100 = 400 and 350 - 50 = 300.
    e.app->Settings().rect3d = {100, 50, 500, 350};
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    PreviewWindow* w = e.app->Preview()->Window();
    EXPECT_EQ(w->geometry(), QRect(100, 50, 400, 300));
    w->setGeometry(120, 60, 300, 200);
    // The rectangle gets into the settings by the timer. The way back adds the size to the corner:
    // 120 + 300 = 420 and 60 + 200 = 260.
    e.View().OnTimerTick();
    EXPECT_EQ(e.app->Settings().rect3d, (std::array<int, 4>{120, 60, 420, 260}));
}

TEST(Preview, TheViewpointIsRememberedWhenAskedAndForgottenByANewDocument) {
    Editor e;
    bool ctrl = false;
    // The lambda holds a reference to ctrl, so changing the variable later changes the answer for
    // the next build.
    e.app->Preview()->SetControlHeldQuery([&ctrl] { return ctrl; });
    e.View().setPlainText("BOX 0,0,0,1,1,1\n");
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    // The pitch stays at its default of 25. All values lie within the limits of SetViewpoint, so
    // they come back unclamped and the exact comparison works.
    Viewpoint turned;
    turned.yaw = 75;
    turned.distance = 5;
    e.app->Preview()->Window()->SetViewpoint(turned);
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    EXPECT_EQ(e.app->Preview()->Window()->GetViewpoint(), Viewpoint{});
    // Set once more because the build before it went back to the default view, and the new window
    // has that one.
    e.app->Preview()->Window()->SetViewpoint(turned);
    ctrl = true; // holding Ctrl during the build remembers as well
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    EXPECT_EQ(e.app->Preview()->Window()->GetViewpoint(), turned);
    ctrl = false;
    ASSERT_TRUE(e.Frame().ExecuteCommand(kViewRememberViewpoint));
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    EXPECT_EQ(e.app->Preview()->Window()->GetViewpoint(), turned);
    e.messages.QueueAnswer(platform::IDNO); // no saving of the changed text
    // The remember setting is still on here, so the default view after the next build shows that
    // the new document itself drops the kept viewpoint.
    e.app->OnFileNew();
    e.View().setPlainText("BOX 0,0,0,1,1,1\n");
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    EXPECT_EQ(e.app->Preview()->Window()->GetViewpoint(), Viewpoint{});
}

TEST(Preview, APickSelectsTheFirstLineOfItsNodeAndHighlightsIt) {
    Editor e;
    e.View().setPlainText(
        "COLOR 0.5,0.5,0.5\nPOLYGON 0,0,0,1,0,0,1,1,0\nPOLYGON 1,0,0,2,0,0,2,1,0\nBOX 0,0,0,1,1,1\n");
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    PreviewController& p = *e.app->Preview();
    // lineNodes is indexed by the line number from 0, so 1 and 2 are the two polygons. They share
    // the edge from 1,0,0 to 1,1,0.
    const auto& nodes = p.LastBuild().lineNodes;
    ASSERT_EQ(nodes[1], nodes[2]); // one batch: shared edge, one node
    // The pick names the node by its second line, but the handle is the same for both, so the
    // first line that has it is selected.
    p.OnNodePicked(nodes[2]);
    EXPECT_EQ(e.View().textCursor().selectedText(),
              QString("POLYGON 0,0,0,1,0,0,1,1,0") + QChar::ParagraphSeparator);
    ASSERT_NE(p.HighlightNode(), 0u);
    EXPECT_EQ(ColourNode(p, p.HighlightNode())->values, (std::array<float, 4>{0, 1, 0, 1}));
    // Another call for the same line (a key within it) leaves the highlight as it is.
    p.HighlightCaretLine();
    const platform::scene::NodeHandle shown = p.HighlightNode();
    // The revision tells whether the scene was touched at all. An equal handle alone would not
    // show that the highlight had not been rewritten.
    const uint64_t revision = p.Window()->Scene().Revision();
    p.HighlightCaretLine();
    EXPECT_EQ(p.HighlightNode(), shown);
    EXPECT_EQ(p.Window()->Scene().Revision(), revision);
    ASSERT_TRUE(e.Frame().ExecuteCommand(kSelectionColour)); // red
    EXPECT_EQ(ColourNode(p, p.HighlightNode())->values, (std::array<float, 4>{1, 0, 0, 1}));
    // The colour after the node is the one in force before the highlight.
    const auto walk = p.Window()->Scene().Walk();
    // Walk gives each node with the colour in force there. The highlight has to end right after
    // the batch, or the BOX behind it would turn red as well.
    const auto at =
        std::find_if(walk.begin(), walk.end(), [&](const auto& v) { return v.node->handle == nodes[1]; });
    ASSERT_NE(at, walk.end());
    EXPECT_EQ(at->colour, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ((at + 1)->colour, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
    p.OnNodePicked(0); // empty space in normal view only removes the highlight
    EXPECT_EQ(p.HighlightNode(), 0u);
    EXPECT_EQ(e.messages.Count(), 0u);
}

TEST(Preview, MovingPolygonsPutsThePickedLinesLastInOneUndoStep) {
    Editor e;
    const QString text = "POLYGON 0,0,0,1,0,0,1,1,0\nBOX 0,0,0,1,1,1\nPOLYGON 2,0,0,3,0,0,3,1,0\n"
                         "POLYGON 4,0,0,5,0,0,5,1,0\nCOLOR 1,0,0\nPOLYGON 6,0,0,7,0,0,7,1,0\n";
    e.View().setPlainText(text);
    // Moving the lines must not go through the clipboard, so this text has to be there unchanged
    // at the end.
    QGuiApplication::clipboard()->setText("kept");
    ASSERT_TRUE(e.Frame().ExecuteCommand(kMovePolygons));
    PreviewController& p = *e.app->Preview();
    const auto nodes = p.LastBuild().lineNodes;
    ASSERT_NE(nodes[2], nodes[3]); // every polygon on its own
    for (int line : {0, 3, 2})
        p.OnNodePicked(nodes[line]);
    e.messages.QueueAnswer(platform::IDYES);
    // In this mode a click on empty space ends the picking and asks the question; the three picks
    // before it asked nothing.
    p.OnNodePicked(0);
    ASSERT_EQ(e.messages.Count(), 1u);
    EXPECT_EQ(e.messages.Last().text, "Move 3 polygons to the end?");
    EXPECT_EQ(e.View().toPlainText(), "BOX 0,0,0,1,1,1\nCOLOR 1,0,0\nPOLYGON 6,0,0,7,0,0,7,1,0\n"
                                      "POLYGON 0,0,0,1,0,0,1,1,0\nPOLYGON 2,0,0,3,0,0,3,1,0\n"
                                      "POLYGON 4,0,0,5,0,0,5,1,0\n");
    EXPECT_FALSE(p.NormalView()); // rebuilt in the same mode
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    // One undo has to bring back the whole text. Were removing and appending separate steps, lines
    // would be missing here.
    e.View().undo();
    EXPECT_EQ(e.View().toPlainText(), text);
}

TEST(TextOutlines, FillTheBoxOfTheText) {
    const QtTextOutlines outlines;
    const std::vector<language::Contour> contours = outlines.Outlines("Ab", 40, 10);
    ASSERT_GE(contours.size(), 2u); // the A has a hole, the b one too
    float maxX = 0, maxY = 0;
    for (const language::Contour& c : contours)
        for (const auto& p : c) {
            EXPECT_GE(p[0], -0.001f);
            EXPECT_GE(p[1], -0.001f);
            maxX = std::max(maxX, p[0]);
            maxY = std::max(maxY, p[1]);
        }
    // The outline reaches both far edges, so the width and the height are fitted separately and
    // the letters are stretched to the box.
    EXPECT_NEAR(maxX, 40, 0.01);
    EXPECT_NEAR(maxY, 10, 0.01);
    EXPECT_TRUE(outlines.Outlines("", 40, 10).empty());
}

} // namespace
} // namespace formwerk
