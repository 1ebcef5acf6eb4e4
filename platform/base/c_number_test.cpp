#include "platform/base/c_number.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <string>

namespace platform {
namespace {

struct IntCase {
    const char* text;
    int base;
    int32_t value;
    std::size_t consumed;
};

TEST(CNumber, StrToLongFollowsTheCReader) {
    const IntCase cases[] = {
        {"42", 10, 42, 2},
        {"  \t-17xyz", 10, -17, 6},
        {"+8", 10, 8, 2},
        {"12.9", 10, 12, 2},
        {"", 10, 0, 0},
        {"-", 10, 0, 0},
        {"abc", 10, 0, 0},
        {"0x1F", 0, 31, 4},
        {"0X1f", 16, 31, 4},
        {"1F", 16, 31, 2},
        {"017", 0, 15, 3},
        {"019", 0, 1, 2}, // octal stops at the 9
        {"0x", 0, 0, 1},  // no hex digit after the prefix: only the 0 reads
        {"0xg", 16, 0, 1},
        {"99999999999", 10, std::numeric_limits<int32_t>::max(), 11},
        {"-99999999999", 10, std::numeric_limits<int32_t>::min(), 12},
        {"-2147483648", 10, std::numeric_limits<int32_t>::min(), 11},
        {"123456789012345678901234567890", 10, std::numeric_limits<int32_t>::max(), 30},
    };
    for (const IntCase& c : cases) {
        std::size_t used = 99;
        EXPECT_EQ(StrToLong(c.text, c.base, &used), c.value) << c.text;
        EXPECT_EQ(used, c.consumed) << c.text;
    }
    EXPECT_EQ(Atoi("  -305 mm"), -305);
    EXPECT_EQ(Atoi("x1"), 0);
}

TEST(CNumber, UnsignedAndWideReaders) {
    EXPECT_EQ(StrToULong("-1", 10), 0xFFFFFFFFu);
    EXPECT_EQ(StrToULong("4294967296", 10), 0xFFFFFFFFu);
    EXPECT_EQ(StrToULong("16777216", 10), 0x1000000u);
    EXPECT_EQ(StrToInt64("-9223372036854775808", 10), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64("9223372036854775808", 10), std::numeric_limits<int64_t>::max());
}

struct DoubleCase {
    const char* text;
    double value;
    std::size_t consumed;
};

TEST(CNumber, StrToDoubleFollowsTheCReader) {
    const DoubleCase cases[] = {
        {"3.25", 3.25, 4},
        {"  -0.5,1", -0.5, 6},
        {"+.5", 0.5, 3},
        {"5.", 5.0, 2},
        {"1e3", 1000.0, 3},
        {"1e", 1.0, 1},
        {"1e+", 1.0, 1},
        {"2.5E-2x", 0.025, 6},
        {"1,5", 1.0, 1}, // a decimal comma ends the number
        {"", 0.0, 0},
        {".", 0.0, 0},
        {"-", 0.0, 0},
        {"+-1", 0.0, 0},
        {"abc", 0.0, 0},
        {"1e999", HUGE_VAL, 5},
        {"-1e999", -HUGE_VAL, 6},
        {"1e-999", 0.0, 6},
        {"1e99999999999999999999", HUGE_VAL, 22},
        {"1e-99999999999999999999", 0.0, 23},
        {"0.0000000000000000000000000000001e-999", 0.0, 38},
    };
    for (const DoubleCase& c : cases) {
        std::size_t used = 99;
        EXPECT_EQ(StrToDouble(c.text, &used), c.value) << c.text;
        EXPECT_EQ(used, c.consumed) << c.text;
    }
    EXPECT_TRUE(std::isinf(StrToDouble("inf")));
    EXPECT_TRUE(std::isnan(StrToDouble("nan")));
    EXPECT_FLOAT_EQ(static_cast<float>(Atof("57.295776")), 57.295776f);
}

TEST(CNumber, FormatMatchesTheCLibraryInTheCLocale) {
    // Formats whose sizes agree between the two C libraries: compare with snprintf.
    const char* formats[] = {"%f",      "%.1f",  "%.2f", "%.4f",   "%.f",      "%.0f",  "%g",
                             "%.3g",    "%e",    "%.2E", "%10.3f", "%-10.2f|", "%+.1f", "% .1f",
                             "%010.2f", "%#.0f", "%G",   "%#g",    "%#.1G",    "%#.0e"};
    const double values[] = {0.0,  -0.0,        0.5,  1.5,      2.5,  -1.25, 3.14159265,
                             1e-5, 123456789.0, 1e20, -7.0e-12, 0.05, 0.15,  999.95};
    std::setlocale(LC_NUMERIC, "C");
    for (const char* f : formats) {
        for (double v : values) {
            char expected[512];
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(FormatC(f, v), expected) << f << " of " << v;
        }
    }
    const char* intFormats[] = {"%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "% d",  "%.3d",
                                "%x", "%X", "%#x", "%o",    "%#o",  "%u",  "%08X", "%.0d"};
    const int ints[] = {0, 1, -1, 42, -305, 255, 0x7FFFFFFF, std::numeric_limits<int>::min()};
    for (const char* f : intFormats) {
        for (int v : ints) {
            char expected[128];
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(FormatC(f, v), expected) << f << " of " << v;
        }
    }
}

TEST(CNumber, AlternateGeneralFormKeepsItsZeros) {
    // Written out: the C library here drops the zeros when rounding reaches the next power of ten.
    EXPECT_EQ(FormatC("%#.3g", 999.95), "1.00e+03");
    EXPECT_EQ(FormatC("%#.3g", 9.9999), "10.0");
    EXPECT_EQ(FormatC("%#.3g", 0.0001), "0.000100");
    EXPECT_EQ(FormatC("%#.3g", 0.0), "0.00");
}

TEST(CNumber, FormatUsesWindowsIntegerSizes) {
    EXPECT_EQ(FormatC("%d", 0xFFFFFFFFu), "-1");
    EXPECT_EQ(FormatC("%lu", 16777216u), "16777216");
    EXPECT_EQ(FormatC("%ld", int64_t{0x100000005}), "5"); // long is 32 bits there
    EXPECT_EQ(FormatC("%lld", int64_t{0x100000005}), "4294967301");
    EXPECT_EQ(FormatC("%I64d", int64_t{-5000000000}), "-5000000000");
    EXPECT_EQ(FormatC("%hd", 70000), "4464");
    EXPECT_EQ(FormatC("%hhu", 257), "1");
    EXPECT_EQ(FormatC("%li", static_cast<long>(-7)), "-7");
}

TEST(CNumber, FormatTextsCharactersAndOddFormats) {
    EXPECT_EQ(FormatC("NSkamera;%i;%i;%i,N", 45, 10, 300), "NSkamera;45;10;300,N");
    EXPECT_EQ(FormatC("%s|%5s|%-5s|%.2s", "ab", std::string("cd"), std::string_view("ef"), "ghi"),
              "ab|   cd|ef   |gh");
    EXPECT_EQ(FormatC("_%c%c", 'x', 65), "_xA");
    EXPECT_EQ(FormatC("100%%"), "100%");
    EXPECT_EQ(FormatC("%*d|%-*d|%.*f", 4, 7, 3, 8, 2, 1.005), "   7|8  |1.00");
    EXPECT_EQ(FormatC("%.1f", 0.25f), "0.2");
    enum class Kind : uint8_t { Tunnel = 7 };
    EXPECT_EQ(FormatC("%d", Kind::Tunnel), "7"); // floats widen to double exactly, then round half even
    // Missing and mismatched arguments write nothing and never read past the list.
    EXPECT_EQ(FormatC("a%db%sc%f"), "abc");
    EXPECT_EQ(FormatC("[%d][%s]", "text", 5), "[][]");
    EXPECT_EQ(FormatC("%q %5"), "%q %5");
    EXPECT_EQ(FormatC("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(FormatC("%f|%E", HUGE_VAL, -HUGE_VAL), "inf|-INF");
    EXPECT_EQ(FormatC("%.3f", 1e300).size(), 305u);
    EXPECT_EQ(FormatFixed(2.0 / 3.0, 3), "0.667");
    EXPECT_EQ(FormatG(0.0001), "0.0001");
}

TEST(CNumber, ScanReadsDescriptionFormats) {
    int a = 0, b = 0, c = 0;
    float x = 0, y = 0, z = 0;
    EXPECT_EQ(ScanC("30.0,360.5,-2e1", "%f,%f,%f", &x, &y, &z), 3);
    EXPECT_FLOAT_EQ(x, 30.0f);
    EXPECT_FLOAT_EQ(y, 360.5f);
    EXPECT_FLOAT_EQ(z, -20.0f);

    EXPECT_EQ(ScanC("0x10, 010 ,-9", "%i,%i ,%i", &a, &b, &c), 3);
    EXPECT_EQ(a, 16);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(c, -9);

    // "%f %i %i %[^,]": a font field.
    float size = 0;
    int weight = 0, italic = 0;
    std::string face;
    EXPECT_EQ(ScanC("-2.6 400 0 =0Arial Narrow,C0", "%f %i %i %[^,]", &size, &weight, &italic, &face), 4);
    EXPECT_FLOAT_EQ(size, -2.6f);
    EXPECT_EQ(weight, 400);
    EXPECT_EQ(face, "=0Arial Narrow");

    char letter = 0;
    std::string name;
    EXPECT_EQ(ScanC("X1,1,3,4,_r,Licht,HNTp+", "X1,1,%i,%i,_%c,%[^,]", &a, &b, &letter, &name), 4);
    EXPECT_EQ(letter, 'r');
    EXPECT_EQ(name, "Licht");

    long l = 0;
    unsigned long u = 0;
    double d = 0;
    EXPECT_EQ(ScanC("12 4294967295 1.25", "%li %lu %lf", &l, &u, &d), 3);
    EXPECT_EQ(l, 12);
    EXPECT_EQ(u, 4294967295ul);
    EXPECT_EQ(d, 1.25);
}

struct ScanCountCase {
    const char* text;
    const char* format;
    int result;
};

TEST(CNumber, ScanCountsLikeSscanf) {
    // Compared with the C library on formats both accept with int targets.
    const ScanCountCase cases[] = {
        {"", "%d", -1},
        {"   ", "%d", -1},
        {"abc", "%d", 0},
        {"5", "%d,%d", 1},
        {"5,", "%d,%d", 1},
        {"5,x", "%d,%d", 1},
        {"5 6", "%d%d", 2},
        {"", "x%d", -1},
        {"y", "x%d", 0},
        {"7x8", "%dx%d", 2},
        {"7", "%*d%d", -1},
        {"1 2", "%*d%d", 1},
        {"T1.5,0,PL3,", "T%d", 1},
        {"12345", "%2d%d", 2},
        {"%5", "%%%d", 1},
        {"-", "%d", 0},
    };
    std::setlocale(LC_NUMERIC, "C");
    for (const ScanCountCase& c : cases) {
        int p = -99, q = -99, rp = -99, rq = -99;
        const int ours = ScanC(c.text, c.format, &p, &q);
        const int theirs = std::sscanf(c.text, c.format, &rp, &rq);
        EXPECT_EQ(ours, c.result) << c.text << " / " << c.format;
        EXPECT_EQ(theirs, c.result) << c.text << " / " << c.format; // the table itself is right
        if (ours >= 1) {
            EXPECT_EQ(p, rp) << c.text;
        }
        if (ours >= 2) {
            EXPECT_EQ(q, rq) << c.text;
        }
    }
}

TEST(CNumber, ScanTextsWidthsAndPositions) {
    std::string s, t;
    int n = 0, v = 0;
    EXPECT_EQ(ScanC("  hello world", "%s%n", &s, &n), 1);
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(n, 7);
    EXPECT_EQ(ScanC("abcdef", "%3s%s", &s, &t), 2);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(t, "def");
    EXPECT_EQ(ScanC("a-z]x", "%[]a-z-]", &s), 1);
    EXPECT_EQ(s, "a-z]x");
    EXPECT_EQ(ScanC(",x", "%[^,]", &s), 0); // an empty set match is a matching failure
    EXPECT_EQ(ScanC("ab", "%3c", &s), -1);  // fewer characters than the width
    EXPECT_EQ(ScanC("abc", "%2c", &s), 1);
    EXPECT_EQ(s, "ab");
    uint8_t byte = 0;
    EXPECT_EQ(ScanC("_\xE4", "_%c", &byte), 1);
    EXPECT_EQ(byte, 0xE4);
    EXPECT_EQ(ScanC("xy", "%2c", &byte), 0); // two characters do not fit a byte
    // A target of the wrong kind or a missing target ends the scan without writing.
    float f = 7;
    EXPECT_EQ(ScanC("5 6", "%d %d", &v, &f), 1);
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(ScanC("5 6", "%d %d", &v), 1);
    EXPECT_EQ(ScanC("5", "%[^", &s), 0);
}

// A numeric locale with a decimal comma must not change anything these functions read or write.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(CNumber, IndependentOfTheProcessLocale) {
    const std::locale previousCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    const bool german = std::setlocale(LC_NUMERIC, "de_DE") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german) {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        EXPECT_STREQ(probe, "1,5"); // the locale really is in force
    }
    EXPECT_EQ(FormatC("%.1f,%.2f,%g", 1.5, -0.25, 1234.5), "1.5,-0.25,1234.5");
    EXPECT_EQ(StrToDouble("2.75"), 2.75);
    EXPECT_EQ(Atof("1,5"), 1.0);
    float a = 0, b = 0;
    EXPECT_EQ(ScanC("3.5;4.25", "%f;%f", &a, &b), 2);
    EXPECT_EQ(a, 3.5f);
    EXPECT_EQ(b, 4.25f);
    if (german) {
        { CNumericLocaleGuard guard; }
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        EXPECT_STREQ(probe, "1.5"); // the guard put the C notation back
    }
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previousCpp);
}

} // namespace
} // namespace platform
