/*
 * Writes a python script beside the wanted archive, runs it to build the archive, and reads and
 * writes whole files as byte strings.
 */
#include "hegewart/pack/zip_test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace hegewart::test {

bool MakeZip(const fs::path& archive, const std::string& body) {
    // The paths are put in single quotes for the shell, so they must not contain one.
    const fs::path script = archive.string() + ".py";
    std::string indented;
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line);)
        indented += "    " + line + "\n";
    // The final pass keeps the with block valid when the body is empty.
    WriteAll(script, "import io, struct, sys, zipfile\n"
                     "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n" +
                         indented + "    pass\n");
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + archive.string() + "'";
    const int status = std::system(command.c_str());
    fs::remove(script);
    return status == 0;
}

// A missing file gives an empty string, just like an empty one.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace hegewart::test
