/*
 * Checks the naming rule on a table of cases, then writes real files into a test folder and reads
 * their headers back.
 */
#include "platform/base/test_folder.h"
#include "platform/image/picture_kit.h"
#include "raumblick/viewer/picture_export.h"

#include <gtest/gtest.h>

namespace raumblick {
namespace {

TEST(PictureExport, TheExtensionIsAddedUnlessItEndsExactlySo) {
    // The last case has an extension that belongs to the other filter: it counts as part of the
    // name, giving "shot.jpg.bmp".
    const struct {
        const char* name;
        int filter;
        const char* saved;
    } cases[] = {
        {"shot", 1, "shot.bmp"}, {"shot.bmp", 1, "shot.bmp"},     {"shot.BMP", 1, "shot.BMP.bmp"},
        {"shot", 2, "shot.jpg"}, {"shot.JPG", 2, "shot.JPG.jpg"}, {"shot.jpg", 1, "shot.jpg.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnsurePictureExtension(c.name, c.filter), c.saved) << c.name;
}

TEST(PictureExport, WritesBmpAndJpegAndSaysWhyAWriteFails) {
    platform::TestFolder folder;
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    // Both filters run the same checks, so size and depth must agree for BMP and JPEG; the 32-bit
    // source is stored with 24 bits.
    for (int filter : {1, 2}) {
        const auto path = folder.Path() / EnsurePictureExtension("shot", filter);
        ASSERT_EQ(WritePicture(picture, path, filter), "");
        const auto info = platform::ReadPictureInfo(path);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->width, 1600);
        EXPECT_EQ(info->height, 1200);
        EXPECT_EQ(info->bitCount, 24);
    }
    // The folder "missing" was not created, so the writer has to return a reason.
    EXPECT_NE(WritePicture(picture, folder.Path() / "missing" / "shot.bmp", 1), "");
}

} // namespace
} // namespace raumblick
