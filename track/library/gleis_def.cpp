/*
 * Builds and clones library definitions, takes deleted ones out of the application's lookup maps
 * and tells what kind of piece a definition is. The kind is worked out anew on each call from the
 * shape description, the designation, the kind letter or the numbers, so an edited field changes
 * the answer at once. For framework sides and ribs, FrameworkShape writes the description,
 * FrameworkChord reads direction and half length back from it, and FitBetweenPoints uses both to
 * refit a piece. Writer and readers must therefore keep to the same text form.
 */
#include "track/library/gleis_def.h"

#include "platform/base/c_number.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>

namespace {

bool Contains(const std::string& text, std::string_view what, std::size_t from = 0) {
    return text.find(what, from) != std::string::npos;
}

bool BeginsWith(const std::string& text, std::string_view what) {
    // A text shorter than the prefix, even an empty one, compares unequal, so no length check is
    // needed.
    return text.compare(0, what.size(), what) == 0;
}

// Two floats at the start of the description in the form of a plate or dimension side.
bool ReadsSidePair(const std::string& description) {
    float a = 0.0f;
    float b = 0.0f;
    // A straight side from FrameworkShape passes the first scan with its literal 0 as the second
    // number; a bent one starts with "NT" and needs the second scan.
    return platform::ScanC(description, "T%f,%f,", &a, &b) == 2 ||
           platform::ScanC(description, "NT%f,%f,T", &a, &b) == 2;
}

} // namespace

CGleisDef::CGleisDef() = default;

// The parameters are not in member order: the end and variant counts come before the two codes.
// All five last ones are int32_t, so swapped arguments would still compile.
CGleisDef::CGleisDef(uint16_t key, std::string designation, std::string secondName, std::string modelFile,
                     std::string kind, float firstNumber, float length, float thirdNumber, std::string text,
                     std::string description, int32_t endCount, int32_t variantCount, int32_t categoryCode,
                     int32_t systemCode, int32_t categoryIndex)
    : m_nKey(key), m_strDesignation(std::move(designation)), m_strSecondName(std::move(secondName)),
      m_strModelFile(std::move(modelFile)), m_fFirstNumber(firstNumber), m_fLength(length),
      m_fThirdNumber(thirdNumber), m_strKind(std::move(kind)), m_strText(std::move(text)),
      m_strDescription(std::move(description)), m_nCategoryCode(categoryCode), m_nSystemCode(systemCode),
      m_nVariantCount(variantCount), m_nCategoryIndex(categoryIndex), m_nEndCount(endCount) {}

namespace {

// Removes the map's entries that point at `def`. The entry under the definition's current key or
// name is the usual one; a key or name changed since the last rebuild leaves the entry under
// the old one, which a scan finds. An entry under the key that points at another definition
// with the same key stays.
template <class Map, class Key> void Unregister(Map& map, const Key& key, const CGleisDef* def) {
    // The address is compared as well as the key, since a later definition with the same key may
    // own this entry.
    if (auto it = map.find(key); it != map.end() && it->second == def) {
        map.erase(it);
        return;
    }
    std::erase_if(map, [def](const auto& entry) { return entry.second == def; });
}

} // namespace

CGleisDef::~CGleisDef() {
    // A definition may outlive the application object (a tool's own library).
    if (!HasTrackApp())
        return;
    CTrackAppBase& app = TheTrackApp();
    // The destructor body runs while the members still exist, so key and name can be read here. A
    // definition that was never registered removes nothing.
    Unregister(app.m_mapKeyToDef, m_nKey, this);
    Unregister(app.m_mapNameToDef, GetFullName(), this);
}

std::unique_ptr<CGleisDef> CGleisDef::CloneWithKey(uint16_t key) const {
    auto copy = std::make_unique<CGleisDef>(key, m_strDesignation, m_strSecondName, m_strModelFile, "F",
                                            m_fFirstNumber, m_fLength, m_fThirdNumber, m_strText,
                                            m_strDescription, m_nEndCount, m_nVariantCount, m_nCategoryCode,
                                            m_nSystemCode, m_nCategoryIndex);
    // The constructor doesn't take these fields, so they are copied one by one; a new work field
    // has to be added here too. The cached m_shape is left out, and the clone builds its own on
    // the first Shape() call.
    copy->m_bSecondary = m_bSecondary;
    copy->m_nUsageCount = m_nUsageCount;
    copy->m_nStockCount = m_nStockCount;
    copy->m_fUnitPrice = m_fUnitPrice;
    copy->m_fShortfall = m_fShortfall;
    copy->m_bHas3D = m_bHas3D;
    copy->m_bShown = m_bShown;
    return copy;
}

std::string CGleisDef::GetTitle() const {
    // Without a line end, find_first_of gives npos and the whole text is the title.
    return m_strText.substr(0, m_strText.find_first_of("\r\n"));
}

