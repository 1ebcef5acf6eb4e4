// Costs of the maintenance tool's pack handling: unpacking a backdrop pack of 250 pictures
// (200 MB) with our reader and, for comparison, with the system's unzip on the same file; listing
// an archive of 10,000 entries; counting 10,000 files in the backdrop folder. The inputs are made
// once in a temporary folder and removed at the end.

#include "hegewart/pack/backdrops.h"
#include "hegewart/pack/zip_reader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Measures four operations on inputs that TheInputs builds once and the benchmarks share, so
// making them falls outside the timed loops. The constructor writes two archives through a Python
// script and one folder of files directly; ok turns true when the script exits with 0, and the
// archive benchmarks skip themselves without it. A benchmark checks its result inside the loop, so
// a run that fails early is reported as an error and not as a fast time. The temporary folder is
// removed when the static object is destroyed at program exit.
struct Inputs {
    fs::path root;
    fs::path pack;    // 250 incompressible pictures of 800,000 bytes, deflated like a real pack
    fs::path listing; // 10,000 small entries
    fs::path counted; // a program folder whose kulissen/ holds 10,000 files
    bool ok = false;

    Inputs() {
        hegewart::UseZoneFileOnce(); // as the program does
        std::string name = (fs::temp_directory_path() / "zip-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in place, hence the mutable string. root is set after it
        // succeeds, so after a failure it is still empty and the destructor deletes nothing.
        if (!::mkdtemp(name.data()))
            return;
        root = name;
        pack = root / "kulissen.zip";
        listing = root / "listing.zip";
        counted = root / "counted";
        const fs::path script = root / "make.py";
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before Python reads it. 4 header bytes and 799,996 random ones make 800,000 per
        // picture, and the folder entry brings the pack to 251 entries.
        std::ofstream(script)
            << "import os, sys, zipfile\n"
               "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:\n"
               "    z.writestr('kulissen/', '')\n"
               "    for i in range(250):\n"
               "        z.writestr('kulissen/k%03d.jpg' % i, b'\\xff\\xd8\\xff\\xe0' + os.urandom(799996))\n"
               "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
               "    for i in range(10000):\n"
               "        z.writestr('kulissen/k%05d.jpg' % i, 'x')\n";
        const std::string command =
            "/usr/bin/python3 '" + script.string() + "' '" + pack.string() + "' '" + listing.string() + "'";
        fs::create_directories(counted / "kulissen");
        // Even numbers become .bmp and odd ones .JPG (k0.bmp, k1.JPG), so a full count has to
        // accept both extensions and upper case. The files are empty and close at once.
        for (int i = 0; i < 10000; ++i)
            std::ofstream(counted / "kulissen" / ("k" + std::to_string(i) + (i % 2 ? ".JPG" : ".bmp")));
        ok = std::system(command.c_str()) == 0;
    }
    ~Inputs() {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        if (!root.empty())
            fs::remove_all(root, ec);
    }
};

Inputs& TheInputs() {
    static Inputs inputs;
    return inputs;
}

void BM_UnpackPack(benchmark::State& state) {
    Inputs& in = TheInputs();
    if (!in.ok) {
        state.SkipWithError("no pack (python3 missing?)");
        return;
    }
    const fs::path out = in.root / "unpacked";
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the last round's output is kept out of the time, and extraction starts in an
        // empty folder again.
        fs::remove_all(out);
        fs::create_directory(out);
        state.ResumeTiming();
        hegewart::ZipArchive* zip = hegewart::ZipArchiveOpen(hegewart::ZipInput::File(in.pack), {out, {}});
        hegewart::ZipEntry entry;
        int written = 0;
        // The end is found by the first index that ZipEntryInfo refuses. An entry that fails to
        // extract adds 0 and the loop goes on, so the total below reveals it.
        for (int i = 0; zip && hegewart::ZipEntryInfo(zip, i, entry) == hegewart::ZR_OK; ++i)
            written += hegewart::ZipEntryExtract(zip, i, entry.name) == hegewart::ZR_OK;
        if (zip)
            hegewart::ZipArchiveClose(zip);
        if (written != 251)
            state.SkipWithError("not every entry was written");
    }
    fs::remove_all(out);
    // One iteration counts as 250 * 800,000 = 200,000,000 unpacked bytes.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 250 * 800000);
}
BENCHMARK(BM_UnpackPack)->Unit(benchmark::kMillisecond)->Iterations(5);

// The system's unzip on the same pack: the yardstick for the one above.
void BM_UnzipPack(benchmark::State& state) {
    Inputs& in = TheInputs();
    if (!in.ok || std::system("command -v unzip >/dev/null 2>&1") != 0) {
        state.SkipWithError("no unzip on this machine");
        return;
    }
    const fs::path out = in.root / "unzipped";
    const std::string command = "unzip -qq -o '" + in.pack.string() + "' -d '" + out.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directory(out);
        state.ResumeTiming();
        // The time includes starting a shell and the unzip process, which the reader above does
        // not need.
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("unzip failed");
    }
    fs::remove_all(out);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 250 * 800000);
}
BENCHMARK(BM_UnzipPack)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListEntries(benchmark::State& state) {
    Inputs& in = TheInputs();
    if (!in.ok) {
        state.SkipWithError("no archive");
        return;
    }
    for (auto _ : state) {
        hegewart::ZipArchive* zip =
            hegewart::ZipArchiveOpen(hegewart::ZipInput::File(in.listing), {in.root, {}});
        hegewart::ZipEntry entry;
        int listed = 0;
        // listed is both index and count: after index 9,999 it is 10,000, the next query fails and
        // the loop ends.
        while (zip && hegewart::ZipEntryInfo(zip, listed, entry) == hegewart::ZR_OK)
            ++listed;
        if (zip)
            hegewart::ZipArchiveClose(zip);
        if (listed != 10000)
            state.SkipWithError("not every entry was listed");
    }
}
BENCHMARK(BM_ListEntries)->Unit(benchmark::kMillisecond);

void BM_CountBackdrops(benchmark::State& state) {
    Inputs& in = TheInputs();
    for (auto _ : state) {
        const std::int64_t count = hegewart::CountBackdrops(in.counted);
        if (count != 10000)
            state.SkipWithError("miscounted");
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_CountBackdrops)->Unit(benchmark::kMillisecond);

} // namespace
