// The track libraries shipped in data/: each loads the way the planner loads it (with the
// general symbols and base plates inserted) without a single reader message, and the ends that
// the interpreter computes for their pieces match the published geometry.

#include "platform/base/message_service.h"
#include "track/library/geometry.h"
#include "track/library/placed_element.h"
#include "track/library/scoped_track_app.h"
#include "track/library/shape_test_support.h"
#include "track/library/smooth_curve.h"
#include "track/library/symbol_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979;
constexpr double kDeg = kPi / 180.0;

struct ShippedSystem {
    const char* file;
    int gaugeClass;
    bool panel = false; // tiles of a control panel's track diagram, not model track
    // Laid from flexible track: turnouts and flex only, no sectional straight or curve for the
    // automatic connection.
    bool flexLaid = false;
};

// Every track system library in data/ with its gauge class (the shell's system table holds the
// same; its test checks that the two agree).
// clang-format off
const ShippedSystem kSystems[] = {
    {"mae_h024.trl", 0},  {"trix_h0c.trl", 0},  {"kato_uni.trl", 4},
    {"tomix.trl", 4},     {"till_ttm.trl", 12}, {"mae_z.trl", 2},
    {"mae_nm.trl", 4},    {"mae_h0f.trl", 0},   {"till_h0mtt.trl", 0},
    {"lgb.trl", 17},      {"piko_h0a.trl", 0},  {"mae_h0m.trl", 0},
    {"piko_h0ab.trl", 0}, {"roco_h0.trl", 0},   {"roco_h0b.trl", 0},
    {"peco_h01.trl", 0},  {"lgb_ni.trl", 17},   {"gleisbil.trl", 15, true},
    {"piko_g.trl", 17},  // G sectional track
    {"lenz_0.trl", 19},  // gauge 0
    {"roku_z.trl", 2},   // Z with roadbed
    {"mae_h039.trl", 0}, // H0 3-rail metal track of the 1950s
    {"weinert.trl", 0, false, true}, // H0 laid from flex track
};
// clang-format on

// The files that are loaded beside every track system.
const char* const kCompanions[] = {"general.trl", "basispl.trl", "digital.trl", "oberleitung.trl"};

bool IsCompanion(const std::string& name) {
    for (const char* c : kCompanions)
        if (name == c)
            return true;
    return false;
}

// A program folder holding one shipped system with all its companions, loaded as the planner
// loads it at start: the track library with the general symbols and base plates, then the
// electrical and catenary parts.
class LoadedSystem {
public:
    explicit LoadedSystem(const ShippedSystem& system) {
        fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / system.file, app.ProgramDir() / system.file);
        for (const char* name : kCompanions)
            fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / name, app.ProgramDir() / name);
        app->AddInstalledSystem(0, system.file, system.file, system.gaugeClass);
        app->m_nSystem = 0;
        loaded = app->LoadTrackLibrary() && LoadElectricLibrary(app.app()) && LoadCatenaryLibrary(app.app());
        app->RebuildSymbolMaps();
    }

    // Ends of the definition placed at (x, y) with the angle and variant.
    EndRecorder Ends(const CGleisDef& def, int variant, float x = 0, float y = 0, float angle = 0) {
        PlacedElement element;
        element.x = x;
        element.y = y;
        element.angle = angle;
        element.variant = variant;
        element.key = def.m_nKey;
        EndRecorder doc;
        def.Draw(nullptr, 0, false, element, &doc, 1.0f);
        return doc;
    }

    // The pieces of the system's own file (read from the main library, not a companion).
    std::vector<const CGleisDef*> Pieces() {
        std::vector<const CGleisDef*> out;
        for (const auto& def : app->GetGleisList())
            if (!def->m_bSecondary && def->m_nKey != 999)
                out.push_back(def.get());
        return out;
    }

    platform::MessageRecorder messages; // installed before the load, so it sees every message
    ScopedTrackApp<> app;
    bool loaded = false;
};

// The keys of a library file's records, read from the text: the blocks after the header and
// the conversion and connection blocks, each beginning with its key line.
std::vector<long> FileKeys(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::vector<long> keys;
    int blanks = 0;
    bool atRecord = false;
    for (const std::string& l : lines) {
        if (l.empty()) {
            ++blanks;
            atRecord = blanks >= 3;
            continue;
        }
        if (atRecord && l.front() != '/') {
            keys.push_back(std::strtol(l.c_str(), nullptr, 10));
            atRecord = false;
        }
    }
    return keys;
}

class ShippedLibraryTest : public ::testing::TestWithParam<ShippedSystem> {};

