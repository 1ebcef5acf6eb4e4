/*
 * Tests the export reader on files built in memory by MakeTr3: header values and record counts,
 * every shortened length of a whole export, the messages for damaged input, and reading through a
 * path. The record bytes are laid out here by hand, apart from the lengths in SkipTr3Record, so a
 * length changed on one side alone puts the walk out of step.
 */
#include "platform/base/archive.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/tr3_reader.h"
#include "raumblick/scene/tr3_test_support.h"

#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

using test::MakeTr3;
using test::StraightRecords;

// The first vector is taken by value, so the caller's copy stays as it was.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One record of every kind with fields of varying length, in both forms where there are two.
std::vector<uint8_t> RecordsOfEveryKind() {
    // Kinds 0x00 and 0x0F are not written here; StraightRecords supplies them.
    platform::ArchiveWriter w;
    w.WriteByte(0x02); // polygon of three points
    w.WriteInt(-67);
    w.WriteByte(3);
    // Three points of 8 bytes each, matching the count byte before.
    w.WriteZeros(24);
    w.WriteByte(0x03);
    w.WriteByte(4);
    for (uint8_t kind : {0x01, 0x0B}) {
        w.WriteByte(kind);
        w.WriteZeros(28);
    }
    for (uint8_t kind : {0x04, 0x08, 0x09}) {
        w.WriteByte(kind);
        w.WriteZeros(12);
    }
    w.WriteByte(0x05);
    w.WriteZeros(33);
    w.WriteByte(0x06);
    w.WriteZeros(16);
    w.WriteString("Spante 1");
    w.WriteByte(0x07);
    w.WriteZeros(8);
    // The form byte decides the length of what follows, so both lengths need a record.
    for (uint8_t form : {0, 1}) {
        w.WriteByte(0x0C);
        w.WriteZeros(24);
        w.WriteString("kulisse.jpg");
        w.WriteByte(form);
        w.WriteZeros(form == 0 ? 8 : 20);
    }
    w.WriteByte(0x0D);
    w.WriteZeros(27);
    w.WriteByte(0x0E);
    w.WriteZeros(9);
    w.WriteByte(0x10);
    w.WriteZeros(24);
    w.WriteString("Kamera");
    w.WriteInt(0);
    w.WriteByte(0xF9);
    w.WriteZeros(74);
    w.WriteByte(0xFA);
    w.WriteZeros(18);
    w.WriteByte(0xFB);
    w.WriteZeros(3);
    w.WriteString("haus.fwk");
    w.WriteZeros(30);
    return std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().end());
}

TEST(Tr3Reader, ReadsTheHeaderAndFramesTheRecords) {
    for (bool withPreview : {true, false}) {
        SCOPED_TRACE(withPreview);
        // The flag goes to the writer and the reader alike, since the bytes do not tell which
        // layout they have.
        const Tr3Summary s =
            ReadTr3(MakeTr3("C:\\Plaene\\Bahnhof.tra", StraightRecords(), withPreview), withPreview);
        const Tr3Header& h = s.header;
        EXPECT_EQ(h.hasPreview, withPreview);
        // Without a preview the reader leaves the width at its default of 0.
        EXPECT_EQ(h.previewWidth, withPreview ? 400u : 0u);
        EXPECT_EQ(h.planPath, "C:\\Plaene\\Bahnhof.tra");
        EXPECT_EQ(h.modelFolder, "models");
        EXPECT_EQ(h.gaugeRatio, 1.0f);
        EXPECT_EQ(h.scaleRatio, 87.0f);
        EXPECT_EQ(h.roughness, 4);
        EXPECT_EQ(h.landscapeMode, 2);
        EXPECT_EQ(h.routeWidth, 70);
        EXPECT_EQ(h.ribThickness, 16);
        EXPECT_EQ(h.surfaceHeight[2], 61);
        EXPECT_EQ(h.wireOption, 1);
        EXPECT_EQ(h.detail, 2);
        EXPECT_EQ(h.ballastSpacing, 80);
        EXPECT_EQ(h.minX, -100);
        EXPECT_EQ(h.maxY, 450);
        EXPECT_EQ(h.baseHeight, 0);
        EXPECT_EQ(h.cameraOffsetZ, -20.0f);
        EXPECT_EQ(h.cameraNames[3], "Bahnhof");
        EXPECT_EQ(h.lighting[4], 30.0f);
        // Element header, end point, width, segment and end point; section ends are counted apart.
        EXPECT_EQ(s.records, 5u);
        EXPECT_EQ(s.sectionEnds, 4u);
    }
    // Seventeen kinds, with the backdrop written in both forms, make 18.
    EXPECT_EQ(ReadTr3(MakeTr3("p", RecordsOfEveryKind())).records, 18u);
}

