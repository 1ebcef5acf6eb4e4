/*
 * Checks the tick count, the local time formatting and the seeded random numbers through their
 * public functions. The time test changes the process-wide TZ variable and puts it back at its
 * end.
 */
#include "platform/base/tick.h"

#include <gtest/gtest.h>
#include <set>
#include <stdlib.h>

namespace platform {
namespace {

TEST(Tick, CountAdvancesWithSleep) {
    const uint32_t before = GetTickCount();
    Sleep(20);
    // Unsigned subtraction gives the right difference even if the count wraps past its 32-bit end
    // during the sleep.
    const uint32_t elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 60000u);
}

TEST(Tick, BackupFolderNamesUseLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied now because setenv may invalidate the pointer from getenv; later only whether it was
    // null is tested.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 3661 seconds are one hour, one minute and one second past midnight.
    EXPECT_EQ(BackupFolderName(1767225600 + 3661), "2026-01-01_01-01-01");
    EXPECT_EQ(FormatLocalTime("%d.%m.%Y", 0), "01.01.1970");
    EXPECT_EQ(FormatLocalTime("", 0), "");
    EXPECT_EQ(FormatLocalTime("%Y").size(), 4u);
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(Tick, RandomRepeatsForASeedAndStaysInRange) {
    Random a(7), b(7), c(8);
    std::vector<int> first, second, third;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(a.Next());
        second.push_back(b.Next());
        third.push_back(c.Next());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size() > 900, true);
    for (int v : first) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Random::kMax);
    }
    Random one;
    EXPECT_EQ(one.Next(), 41); // the C library's first value for seed 1
    EXPECT_EQ(one.Next(), 18467);
    a.Seed(7);
    EXPECT_EQ(a.Next(), first[0]);
    const double u = a.NextUnit();
    EXPECT_GE(u, 0.0);
    EXPECT_LE(u, 1.0);
}

} // namespace
} // namespace platform