TEST_P(ShippedLibraryTest, LoadsWithGeneralSymbolsAndBasePlatesWithoutMessages) {
    LoadedSystem sys(GetParam());
    ASSERT_TRUE(sys.loaded);
    for (const auto& m : sys.messages.Messages())
        ADD_FAILURE() << "reader message: " << m.text;

    CGleisList& list = sys.app->GetGleisList();
    ASSERT_GT(list.GetSize(), 30);
    // The key-999 record ends what the symbol bar shows: general symbols and base plates
    // stand before it, after the system's own pieces.
    EXPECT_EQ(list.GetAt(list.GetSize() - 1)->m_nKey, 999);
    // No key was moved into the own-number range (base plates keep their numbers).
    EXPECT_EQ(list.m_bOwnRange, 0);
    int firstGeneral = -1, plates = 0, ribs = 0, dimensions = 0, lines = 0;
    int legends = 0, markers = 0, freehand = 0, tunnels = 0, bridges = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        const CGleisDef& def = *list.GetAt(i);
        if (def.m_nKey < 900) {
            if (firstGeneral < 0)
                firstGeneral = i;
            // A track or street kind letter would file a general symbol elsewhere in the bar.
            EXPECT_EQ(std::string("GBWSOMUVD").find(def.m_strKind), std::string::npos) << def.m_nKey;
        }
        plates += def.IsPlatte();
        ribs += def.IsSpante();
        dimensions += def.IsDimension();
        lines += def.IsGraphicLine();
        legends += def.IsLegend();
        markers += def.IsElevationMarker();
        freehand += def.IsFreehandLine();
        tunnels += def.IsTunnel();
        bridges += def.IsBridge();
    }
    EXPECT_EQ(firstGeneral, static_cast<int>(sys.Pieces().size())); // the system's pieces come first
    EXPECT_GE(plates, 8);
    EXPECT_GE(ribs, 1);
    EXPECT_GE(dimensions, 1);
    EXPECT_GE(lines, 1);
    EXPECT_GE(legends, 3);
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(freehand, 1);
    EXPECT_EQ(tunnels, 1);
    EXPECT_EQ(bridges, 1);

    // Scaling to the gauge rewrites lengths only: texts and font fields stay as written.
    CGleisDef* sign = sys.app->FindGleisDef(2);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->m_strDescription.rfind("ASBahnhof,-8 700 0 Arial,#", 0), 0u) << sign->m_strDescription;

    // The categories of the general symbols start where their designations say.
    EXPECT_EQ(list.m_arrGtLines.size(), 5u);
    CGleisDef* tree = sys.app->FindGleisDef(21);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->m_nCategoryIndex, list.FindCategoryLine("Landscape"));

    // Header values the planner reads: track width, stroke length, minimum radius, spacing.
    EXPECT_GT(sys.app->GetLibParam('c'), 0.0f);
    EXPECT_FLOAT_EQ(sys.app->GetLibParam('b'), sys.app->GetLibParam('c') / 2);
    EXPECT_GT(sys.app->GetLibParam('r'), 0.0f);
    EXPECT_FALSE(sys.app->GetLibTextParam('P').empty());
    EXPECT_FALSE(sys.app->GetLibTextParam('F').empty());
    // Every connection record is a piece of the file.
    if (GetParam().flexLaid)
        EXPECT_TRUE(list.m_arrGleisVerbind.empty());
    else
        EXPECT_GT(list.m_arrGleisVerbind.size(), GetParam().panel ? 3u : 5u);
    for (const auto& rec : list.m_arrGleisVerbind)
        EXPECT_NE(sys.app->FindGleisDef(static_cast<uint16_t>(rec.nKey)), nullptr) << rec.nKey;
    // The module menu finds its transition piece (the gauges that have modules).
    if (sys.app->GetModuleSymbolNumber() != 0) {
        EXPECT_NE(sys.app->FindGleisDef(sys.app->GetModuleSymbolNumber()), nullptr);
    }
    // No companion shadows a piece of the system: each key finds the system's own definition.
    for (const CGleisDef* def : sys.Pieces())
        EXPECT_EQ(sys.app->FindGleisDef(def->m_nKey), def) << def->m_nKey;
}

// Keys are the pieces' numbers within the file: each once, inside the 16-bit range that library
// pieces may use (own and generated symbols start at 55000), never 0.
TEST_P(ShippedLibraryTest, KeysAreUniqueAndBelowTheOwnRange) {
    const std::vector<long> keys = FileKeys(fs::path(BRAMBEL_DATA_DIR) / GetParam().file);
    ASSERT_GT(keys.size(), 10u);
    std::set<long> seen;
    for (long key : keys) {
        EXPECT_TRUE(seen.insert(key).second) << "key " << key << " twice";
        EXPECT_GT(key, 900) << key; // lower keys would be moved into the own range
        EXPECT_LT(key, 55000) << key;
    }
    EXPECT_EQ(keys.back(), 999); // the header record closes the file
    LoadedSystem sys(GetParam());
    ASSERT_TRUE(sys.loaded);
    EXPECT_EQ(sys.Pieces().size() + 1, keys.size()); // nothing was skipped as a duplicate
}

