#include "track/dialogs/picture_file_dialog.h"

#include <gtest/gtest.h>

TEST(PictureFileDialog, EachPairBecomesOneFilterInBothCases) {
    const QStringList filters =
        PictureNameFilters("BMP file (*.bmp)|*.bmp|GIF file (*.gif)|*.gif|JPG file (*.jpg)|*.jpg||");
    EXPECT_EQ(filters,
              (QStringList{"BMP file (*.bmp *.BMP)", "GIF file (*.gif *.GIF)", "JPG file (*.jpg *.JPG)"}));
    EXPECT_EQ(PictureNameFilters("Pictures|*.png||"), QStringList{"Pictures (*.png *.PNG)"});
    EXPECT_TRUE(PictureNameFilters("").isEmpty());
}
