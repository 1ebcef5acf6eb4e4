/*
 * Checks the DXF writer on its own, without the rib drawing: the exact groups of header, lines and
 * texts, the positions of the grid and the behaviour of saving. Most checks compare pieces of the
 * finished text byte for byte. Where Python with ezdxf is installed, a real reader also has to
 * accept the saved file.
 */
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/rib_dxf.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace raumblick {
namespace {

std::string FileText(const std::filesystem::path& path) {
    // Opened as binary so that CR LF reaches the comparison unchanged.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A rib 1,000 mm long and 50 mm deep (drawing units are tenths of a millimetre).
TEST(RibDxf, HeaderEntitiesAndTheClosingTextAsTheFileWantsThem) {
    RibDxfWriter dxf(10000, 500);
    dxf.MoveTo(0, 0); // a move writes nothing
    dxf.LineTo(0, 200);
    // Starts where the line before it ended, at (0, 200), since no move stands between them.
    dxf.LineTo(10000, 200, true);
    // The line break inside the text must come out as a blank, or "north" would be read as a group
    // code.
    dxf.Text(150, 40, "Rib 1\nnorth", 1, 90);
    dxf.Text(0, 0, "", 0, 0);
    const std::string text = dxf.Finished();
    // A backward search from position 0 can only match at the very start, so this fixes the
    // beginning of the file; the same is done for the entities below.
    EXPECT_EQ(
        text.rfind(
            "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n9\r\n$INSUNITS\r\n70\r\n4\r\n",
            0),
        0u);
    // The extent is (10000 + 1) x 0.1 and (500 + 1) x 0.1.
    EXPECT_NE(
        text.find("9\r\n$EXTMIN\r\n10\r\n0\r\n20\r\n0\r\n9\r\n$EXTMAX\r\n10\r\n1000.10\r\n20\r\n50.10\r\n"),
        std::string::npos);
    EXPECT_NE(
        text.find("3\r\nTunnelstrecke\r\n72\r\n65\r\n73\r\n2\r\n40\r\n0.5\r\n49\r\n0.25\r\n49\r\n-0.25\r\n"),
        std::string::npos);
    // The entities are checked from behind the section's opening, so the tables before it cannot
    // satisfy a search by chance.
    const std::size_t entities = text.find("2\r\nENTITIES\r\n");
    ASSERT_NE(entities, std::string::npos);
    const std::string body = text.substr(entities + std::string("2\r\nENTITIES\r\n").size());
    EXPECT_EQ(body.rfind("0\r\nLINE\r\n8\r\n0\r\n6\r\nCONTINUOUS\r\n62\r\n0\r\n10\r\n0.00\r\n20\r\n0."
                         "00\r\n30\r\n0\r\n11\r\n"
                         "0.00\r\n21\r\n20.00\r\n31\r\n0\r\n0\r\nLINE\r\n8\r\n0\r\n6\r\nDOT\r\n",
                         0),
              0u);
    EXPECT_NE(
        body.find(
            "40\r\n3\r\n50\r\n90\r\n72\r\n1\r\n10\r\n15.00\r\n20\r\n4.00\r\n30\r\n0\r\n11\r\n15.00\r\n21\r\n"
            "4.00\r\n31\r\n0\r\n1\r\nRib 1 north\r\n"),
        std::string::npos);
    EXPECT_EQ(body.find("TEXT", body.find("Rib 1")), std::string::npos); // the empty text wrote nothing
    // Every line ends in CR LF, the last one has no end.
    EXPECT_TRUE(text.ends_with("0\r\nENDSEC\r\n0\r\nEOF"));
    // The index at - 1 stays inside the text because the file begins with "0" and not with a line
    // end.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_EQ(text[at - 1], '\r') << at;
}

TEST(RibDxf, TheGridAndAFileThatACadReaderTakes) {
    platform::TestFolder folder;
    RibDxfWriter dxf(250, 320);
    dxf.Grid(-20);
    const std::string text = dxf.Finished();
    // Verticals at 0, 100, 200; horizontals at 80, 180, 280.
    std::size_t lines = 0;
    // The line end in the search text makes sure that only the entity name on a line of its own is
    // counted.
    for (std::size_t at = text.find("LINE\r\n"); at != std::string::npos; at = text.find("LINE\r\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 6u);
    // The horizontal at 80 units, 8.00 mm, runs over the full width of 250 units to 25.00 mm.
    EXPECT_NE(text.find("20\r\n8.00\r\n30\r\n0\r\n11\r\n25.00\r\n21\r\n8.00\r\n"), std::string::npos);

    const auto path = folder.Path() / "rib.dxf";
    ASSERT_TRUE(dxf.Save(path));
    EXPECT_EQ(FileText(path), text);
    // Comes after the byte comparison, so a machine without ezdxf still checks the file's content.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string check = "/usr/bin/python3 -c \"import sys, ezdxf; d = ezdxf.readfile(sys.argv[1]); "
                              "sys.exit(0 if len(d.modelspace().query('LINE')) == 6 else 1)\" " +
                              path.string();
    EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST(RibDxf, AFailedSaveSaysSoAndLeavesNoFile) {
    platform::TestFolder folder;
    // Must exist before the save so that it receives the message.
    platform::MessageRecorder messages;
    RibDxfWriter dxf(10, 10);
    EXPECT_FALSE(dxf.Save(folder.Path() / "missing" / "rib.dxf"));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, kTextDxfNotCreated);
    // Saving does not create the folder it lacks, so nothing at all is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

} // namespace
} // namespace raumblick