// Each piece's ends lie where its kind and numbers say: a straight's far end at its length, a
// curve's at its radius (the length field) and angle (the third number), a turnout's diverging
// ends turned by its angle, and the two routes of a crossing straight through it at its angle.
TEST_P(ShippedLibraryTest, EndsFollowEachPiecesNumbers) {
    LoadedSystem sys(GetParam());
    ASSERT_TRUE(sys.loaded);
    int straights = 0, curves = 0, turnouts = 0, crossings = 0;
    for (const CGleisDef* def : sys.Pieces()) {
        if (def->m_nEndCount < 2)
            continue;
        EndRecorder doc = sys.Ends(*def, 0);
        ASSERT_EQ(doc.ends.size(), static_cast<size_t>(def->m_nEndCount + 1)) << def->m_nKey;
        const RecordedEnd& start = doc.ends[1];
        EXPECT_NEAR(start.x, 0.0f, 1e-4f) << def->m_nKey;
        EXPECT_NEAR(start.y, 0.0f, 1e-4f) << def->m_nKey;
        EXPECT_NEAR(NormWinkel(start.angle - 3.1415927f), 0.0f, 1e-5f) << def->m_nKey;
        const double angle = def->m_fThirdNumber * kDeg;
        if (def->IsCrossing()) {
            ASSERT_EQ(def->m_nEndCount, 4) << def->m_nKey;
            // Ends 1 and 2 on the first route, 3 and 4 on the second; both routes run through the
            // same middle point, at the crossing's angle to each other.
            const RecordedEnd &a1 = doc.ends[1], &a2 = doc.ends[2], &b1 = doc.ends[3], &b2 = doc.ends[4];
            for (auto [p, q] : {std::pair{&a1, &a2}, std::pair{&b1, &b2}}) {
                const float along = std::atan2(q->y - p->y, q->x - p->x);
                EXPECT_NEAR(NormWinkel(q->angle - along), 0.0f, 1e-4f) << def->m_nKey;
                EXPECT_NEAR(NormWinkel(p->angle - along - 3.1415927f), 0.0f, 1e-4f) << def->m_nKey;
            }
            EXPECT_NEAR(NormWinkel(b2.angle - a2.angle - static_cast<float>(angle)), 0.0f, 1e-4f)
                << def->m_nKey;
            EXPECT_NEAR((a1.x + a2.x) / 2, (b1.x + b2.x) / 2, 0.01) << def->m_nKey;
            EXPECT_NEAR((a1.y + a2.y) / 2, (b1.y + b2.y) / 2, 0.01) << def->m_nKey;
            EXPECT_NEAR(std::hypot(a2.x - a1.x, a2.y - a1.y), def->m_fLength, 0.01) << def->m_nKey;
            ++crossings;
        } else if (def->m_strKind == "G") {
            ASSERT_EQ(def->m_nEndCount, 2) << def->m_nKey;
            EXPECT_NEAR(doc.ends[2].x, def->m_fLength, 0.01) << def->m_nKey;
            EXPECT_NEAR(doc.ends[2].y, 0.0, 0.01) << def->m_nKey;
            EXPECT_NEAR(doc.ends[2].angle, 0.0f, 1e-5f) << def->m_nKey;
            ++straights;
        } else if (def->m_strKind == "B") {
            // Variant 0 turns right.
            ASSERT_EQ(def->m_nEndCount, 2) << def->m_nKey;
            const double r = def->m_fLength;
            EXPECT_NEAR(doc.ends[2].x, r * std::sin(angle), 0.01) << def->m_nKey;
            EXPECT_NEAR(doc.ends[2].y, -r * (1 - std::cos(angle)), 0.01) << def->m_nKey;
            EXPECT_NEAR(NormWinkel(doc.ends[2].angle + static_cast<float>(angle)), 0.0f, 1e-4f)
                << def->m_nKey;
            ++curves;
        } else if (def->m_strKind == "W") {
            // The widest turn of the diverging ends is the turnout's angle; a turnout whose
            // through route is straight has that route's end at its length.
            float widest = 0;
            for (int e = 2; e <= def->m_nEndCount; ++e)
                widest = std::max(widest, std::abs(doc.ends[e].angle));
            EXPECT_NEAR(widest, angle, 1e-4) << def->m_nKey;
            if (std::abs(doc.ends[2].angle) < 1e-6f) {
                EXPECT_NEAR(doc.ends[2].x, def->m_fLength, 0.01) << def->m_nKey;
                EXPECT_NEAR(doc.ends[2].y, 0.0, 0.01) << def->m_nKey;
            }
            ++turnouts;
        }
    }
    EXPECT_GT(straights + curves, GetParam().panel ? 2 : GetParam().flexLaid ? 0 : 5);
    EXPECT_GT(turnouts + crossings, 0);
}

// The flex list of the header (text parameter F: designation, second name and ties of each flex
// piece, or '0' without flex track) names flex pieces of the library; the flex generator takes
// their names, and the piece length f of the first one, for the flex track it bends.
TEST_P(ShippedLibraryTest, FlexListNamesTheFlexPieces) {
    LoadedSystem sys(GetParam());
    ASSERT_TRUE(sys.loaded);
    const std::string& list = sys.app->GetLibTextParam('F');
    ASSERT_FALSE(list.empty());
    if (list.front() == '0') {
        EXPECT_EQ(sys.app->GetLibParam('f'), 0.0f);
        return;
    }
    std::vector<std::string> fields;
    std::stringstream in(list + ",");
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    ASSERT_EQ(fields.size() % 3, 0u) << list;
    for (size_t i = 0; i < fields.size(); i += 3) {
        const CGleisDef* flex = nullptr;
        for (const CGleisDef* def : sys.Pieces())
            if (def->m_strDesignation == fields[i])
                flex = def;
        ASSERT_NE(flex, nullptr) << fields[i];
        EXPECT_EQ(flex->m_strKind, "G") << fields[i];
        EXPECT_EQ(flex->m_nEndCount, 2) << fields[i];
        if (i == 0) {
            EXPECT_FLOAT_EQ(sys.app->GetLibParam('f'), flex->m_fLength);
        }
        EXPECT_EQ(flex->m_strSecondName, fields[i + 1]) << fields[i];
        EXPECT_EQ(flex->m_strModelFile, fields[i + 2]) << fields[i];
        // Rail flex: ordinary, concrete or steel ties, never a street or water texture.
        EXPECT_TRUE(fields[i + 2].empty() || fields[i + 2] == "bto" || fields[i + 2] == "sta") << list;
        // Its flex parameters, in the straight form the flex builders write and read back: the
        // leading code is the header's track width with kind 0 (plain track), the body two
        // halves of the piece's length; no point list, whose band would not follow the width.
        int code = -1;
        float half = 0;
        ASSERT_EQ(std::sscanf(flex->m_strDescription.c_str(), "B%i,Dp+,b,BL%f,", &code, &half), 2)
            << flex->m_strDescription;
        EXPECT_EQ(code, static_cast<int>(std::lround(sys.app->GetLibParam('c')))) << fields[i];
        EXPECT_FLOAT_EQ(2 * half, flex->m_fLength) << fields[i];
        EXPECT_FALSE(flex->IsPointListFlex()) << fields[i];
        // Interpreted, it is a track of that width whose ends lie its length apart, laid from
        // either end.
        for (int variant = 0; variant < 2; ++variant) {
            PlacedElement element;
            element.variant = variant;
            element.key = flex->m_nKey;
            EndRecorder doc;
            Tr3Recorder tr3;
            flex->Draw(nullptr, 1, false, element, &doc, 1.0f, &tr3);
            ASSERT_EQ(doc.ends.size(), 3u) << fields[i];
            const RecordedEnd& far = doc.ends[variant == 0 ? 2 : 1];
            EXPECT_NEAR(std::hypot(far.x, far.y), flex->m_fLength, 0.01) << fields[i];
            EXPECT_NEAR(NormWinkel(far.angle - doc.ends[variant + 1].angle - 3.1415927f), 0.0f, 1e-5f);
            char width[40];
            std::snprintf(width, sizeof width, "width %.3f 0", sys.app->GetLibParam('c') / 28.0f);
            EXPECT_NE(std::find(tr3.records.begin(), tr3.records.end(), width), tr3.records.end())
                << fields[i] << " variant " << variant;
        }
        // Bent to any shape by the user, it is no piece for the automatic connection.
        for (const auto& rec : sys.app->GetGleisList().m_arrGleisVerbind)
            EXPECT_NE(rec.nKey, flex->m_nKey) << fields[i];
    }
}

