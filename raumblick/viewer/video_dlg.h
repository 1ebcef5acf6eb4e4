#pragma once
// "Create video": length, frame rate, still time at both ends, picture size, compressor and the
// camera movement of a video, with the `Vid*` settings of "raumblick.ini" that keep them.

#include "raumblick/scene/avi_writer.h"

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace platform {
class ProfileFile;
}

namespace raumblick {

class CRaumblickDoc;

struct VideoSettings {
    int VidFcc = kFourccUncompressed;
    int VidQuality = 10000;
    int VidDataRate = 0;
    int VidFps = 10;
    int VidDauer = 3;
    int VidBewegung = 1; // 0 from one position to another, 1 around the focus, 2 to one side
    int VidRichtung = 0;
    int VidVon = -1;
    int VidNach = -1;
    int VidWinkel = 30;
    int VidSize = 160; // the picture width / 4
    int VidDauerVor = 0;
    int VidDauerNach = 0;
    std::string VidFile = "video.avi";

    void Load(const platform::ProfileFile& profile);
    void Save(platform::ProfileFile& profile) const;
    bool operator==(const VideoSettings&) const = default;
};

// Strings of the video recording.
inline constexpr const char* kTextVideoFilter = "Video file (*.avi)|*.avi|All files (*.*)|*.*||";  // 141
inline constexpr const char* kTextVideoFileTitle = "Create video file";                            // 142
inline constexpr const char* kTextUncompressed = "(uncompressed)";                                 // 145
inline constexpr const char* kTextChooseCompressor = "Choose compression program";                 // 146
inline constexpr const char* kTextTwoPositions = "Please chose two different positions of camera"; // 147
inline constexpr const char* kTextVideoCreated = "Video successfull created!";                     // 149
inline constexpr const char* kTextCancelVideo = "Cancel video creation?";                          // 150
inline constexpr const char* kTextPictureCounter = "Picture %i/%i";                                // 152

class CVideoDlg : public QDialog {
public:
    // viewWidth, viewHeight: the view's client size, which caps the picture width.
    CVideoDlg(const CRaumblickDoc& doc, const VideoSettings& settings, int viewWidth, int viewHeight,
              QWidget* parent = nullptr);

    VideoSettings Values() const;
    bool Preview() const { return m_preview; }
    // The picture size the video gets: width = size x 4, height from the view's aspect, both
    // multiples of 4.
    int VideoWidth() const;
    int VideoHeight() const;

    QSpinBox* Length() const { return m_length; }
    QSpinBox* FramesPerSecond() const { return m_fps; }
    QSpinBox* StillBefore() const { return m_before; }
    QSpinBox* StillAfter() const { return m_after; }
    QRadioButton* Movement(int i) const { return m_movement[i]; }
    QRadioButton* Direction(int i) const { return m_direction[i]; }
    QComboBox* From() const { return m_from; }
    QComboBox* To() const { return m_to; }
    QSlider* Size() const { return m_size; }
    QLabel* SizeText() const { return m_sizeText; }
    QLabel* CompressorText() const { return m_compressorText; }
    // "Change...": uncompressed or Motion JPEG.
    void ChangeCompressor();

    void accept() override;
    void StartPreview();

private:
    void MovementChanged();
    void UpdateVideoSize();
    bool Check();

    VideoSettings m_start;
    float m_aspect = 0.75f;
    int m_compressor = kFourccUncompressed;
    bool m_preview = false;
    QSpinBox *m_length = nullptr, *m_fps = nullptr, *m_angle = nullptr, *m_before = nullptr,
             *m_after = nullptr;
    QRadioButton* m_movement[3] = {};
    QRadioButton* m_direction[2] = {};
    QComboBox *m_from = nullptr, *m_to = nullptr;
    QSlider* m_size = nullptr;
    QLabel *m_sizeText = nullptr, *m_compressorText = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace raumblick
