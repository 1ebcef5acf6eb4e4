/*
 * Works out the pixel size of an exported picture and keeps it in proportion when one side is
 * typed. The preset goes from the plan's extents through ImageSizeFor to the dialog, while
 * WithImageWidth and WithImageHeight recompute both sides through Fit. The reference sides travel
 * inside ImageSizeValues, so each recalculation starts from the plan's own aspect and not from
 * already rounded pixels.
 */
#include "track/document/image_size.h"

#include "platform/base/c_number.h"
#include "track/document/edit_prompts.h"
#include "track/document/track_doc.h"

#include <algorithm>
#include <cstdint>

namespace {

int Side(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, 1, kMaxImageSide));
}

// The typed side a and the side b that follows it over the reference sides refA and refB.
void Fit(int typed, int refA, int refB, int& a, int& b) {
    a = Side(typed);
    // Without a usable aspect each side is only clamped, which also keeps the divisions below away
    // from zero.
    if (refA <= 0 || refB <= 0) {
        b = Side(b);
        return;
    }
    // 64 bits, since a reference side times 5000 can pass the int range. With refA 1000, refB 2000
    // and 4000 typed, other is 8000; it is cut to 5000 and a becomes 1000 * 5000 / 2000 = 2500.
    int64_t other = static_cast<int64_t>(refB) * a / refA;
    if (other > kMaxImageSide) {
        other = kMaxImageSide;
        a = Side(static_cast<int64_t>(refA) * other / refB);
    } else if (other < 1) {
        other = 1;
        // At 3000 to 1 with 1000 typed, other comes out as 0; b becomes 1 and a grows to 3000.
        a = Side(std::max<int64_t>(a, static_cast<int64_t>(refA) / refB));
    }
    b = static_cast<int>(other);
}

} // namespace

ImageSizeValues WithImageWidth(const ImageSizeValues& values, int width) {
    ImageSizeValues v = values;
    Fit(width, v.refWidth, v.refHeight, v.width, v.height);
    return v;
}

ImageSizeValues WithImageHeight(const ImageSizeValues& values, int height) {
    ImageSizeValues v = values;
    Fit(height, v.refHeight, v.refWidth, v.height, v.width);
    return v;
}

ImageSizeValues ImageSizeFor(int refWidth, int refHeight) {
    ImageSizeValues v;
    v.refWidth = refWidth;
    v.refHeight = refHeight;
    if (refWidth >= refHeight) {
        v.width = 1000;
        v.height = Side(static_cast<int64_t>(static_cast<double>(refHeight) / refWidth * 1000.0));
    } else {
        v.height = 1000;
        v.width = Side(static_cast<int64_t>(static_cast<double>(refWidth) / refHeight * 1000.0));
    }
    return v;
}

bool CTrackDoc::ImageSizePreset(ImageSizeValues& values) const {
    const std::array<int, 4>& e = PlanExtents();
    int64_t width = static_cast<int64_t>(e[1]) - e[0];
    int64_t height = static_cast<int64_t>(e[3]) - e[2];
    if (m_elements.empty() || width < 0 || height < 0 || (width == 0 && height == 0))
        return false; // nothing to draw, and no aspect to keep
    // A plan of one straight line is one millimetre thick.
    width = std::max<int64_t>(width, 1);
    height = std::max<int64_t>(height, 1);
    // ImageSizeFor builds fresh values, so the colour depth has to be carried across.
    const bool bits24 = values.bits24;
    values = ImageSizeFor(static_cast<int>(width), static_cast<int>(height));
    values.bits24 = bits24;
    return true;
}

bool CTrackDoc::AskImageSize(bool needs24Bit, ImageSizeValues& values) {
    // The dialog edits this copy; the caller's values change only once it was accepted.
    ImageSizeValues preset;
    preset.bits24 = needs24Bit;
    if (!ImageSizePreset(preset))
        return false;
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunImageSizeDialog(*this, preset);
    // Runs before the result is looked at, so a cancelled dialog passes through here too.
    platform::UseCNumericLocale();
    if (!ok)
        return false;
    values = preset;
    return true;
}