bool CGleisDef::IsStreetKind() const {
    return m_strKind == "O" || m_strKind == "M" || m_strKind == "U" || m_strKind == "V" || m_strKind == "D";
}

int CGleisDef::GetVariantCount() const {
    // Counted from the current description, unlike GetStatePartCount, which returns the stored
    // m_nVariantCount.
    return static_cast<int>(std::count(m_strDescription.begin(), m_strDescription.end(), '#'));
}

bool CGleisDef::IsCatenaryWire() const {
    return std::string_view(m_strKind) == "D";
}

bool CGleisDef::IsSymbolGroup2() const {
    return GetCategoryCode() >= 151 && GetCategoryCode() <= 200;
}

bool CGleisDef::IsCatenaryPart() const {
    // Integer division takes in the keys 30000 to 30999.
    return m_nKey / 1000 == 30 || GetCategoryCode() == 253;
}

bool CGleisDef::IsFlexTurnout() const {
    // The search starts at the second character, so a description that begins with the name
    // doesn't count.
    return Contains(m_strDescription, "NSflexweiche", 1);
}

bool CGleisDef::HasNeuparaRecord() const {
    return Contains(m_strDescription, "NSneupara;");
}

bool CGleisDef::IsWizardCrossing() const {
    const std::size_t at = m_strDescription.find("NSneupara;");
    if (at == std::string::npos)
        return false;
    int kind = 0, i2 = 0, i10 = 0, kValue = 0;
    float f[16] = {};
    const int read =
        platform::ScanC(std::string_view(m_strDescription).substr(at),
                        "NSneupara;%i;%i;%f;%f;%f;W%f;%f;%f;%f;%i;W%f;%f;%f;%f;K%i;%f;%f;%f;%f;%f;,N",
                        {&kind, &i2,   &f[0], &f[1],  &f[2],   &f[3],  &f[4],  &f[5],  &f[6],  &i10,
                         &f[7], &f[8], &f[9], &f[10], &kValue, &f[11], &f[12], &f[13], &f[14], &f[15]});
    // All 20 values must be read, though only two decide: a record cut off after 17 values is no
    // crossing even with kind 6 and K0.
    return read == 20 && kind == 6 && kValue == 0;
}

bool CGleisDef::IsCrossing() const {
    return Contains(m_strDescription, "NSkreuz,") || IsWizardCrossing();
}

bool CGleisDef::IsGraphicLine() const {
    float a = 0.0f;
    int b = 0;
    // The 0 in the pattern is literal: "T12.5,1,PL40," stops after one number and fails.
    return m_fFirstNumber == 0.0f && platform::ScanC(m_strDescription, "T%f,0,PL%i,", &a, &b) == 2;
}

bool CGleisDef::IsPlatte() const {
    return m_strDesignation == "Platte" && ReadsSidePair(m_strDescription);
}

bool CGleisDef::IsDimension() const {
    // \xDF is one byte, the sharp s in Latin-1; the same word in UTF-8 would not match. The escape
    // ends before 'u', which is no hex digit.
    return m_strDesignation == "Bema\xDFung" && ReadsSidePair(m_strDescription);
}

bool CGleisDef::IsSpante() const {
    return std::string_view(m_strDesignation) == "Spante";
}

namespace {
// The shape language's degrees per radian, as the stored descriptions were written with it.
constexpr float kShapeDegPerRad = 57.2957763671875f;
constexpr float kShapeRadPerDeg = 0.01745329f;
constexpr float kShapePi = 3.14159265f;
} // namespace

std::string CGleisDef::FrameworkShape(bool rib, float dx, float dy, const char* label, float bendDeg) {
    const float length = std::hypot(dx, dy);
    const float h = length / 2.0f;
    const float a = std::atan2(dy, dx) * kShapeDegPerRad;
    if (rib)
        return platform::FormatC("T%.4f,0,PTp,%.2f,D30,40,D-30,40,ZAL%.2f,D30,40,D-30,40,#\n", a, h, h);
    if (bendDeg == 0.0f) {
        // h is half the length in mm, so h * 0.2 is the full length in cm: dx = 1000, dy = 0 gives
        // h = 500 and "100 cm".
        const std::string text = label != nullptr
                                     ? std::string(label)
                                     : platform::FormatC("%i cm", static_cast<int>(std::lround(h * 0.2f)));
        return platform::FormatC("T%.4f,0,Dp,%.2f,APNTp+,9,Tp-,0,NS%s,ZL%.2f,#", a, h, text, h);
    }
    // The arc through both points: half the chord over the sine of half the bend.
    const float r = h / std::sin(std::fabs(bendDeg) * kShapeRadPerDeg * 0.5f);
    const std::string text =
        label != nullptr
            ? std::string(label)
            : platform::FormatC("r=%.0f cm/l=%.0f cm", r * 0.1f, r * kShapePi * std::fabs(bendDeg) / 1800.0f);
    // The third number is minus half the bend, -45 for a bend of 90; FitBetweenPoints multiplies
    // it by -2 to get the bend back.
    return platform::FormatC("NT%.4f,%.2f,T%.4f,0,NTp,0,PR2,PK%.2f,%.2f,RZANTp-,9,Tp-,0,NS%s,#", a, h,
                             -bendDeg / 2.0f, bendDeg / 2.0f, r, text);
}

