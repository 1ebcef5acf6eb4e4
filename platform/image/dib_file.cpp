/*
 * Loads a picture file whole into memory and hands it to the decoder its first bytes call for, and
 * saves pictures by encoding them in memory before any file is touched. The file name's extension
 * plays no part in reading. ImageError from the codecs is caught here and turned into text headed
 * by the path; other exceptions pass through to the caller.
 */
#include "platform/image/dib_file.h"

#include "platform/base/atomic_file.h"
#include "platform/image/bmp.h"
#include "platform/image/gif.h"
#include "platform/image/jpeg.h"
#include "platform/image/png.h"

#include <fstream>
#include <vector>

namespace platform {

namespace {

std::string WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

std::optional<Dib> DibRead(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Dib> {
        if (error != nullptr)
            *error = path.string() + ": " + why;
        return std::nullopt;
    };
    // Opening at the end makes tellg return the file size, hence the seek back to 0 before
    // reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return fail("cannot open the file");
    const std::streamoff size = in.tellg();
    if (size < 0)
        return fail("cannot read the file");
    // No picture file this program reads is larger than its largest picture plus headers.
    if (static_cast<uint64_t>(size) > Dib::kMaxBytes + 4096)
        return fail("file too large for a picture");
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return fail("cannot read the file");
    try {
        if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
            return ReadJpeg(bytes);
        if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
            return ReadPng(bytes);
        if (bytes.size() >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F')
            return ReadGif(bytes);
        // BMP is the fallback, so a file with an unknown signature, or an empty one, is reported
        // in the BMP reader's words.
        return ReadBmp(bytes);
    } catch (const ImageError& e) {
        return fail(e.what());
    }
}

std::string DibWriteBmp(const std::filesystem::path& path, const Dib& dib) {
    try {
        // Encoding finishes before WriteBytes is called, so a picture that cannot be encoded
        // leaves an existing file alone.
        return WriteBytes(path, EncodeBmp(dib));
    } catch (const ImageError& e) {
        return path.string() + ": " + e.what();
    }
}

std::string DibWriteJpg(const std::filesystem::path& path, const Dib& dib, int quality, int options) {
    // Refused before encoding, so the caller gets an error text instead of a file that ignores the
    // option.
    if (options != 0)
        return path.string() + ": JPEG option " + std::to_string(options) + " is not supported";
    try {
        return WriteBytes(path, EncodeJpeg(dib, quality));
    } catch (const ImageError& e) {
        return path.string() + ": " + e.what();
    }
}

std::string DibWritePng(const std::filesystem::path& path, const Dib& dib) {
    try {
        return WriteBytes(path, EncodePng(dib));
    } catch (const ImageError& e) {
        return path.string() + ": " + e.what();
    }
}

} // namespace platform
