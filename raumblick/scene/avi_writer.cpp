/*
 * Writes an AVI file in one pass and goes back at the end for the numbers not known earlier.
 * `InitAviEngine` checks the settings and writes a fixed 224-byte header to a ".part" file,
 * `AddAviFrame` appends one chunk per picture and notes its place, and `CloseAvi` adds the index,
 * patches the sizes and renames the file. The frame size must be set before the start and stay the
 * same until the close, as the header and each picture check depend on it. The list of index
 * entries also serves as the frame count.
 */
#include "raumblick/scene/avi_writer.h"

#include "platform/image/jpeg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace raumblick {

namespace {

// Both flags have the same value but go to different places: this one into the main header, the
// next into each index entry.
constexpr uint32_t kHasIndex = 0x10;
constexpr uint32_t kKeyFrame = 0x10;
// Where the fields that are known only at the end sit in the file.
constexpr std::streamoff kRiffSize = 4;
// These offsets follow from the order of the writes in `InitAviEngine`; adding or removing a
// header field there moves them.
constexpr std::streamoff kTotalFrames = 48;
constexpr std::streamoff kSuggestedBuffer = 60;
constexpr std::streamoff kStreamLength = 140;
constexpr std::streamoff kStreamBuffer = 144;

// Lowest byte first, as RIFF files need on any machine: 0x10 is written as 10 00 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters without the terminator, so a shorter code must be padded with
// spaces, as in "AVI ".
void PutCode(std::vector<uint8_t>& out, const char* code) {
    out.insert(out.end(), code, code + 4);
}

} // namespace

std::string EnsureAviExtension(const std::string& name) {
    return name.find("avi") == std::string::npos ? name + ".avi" : name;
}

int VideoFrameCount(int pictures, int framesPerSecond, int stillBefore, int stillAfter) {
    if (pictures <= 0)
        return 0;
    // A single picture is held only for the time before: 2 s at 10 frames per second give 2 * 10 +
    // 1 = 21, and `stillAfter` does not count.
    if (pictures == 1)
        return stillBefore * framesPerSecond + 1;
    return pictures + (stillBefore + stillAfter) * framesPerSecond;
}

void AviWriter::SetFrameSize(int width, int height) {
    // With a width divisible by 4, a 24-bit row is a multiple of 4 bytes and needs no padding. 66
    // x 50 becomes 64 x 48; negative sides become 0 and are refused at the start.
    m_width = std::max(0, width) / 4 * 4;
    m_height = std::max(0, height) / 4 * 4;
}

uint32_t AviWriter::ImageSize() const {
    // For 64 x 48 this is 192 * 48 = 9216 bytes.
    return static_cast<uint32_t>(platform::Dib::Stride(m_width, 24) * static_cast<std::size_t>(m_height));
}

bool AviWriter::Fail(const std::string& error) {
    m_error = error;
    return false;
}