// Reads the opening that FrameworkShape writes: "PTp" for a rib, "Dp" for a straight side, "NT"
// for a bent one. Use the two outputs only after a true result.
bool CGleisDef::FrameworkChord(float& angleDeg, float& half) const {
    const std::string& d = m_strDescription;
    if (IsSpante())
        return platform::ScanC(d, "T%f,0,PTp,%f,", &angleDeg, &half) == 2;
    if (m_strDesignation != "Platte")
        return false;
    return platform::ScanC(d, "T%f,0,Dp,%f,", &angleDeg, &half) == 2 ||
           platform::ScanC(d, "NT%f,%f,T", &angleDeg, &half) == 2;
}

bool CGleisDef::FitBetweenPoints(float dx, float dy) {
    float a = 0.0f, h = 0.0f;
    // Both checks come before any change, so a false result leaves the description as it was.
    if (!FrameworkChord(a, h) || std::hypot(dx, dy) <= 0.0f)
        return false;
    if (IsSpante()) {
        m_strDescription = FrameworkShape(true, dx, dy, nullptr, 0.0f);
        return true;
    }
    // d refers to the member itself, so label and tail are copied out before the assignment below
    // replaces the text.
    const std::string& d = m_strDescription;
    float bend = 0.0f, third = 0.0f;
    const bool curved = platform::ScanC(d, "NT%f,%f,T%f,", &a, &h, &third) == 3;
    if (curved)
        bend = -2.0f * third;
    // The label runs from "NS" to ",ZL" (straight) or to the ',' before the closing '#'.
    const std::size_t close = d.find('#');
    const std::size_t ns = d.find(",NS");
    std::string label;
    if (ns != std::string::npos && close != std::string::npos && ns < close) {
        std::size_t end = curved ? close - 1 : d.find(",ZL", ns);
        // An empty label in a bent side puts close - 1 before the label's start; the clamp keeps
        // the unsigned length below from wrapping.
        if (end == std::string::npos || end < ns + 3)
            end = ns + 3;
        label = d.substr(ns + 3, end - ns - 3);
    }
    // A length label of the old chord follows the new one.
    const float oldDx = 2.0f * h * std::cos(a * kShapeRadPerDeg);
    const float oldDy = 2.0f * h * std::sin(a * kShapeRadPerDeg);
    // Both texts get the same numbers, so they are equal only if the label is the automatic one.
    // "100 cm" on a chord of 1000 then becomes "200 cm" on one of 2000, while a label such as
    // "Rampe" stays.
    const bool lengthLabel = FrameworkShape(false, oldDx, oldDy, nullptr, bend) ==
                             FrameworkShape(false, oldDx, oldDy, label.c_str(), bend);
    const std::string tail = close != std::string::npos ? d.substr(close + 1) : std::string();
    m_strDescription = FrameworkShape(false, dx, dy, lengthLabel ? nullptr : label.c_str(), bend) + tail;
    return true;
}

bool CGleisDef::HasI67Mark() const {
    return Contains(m_strDescription, ",I-67,");
}

bool CGleisDef::IsCamera() const {
    return Contains(m_strDescription, "NSkamera;");
}

bool CGleisDef::IsLegend() const {
    return m_fFirstNumber == 0.0f && BeginsWith(m_strDescription, "AS");
}

bool CGleisDef::IsFreehandLine() const {
    // The prefixes count only with a first number of 0, so a piece with a number there is never
    // taken for a freehand line.
    return m_fFirstNumber == 0.0f &&
           (BeginsWith(m_strDescription, "IT") || BeginsWith(m_strDescription, "NPR") ||
            BeginsWith(m_strDescription, "NSseg,"));
}

bool CGleisDef::IsElevationMarker() const {
    return m_fFirstNumber == 0.0f && BeginsWith(m_strDescription, "HS");
}

bool CGleisDef::IsImage() const {
    return m_fFirstNumber == 0.0f && BeginsWith(m_strDescription, "AG");
}

bool CGleisDef::IsPlatform() const {
    return Contains(m_strDescription, "NSbahnsteig");
}

bool CGleisDef::IsTunnel() const {
    return Contains(m_strDescription, "NStunnel:");
}

bool CGleisDef::IsConnectionPoint() const {
    return BeginsWith(m_strDescription, "X");
}

bool CGleisDef::IsBridge() const {
    return m_fLength == 0.0f && Contains(m_strDescription, "NSbruecke,S");
}

bool CGleisDef::IsPointListFlex() const {
    return m_nEndCount == 2 && Contains(m_strDescription, "Dp+,b,F");
}
