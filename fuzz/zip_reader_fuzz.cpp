// Feeds arbitrary bytes to the ZIP reader as an archive in memory: lists every entry, reads each
// into memory and extracts it into a scratch folder. Any outcome but a result code is a finding,
// and so is a file written outside the scratch folder.

#include "hegewart/pack/zip_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& Scratch() {
    static const fs::path folder = [] {
        std::string name = (fs::temp_directory_path() / "zip-reader-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data()))
            std::abort();
        fs::create_directory(fs::path(name) / "in");
        return fs::path(name);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hegewart;
    const fs::path base = Scratch() / "in";
    ZipOptions options;
    options.baseFolder = base;
    options.freeSpace = [](const fs::path&) { return std::uint64_t{1} << 20; };
    ZipArchive* archive = ZipArchiveOpen(ZipInput::Memory(data, size), options);
    if (!archive)
        return 0;
    ZipEntry entry;
    ZipEntryInfo(archive, -1, entry);
    for (int i = 0; i < 64 && ZipEntryInfo(archive, i, entry) == ZR_OK; ++i) {
        char piece[4096];
        std::size_t produced = 0;
        for (int round = 0; round < 256 && ZipEntryExtractToMemory(archive, i, piece, produced) == ZR_MORE;
             ++round) {
        }
        ZipEntryExtract(archive, i, entry.name);
    }
    ZipArchiveClose(archive);
    // Nothing may land beside the base folder.
    for (const auto& e : fs::directory_iterator(Scratch()))
        if (e.path() != base)
            std::abort();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base, ec))
        fs::remove_all(e.path(), ec);
    return 0;
}