int AviWriter::InitAviEngine(int32_t compressor, const std::filesystem::path& path, int quality, int dataRate,
                             int framesPerSecond, int plannedFrames) {
    // Must come before the paths and the compressor change, since finishing a video that is still
    // open uses the old ones.
    CloseAvi();
    (void)dataRate; // neither format here has a data rate to aim at
    m_path = std::filesystem::path(EnsureAviExtension(path.string()));
    m_error = "Ok";
    // The "default" code is turned into the DIB code here, so the later tests need to know only
    // two formats.
    m_compressor = compressor == kFourccUncompressed ? kFourccDib : compressor;
    if (m_compressor != kFourccDib && m_compressor != kFourccMjpeg) {
        m_error = "AVI Compressed Stream creation failed. A suitable compressor cannot be found.";
        return 3;
    }
    if (m_width < 4 || m_height < 4) {
        m_error = "AVI Stream creation failed. Check Bitmap info.";
        return 2;
    }
    // The product is taken in 64 bits, and a negative plan counts as 0 instead of turning into a
    // huge number. At 1920 x 1080 a picture has 6,220,800 bytes, so 172 frames pass and 173 are
    // refused. This comes before the file is opened, so a refusal leaves nothing on disk.
    if (m_compressor == kFourccDib &&
        static_cast<uint64_t>(ImageSize()) * static_cast<uint64_t>(std::max(plannedFrames, 0)) >
            kMaxUncompressedVideoBytes) {
        m_error = "The uncompressed video would be larger than 1 GB. Make it shorter or smaller, or choose a "
                  "compression program.";
        return 4;
    }
    // At least 1, because the frame time below divides by it.
    m_fps = std::clamp(framesPerSecond, 1, 1000);
    m_quality = quality;
    // Written beside the video and renamed over it when complete, so an older video of the name
    // stays until the new one is whole.
    m_partPath = m_path;
    m_partPath += ".part";
    m_file.open(m_partPath, std::ios::binary | std::ios::trunc);
    if (!m_file) {
        m_error = "AVI Engine failed to initialize. Check filename " + m_path.string() +
                  ". A disk error occurred while opening the file.";
        return 1;
    }
    std::vector<uint8_t> h;
    PutCode(h, "RIFF");
    // A placeholder, like the other sizes and counts that `CloseAvi` patches.
    Put32(h, 0);
    PutCode(h, "AVI ");
    PutCode(h, "LIST");
    // Counts from "hdrl" at byte 20 up to the "movi" list at byte 212. The inner 116 runs from
    // "strl" at byte 96 to the same end. Both are fixed and must change with the fields they
    // cover.
    Put32(h, 192);
    PutCode(h, "hdrl");
    PutCode(h, "avih");
    Put32(h, 56);
    // Microseconds per frame: 40000 at 25 frames per second.
    Put32(h, static_cast<uint32_t>(1000000 / m_fps));
    Put32(h, ImageSize() * static_cast<uint32_t>(m_fps));
    Put32(h, 0);
    Put32(h, kHasIndex);
    Put32(h, 0); // total frames
    Put32(h, 0);
    Put32(h, 1);
    Put32(h, ImageSize());
    Put32(h, static_cast<uint32_t>(m_width));
    Put32(h, static_cast<uint32_t>(m_height));
    for (int i = 0; i < 4; ++i)
        Put32(h, 0);
    PutCode(h, "LIST");
    Put32(h, 116);
    PutCode(h, "strl");
    PutCode(h, "strh");
    Put32(h, 56);
    PutCode(h, "vids");
    Put32(h, static_cast<uint32_t>(m_compressor));
    Put32(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, 0);
    // Scale 1 and the rate after it give the speed as rate / scale, so the frames per second are
    // exact here, unlike the rounded microseconds above.
    Put32(h, 1);
    Put32(h, static_cast<uint32_t>(m_fps));
    Put32(h, 0);
    Put32(h, 0); // length in frames
    Put32(h, ImageSize());
    Put32(h, static_cast<uint32_t>(quality));
    Put32(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, static_cast<uint16_t>(m_width));
    Put16(h, static_cast<uint16_t>(m_height));
    PutCode(h, "strf");
    Put32(h, 40);
    Put32(h, 40);
    Put32(h, static_cast<uint32_t>(m_width));
    Put32(h, static_cast<uint32_t>(m_height));
    Put16(h, 1);
    Put16(h, 24);
    Put32(h, m_compressor == kFourccDib ? 0 : static_cast<uint32_t>(m_compressor));
    Put32(h, ImageSize());
    for (int i = 0; i < 4; ++i)
        Put32(h, 0);
    PutCode(h, "LIST");
    Put32(h, 4);
    PutCode(h, "movi");
    m_file.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
    // The position of the "movi" code itself, byte 220. Index offsets count from here, and the
    // list's size field lies 4 bytes before it.
    m_moviStart = static_cast<std::streamoff>(h.size()) - 4;
    m_index.clear();
    m_largestFrame = 0;
    if (!m_file) {
        m_error =
            "AVI Stream creation failed. Check Bitmap info. A disk error occurred while writing the file.";
        m_file.close();
        return 2;
    }
    return 0;
}

