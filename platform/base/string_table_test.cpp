#include "platform/base/string_table.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

const StringEntry kEntries[] = {
    {37, "No free number left."},
    {132, "The following symbols can't be converted:\n%1\n\nWould you like to delete these symbols?"},
    {435, "Street straight %.1f mm"},
    {500, "%2 before %1, 100%% sure, %3 missing"},
    {600, "old"},
    {600, "new"},
    {0x9000, "\x8A"
             "Connect"},
    {0x8000, "\x8A"
             "Verbinden"},
    {0x8001, "\x8B"
             "Scroll"},
};

TEST(StringTable, LooksUpAndFormats) {
    const StringTable table(kEntries);
    EXPECT_EQ(table.Size(), 8u);
    EXPECT_TRUE(table.Has(37));
    EXPECT_FALSE(table.Has(38));
    EXPECT_EQ(table.Get(37), "No free number left.");
    EXPECT_EQ(table.Get(38), "");
    EXPECT_EQ(table.Get(600), "new");
    EXPECT_EQ(table.Format(435, 1234.56f), "Street straight 1234.6 mm");
    EXPECT_EQ(
        table.FormatStrings(132, {"24130, 24230"}),
        "The following symbols can't be converted:\n24130, 24230\n\nWould you like to delete these symbols?");
    EXPECT_EQ(table.FormatStrings(500, {"a", "b"}), "b before a, 100%% sure,  missing");
    EXPECT_EQ(table.FindStartingWith("\x8A"), 0x8000u); // the lowest of two
    EXPECT_EQ(table.FindStartingWith("\x8B"), 0x8001u);
    EXPECT_EQ(table.FindStartingWith("\x8C"), std::nullopt);
    EXPECT_EQ(ReplacePlaceholders("%", {"x"}), "%");
    EXPECT_EQ(ReplacePlaceholders("%0%1", {"x"}), "%0x");
}

TEST(StringTable, ActiveTableIsScoped) {
    EXPECT_EQ(LoadString(37), "");
    {
        const StringTable table(kEntries);
        ScopedStringTable scoped(table);
        EXPECT_EQ(LoadString(37), "No free number left.");
        const StringEntry other[] = {{37, "Andere"}};
        const StringTable second(other);
        {
            ScopedStringTable inner(second);
            EXPECT_EQ(ActiveStringTable().Get(37), "Andere");
        }
        EXPECT_EQ(LoadString(37), "No free number left.");
    }
    EXPECT_EQ(LoadString(37), "");
}

} // namespace
} // namespace platform
