#include "formwerk/editor_test_support.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/statement_transform.h"

#include <gtest/gtest.h>

namespace formwerk {
namespace {

TEST(TransformStatementLine, MirrorsAndTurns) {
    const struct {
        const char* line;
        TransformKind kind;
        const char* result; // nullptr: unchanged
    } cases[] = {
        {"box 1,2,0, 3,4,5, 1", TransformKind::MirrorX, "box 1,-2,0,3,-4,5,4"},
        {"polygon 1,0,0, 2,0,0, 2,1,0", TransformKind::MirrorY, "polygon -2,1,0,-2,0,0,-1,0,0"},
        {"polygon 1,0,0, 2,0,0, 2,1,0", TransformKind::Turn180, "polygon -1,0,0,-2,0,0,-2,-1,0"},
        // Unchanged numbers keep their text, changed ones are exact, zero has no sign.
        {"BOX -0,1.25,0.50,3.333,-4,5 // Kasten", TransformKind::MirrorY,
         "BOX 0,1.25,0.50,-3.333,-4,5 // Kasten"},
        {"  Box +7,1e1,0,1,1,1", TransformKind::Turn180, "  Box -7,-1e1,0,-1,-1,1"},
        // The turn re-codes the faces mask as both mirrors do.
        {"box 0,0,0,1,1,1,3", TransformKind::Turn180, "box 0,0,0,-1,-1,1,12"},
        {"box 0,0,0,1,1,1,63", TransformKind::MirrorY, "box 0,0,0,-1,1,1,63"},
        {"box 0,0,0,1,1,1,66", TransformKind::MirrorX, "box 0,0,0,1,-1,1,2"},
        {"box 0,0,0,1,1,1,1e30", TransformKind::MirrorY, "box 0,0,0,-1,1,1,0"}, // no mask, no overflow
        {"hexaeder 0,0,0,1,0,0,1,1,0,0,1,0,0,0,1,1,0,1,1,1,1,0,1,1,49", TransformKind::MirrorX,
         "hexaeder 0,0,0,0,-1,0,1,-1,0,1,0,0,0,0,1,0,-1,1,1,-1,1,1,0,1,56"},
        {"rechteck2d 0,0,20,10,1", TransformKind::MirrorY, "rechteck2d 0,0,-20,10,1"},
        {"rechteck2d\t0,0,20,10,1", TransformKind::MirrorX, "rechteck2d 0,0,20,-10,1"},
        {"pyramide 1,2,3,4,5,6", TransformKind::Turn180, "pyramide -1,-2,3,4,5,6"},
        {"color 1,0,0", TransformKind::MirrorX, nullptr},
        {"box 1,2,3", TransformKind::MirrorX, nullptr}, // too few numbers
        {"", TransformKind::MirrorX, nullptr},
        {"// box 1,2,0,3,4,5", TransformKind::MirrorX, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> out = TransformStatementLine(c.line, c.kind);
        if (c.result) {
            EXPECT_EQ(out, std::optional<std::string>(c.result)) << c.line;
        } else {
            EXPECT_FALSE(out) << c.line;
        }
    }
}

TEST(TransformStatementLine, TheTableReversesPolygonsOfEveryLength) {
    for (const MirrorEntry& e : MirrorTemplate)
        for (std::size_t p = 0; p < e.swap.size(); ++p)
            if (e.swap[p]) {
                EXPECT_EQ(e.swap[e.swap[p] - 1], p + 1) << e.keyword << " " << p;
            }
    EXPECT_EQ(TransformStatementLine("polygon 1,0,0,2,0,0,3,0,0,4,0,0,5,0,0", TransformKind::MirrorX),
              "polygon 5,0,0,4,0,0,3,0,0,2,0,0,1,0,0");
}

TEST(TransformStatementLine, KeysWalkDownTheText) {
    test::Editor e;
    e.View().setPlainText("box 1,2,0, 3,4,5, 1\ncolor 1,0,0\npolygon 1,0,0, 2,0,0, 2,1,0\n");
    e.PutCaret(0, 4);
    ASSERT_TRUE(e.Frame().ExecuteCommand(kMirrorX));
    ASSERT_TRUE(e.Frame().ExecuteCommand(kMirrorY)); // colour: unchanged, caret on
    ASSERT_TRUE(e.Frame().ExecuteCommand(kMirrorY));
    EXPECT_EQ(e.View().toPlainText(), "box 1,-2,0,3,-4,5,4\ncolor 1,0,0\npolygon -2,1,0,-2,0,0,-1,0,0\n");
    EXPECT_EQ(e.View().CaretLine(), 3);
    e.View().undo();
    EXPECT_EQ(e.View().LineText(2), "polygon 1,0,0, 2,0,0, 2,1,0");
}

} // namespace
} // namespace formwerk