TEST(Tr3Reader, RefusesEveryCutOfAWholeExport) {
    const std::vector<uint8_t> whole = MakeTr3("plan.tra", Concat(StraightRecords(), RecordsOfEveryKind()));
    // Runs from empty input, where already the mark cannot be read, to a file lacking only its
    // final 0xFC.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::span<const uint8_t> cut(whole.data(), size);
        EXPECT_THROW(ReadTr3(cut), Tr3Error) << size;
    }
}

TEST(Tr3Reader, NamesWhatIsWrong) {
    const std::vector<uint8_t> good = MakeTr3("plan.tra");
    std::vector<uint8_t> wrongMark = good;
    wrongMark[0] = 0x41;
    std::vector<uint8_t> swappedEnds = good;
    // With no records the file closes with FF FE FD FC. The swap gives FE FF FD FC, so the walk
    // meets 0xFE while 0xFF is due.
    std::swap(swappedEnds[swappedEnds.size() - 4], swappedEnds[swappedEnds.size() - 3]);
    std::vector<uint8_t> noLastEnd(good.begin(), good.end() - 1);
    // The count of 200 asks for 1600 bytes, but only three bytes and the four section ends follow.
    std::vector<uint8_t> longPolygon = MakeTr3("plan.tra", {0x02, 0, 0, 0, 0, 200, 1, 2, 3});
    // The garbage case passes the mark check, as its bytes equal the mark, and then fails on the
    // preview, for which 64 bytes are too few.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"wrong mark", wrongMark, "first byte is 0x41"},
        {"swapped section ends", swappedEnds, "section end 0xFE"},
        {"no last section end", noLastEnd, "before its section end 0xFC"},
        {"polygon past the end", longPolygon, "points of a polygon"},
        {"garbage", std::vector<uint8_t>(64, 0xC8), "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadTr3(c.bytes);
            ADD_FAILURE() << "read without error";
        } catch (const Tr3Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(Tr3Reader, ReadsAFileByItsPathAndNamesOneItCannotOpen) {
    platform::TestFolder folder;
    const std::string name = "Plan \"Ost\" Ärger \xE6\x97\xA5\xE6\x9C\xAC.tr3"; // also outside cp1252
    const std::filesystem::path path =
        folder.Path() / std::filesystem::path(reinterpret_cast<const char8_t*>(name.c_str()));
    {
        // The inner block closes the stream, so the bytes are on file before the reader opens it.
        std::ofstream out(path, std::ios::binary);
        const std::vector<uint8_t> bytes = MakeTr3("plan.tra", StraightRecords());
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The name is appended as raw UTF-8 bytes, because converting the whole path to a narrow
    // string could fail or alter characters outside the code page.
    const std::string utf8 = (folder.Path() / "").string() + name;
    EXPECT_EQ(ReadTr3File(utf8).records, 5u);
    try {
        ReadTr3File(utf8 + ".missing");
        ADD_FAILURE() << "read a missing file";
    } catch (const Tr3Error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot open"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace raumblick
