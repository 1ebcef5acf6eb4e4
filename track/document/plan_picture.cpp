/*
 * Turns a block of ARGB pixels into a BMP or JPEG file and asks the user for the values of such a
 * picture. WritePlanPicture first checks size and span, then converts the pixels to one Dib that
 * goes to a single writer. Standard exceptions from that work are caught and returned as text.
 * AskPictureSize lets the dialog work on a copy, so a cancel leaves the caller's values alone.
 */
#include "track/document/plan_picture.h"

#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/image/color_reduction.h"
#include "platform/image/dib.h"
#include "platform/image/dib_file.h"
#include "track/document/edit_prompts.h"
#include "track/document/image_size.h"
#include "track/document/track_doc.h"

#include <exception>

namespace {

constexpr int kJpegQuality = 100;

} // namespace

bool PlanPictureFits(int width, int height) {
    // Sides below 1 must go first: a negative int would turn into a huge size_t in the product
    // below.
    if (width < 1 || height < 1 || width > platform::Dib::kMaxSide || height > platform::Dib::kMaxSide)
        return false;
    // The drawing surface holds four bytes a pixel, more than any picture written from it.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 <= platform::Dib::kMaxBytes;
}

std::string WritePlanPicture(const std::filesystem::path& path, int width, int height,
                             std::span<const uint32_t> pixels, std::size_t stride, bool jpeg, bool bits24) {
    // The last row needs only width words: 3 x 2 pixels with a stride of 4 need 7.
    if (!PlanPictureFits(width, height) || stride < static_cast<std::size_t>(width) ||
        pixels.size() < stride * static_cast<std::size_t>(height - 1) + static_cast<std::size_t>(width))
        return platform::PathForMessage(path) + ": no picture of " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels to write";
    try {
        const platform::Dib picture = platform::DibFromArgb32(width, height, pixels, stride);
        if (jpeg)
            return platform::DibWriteJpg(path, picture, kJpegQuality, 0);
        if (bits24)
            return platform::DibWriteBmp(path, picture);
        return platform::DibWriteBmp(path, platform::DibReduceColors(picture, 8));
    } catch (const std::exception& e) {
        // Out of memory or a picture the converters refuse: nothing was written.
        return platform::PathForMessage(path) + ": " + e.what();
    }
}

bool CTrackDoc::AskPictureSize(bool jpeg, ImageSizeValues& values) {
    ImageSizeValues shown = values;
    // JPEG pictures are always 24 bits: the switch is set at every showing.
    if (jpeg)
        shown.bits24 = true;
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunImageSizeDialog(*this, shown);
    // Runs before the result is tested, so a cancel passes through it too.
    platform::UseCNumericLocale();
    if (!ok)
        return false;
    if (jpeg)
        shown.bits24 = true;
    values = shown;
    return true;
}
