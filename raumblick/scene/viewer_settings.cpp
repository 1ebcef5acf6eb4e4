/*
 * Moves the settings between the struct and the ini file by walking two tables of member pointers,
 * with the colour handled by itself between them. Loading keeps numbers that are out of range, so
 * they survive a load and a save; the limits in the tables act only when Used() looks up a
 * member's row. A new integer setting therefore needs a table row as well as its member.
 */
#include "raumblick/scene/viewer_settings.h"

#include "platform/base/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <span>

namespace raumblick {

namespace {

// `def` repeats the member's initialiser in the header and the two must agree: an empty file has
// to load equal to a fresh struct. `min` and `max` are both allowed values.
struct Key {
    const char* name;
    int ViewerSettings::*member;
    int def;
    int min;
    int max;
};

// Every integer key in the order of the file; `ColHintergrund` follows them.
constexpr Key kKeys[] = {
    {"Abstandswert", &ViewerSettings::Abstandswert, 0, 0, 1},
    {"NurGleise", &ViewerSettings::NurGleise, 0, 0, 1},
    {"SpanteRaster", &ViewerSettings::SpanteRaster, 0, 0, 1},
    {"GleisFarbe", &ViewerSettings::GleisFarbe, 0, 0, 1},
    {"SpanteMass", &ViewerSettings::SpanteMass, 1, 0, 1},
    {"SpanteMassUnten", &ViewerSettings::SpanteMassUnten, 0, 0, 2},
    {"SpanteMark", &ViewerSettings::SpanteMark, 1, 0, 1},
    {"Masstab", &ViewerSettings::Masstab, 0, 0, 5},
    {"Schrift12", &ViewerSettings::Schrift12, 11, 1, 100},
    {"Schrift5", &ViewerSettings::Schrift5, 8, 1, 100},
    {"FilterIndex", &ViewerSettings::FilterIndex, 1, 1, 2},
    {"Seitenverkleidung", &ViewerSettings::Seitenverkleidung, 1, 0, 1},
    {"HoeheVerkleidung", &ViewerSettings::HoeheVerkleidung, 20, 1, 80},
    {"Fussboden", &ViewerSettings::Fussboden, 3, 0, 6},
    {"SpantePlus", &ViewerSettings::SpantePlus, 1, 1, 20},
    {"LokStand", &ViewerSettings::LokStand, 0, 0, 7},
    {"SimFps", &ViewerSettings::SimFps, 25, 1, 50},
    {"SimDetail", &ViewerSettings::SimDetail, 5, 1, 10},
    {"Beep", &ViewerSettings::Beep, 1, 0, 1},
    {"LichtVonKamera", &ViewerSettings::LichtVonKamera, 0, 0, 1},
    {"SpantenTrans", &ViewerSettings::SpantenTrans, 0, 0, 1},
    {"HuelleTrans", &ViewerSettings::HuelleTrans, 5, 1, 9},
    {"KulissenTrans", &ViewerSettings::KulissenTrans, 0, 0, 1},
};
// Kept out of the tables because their rows point to int members, while this value is unsigned and
// may need all 32 bits.
constexpr const char* kBackgroundKey = "ColHintergrund";
// ---- view and navigation ----
constexpr Key kViewKeys[] = {
    {"SWOben", &ViewerSettings::SWOben, 5, 1, 10},
    {"SWDreh", &ViewerSettings::SWDreh, 30, 1, 180},
    {"SWLinks", &ViewerSettings::SWLinks, 5, 1, 10},
    {"SWZoom", &ViewerSettings::SWZoom, 5, 1, 10},
    {"Blickwinkel", &ViewerSettings::Blickwinkel, 20, -89, 89},
    {"Hintergrund", &ViewerSettings::Hintergrund, 1, 0, 1},
};

// The 32-bit unsigned number of "%lu" at the start of `text`, or nothing without digits.
std::optional<uint32_t> ScanUnsigned(const std::string& text) {
    std::size_t i = 0;
    // The cast matters: std::isspace is undefined for a negative char, which a byte above 127 can
    // be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint64_t value = 0;
    const std::size_t first = i;
    // Capping after each digit keeps the 64-bit value from overflowing however long the number is:
    // 99999999999 sticks at 4294967296, one above the largest 32-bit value, which marks it as out
    // of range.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<uint64_t>(value * 10 + uint64_t(text[i] - '0'), uint64_t{0xFFFFFFFF} + 1);
    if (i == first)
        return std::nullopt;
    // Tested before the sign, so a number too large gives the maximum with a minus as well. -1 is
    // in range and wraps to 4294967295 below.
    if (value > 0xFFFFFFFF)
        return 0xFFFFFFFFu; // out of range, as the library's conversion answers
    // A minus sign negates in the unsigned type, as "%lu" does.
    return negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
}

// Searches both tables for the row with this member pointer. An int member without a row would end
// at the last line and be limited to 0 to 1 like the first key.
const Key& KeyOf(int ViewerSettings::*member) {
    for (const Key& k : kKeys)
        if (k.member == member)
            return k;
    for (const Key& k : kViewKeys)
        if (k.member == member)
            return k;
    return kKeys[0]; // every member is in the tables
}

} // namespace

void ViewerSettings::Load(const platform::IniFile& ini) {
    for (const Key& k : kKeys)
        this->*k.member = ini.GetInt(kViewerSettingsSection, k.name, k.def);
    // 4 is the scale of the rib copy to the clipboard, never one of the page setup's.
    if (Masstab == 4)
        Masstab = 0;
    const std::string colour = ini.GetString(kViewerSettingsSection, kBackgroundKey);
    ColHintergrund = ScanUnsigned(colour).value_or(kDefaultBackground);
    for (const Key& k : kViewKeys)
        this->*k.member = ini.GetInt(kViewerSettingsSection, k.name, k.def);
}

bool ViewerSettings::Save(platform::ProfileFile& profile) const {
    {
        // The inner block ends the batch before LastError() is read, so the answer covers the
        // batched write too.
        platform::ProfileFile::Batch batch(profile);
        for (const Key& k : kKeys)
            profile.WriteInt(kViewerSettingsSection, k.name, this->*k.member);
        // Room enough: the largest value, 4294967295, has ten digits.
        char text[16];
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(ColHintergrund));
        profile.WriteString(kViewerSettingsSection, kBackgroundKey, text);
        for (const Key& k : kViewKeys)
            profile.WriteInt(kViewerSettingsSection, k.name, this->*k.member);
    }
    return profile.LastError().empty();
}