// The curves close as real track does: as many pieces of one curve as make 360 degrees come back
// to the start, facing the way they began.
TEST_P(ShippedLibraryTest, CurvesCloseAFullCircle) {
    LoadedSystem sys(GetParam());
    ASSERT_TRUE(sys.loaded);
    int closed = 0;
    for (const CGleisDef* def : sys.Pieces()) {
        if (def->m_strKind != "B" || def->m_nEndCount != 2 || def->m_fThirdNumber <= 0)
            continue;
        const double count = 360.0 / def->m_fThirdNumber;
        if (std::abs(count - std::round(count)) > 1e-3)
            continue; // pieces that fill a circle only with others of the radius
        float x = 0, y = 0, a = 0;
        for (int i = 0; i < static_cast<int>(std::round(count)); ++i) {
            EndRecorder doc = sys.Ends(*def, 0, x, y, a);
            x = doc.ends[2].x, y = doc.ends[2].y, a = doc.ends[2].angle;
        }
        EXPECT_NEAR(x, 0.0f, 0.05f) << def->m_nKey;
        EXPECT_NEAR(y, 0.0f, 0.05f) << def->m_nKey;
        EXPECT_NEAR(NormWinkel(a), 0.0f, 1e-4f) << def->m_nKey;
        ++closed;
    }
    EXPECT_EQ(closed > 0, !GetParam().flexLaid);
}

