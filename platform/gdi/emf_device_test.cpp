// The metafile device: the records a reader walks, and a real converter reading the result.

#include "platform/gdi/emf_device.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace platform;

std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::int32_t I32(const std::string& b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

struct Record {
    std::uint32_t type;
    std::size_t at;
    std::uint32_t size;
};

// Walks the records as a reader does; fails the test when a size does not add up.
std::vector<Record> Walk(const std::string& bytes) {
    std::vector<Record> out;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        const Record r{U32(bytes, at), at, U32(bytes, at + 4)};
        EXPECT_GE(r.size, 8u);
        EXPECT_EQ(r.size % 4, 0u) << "record " << r.type;
        EXPECT_LE(at + r.size, bytes.size());
        if (r.size < 8 || at + r.size > bytes.size())
            break;
        out.push_back(r);
        at += r.size;
    }
    EXPECT_EQ(at, bytes.size());
    return out;
}

// A small plan-like drawing: a mapped line, a filled outline, a label and a picture.
void DrawSample(EmfDevice& dc) {
    dc.SetWindowExt({1000, -1000});
    dc.SetViewportExt({100, 100});
    dc.SetViewportOrg({10, 10});
    const PenGuard pen(dc, Pen::Solid(3, Rgb(200, 0, 0)));
    dc.MoveTo(0, 0);
    dc.LineTo(1000, -500);
    const BrushGuard brush(dc, Brush::SolidBrush(Rgb(0, 0, 255)));
    const Point outline[] = {{0, 0}, {500, 0}, {500, -500}, {0, -500}};
    dc.Polygon(outline);
    Font font;
    font.face = "D\xE9jaVu Sans"; // cp1252 e acute
    const FontGuard f(dc, font);
    dc.TextOut(100, -100, "Gleis \xB0");
    Image picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {0xFF00FF00, 0xFFFF0000};
    dc.DrawImage({0, 0, 200, -100}, picture);
}

} // namespace

TEST(EmfDeviceTest, TheRecordsAddUpAndTheHeaderTellsThem) {
    EmfDevice dc("Brambel EMF-Export");
    DrawSample(dc);
    const std::string bytes = dc.Bytes();
    const std::vector<Record> records = Walk(bytes);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records.front().type, 1u);
    EXPECT_EQ(records.back().type, 14u);
    EXPECT_EQ(U32(bytes, 40), 0x464D4520u); // signature
    EXPECT_EQ(U32(bytes, 48), bytes.size());
    EXPECT_EQ(U32(bytes, 52), records.size());
    // The description: the application part, then an empty picture part.
    const std::uint32_t chars = U32(bytes, 60), offset = U32(bytes, 64);
    std::u16string description;
    for (std::uint32_t i = 0; i < chars; ++i)
        description.push_back(static_cast<char16_t>(U32(bytes, offset + 2 * i) & 0xFFFF));
    EXPECT_EQ(description, std::u16string(u"Brambel EMF-Export\0\0", 20));
    // The line from (0,0) to (1000,-500) lands at device (10,10)-(110,60): the header's bounds
    // hold it with the pen's reach.
    EXPECT_LE(I32(bytes, 8), 10);
    EXPECT_LE(I32(bytes, 12), 10);
    EXPECT_GE(I32(bytes, 16), 110);
    EXPECT_GE(I32(bytes, 20), 60);
    std::map<std::uint32_t, int> count;
    for (const Record& r : records)
        ++count[r.type];
    EXPECT_EQ(count[54], 1); // line
    EXPECT_EQ(count[3], 1);  // polygon
    EXPECT_EQ(count[84], 1); // text
    EXPECT_EQ(count[81], 1); // picture
    // Each object is made once and selected; the polygon's four points are kept exactly.
    EXPECT_EQ(count[38], 1);
    EXPECT_EQ(count[39], 1);
    EXPECT_EQ(count[82], 1);
    for (const Record& r : records)
        if (r.type == 3) {
            ASSERT_EQ(U32(bytes, r.at + 24), 4u);
            EXPECT_EQ(I32(bytes, r.at + 28 + 8 * 2), 500);
            EXPECT_EQ(I32(bytes, r.at + 28 + 8 * 2 + 4), -500);
        }
}

TEST(EmfDeviceTest, ObjectsAreReplacedNotPiledUp) {
    EmfDevice dc("x");
    for (int i = 0; i < 5; ++i) {
        dc.SelectPen(Pen::Solid(1, Rgb(i, 0, 0)));
        dc.LineTo(i, i);
    }
    const std::string bytes = dc.Bytes();
    int made = 0, deleted = 0;
    for (const Record& r : Walk(bytes)) {
        made += r.type == 38;
        deleted += r.type == 40;
    }
    EXPECT_EQ(made, 5);
    EXPECT_EQ(deleted, 4); // all but the one selected last
}

TEST(EmfDeviceTest, AConverterDrawsTheMetafile) {
    if (std::system("command -v emf2svg-conv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "emf2svg-conv is not installed";
    const auto dir =
        std::filesystem::temp_directory_path() / ("emf_device_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        EmfDevice dc("Brambel EMF-Export");
        DrawSample(dc);
        std::ofstream(dir / "plan.emf", std::ios::binary) << dc.Bytes();
    }
    const std::string command = "emf2svg-conv -i '" + (dir / "plan.emf").string() + "' -o '" +
                                (dir / "plan.svg").string() + "' >/dev/null 2>&1";
    const int result = std::system(command.c_str());
    std::ifstream in(dir / "plan.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(result, 0);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The red line, the blue outline and the label are there.
    EXPECT_NE(svg.find("#C80000"), std::string::npos) << svg;
    EXPECT_NE(svg.find("#0000FF"), std::string::npos) << svg;
    EXPECT_NE(svg.find("Gleis"), std::string::npos) << svg;
}
