// Reads arbitrary bytes as a profile file, reads and writes entries in memory and checks that
// the text form is stable and that written entries read back.

#include "platform/base/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using platform::IniFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::Parse(text);

    // Read every entry the file has, and a few names taken from the input itself.
    for (const std::string& section : ini.Sections())
        for (const std::string& key : ini.Keys(section)) {
            (void)ini.GetString(section, key, "d");
            (void)ini.GetInt(section, key, 3);
        }
    const std::string_view probe = text.substr(0, text.size() < 8 ? text.size() : 8);
    (void)ini.GetString(probe, probe);
    (void)ini.HasSection(probe);

    // A parsed text, once written, parses to the same text again.
    const std::string once = ini.ToText();
    if (IniFile::Parse(once).ToText() != once)
        std::abort();

    // Writes of well-formed names read back whatever else the file holds.
    ini.WriteString("Fuzz", "Key", "value 1");
    ini.WriteInt("Fuzz", "Number", -42);
    ini.WriteString(probe, probe, probe);
    if (ini.GetString("FUZZ", "key") != "value 1" || ini.GetInt("fuzz", "NUMBER", 0) != -42)
        std::abort();
    const IniFile again = IniFile::Parse(ini.ToText());
    if (again.GetString("Fuzz", "Key") != "value 1" || again.GetInt("Fuzz", "Number", 0) != -42)
        std::abort();

    ini.DeleteKey("Fuzz", "Key");
    if (ini.HasKey("Fuzz", "Key"))
        std::abort();
    ini.DeleteSection("Fuzz");
    if (ini.HasSection("Fuzz"))
        std::abort();
    return 0;
}
