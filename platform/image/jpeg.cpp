#include "platform/image/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <new>

namespace platform {

namespace {

// libjpeg reports fatal errors through a callback that must not return; it jumps back to the
// frame that set the jump point. Between that point and the libjpeg calls no object with a
// destructor is created, so the jump skips no destructor.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A cut-off file is an error, not a grey lower half; other warnings are ignored.
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        ErrorExit(cinfo);
}

void OutputMessage(j_common_ptr) {}

// Hostile progressive files can hold thousands of tiny scans, each a pass over the whole picture.
constexpr int kMaxScans = 500;

void Progress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
            std::longjmp(err->jump, 1);
        }
    }
}

void InitErrors(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.pub.output_message = OutputMessage;
    err.message[0] = '\0';
}

enum class DecodeResult { Ok, Failed, TooLarge };

// All libjpeg work happens here; `out` belongs to the caller's frame, which the jump never leaves.
DecodeResult Decode(const uint8_t* data, std::size_t size, Dib& out, char* message, std::size_t messageSize) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    InitErrors(err);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        std::snprintf(message, messageSize, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return DecodeResult::Failed;
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg's own buffers (progressive files keep the whole picture's coefficients) are bounded too.
    cinfo.mem->max_memory_to_use = static_cast<long>(2 * Dib::kMaxBytes);
    progress.progress_monitor = Progress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > Dib::kMaxSide ||
        cinfo.image_height > Dib::kMaxSide ||
        Dib::Stride(static_cast<int>(cinfo.image_width), 24) * cinfo.image_height > Dib::kMaxBytes) {
        std::snprintf(message, messageSize, "picture of %u x %u too large", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return DecodeResult::TooLarge;
    }
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    bool allocated = true;
    try {
        out = Dib(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), 24);
    } catch (...) {
        allocated = false;
    }
    if (!allocated) {
        std::snprintf(message, messageSize, "out of memory");
        jpeg_destroy_decompress(&cinfo);
        return DecodeResult::TooLarge;
    }
    if (cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0) {
        if (cinfo.density_unit == 1) // dots per inch
            out.SetResolution((cinfo.X_density * 10000 + 127) / 254, (cinfo.Y_density * 10000 + 127) / 254);
        else if (cinfo.density_unit == 2) // dots per centimetre
            out.SetResolution(cinfo.X_density * 100, cinfo.Y_density * 100);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.Row(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return DecodeResult::Ok;
}

// Encodes a 24-bit picture into a malloc'ed buffer that the caller frees.
bool Encode(const Dib& dib, int quality, unsigned char** buffer, unsigned long* size, char* message,
            std::size_t messageSize) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    InitErrors(err);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        std::snprintf(message, messageSize, "%s", err.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(dib.Width());
    cinfo.image_height = static_cast<JDIMENSION>(dib.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (dib.XPelsPerMeter() > 0 && dib.YPelsPerMeter() > 0) {
        cinfo.density_unit = 1; // dots per inch
        cinfo.X_density = static_cast<UINT16>(
            std::min<int64_t>((int64_t{dib.XPelsPerMeter()} * 254 + 5000) / 10000, 65535));
        cinfo.Y_density = static_cast<UINT16>(
            std::min<int64_t>((int64_t{dib.YPelsPerMeter()} * 254 + 5000) / 10000, 65535));
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(dib.Row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

Dib ReadJpeg(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        throw ImageError("JPEG: no start-of-image marker");
    Dib dib;
    char message[JMSG_LENGTH_MAX + 64];
    if (Decode(bytes.data(), bytes.size(), dib, message, sizeof message) != DecodeResult::Ok)
        throw ImageError(std::string("JPEG: ") + message);
    return dib;
}

std::vector<uint8_t> EncodeJpeg(const Dib& dib, int quality) {
    if (dib.IsEmpty())
        throw ImageError("JPEG: cannot write an empty picture");
    const Dib converted = dib.BitCount() == 24 ? Dib() : DibTo24Bit(dib);
    const Dib& source = dib.BitCount() == 24 ? dib : converted;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX + 64];
    const bool ok = Encode(source, std::clamp(quality, 1, 100), &buffer, &size, message, sizeof message);
    std::vector<uint8_t> out;
    if (ok && buffer != nullptr)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    if (!ok)
        throw ImageError(std::string("JPEG: ") + message);
    return out;
}

} // namespace platform
