#pragma once
// An AVI video of 24-bit pictures: one video stream, uncompressed ("DIB ") or Motion JPEG
// ("MJPG"), every frame a key frame, with an index. A file is valid after CloseAvi however many
// frames it got, so a recording that is stopped keeps what it wrote.

#include "platform/image/dib.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace raumblick {

// The compressor codes the video dialog offers: -1 (the stored default) and "DIB " write
// uncompressed pictures.
inline constexpr int32_t kFourccUncompressed = -1;
constexpr int32_t Fourcc(const char (&code)[5]) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(code[0])) |
                                static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
                                static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24);
}
inline constexpr int32_t kFourccDib = Fourcc("DIB ");
inline constexpr int32_t kFourccMjpeg = Fourcc("MJPG");
// Uncompressed videos beyond this are refused before the first frame.
inline constexpr uint64_t kMaxUncompressedVideoBytes = uint64_t(1) << 30;

// ".avi" appended unless the name holds "avi" anywhere.
std::string EnsureAviExtension(const std::string& name);
// The frames written: each picture once, the first and the last again for the seconds they stand.
int VideoFrameCount(int pictures, int framesPerSecond, int stillBefore, int stillAfter);

class AviWriter {
public:
    ~AviWriter() { CloseAvi(); }

    // Width and height of the pictures; each side is rounded down to a multiple of 4.
    void SetFrameSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The bytes of one uncompressed picture.
    uint32_t ImageSize() const;

    // Opens the file (its name through EnsureAviExtension) for frames at `framesPerSecond`; 0 on
    // success, else a failure code with LastError() saying why. `plannedFrames` lets an
    // uncompressed video that would pass kMaxUncompressedVideoBytes be refused at once.
    int InitAviEngine(int32_t compressor, const std::filesystem::path& path, int quality, int dataRate,
                      int framesPerSecond, int plannedFrames);
    // One frame, from a 24-bit picture of the frame size; false with LastError() set.
    bool AddAviFrame(const platform::Dib& picture);
    // Writes the index and the sizes; the file is complete after it.
    bool CloseAvi();

    const std::string& LastError() const { return m_error; }
    const std::filesystem::path& FileName() const { return m_path; }
    int FramesWritten() const { return static_cast<int>(m_index.size()); }

private:
    struct IndexEntry {
        uint32_t offset, size;
    };
    bool Fail(const std::string& error);

    int m_width = 0, m_height = 0;
    int32_t m_compressor = kFourccDib;
    int m_fps = 1, m_quality = 10000;
    std::filesystem::path m_path, m_partPath;
    std::ofstream m_file;
    std::streamoff m_moviStart = 0;
    uint32_t m_largestFrame = 0;
    std::vector<IndexEntry> m_index;
    std::string m_error = "Ok";
};

} // namespace raumblick