int ViewerSettings::Used(int ViewerSettings::*member) const {
    const Key& k = KeyOf(member);
    // The valid scales have a gap at 4, which a clamp cannot express. It would also turn 6 into 5,
    // fit to page, where 1:1 is wanted.
    if (member == &ViewerSettings::Masstab)
        return UsedScaleIndex();
    return std::clamp(this->*member, k.min, k.max);
}

int ViewerSettings::UsedScaleIndex() const {
    return (Masstab >= 0 && Masstab <= 3) || Masstab == 5 ? Masstab : 0;
}

uint32_t ViewerSettings::UsedBackground() const {
    return ColHintergrund <= 0xFFFFFF ? ColHintergrund : kDefaultBackground;
}

// Index 3 gives 10. Index 4 has an entry of its own and gives 1, like 1:1; a negative index gives
// `fit`.
int PrintScaleDenominator(int scaleIndex, int fit) {
    constexpr int kDenominators[] = {1, 2, 5, 10, 1};
    if (scaleIndex >= 0 && scaleIndex < int(std::size(kDenominators)))
        return kDenominators[scaleIndex];
    return fit;
}

// Only an empty `dataFolder` selects the program folder; whether either folder exists is not
// looked at.
std::filesystem::path ViewerSettingsPath(const std::filesystem::path& dataFolder,
                                         const std::filesystem::path& programFolder) {
    return (dataFolder.empty() ? programFolder : dataFolder) / kViewerSettingsFile;
}

} // namespace raumblick
