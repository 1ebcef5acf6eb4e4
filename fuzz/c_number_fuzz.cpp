// Reads arbitrary text with the C-notation number readers and a set of description formats, and
// formats with arbitrary format texts; checks that every reader stays inside its input.

#include "platform/base/c_number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* kFormats[] = {
    "%f,%f,%f,%i,%i", "%i,%i,%i,%i", "%f %i %i %[^,]",  "X1,1,%i,%i,_%c,%[^,]", "NSkamera;%i;%i;%i,N",
    "T%f,0,PL%i,",    "%s%n",        "%3c%2s%*d%x%o%u", "%[]a-z-]%[^",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    for (int base : {0, 8, 10, 16, 36}) {
        std::size_t used = 0;
        (void)platform::StrToLong(text, base, &used);
        if (used > text.size())
            std::abort();
        (void)platform::StrToULong(text, base, &used);
        (void)platform::StrToInt64(text, base, &used);
        if (used > text.size())
            std::abort();
    }
    std::size_t used = 0;
    const double d = platform::StrToDouble(text, &used);
    if (used > text.size() || (used == 0 && d != 0.0))
        std::abort();

    float f1 = 0, f2 = 0, f3 = 0;
    int i1 = 0, i2 = 0, i3 = 0, n = -1;
    char c = 0;
    std::string s1, s2;
    const char* format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    const int read = platform::ScanC(text, format, &f1, &f2, &f3, &i1, &i2);
    (void)platform::ScanC(text, "%f %i %i %[^,]", &f1, &i1, &i2, &s1);
    (void)platform::ScanC(text, "X1,1,%i,%i,_%c,%[^,]", &i1, &i2, &c, &s1);
    (void)platform::ScanC(text, "%s%n", &s1, &n);
    if (read < -1 || read > 5 || n > static_cast<int>(text.size()) || s1.size() > text.size())
        std::abort();
    (void)platform::ScanC(text, format, &s1, &i3, &c, &s2, &n, &f1);

    // The text itself as a format: never reads past the arguments, never blows up. Each of the
    // six arguments is used at most once, padded to at most 100000 characters.
    const std::string out = platform::FormatC(text, 42, -1.5, "text", 'c', 0xFFFFFFFFu, 1e300);
    if (out.size() > 64 * text.size() + 6 * (100000 + 1024))
        std::abort();
    return 0;
}