// Whichever end a piece is attached by, that end lies on the element's position and faces
// back: every variant part of every piece leads to the right place.
TEST_P(ShippedLibraryTest, EveryVariantPutsItsEndOnTheElement) {
    LoadedSystem sys(GetParam());
    ASSERT_TRUE(sys.loaded);
    int checked = 0;
    for (const auto& def : sys.app->GetGleisList()) {
        if (def->m_nEndCount <= 0)
            continue;
        EXPECT_EQ(def->m_nVariantCount, def->m_nEndCount - 1) << def->m_nKey;
        for (int v = 0; v < def->m_nEndCount; ++v) {
            EndRecorder doc = sys.Ends(*def, v, 120.0f, -40.0f, 0.7f);
            ASSERT_EQ(doc.ends.size(), static_cast<size_t>(def->m_nEndCount + 1))
                << def->m_nKey << " variant " << v;
            const RecordedEnd& e = doc.ends[v + 1];
            EXPECT_NEAR(e.x, 120.0f, 2e-3f) << def->m_nKey << " variant " << v;
            EXPECT_NEAR(e.y, -40.0f, 2e-3f) << def->m_nKey << " variant " << v;
            EXPECT_NEAR(NormWinkel(e.angle - (0.7f + 3.1415927f)), 0.0f, 1e-4f)
                << def->m_nKey << " variant " << v;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// Automatic connection steps by the chord (signed like the half angle) and the half angle of
// its records: inserted in the record's variant, the piece must end exactly there (variant 0
// of a curve turns right).
TEST_P(ShippedLibraryTest, ConnectionRecordsMatchTheirPieces) {
    LoadedSystem sys(GetParam());
    ASSERT_TRUE(sys.loaded);
    int curves = 0;
    for (const auto& rec : sys.app->GetGleisList().m_arrGleisVerbind) {
        CGleisDef* def = sys.app->FindGleisDef(static_cast<uint16_t>(rec.nKey));
        ASSERT_NE(def, nullptr) << rec.nKey;
        EndRecorder doc = sys.Ends(*def, rec.nVariant);
        // Seen from the attached end, the far end is end 2 in variant 0 and end 1 in variant 1.
        const RecordedEnd& far = doc.ends[rec.nVariant == 0 ? 2 : 1];
        EXPECT_NEAR(std::hypot(far.x, far.y), std::abs(rec.fChord), 0.01f) << rec.nKey << "/" << rec.nVariant;
        EXPECT_NEAR(NormWinkel(far.angle - 2 * rec.fHalfAngle), 0.0f, 1e-4f)
            << rec.nKey << "/" << rec.nVariant;
        if (rec.fHalfAngle != 0) {
            EXPECT_EQ(rec.fHalfAngle < 0, rec.nVariant == 0) << rec.nKey;
            ++curves;
        }
    }
    EXPECT_GE(curves, GetParam().panel ? 2 : GetParam().flexLaid ? 0 : 8);
}

// Panel tiles fit their grid (the track spacing P): laid from the middle of a tile edge, or a
// diagonal track from a tile corner, every end of a piece lies on the middle of a tile edge facing
// straight across it, or on a tile corner facing diagonally, where the next tile fits.
TEST(ShippedLibraries, PanelTilesEndOnTheirGrid) {
    int panels = 0;
    for (const ShippedSystem& system : kSystems) {
        if (!system.panel)
            continue;
        ++panels;
        LoadedSystem sys(system);
        ASSERT_TRUE(sys.loaded);
        const double s = std::atof(sys.app->GetLibTextParam('P').c_str());
        ASSERT_GT(s, 0.0);
        auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-3; };
        int pieces = 0;
        for (const CGleisDef* def : sys.Pieces()) {
            bool fits = false;
            for (bool diagonal : {false, true}) {
                EndRecorder doc = sys.Ends(*def, 0, 0.0f, diagonal ? static_cast<float>(-s / 2) : 0.0f,
                                           diagonal ? kPi / 4 : 0.0f);
                bool all = doc.ends.size() == static_cast<size_t>(def->m_nEndCount + 1);
                for (const auto& [n, e] : doc.ends) {
                    if (n == 0)
                        continue; // the reference point
                    const double octants = e.angle / (kPi / 4);
                    if (!whole(octants)) {
                        all = false;
                        continue;
                    }
                    const long octant = ((std::lround(octants) % 8) + 8) % 8;
                    const double x = e.x / s, y = e.y / s;
                    if (octant % 4 == 0) // across a left or right edge
                        all = all && whole(x) && whole(y);
                    else if (octant % 2 == 0) // across a top or bottom edge
                        all = all && whole(x - 0.5) && whole(y - 0.5);
                    else // through a corner
                        all = all && whole(x) && whole(y - 0.5);
                }
                fits = fits || all;
            }
            EXPECT_TRUE(fits) << def->m_nKey;
            ++pieces;
        }
        EXPECT_GE(pieces, 8) << system.file;
    }
    EXPECT_GT(panels, 0);
}

// Every track system library in data/ is among the systems these tests load.
TEST(ShippedLibraries, EveryLibraryInTheDataFolderIsChecked) {
    std::set<std::string> listed;
    for (const ShippedSystem& s : kSystems)
        listed.insert(s.file);
    int found = 0;
    for (const auto& entry : fs::directory_iterator(BRAMBEL_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".trl" || IsCompanion(name))
            continue;
        EXPECT_TRUE(listed.count(name)) << name << " is shipped but not checked";
        ++found;
    }
    EXPECT_EQ(found, static_cast<int>(listed.size()));
}

// Every definition of the catenary file counts as a catenary part, which the catenary helper and
// the symbol bar look for.
TEST(ShippedLibraries, EveryCatenaryDefinitionIsACatenaryPart) {
    LoadedSystem sys(kSystems[0]);
    ASSERT_TRUE(sys.loaded);
    const std::vector<long> keys = FileKeys(fs::path(BRAMBEL_DATA_DIR) / "oberleitung.trl");
    ASSERT_GT(keys.size(), 10u);
    for (long key : keys) {
        CGleisDef* def = sys.app->FindGleisDef(static_cast<uint16_t>(key));
        ASSERT_NE(def, nullptr) << key;
        EXPECT_TRUE(def->IsCatenaryPart()) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, ShippedLibraryTest, ::testing::ValuesIn(kSystems), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

// Published geometry: a straight's length, a curve's radius and angle, a turnout's diverging
// arc, a crossing's angle. Each row names one end of one piece in variant 0.
enum class Shape { Straight, Arc, CrossingFar, CrossingNear, End };

struct GeometryCase {
    const char* file;
    int gaugeClass;
    uint16_t key;
    int end;
    Shape shape;
    double a; // length, or radius
    double b; // angle in degrees (signed: left is positive; curves turn right, as drawn in variant 0)
    // Shape::End: the end's y (a is its x, b its direction).
    double c = 0.0;
};

// Where the row's end lies and which way it faces.
struct Pose {
    double x = 0.0;
    double y = 0.0;
    double dir = 0.0;
};

Pose Expected(const GeometryCase& c) {
    switch (c.shape) {
    case Shape::Straight:
        return {c.a, 0.0, 0.0};
    case Shape::Arc: // arc from the origin; the chord end point and the turned direction
        return {c.a * std::sin(std::abs(c.b) * kDeg), std::copysign(c.a * (1 - std::cos(c.b * kDeg)), c.b),
                c.b * kDeg};
    case Shape::CrossingFar: // the far end of the second track of a crossing of length a
        return {c.a / 2 * (1 + std::cos(c.b * kDeg)), c.a / 2 * std::sin(c.b * kDeg), c.b * kDeg};
    case Shape::CrossingNear: // its near end, facing away from the crossing
        return {c.a / 2 * (1 - std::cos(c.b * kDeg)), -c.a / 2 * std::sin(c.b * kDeg), c.b * kDeg - kPi};
    case Shape::End: // an end published by its position and direction
        return {c.a, c.c, c.b * kDeg};
    }
    ADD_FAILURE() << "unknown shape of key " << c.key;
    return {};
}

class ShippedGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ShippedGeometryTest, EndMatchesPublishedGeometry) {
    const GeometryCase& c = GetParam();
    LoadedSystem sys({c.file, c.gaugeClass});
    ASSERT_TRUE(sys.loaded);
    CGleisDef* def = sys.app->FindGleisDef(c.key);
    ASSERT_NE(def, nullptr) << c.key;
    EndRecorder doc = sys.Ends(*def, 0);
    ASSERT_TRUE(doc.ends.count(c.end)) << c.key;
    const Pose expected = Expected(c);
    const RecordedEnd& e = doc.ends[c.end];
    EXPECT_NEAR(e.x, expected.x, 0.01) << c.key;
    EXPECT_NEAR(e.y, expected.y, 0.01) << c.key;
    EXPECT_NEAR(NormWinkel(static_cast<float>(e.angle - expected.dir)), 0.0f, 1e-4f) << c.key;
    // The start is end 1, facing backwards.
    EXPECT_NEAR(doc.ends[1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(NormWinkel(doc.ends[1].angle - 3.1415927f), 0.0f, 1e-5f);
}

const GeometryCase kGeometry[] = {
    // 3-rail H0: straight 188.3; R1 360 30 degrees; R9 1114.6 12.1; turnouts R2 437.5 24.3.
    {"mae_h024.trl", 0, 24188, 2, Shape::Straight, 188.3, 0},
    {"mae_h024.trl", 0, 24130, 2, Shape::Arc, 360.0, -30.0},
    {"mae_h024.trl", 0, 24912, 2, Shape::Arc, 1114.6, -12.1},
    {"mae_h024.trl", 0, 24611, 2, Shape::Straight, 188.3, 0},
    {"mae_h024.trl", 0, 24611, 3, Shape::Arc, 437.5, 24.3},
    {"mae_h024.trl", 0, 24612, 3, Shape::Arc, 437.5, -24.3},
    {"mae_h024.trl", 0, 24711, 3, Shape::Arc, 1114.6, 12.1},
    {"mae_h024.trl", 0, 24671, 3, Shape::Arc, 360.0, 30.0},
    {"mae_h024.trl", 0, 24630, 4, Shape::Arc, 437.5, -24.3},
    {"mae_h024.trl", 0, 24640, 3, Shape::CrossingNear, 188.3, 24.3},
    {"mae_h024.trl", 0, 24624, 4, Shape::CrossingFar, 188.3, 24.3},
    // 2-rail H0 of the same geometry under its own keys.
    {"trix_h0c.trl", 0, 23236, 2, Shape::Straight, 236.1, 0},
    {"trix_h0c.trl", 0, 23530, 2, Shape::Arc, 643.6, -30.0},
    {"trix_h0c.trl", 0, 23612, 3, Shape::Arc, 437.5, -24.3},
    // N: S248, R315 45 degrees, no. 6 turnout R718 15 degrees, crossing 15 degrees.
    {"kato_uni.trl", 4, 20000, 2, Shape::Straight, 248.0, 0},
    {"kato_uni.trl", 4, 20120, 2, Shape::Arc, 315.0, -45.0},
    {"kato_uni.trl", 4, 20203, 3, Shape::Arc, 718.0, -15.0},
    {"kato_uni.trl", 4, 20320, 4, Shape::CrossingFar, 124.0, 15.0},
    // TT: G1 166, R353 30 degrees, turnout R631 15 degrees, three-way, double slip.
    {"till_ttm.trl", 12, 13101, 2, Shape::Straight, 166.0, 0},
    {"till_ttm.trl", 12, 13131, 2, Shape::Arc, 353.0, -30.0},
    {"till_ttm.trl", 12, 13201, 3, Shape::Arc, 631.0, 15.0},
    {"till_ttm.trl", 12, 13211, 4, Shape::Arc, 631.0, -15.0},
    {"till_ttm.trl", 12, 13231, 3, Shape::CrossingNear, 166.0, 15.0},
    // Z: 110, R145 45 degrees, turnout R490 13 degrees.
    {"mae_z.trl", 2, 8500, 2, Shape::Straight, 110.0, 0},
    {"mae_z.trl", 2, 8510, 2, Shape::Arc, 145.0, -45.0},
    {"mae_z.trl", 2, 19202, 3, Shape::Arc, 490.0, -13.0},
    // G: 300, R1 600 30 degrees, R3 1195 22.5 degrees, R1 turnout, 30 degree crossing.
    {"lgb.trl", 17, 10000, 2, Shape::Straight, 300.0, 0},
    {"lgb.trl", 17, 16000, 2, Shape::Arc, 1195.0, -22.5},
    {"lgb.trl", 17, 17201, 3, Shape::Arc, 600.0, 30.0},
    {"lgb.trl", 17, 17221, 4, Shape::CrossingFar, 300.0, 30.0},
    // N on sectional track with roadbed: S280, C391-45, turnout with its R541 15 degree branch.
    {"tomix.trl", 4, 14101, 2, Shape::Straight, 280.0, 0},
    {"tomix.trl", 4, 14205, 2, Shape::Arc, 391.0, -45.0},
    {"tomix.trl", 4, 14301, 3, Shape::Arc, 541.0, 15.0},
    {"tomix.trl", 4, 14302, 3, Shape::Arc, 541.0, -15.0},
    // H0 sectional track: G231 and G239 under their article numbers, R4, turnouts and slip with
    // their R9 15 degree branch.
    {"piko_h0a.trl", 0, 15201, 2, Shape::Straight, 230.93, 0},
    {"piko_h0a.trl", 0, 15200, 2, Shape::Straight, 239.07, 0},
    {"piko_h0a.trl", 0, 15214, 2, Shape::Arc, 545.63, -30.0},
    {"piko_h0a.trl", 0, 15220, 3, Shape::Arc, 907.97, 15.0},
    {"piko_h0a.trl", 0, 17303, 4, Shape::Arc, 907.97, -15.0},
    {"piko_h0a.trl", 0, 17401, 3, Shape::CrossingNear, 239.07, 15.0},
    {"piko_h0a.trl", 0, 17402, 4, Shape::CrossingFar, 239.07, 15.0},
    // H0 3-rail on the 180 mm grid: 180, industrial circle R282.6 45 degrees, the 24.3 degree
    // parallel circle curve, turnouts with the R360 30 and R437.4 24.3 degree branches, the
    // 48.6 degree crossing and the 30 degree double slip.
    {"mae_h0m.trl", 0, 5106, 2, Shape::Straight, 180.0, 0},
    {"mae_h0m.trl", 0, 5120, 2, Shape::Arc, 282.6, -45.0},
    {"mae_h0m.trl", 0, 5206, 2, Shape::Arc, 437.4, -24.3},
    {"mae_h0m.trl", 0, 18117, 3, Shape::Arc, 360.0, 30.0},
    {"mae_h0m.trl", 0, 18203, 3, Shape::Arc, 437.4, -24.3},
    {"mae_h0m.trl", 0, 5211, 4, Shape::CrossingFar, 98.0, 48.6},
    {"mae_h0m.trl", 0, 5128, 3, Shape::CrossingNear, 193.0, 30.0},
    // The same A-track with bedding under its own keys.
    {"piko_h0ab.trl", 0, 15401, 2, Shape::Straight, 230.93, 0},
    {"piko_h0ab.trl", 0, 15413, 2, Shape::Arc, 483.75, -30.0},
    {"piko_h0ab.trl", 0, 15421, 3, Shape::Arc, 907.97, -15.0},
    // H0 code 83 on the 230 mm grid: G1, G1/4, R2 358 and R6 604.4 mm, with and without bedding.
    {"roco_h0.trl", 0, 2410, 2, Shape::Straight, 230.0, 0},
    {"roco_h0.trl", 0, 2412, 2, Shape::Straight, 57.5, 0},
    {"roco_h0.trl", 0, 2422, 2, Shape::Arc, 358.0, -30.0},
    {"roco_h0.trl", 0, 2426, 2, Shape::Arc, 604.4, -30.0},
    {"roco_h0.trl", 0, 2440, 2, Shape::Straight, 230.0, 0},
    {"roco_h0b.trl", 0, 2510, 2, Shape::Straight, 230.0, 0},
    {"roco_h0b.trl", 0, 2524, 2, Shape::Arc, 481.2, -30.0},
    // H0 code 100 on the 168 mm unit: 1st and 3rd radius curves, point with its 2nd radius branch.
    {"peco_h01.trl", 0, 26101, 2, Shape::Straight, 168.0, 0},
    {"peco_h01.trl", 0, 26201, 2, Shape::Arc, 371.0, -22.5},
    {"peco_h01.trl", 0, 26221, 2, Shape::Arc, 505.0, -22.5},
    {"peco_h01.trl", 0, 26301, 3, Shape::Arc, 438.0, 22.5},
    {"peco_h01.trl", 0, 26302, 3, Shape::Arc, 438.0, -22.5},
    // G nickel-plated: the same range.
    {"lgb_ni.trl", 17, 15000, 2, Shape::Arc, 780.0, -30.0},
    // G sectional track: G1200, R3, the R1 turnout and Y turnout ending as the R1 curve, the R5
    // turnout's end after its lead and tail, the 60 degree crossing and the double slip.
    {"piko_g.trl", 17, 35208, 2, Shape::Straight, 1200.0, 0},
    {"piko_g.trl", 17, 35213, 2, Shape::Arc, 921.54, -30.0},
    {"piko_g.trl", 17, 35220, 3, Shape::Arc, 600.0, 30.0},
    {"piko_g.trl", 17, 35228, 3, Shape::Arc, 600.0, -30.0},
    {"piko_g.trl", 17, 35222, 3, Shape::End, 620.0033, 30.0, 160.0},
    {"piko_g.trl", 17, 35241, 4, Shape::CrossingFar, 156.54, 60.0},
    {"piko_g.trl", 17, 35226, 3, Shape::CrossingNear, 320.0, 30.0},
    // Gauge 0: G1, R2, the turnout's and the three-way turnout's branches, both routes of the
    // curved turnout, the crossing and the double slip.
    {"lenz_0.trl", 19, 45010, 2, Shape::Straight, 444.12, 0},
    {"lenz_0.trl", 19, 45022, 2, Shape::Arc, 1028.7, -22.5},
    {"lenz_0.trl", 19, 45031, 3, Shape::End, 449.755, 11.25, 57.15},
    {"lenz_0.trl", 19, 45036, 3, Shape::End, 585.88, 11.25, 57.15},
    {"lenz_0.trl", 19, 45036, 4, Shape::End, 455.39, -11.25, -57.15},
    {"lenz_0.trl", 19, 45034, 2, Shape::End, 538.2006, 18.75, 85.4456},
    {"lenz_0.trl", 19, 45034, 3, Shape::End, 514.4008, 30.0, 137.668},
    {"lenz_0.trl", 19, 45030, 3, Shape::CrossingNear, 277.2, 22.5},
    {"lenz_0.trl", 19, 45033, 4, Shape::CrossingFar, 585.88, 11.25},
    // Z with roadbed: R083 440, R019 R127 26 degrees, the R490 turnout, the curved turnout's outer
    // route, the 90 degree crossing and the double slip.
    {"roku_z.trl", 2, 31083, 2, Shape::Straight, 440.0, 0},
    {"roku_z.trl", 2, 31019, 2, Shape::Arc, 127.0, -26.0},
    {"roku_z.trl", 2, 31040, 3, Shape::Arc, 490.0, -13.0},
    {"roku_z.trl", 2, 31026, 2, Shape::End, 122.5, 30.0, 26.125},
    {"roku_z.trl", 2, 31025, 4, Shape::CrossingFar, 25.0, 90.0},
    {"roku_z.trl", 2, 31034, 3, Shape::CrossingNear, 112.8, 13.0},
    // H0 3-rail metal track: 224, the parallel circle, the turnout's branch, the crossing.
    {"mae_h039.trl", 0, 39101, 2, Shape::Straight, 224.0, 0},
    {"mae_h039.trl", 0, 39211, 2, Shape::Arc, 535.0, -22.5},
    {"mae_h039.trl", 0, 39301, 3, Shape::End, 169.82, 16.875, 25.19},
    {"mae_h039.trl", 0, 39401, 4, Shape::CrossingFar, 177.0, 16.875},
    // H0 code 75 laid from flex: the turnouts' and Y turnouts' branches, the double slip.
    {"weinert.trl", 0, 34401, 2, Shape::Straight, 264.0, 0},
    {"weinert.trl", 0, 34901, 3, Shape::End, 373.2214, 6.3, 26.0},
    {"weinert.trl", 0, 34662, 3, Shape::End, 353.4817, -8.6, -26.0},
    {"weinert.trl", 0, 34903, 2, Shape::End, 375.0, 3.15, 13.0},
    {"weinert.trl", 0, 34903, 3, Shape::End, 375.0, -3.15, -14.6764},
    {"weinert.trl", 0, 34403, 3, Shape::End, 264.0, -4.3, -13.0},
    {"weinert.trl", 0, 34641, 4, Shape::CrossingFar, 341.0, 8.6},
};

INSTANTIATE_TEST_SUITE_P(Pieces, ShippedGeometryTest, ::testing::ValuesIn(kGeometry), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.')) + "_" + std::to_string(info.param.key) + "_end" +
           std::to_string(info.param.end);
});

// A turnout followed by the curve that bends its diverging route back runs parallel to the
// through route at the system's track spacing (header text P), where the range is built so; in
// ranges built for it, two turnouts joined at their diverging ends make a crossover at it.
struct ParallelCase {
    const char* file;
    int gaugeClass;
    uint16_t turnout;
    int end; // the diverging end
    uint16_t curve;
    int curveEnd = 0; // 0: a curve; else the second turnout, joined by this (diverging) end
    double tolerance = 0.2;
};

class ShippedParallelTest : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ShippedParallelTest, TurnoutAndCurveContinueAtTrackSpacing) {
    const ParallelCase& c = GetParam();
    LoadedSystem sys({c.file, c.gaugeClass});
    ASSERT_TRUE(sys.loaded);
    const double spacing = std::atof(sys.app->GetLibTextParam('P').c_str());
    ASSERT_GT(spacing, 0.0);
    CGleisDef* turnout = sys.app->FindGleisDef(c.turnout);
    CGleisDef* curve = sys.app->FindGleisDef(c.curve);
    ASSERT_NE(turnout, nullptr);
    ASSERT_NE(curve, nullptr);
    EndRecorder t = sys.Ends(*turnout, 0);
    ASSERT_TRUE(t.ends.count(c.end));
    const RecordedEnd& d = t.ends[c.end];
    if (c.curveEnd > 0) {
        // The second turnout laid from its diverging end: both ends of its through route lie on
        // the parallel track, facing along it.
        EndRecorder x = sys.Ends(*curve, c.curveEnd - 1, d.x, d.y, d.angle);
        ASSERT_EQ(x.ends.size(), static_cast<size_t>(curve->m_nEndCount + 1));
        for (int e : {1, 2}) {
            EXPECT_NEAR(std::sin(x.ends[e].angle), 0.0f, 1e-4f) << e;
            EXPECT_NEAR(std::abs(x.ends[e].y), spacing, 0.05) << e;
        }
        EXPECT_GT(std::abs(x.ends[1].x - x.ends[2].x), 1.0f);
        return;
    }
    // The curve attached there in the variant that turns back: variant 0 turns right and ends
    // at end 2, variant 1 turns left and ends at end 1.
    const int variant = d.angle > 0 ? 0 : 1;
    EndRecorder k = sys.Ends(*curve, variant, d.x, d.y, d.angle);
    const RecordedEnd& far = k.ends[variant == 0 ? 2 : 1];
    EXPECT_NEAR(NormWinkel(far.angle), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(far.y), spacing, c.tolerance);
}

const ParallelCase kParallel[] = {
    {"mae_h024.trl", 0, 24611, 3, 24224},
    {"mae_h024.trl", 0, 24612, 3, 24224},
    {"trix_h0c.trl", 0, 23611, 3, 23224},
    {"till_ttm.trl", 12, 13201, 3, 13141},
    {"till_ttm.trl", 12, 13211, 4, 13141},
    {"mae_z.trl", 2, 19201, 3, 19112},
    {"mae_nm.trl", 4, 19202, 3, 19112},
    {"tomix.trl", 4, 14301, 3, 14207},
    {"tomix.trl", 4, 14302, 3, 14207},
    {"piko_h0a.trl", 0, 15220, 3, 15219},
    {"piko_h0a.trl", 0, 15221, 3, 15219},
    {"piko_h0a.trl", 0, 17303, 4, 15219},
    {"till_h0mtt.trl", 0, 13202, 3, 13141},
    {"mae_h0m.trl", 0, 18202, 3, 5206},
    {"mae_h0m.trl", 0, 18203, 3, 5206},
    {"piko_h0ab.trl", 0, 15420, 3, 15419},
    // The 67 mm spacing is that of the radii; a point and a 2nd radius curve come 0.3 mm closer.
    {"peco_h01.trl", 0, 26301, 3, 26211, 0, 0.4},
    {"peco_h01.trl", 0, 26302, 3, 26211, 0, 0.4},
    {"roco_h0.trl", 0, 2440, 3, 2440, 3},
    {"roco_h0.trl", 0, 2441, 3, 2441, 3},
    {"roco_h0b.trl", 0, 2532, 3, 2532, 3},
    {"piko_g.trl", 17, 35220, 3, 35211},
    {"piko_g.trl", 17, 35221, 3, 35211},
    {"lenz_0.trl", 19, 45031, 3, 45031, 3},
    {"lenz_0.trl", 19, 45032, 3, 45032, 3},
    {"roku_z.trl", 2, 31039, 3, 31012},
    {"roku_z.trl", 2, 31040, 3, 31012},
    {"weinert.trl", 0, 34901, 3, 34901, 3},
    {"weinert.trl", 0, 34662, 3, 34662, 3},
    {"weinert.trl", 0, 34401, 3, 34401, 3},
};

INSTANTIATE_TEST_SUITE_P(Turnouts, ShippedParallelTest, ::testing::ValuesIn(kParallel), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.')) + "_" + std::to_string(info.param.turnout) + "_end" +
           std::to_string(info.param.end);
});

} // namespace
