#include "track/view/picture_memory.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

// The picture has the size asked for with RGB32 pixels that can be drawn on and read back, in
// every row; a copy keeps its pixels when the picture is drawn on again, and the copy alone keeps
// the memory alive afterwards.
TEST(PlanPictureTest, NewPictureHoldsItsPixels) {
    QImage picture = NewPlanPicture(QSize(123, 77));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(123, 77));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixel(122, 76, qRgb(200, 100, 50));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixel(61, 40), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixel(122, 76), qRgb(200, 100, 50));
    QImage copy = picture;
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(1, 2, 3));
    picture = QImage();
    EXPECT_EQ(copy.pixel(122, 76), qRgb(200, 100, 50));
}

TEST(PlanPictureTest, EmptySizeGivesNoPicture) {
    for (const QSize size : {QSize(0, 10), QSize(10, 0), QSize(-1, 5)})
        EXPECT_TRUE(NewPlanPicture(size).isNull()) << size.width() << "x" << size.height();
}

} // namespace