bool AviWriter::AddAviFrame(const platform::Dib& picture) {
    if (!m_file.is_open())
        return Fail("The video file is not open.");
    // Compared with the rounded size, so the caller must make its pictures with `Width()` and
    // `Height()` and not with the size it asked for.
    if (picture.Width() != m_width || picture.Height() != m_height || picture.BitCount() != 24)
        return Fail("The picture of frame " + std::to_string(m_index.size() + 1) +
                    " has not the video's size.");
    std::vector<uint8_t> encoded;
    // Uncompressed pictures are written straight from the picture's own bytes; only the JPEG case
    // needs a buffer.
    const std::vector<uint8_t>* data = &picture.Bits();
    if (m_compressor == kFourccMjpeg) {
        // The quality is given in hundredths of a percent: 8000 becomes 80, and anything below 100
        // is raised to 1.
        encoded = platform::EncodeJpeg(picture, std::clamp(m_quality / 100, 1, 100));
        if (encoded.empty())
            return Fail("The picture of frame " + std::to_string(m_index.size() + 1) +
                        " could not be compressed.");
        data = &encoded;
    }
    const uint32_t size = static_cast<uint32_t>(data->size());
    const std::streamoff at = m_file.tellp();
    // The file's sizes and offsets are 32 bits: a frame that would pass 4 GB, with room left
    // for the index, ends the video before it, which stays complete.
    const uint64_t after = static_cast<uint64_t>(at) + 8 + size + 1 + 16 * (m_index.size() + 1) + 8;
    if (after > UINT32_MAX)
        return Fail("The video would be larger than 4 GB; it ends before frame " +
                    std::to_string(m_index.size() + 1) + ".");
    std::vector<uint8_t> head;
    PutCode(head, m_compressor == kFourccDib ? "00db" : "00dc");
    Put32(head, size);
    m_file.write(reinterpret_cast<const char*>(head.data()), 8);
    m_file.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(size));
    // RIFF chunks start at even positions. The pad byte is not part of the chunk's size, but the
    // next frame's position includes it.
    if (size % 2)
        m_file.put('\0');
    if (!m_file)
        return Fail("Frame " + std::to_string(m_index.size() + 1) + " could not be written to " +
                    m_path.string() + " (is the disk full?).");
    // Noted only after the write succeeded, so the index lists whole frames. The first frame gets
    // offset 224 - 220 = 4.
    m_index.push_back({static_cast<uint32_t>(at - m_moviStart), size});
    m_largestFrame = std::max(m_largestFrame, size);
    return true;
}

bool AviWriter::CloseAvi() {
    // Nothing open counts as success, which lets the destructor and `InitAviEngine` call this at
    // any time.
    if (!m_file.is_open())
        return true;
    std::vector<uint8_t> index;
    PutCode(index, "idx1");
    Put32(index, static_cast<uint32_t>(m_index.size() * 16));
    for (const IndexEntry& e : m_index) {
        PutCode(index, m_compressor == kFourccDib ? "00db" : "00dc");
        Put32(index, kKeyFrame);
        Put32(index, e.offset);
        Put32(index, e.size);
    }
    // Both positions must be taken before the patching, which moves the write position. The frame
    // list ends here, ahead of the index.
    const std::streamoff moviEnd = m_file.tellp();
    m_file.write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
    const std::streamoff end = m_file.tellp();
    auto patch = [this](std::streamoff at, uint32_t value) {
        std::vector<uint8_t> v;
        Put32(v, value);
        m_file.seekp(at);
        m_file.write(reinterpret_cast<const char*>(v.data()), 4);
    };
    const uint32_t frames = static_cast<uint32_t>(m_index.size());
    // A video without frames still gets a buffer size of 1.
    const uint32_t buffer = std::max(m_largestFrame, 1u);
    // A RIFF size leaves out its own 8 bytes of code and size.
    patch(kRiffSize, static_cast<uint32_t>(end - 8));
    patch(kTotalFrames, frames);
    patch(kSuggestedBuffer, buffer);
    patch(kStreamLength, frames);
    patch(kStreamBuffer, buffer);
    // Includes the four bytes of "movi", so an empty video keeps the value 4.
    patch(m_moviStart - 4, static_cast<uint32_t>(moviEnd - m_moviStart));
    m_file.close();
    std::error_code ec;
    // Tested after the close, because the last buffered bytes are written there and may still
    // fail. An earlier failed write also shows up here, as the stream keeps its error state. The
    // older video is replaced only if all went well.
    if (m_file)
        std::filesystem::rename(m_partPath, m_path, ec);
    if (!m_file || ec) {
        // An incomplete file is removed and whatever stood under the final name stays.
        std::filesystem::remove(m_partPath, ec);
        return Fail("The video file " + m_path.string() + " could not be completed.");
    }
    return true;
}

} // namespace raumblick
