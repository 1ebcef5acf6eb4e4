#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/status_file.h"
#include "raumblick/scene/tr3_test_support.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace raumblick {
namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

float FloatAt(const std::vector<uint8_t>& bytes, std::size_t at) {
    float v = 0;
    std::memcpy(&v, bytes.data() + at, 4); // little-endian on every machine we build for
    return v;
}

// Slot 1 used and named, slot 2 unused but moved, slot 20 with a long name; light and the
// current camera set. The planner's test reads the same bytes (raumblick/scene/testdata).
CRaumblickDoc StatusDoc() {
    CRaumblickDoc doc;
    doc.m_cameras[0] = {"A", 100, 40, -200, 300, 0, -250, 30, 1};
    doc.m_cameras[1] = {"", 1, 2, 3, 4, 5, 6, 45, 0};
    doc.m_cameras[19].name = std::string(300, 'n');
    doc.m_minX = -120;
    doc.m_minY = 75;
    const float light[5] = {0.7f, 0.3f, 15, 30, 30};
    std::copy(std::begin(light), std::end(light), doc.m_lighting);
    doc.m_currentCamera = {"", 10, 20, -30, 40, 0, -60, 25, 1};
    doc.m_currentCameraValid = true;
    return doc;
}

TEST(StatusFile, WritesTheCameraBlockShiftedAndTheNamesInArchiveForm) {
    const std::vector<uint8_t> bytes = StatusFileBytes(StatusDoc());
    // 20 records, origin, 18 empty names, "A", the long form of 300, light, current camera.
    ASSERT_EQ(bytes.size(), 580u + 8 + 18 + 2 + (3 + 300) + 20 + 29);
    EXPECT_EQ(FloatAt(bytes, 0), 150);  // eye x + 50
    EXPECT_EQ(FloatAt(bytes, 8), -250); // eye z - 50
    EXPECT_EQ(FloatAt(bytes, 24), 30);  // view angle
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(FloatAt(bytes, 29), 51); // an unused slot is shifted too
    EXPECT_EQ(bytes[57], 0);
    int32_t originX = 0;
    std::memcpy(&originX, bytes.data() + 580, 4);
    EXPECT_EQ(originX, -120);
    EXPECT_EQ(bytes[588], 1);
    EXPECT_EQ(bytes[589], 'A');
    const std::size_t longName = 588 + 2 + 18;
    EXPECT_EQ(bytes[longName], 255);
    EXPECT_EQ(bytes[longName + 1] | bytes[longName + 2] << 8, 300);
    EXPECT_EQ(FloatAt(bytes, bytes.size() - 29), 60); // current eye x + 50

    const std::filesystem::path kept =
        std::filesystem::path(BRAMBEL_SOURCE_DIR) / "raumblick" / "scene" / "testdata" / "status3d.tmp";
    const char* update = std::getenv("BRAMBEL_UPDATE_FIXTURES");
    if (update && std::string(update) == "1")
        test::WriteBytesFile(kept, bytes);
    EXPECT_EQ(bytes, FileBytes(kept));
}

TEST(StatusFile, IsWrittenOnlyWhenDueAndAFailureKeepsTheOldFile) {
    platform::TestFolder folder;
    const std::filesystem::path file = folder.Path() / kStatusFileName;
    CRaumblickDoc doc = StatusDoc();
    ASSERT_TRUE(WriteStatusFile(doc, folder.Path(), true));
    EXPECT_FALSE(std::filesystem::exists(file)); // embedded
    doc.m_currentCameraValid = false;
    ASSERT_TRUE(WriteStatusFile(doc, folder.Path(), false));
    EXPECT_FALSE(std::filesystem::exists(file)); // never shown
    doc.m_currentCameraValid = true;
    ASSERT_TRUE(WriteStatusFile(doc, folder.Path(), false));
    EXPECT_EQ(FileBytes(file), StatusFileBytes(doc));
    // A stale file is replaced, not a reason to give up.
    doc.m_cameras[0].name = "B";
    ASSERT_TRUE(WriteStatusFile(doc, folder.Path(), false));
    EXPECT_EQ(FileBytes(file), StatusFileBytes(doc));

    platform::MessageRecorder messages;
    EXPECT_FALSE(WriteStatusFile(doc, folder.Path() / "missing", false));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, kTextStatusFileNotCreated);
}

} // namespace
} // namespace raumblick
