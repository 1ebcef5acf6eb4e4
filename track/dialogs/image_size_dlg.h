#pragma once
// The "Image size" dialog of the picture export: width and height in pixels, kept to the plan's
// aspect ratio as either is typed, and the colour depth. It hands back ImageSizeValues.

#include "platform/ui/dialog.h"
#include "track/document/image_size.h"

#include <string>

namespace platform {
class QtModalRunner;
}

class CImageSizeDlg : public platform::Dialog {
public:
    static constexpr int kId = 302;
    static constexpr int kWidth = 196, kHeight = 197, kSpinWidth = 493, kSpinHeight = 494, k24Bit = 495;

    explicit CImageSizeDlg(const ImageSizeValues& values);

    int Run() { return DoModal(); }
    // The width or the height was typed: the other follows with the plan's aspect ratio.
    void WidthTyped(const std::string& text);
    void HeightTyped(const std::string& text);
    // The colour depth came preset: the export needs 24 bits and the check stays set.
    bool Is24BitFixed() const { return m_b24BitFixed; }

    ImageSizeValues Values() const;
    void DoDataExchange(platform::DataExchange& dx) override;

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_b24Bit = 0;
    int m_nRefWidth = 0;
    int m_nRefHeight = 0;

private:
    void Take(const ImageSizeValues& v);
    bool m_b24BitFixed = false;
};

// Registers the window form of the dialog.
void RegisterImageSizeForm(platform::QtModalRunner& runner);
