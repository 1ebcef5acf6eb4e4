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
};

// Every track system library in data/ with its gauge class (the shell's system table holds the
// same; its test checks that the two agree).
// One row a line for the systems added since (clang-format would reflow the whole table).
// clang-format off
const ShippedSystem kSystems[] = {
    {"mae_h024.trl", 0},  {"trix_h0c.trl", 0},  {"kato_uni.trl", 4},
    {"tomix.trl", 4},     {"till_ttm.trl", 12}, {"mae_z.trl", 2},
    {"mae_nm.trl", 4},    {"mae_h0f.trl", 0},   {"till_h0mtt.trl", 0},
    {"lgb.trl", 17},      {"piko_h0a.trl", 0},  {"mae_h0m.trl", 0},
    {"piko_h0ab.trl", 0}, {"roco_h0.trl", 0},   {"roco_h0b.trl", 0},
    {"peco_h01.trl", 0},  {"lgb_ni.trl", 17},   {"gleisbil.trl", 15, true},
    {"till_ttb.trl", 12},
    {"till_ttbra.trl", 12},
    {"till_h0.trl", 0},
    {"kuehn_tt.trl", 12},
    {"mae_h0k.trl", 0},  // H0 K-track
    {"trix_n.trl", 4},   // MiniTrix N
    {"arnold_n.trl", 4}, // Arnold N
    {"peco_h07.trl", 0},  {"peco_h083.trl", 0}, {"peco_h0m.trl", 0},
    {"peco_h0e.trl", 0},  {"peco_n80.trl", 4},  {"peco_n55.trl", 4},
    {"peco_124.trl", 19}, {"peco_0e.trl", 19},
    {"fl_h0p.trl", 0},
    {"fl_h0m.trl", 0},
    {"fl_n.trl", 4},
    {"roco_h0geo.trl", 0},
    {"roco_h0a.trl", 0},
    {"lima_h0s.trl", 0},
    {"kato_h0.trl", 0},
    {"piko_g.trl", 17},  // G sectional track
    {"lenz_0.trl", 19},  // gauge 0
    {"roku_z.trl", 2},   // Z with roadbed
    {"mae_h039.trl", 0}, // H0 3-rail metal track of the 1950s
    {"weinert.trl", 0},              // H0 laid from flex track
};
// clang-format on

// Ranges laid with flexible track: points, crossings and flex, no sectional straights or curves,
// so no curve closes a circle and nothing is offered to the automatic connection.
const char* const kFlexLaid[] = {"peco_h07.trl", "peco_h083.trl", "peco_h0m.trl", "peco_h0e.trl",
                                 "peco_n55.trl", "peco_124.trl",  "peco_0e.trl",  "weinert.trl"};

bool FlexLaid(const ShippedSystem& system) {
    return std::any_of(std::begin(kFlexLaid), std::end(kFlexLaid),
                       [&](const char* name) { return std::string(name) == system.file; });
}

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
    if (FlexLaid(GetParam())) {
        EXPECT_TRUE(list.m_arrGleisVerbind.empty());
    } else {
        EXPECT_GT(list.m_arrGleisVerbind.size(), GetParam().panel ? 3u : 5u);
    }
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
    ASSERT_GT(keys.size(), FlexLaid(GetParam()) ? 5u : 10u);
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
    if (FlexLaid(GetParam())) {
        EXPECT_EQ(curves, 0);
        EXPECT_GT(straights, 0); // the flexible track
    } else {
        EXPECT_GT(straights + curves, GetParam().panel ? 2 : 5);
    }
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
    if (FlexLaid(GetParam())) {
        EXPECT_EQ(closed, 0);
    } else {
        EXPECT_GT(closed, 0);
    }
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
    EXPECT_GT(checked, FlexLaid(GetParam()) ? 8 : 20);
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
    EXPECT_GE(curves, FlexLaid(GetParam()) ? 0 : GetParam().panel ? 2 : 8);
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
enum class Shape { Straight, Arc, CrossingFar, CrossingNear, Point };

struct GeometryCase {
    const char* file;
    int gaugeClass;
    uint16_t key;
    int end;
    Shape shape;
    double a; // length, or radius
    double b; // angle in degrees (signed: left is positive; curves turn right, as drawn in variant 0)
    // Point: the end lies at (a, b) facing c degrees, as the source's end points give it.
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
    case Shape::Point:
        return {c.a, c.b, c.c * kDeg};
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
    // TT with bedding: BG1 166, BR21 R353 30 degrees, the turnout's end after its R353 arc and
    // tail, the curved turnout's inner end where an R310 30 degree curve ends, the crossing.
    {"till_ttb.trl", 12, 13701, 2, Shape::Straight, 166.0, 0},
    {"till_ttb.trl", 12, 13706, 2, Shape::Arc, 353.0, -30.0},
    {"till_ttb.trl", 12, 13817, 3, Shape::Point, 126.619, 21.475, 15.0},
    {"till_ttb.trl", 12, 13901, 2, Shape::Point, 163.315, 21.501, 15.0},
    {"till_ttb.trl", 12, 13901, 3, Shape::Point, 155.0, 41.532, 30.0},
    {"till_ttb.trl", 12, 13760, 4, Shape::CrossingFar, 166.0, 15.0},
    {"till_ttbra.trl", 12, 13707, 2, Shape::Arc, 353.0, -15.0},
    {"till_ttbra.trl", 12, 13816, 3, Shape::Point, 126.619, -21.475, -15.0},
    // H0 code 83: G1 228, R41 R543 30 degrees, turnouts ending 29.5 mm beside the through
    // route, a curved turnout's two ends, a Y turnout, the 30 degree crossing and the slips.
    {"till_h0.trl", 0, 15118, 2, Shape::Straight, 228.0, 0},
    {"till_h0.trl", 0, 15145, 2, Shape::Arc, 543.0, -30.0},
    {"till_h0.trl", 0, 15344, 3, Shape::Point, 224.14, 29.5, 15.0},
    {"till_h0.trl", 0, 15353, 3, Shape::Point, 280.68, -29.5, -12.0},
    {"till_h0.trl", 0, 15347, 3, Shape::Point, 387.1, 29.5, 6.34},
    {"till_h0.trl", 0, 15374, 2, Shape::Point, 273.1, 40.8, 17.0},
    {"till_h0.trl", 0, 15374, 3, Shape::Point, 258.88, 66.95, 29.0},
    {"till_h0.trl", 0, 15333, 3, Shape::Point, 248.82, -93.77, -41.3},
    {"till_h0.trl", 0, 15381, 3, Shape::Point, 227.0, -14.87, -7.5},
    {"till_h0.trl", 0, 15170, 3, Shape::CrossingNear, 114.0, 30.0},
    {"till_h0.trl", 0, 15395, 4, Shape::CrossingFar, 228.0, 15.0},
    {"till_h0.trl", 0, 15391, 4, Shape::CrossingFar, 276.0, 15.0},
    // TT: G128 128.7, R2 R365 30 degrees, the turnout's R365 20 degree branch, the slender
    // turnout's end, both ends of the curved turnout, the double slip.
    {"kuehn_tt.trl", 12, 11128, 2, Shape::Straight, 128.7, 0},
    {"kuehn_tt.trl", 12, 12230, 2, Shape::Arc, 365.0, -30.0},
    {"kuehn_tt.trl", 12, 12621, 3, Shape::Arc, 365.0, -20.0},
    {"kuehn_tt.trl", 12, 12640, 3, Shape::Point, 191.143, 22.01, 10.0},
    {"kuehn_tt.trl", 12, 12630, 2, Shape::Point, 204.5, 43.006, 30.0},
    {"kuehn_tt.trl", 12, 12630, 3, Shape::Point, 160.5, 43.006, 30.0},
    {"kuehn_tt.trl", 12, 12600, 3, Shape::CrossingNear, 128.7, 20.0},
    // H0 3-rail K-track: 180, R295.4 45 and R4 618.5 30 degrees; turnouts with the R2 424.6 22.5
    // degree and the 902.4 mm 14.4333 degree branch; the curved turnout's outer end; crossings
    // and double slip.
    {"mae_h0k.trl", 0, 2200, 2, Shape::Straight, 180.0, 0},
    {"mae_h0k.trl", 0, 2210, 2, Shape::Arc, 295.4, -45.0},
    {"mae_h0k.trl", 0, 2251, 2, Shape::Arc, 618.5, -30.0},
    {"mae_h0k.trl", 0, 2262, 3, Shape::Arc, 424.6, 22.5},
    {"mae_h0k.trl", 0, 2263, 3, Shape::Arc, 424.6, -22.5},
    {"mae_h0k.trl", 0, 2272, 3, Shape::Arc, 902.4, 14.4333},
    {"mae_h0k.trl", 0, 2269, 2, Shape::Point, 244.6, -48.2309, -30.0},
    {"mae_h0k.trl", 0, 2269, 3, Shape::Arc, 360.0, -30.0},
    {"mae_h0k.trl", 0, 2270, 4, Shape::Arc, 424.6, -22.5},
    {"mae_h0k.trl", 0, 2259, 3, Shape::CrossingNear, 168.9, 22.5},
    {"mae_h0k.trl", 0, 2258, 4, Shape::CrossingFar, 90.0, 45.0},
    {"mae_h0k.trl", 0, 2260, 4, Shape::CrossingFar, 168.9, 22.5},
    // MiniTrix N: 312.6, R1 194.6 24 and R6 526.2 15 degrees; the short turnout's branch ends where
    // the R1 24 degree curve does, the long one's (lead, arc, tail) at its own end; the three-way
    // and curved turnouts' ends; crossing and double slip.
    {"trix_n.trl", 4, 14902, 2, Shape::Straight, 312.6, 0},
    {"trix_n.trl", 4, 14914, 2, Shape::Arc, 194.6, -24.0},
    {"trix_n.trl", 4, 14928, 2, Shape::Arc, 526.2, -15.0},
    {"trix_n.trl", 4, 14961, 3, Shape::Arc, 194.6, 24.0},
    {"trix_n.trl", 4, 14963, 3, Shape::Arc, 194.6, -24.0},
    {"trix_n.trl", 4, 14936, 2, Shape::Straight, 112.6, 0},
    {"trix_n.trl", 4, 14937, 3, Shape::Point, 110.4617, -16.8070, -15.0},
    {"trix_n.trl", 4, 14940, 3, Shape::Point, 110.4617, 16.8070, 15.0},
    {"trix_n.trl", 4, 14966, 2, Shape::Point, 152.6956, 58.6144, 42.0},
    {"trix_n.trl", 4, 14971, 2, Shape::Point, 181.3000, -43.7025, -30.0},
    {"trix_n.trl", 4, 14971, 3, Shape::Point, 164.5000, -44.0776, -30.0},
    {"trix_n.trl", 4, 14973, 3, Shape::CrossingNear, 129.8, 15.0},
    {"trix_n.trl", 4, 14968, 4, Shape::CrossingFar, 104.2, 30.0},
    // Arnold N: 222, R1 192 90 and R4 430 30 degrees; the turnout's branch 15 mm beside the through
    // route; the curved turnout's outer end on the R2 45 degree curve's; the 30 and 90 degree
    // crossings.
    {"arnold_n.trl", 4, 1010, 2, Shape::Straight, 222.0, 0},
    {"arnold_n.trl", 4, 1310, 2, Shape::Arc, 192.0, -90.0},
    {"arnold_n.trl", 4, 1630, 2, Shape::Arc, 430.0, -30.0},
    {"arnold_n.trl", 4, 1741, 3, Shape::Point, 111.0, 15.0, 15.0},
    {"arnold_n.trl", 4, 1749, 4, Shape::Point, 111.0, -15.0, -15.0},
    {"arnold_n.trl", 4, 1762, 2, Shape::Point, 156.9777, -65.0223, -45.0},
    {"arnold_n.trl", 4, 1761, 3, Shape::Point, 135.7645, 56.2355, 45.0},
    {"arnold_n.trl", 4, 1855, 4, Shape::CrossingFar, 115.0, 30.0},
    {"arnold_n.trl", 4, 1856, 3, Shape::CrossingNear, 115.0, 90.0},
    // H0 code 75: flexible track, short and long crossings, the slips on the long crossing.
    {"peco_h07.trl", 0, 10100, 2, Shape::Straight, 914.0, 0},
    {"peco_h07.trl", 0, 10193, 4, Shape::CrossingFar, 127.0, 24.0},
    {"peco_h07.trl", 0, 10194, 3, Shape::CrossingNear, 249.0, 12.0},
    {"peco_h07.trl", 0, 10190, 4, Shape::CrossingFar, 249.0, 12.0},
    {"peco_h07.trl", 0, 10180, 3, Shape::CrossingNear, 249.0, 12.0},
    // H0 code 83: flexible track, no. 6 diamond, 90 degree crossing, double slip.
    {"peco_h083.trl", 0, 18300, 2, Shape::Straight, 914.0, 0},
    {"peco_h083.trl", 0, 18364, 4, Shape::CrossingFar, 305.7, 9.5},
    {"peco_h083.trl", 0, 18390, 3, Shape::CrossingNear, 50.8, 90.0},
    {"peco_h083.trl", 0, 18363, 4, Shape::CrossingFar, 305.7, 9.5},
    // H0m: flexible track, 20 degree crossing.
    {"peco_h0m.trl", 0, 11400, 2, Shape::Straight, 914.0, 0},
    {"peco_h0m.trl", 0, 11493, 4, Shape::CrossingFar, 117.0, 20.0},
    // H0e and 0e: flexible track.
    {"peco_h0e.trl", 0, 10400, 2, Shape::Straight, 914.0, 0},
    {"peco_0e.trl", 19, 10500, 2, Shape::Straight, 914.0, 0},
    // 0 code 124: flexible track, long crossing and the double slip on it.
    {"peco_124.trl", 19, 10700, 2, Shape::Straight, 914.0, 0},
    {"peco_124.trl", 19, 10794, 4, Shape::CrossingFar, 584.0, 8.0},
    {"peco_124.trl", 19, 10790, 3, Shape::CrossingNear, 584.0, 8.0},
    // N code 55: flexible track, short crossing, single slip.
    {"peco_n55.trl", 4, 10300, 2, Shape::Straight, 914.0, 0},
    {"peco_n55.trl", 4, 10393, 4, Shape::CrossingFar, 103.7, 20.0},
    {"peco_n55.trl", 4, 10380, 3, Shape::CrossingNear, 154.0, 10.0},
    // N code 80: sectional straight, 1st and 4th radius curves, the 25 and 8 degree crossings.
    {"peco_n80.trl", 4, 1001, 2, Shape::Straight, 87.0, 0},
    {"peco_n80.trl", 4, 1004, 2, Shape::Arc, 228.0, -11.25},
    {"peco_n80.trl", 4, 1019, 2, Shape::Arc, 333.4, -45.0},
    {"peco_n80.trl", 4, 1007, 4, Shape::CrossingFar, 91.0, 25.0},
    {"peco_n80.trl", 4, 10394, 3, Shape::CrossingNear, 187.0, 8.0},
    // Profi-track H0: 200 mm, R358.5 36 degrees, the 36 degree crossing; turnout, curved
    // turnout, three-way turnout, the 18 degree crossing and slip at their published ends.
    {"fl_h0p.trl", 0, 6101, 2, Shape::Straight, 200.0, 0},
    {"fl_h0p.trl", 0, 6120, 2, Shape::Arc, 358.5, -36.0},
    {"fl_h0p.trl", 0, 6160, 4, Shape::CrossingFar, 105.0, -36.0},
    {"fl_h0p.trl", 0, 6170, 3, Shape::Point, 199.934, 31.666, 18},
    {"fl_h0p.trl", 0, 6174, 2, Shape::Point, 273.045, 68.085, 36},
    {"fl_h0p.trl", 0, 6157, 4, Shape::Point, 200, -31.666, -18},
    {"fl_h0p.trl", 0, 6163, 4, Shape::Point, 199.861, -32.447, -18},
    {"fl_h0p.trl", 0, 6165, 3, Shape::Point, 0.139, 32.447, 162},
    // Modell-track H0: 204 mm, R250 60 degrees, the 30 degree crossing; medium and curved
    // turnouts, the three-way turnout's right branch, the 15 degree crossing.
    {"fl_h0m.trl", 0, 6001, 2, Shape::Straight, 204.0, 0},
    {"fl_h0m.trl", 0, 6020, 2, Shape::Arc, 250.0, -60.0},
    {"fl_h0m.trl", 0, 6060, 3, Shape::CrossingNear, 170.0, -30.0},
    {"fl_h0m.trl", 0, 6078, 3, Shape::Point, 204, 25.147, 15},
    {"fl_h0m.trl", 0, 6074, 3, Shape::Point, 178.5, 47.829, 30},
    {"fl_h0m.trl", 0, 6057, 4, Shape::Point, 205, -21.722, -15},
    {"fl_h0m.trl", 0, 6062, 4, Shape::Point, 215.76, -28.405, -15},
    // piccolo-track N: 222 mm, R225.6 45 degrees, the 30 degree crossing; turnout, curved and
    // three-way turnouts, the 111/115 mm crossing and slip.
    {"fl_n.trl", 4, 9100, 2, Shape::Straight, 222.0, 0},
    {"fl_n.trl", 4, 9125, 2, Shape::Arc, 225.6, -45.0},
    {"fl_n.trl", 4, 9161, 4, Shape::CrossingFar, 115.0, -30.0},
    {"fl_n.trl", 4, 9170, 3, Shape::Point, 111, 16.8, 15},
    {"fl_n.trl", 4, 9175, 3, Shape::Point, 135.764, -56.235, -45},
    {"fl_n.trl", 4, 9157, 3, Shape::Point, 111, 14.65, 15},
    {"fl_n.trl", 4, 9162, 4, Shape::Point, 111.109, -14.364, -15},
    {"fl_n.trl", 4, 9185, 3, Shape::Point, -0.041, 14.882, 165},
    // geoLINE H0: 200 mm, R4 511 30 degrees, the counter curve; turnout, curved and three-way
    // turnouts, double slip.
    {"roco_h0geo.trl", 0, 21110, 2, Shape::Straight, 200.0, 0},
    {"roco_h0geo.trl", 0, 21124, 2, Shape::Arc, 511.0, -30.0},
    {"roco_h0geo.trl", 0, 21128, 2, Shape::Arc, 503.027, -22.5},
    {"roco_h0geo.trl", 0, 21140, 3, Shape::Point, 192.5, 38.25, 22.5},
    {"roco_h0geo.trl", 0, 21155, 2, Shape::Point, 293.75, -58.212, -30},
    {"roco_h0geo.trl", 0, 21160, 4, Shape::Point, 192.5, -38.25, -22.5},
    {"roco_h0geo.trl", 0, 21164, 4, Shape::Point, 192.388, -38.268, -22.5},
    // Code 83 on the 230 mm grid: G1, G4, R20, K15; turnouts, curved and three-way turnouts,
    // single slip, K30.
    {"roco_h0a.trl", 0, 2410, 2, Shape::Straight, 230.0, 0},
    {"roco_h0a.trl", 0, 2406, 2, Shape::Straight, 920.0, 0},
    {"roco_h0a.trl", 0, 2430, 2, Shape::Arc, 1962.0, -5.0},
    {"roco_h0a.trl", 0, 2497, 4, Shape::CrossingFar, 230.0, -15.0},
    {"roco_h0a.trl", 0, 2440, 3, Shape::Point, 230, 30.8, 15},
    {"roco_h0a.trl", 0, 2489, 3, Shape::Point, 345, -30.8, -10},
    {"roco_h0a.trl", 0, 2464, 2, Shape::Point, 240.6, 47.963, 30},
    {"roco_h0a.trl", 0, 2454, 4, Shape::Point, 287.5, -30.8, -15},
    {"roco_h0a.trl", 0, 2448, 3, Shape::Point, 3.918, 29.764, 165},
    {"roco_h0a.trl", 0, 2498, 4, Shape::Point, 111.029, -29.75, -30},
    // Lima H0: 168 mm, 3rd radius 45 degrees; standard, express, curved and Y points, the
    // 181/168 mm diamond crossing.
    {"lima_h0s.trl", 0, 1600, 2, Shape::Straight, 168.0, 0},
    {"lima_h0s.trl", 0, 1609, 2, Shape::Arc, 505.0, -45.0},
    {"lima_h0s.trl", 0, 8073, 3, Shape::Point, 168, 33.5, 22.5},
    {"lima_h0s.trl", 0, 8077, 3, Shape::Point, 245, 33.5, 11.25},
    {"lima_h0s.trl", 0, 8074, 3, Shape::Point, 245, 67, 33.75},
    {"lima_h0s.trl", 0, 8076, 3, Shape::Point, 168, -17.25, -11.25},
    {"lima_h0s.trl", 0, 1614, 4, Shape::Point, 168.106, -32.145, -22.5},
    // Unitrack H0: 246 mm, R790 22.5 degrees; no. 4 and no. 6 turnouts, the 90 degree crossing.
    {"kato_h0.trl", 0, 2150, 2, Shape::Straight, 246.0, 0},
    {"kato_h0.trl", 0, 2250, 2, Shape::Arc, 790.0, -22.5},
    {"kato_h0.trl", 0, 2850, 3, Shape::Point, 179.062, 29.965, 19},
    {"kato_h0.trl", 0, 2841, 3, Shape::Point, 187.515, -37.299, -22.5},
    {"kato_h0.trl", 0, 2860, 3, Shape::Point, 246, 30, 10},
    {"kato_h0.trl", 0, 2401, 3, Shape::Point, 29.998, 29.998, 90},
    // G sectional track: G1200, R3, the R1 turnout and Y turnout ending as the R1 curve, the R5
    // turnout's end after its lead and tail, the 60 degree crossing and the double slip.
    {"piko_g.trl", 17, 35208, 2, Shape::Straight, 1200.0, 0},
    {"piko_g.trl", 17, 35213, 2, Shape::Arc, 921.54, -30.0},
    {"piko_g.trl", 17, 35220, 3, Shape::Arc, 600.0, 30.0},
    {"piko_g.trl", 17, 35228, 3, Shape::Arc, 600.0, -30.0},
    {"piko_g.trl", 17, 35222, 3, Shape::Point, 620.0033, 160.0, 30.0},
    {"piko_g.trl", 17, 35241, 4, Shape::CrossingFar, 156.54, 60.0},
    {"piko_g.trl", 17, 35226, 3, Shape::CrossingNear, 320.0, 30.0},
    // Gauge 0: G1, R2, the turnout's and the three-way turnout's branches, both routes of the
    // curved turnout, the crossing and the double slip.
    {"lenz_0.trl", 19, 45010, 2, Shape::Straight, 444.12, 0},
    {"lenz_0.trl", 19, 45022, 2, Shape::Arc, 1028.7, -22.5},
    {"lenz_0.trl", 19, 45031, 3, Shape::Point, 449.755, 57.15, 11.25},
    {"lenz_0.trl", 19, 45036, 3, Shape::Point, 585.88, 57.15, 11.25},
    {"lenz_0.trl", 19, 45036, 4, Shape::Point, 455.39, -57.15, -11.25},
    {"lenz_0.trl", 19, 45034, 2, Shape::Point, 538.2006, 85.4456, 18.75},
    {"lenz_0.trl", 19, 45034, 3, Shape::Point, 514.4008, 137.668, 30.0},
    {"lenz_0.trl", 19, 45030, 3, Shape::CrossingNear, 277.2, 22.5},
    {"lenz_0.trl", 19, 45033, 4, Shape::CrossingFar, 585.88, 11.25},
    // Z with roadbed: R083 440, R019 R127 26 degrees, the R490 turnout, the curved turnout's outer
    // route, the 90 degree crossing and the double slip.
    {"roku_z.trl", 2, 31083, 2, Shape::Straight, 440.0, 0},
    {"roku_z.trl", 2, 31019, 2, Shape::Arc, 127.0, -26.0},
    {"roku_z.trl", 2, 31040, 3, Shape::Arc, 490.0, -13.0},
    {"roku_z.trl", 2, 31026, 2, Shape::Point, 122.5, 26.125, 30.0},
    {"roku_z.trl", 2, 31025, 4, Shape::CrossingFar, 25.0, 90.0},
    {"roku_z.trl", 2, 31034, 3, Shape::CrossingNear, 112.8, 13.0},
    // H0 3-rail metal track: 224, the parallel circle, the turnout's branch, the crossing.
    {"mae_h039.trl", 0, 39101, 2, Shape::Straight, 224.0, 0},
    {"mae_h039.trl", 0, 39211, 2, Shape::Arc, 535.0, -22.5},
    {"mae_h039.trl", 0, 39301, 3, Shape::Point, 169.82, 25.19, 16.875},
    {"mae_h039.trl", 0, 39401, 4, Shape::CrossingFar, 177.0, 16.875},
    // H0 code 75 laid from flex: the turnouts' and Y turnouts' branches, the double slip.
    {"weinert.trl", 0, 34401, 2, Shape::Straight, 264.0, 0},
    {"weinert.trl", 0, 34901, 3, Shape::Point, 373.2214, 26.0, 6.3},
    {"weinert.trl", 0, 34662, 3, Shape::Point, 353.4817, -26.0, -8.6},
    {"weinert.trl", 0, 34903, 2, Shape::Point, 375.0, 13.0, 3.15},
    {"weinert.trl", 0, 34903, 3, Shape::Point, 375.0, -14.6764, -3.15},
    {"weinert.trl", 0, 34403, 3, Shape::Point, 264.0, -13.0, -4.3},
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
    // H0 code 83: the turnouts' ends 29.5 mm beside the through route, half the spacing.
    {"till_h0.trl", 0, 15344, 3, 15344, 3},
    {"till_h0.trl", 0, 15323, 3, 15323, 3},
    {"till_h0.trl", 0, 15354, 3, 15354, 3},
    // TT: the turnout with an R365 20 degree curve; the slender turnouts as a crossover.
    {"kuehn_tt.trl", 12, 12620, 3, 12220},
    {"kuehn_tt.trl", 12, 12621, 3, 12220},
    {"kuehn_tt.trl", 12, 12640, 3, 12640, 3},
    // K-track: a standard turnout's branch and the R2 22.5 degree curve.
    {"mae_h0k.trl", 0, 2262, 3, 2232},
    {"mae_h0k.trl", 0, 2263, 3, 2232},
    {"mae_h0k.trl", 0, 2266, 3, 2232},
    {"mae_h0k.trl", 0, 2270, 3, 2232},
    {"mae_h0k.trl", 0, 2270, 4, 2232},
    // MiniTrix N: the short turnout and the R1 24 degree curve, the long one and the R5 15 degree
    // curve.
    {"trix_n.trl", 4, 14961, 3, 14914},
    {"trix_n.trl", 4, 14963, 3, 14914},
    {"trix_n.trl", 4, 14936, 3, 14918},
    {"trix_n.trl", 4, 14940, 4, 14918},
    // Arnold N: two turnouts make a crossover.
    {"arnold_n.trl", 4, 1741, 3, 1741, 3},
    {"arnold_n.trl", 4, 1742, 3, 1742, 3},
    // Ranges laid with flexible track: two points joined at their diverging ends.
    {"peco_h07.trl", 0, 10191, 3, 10191, 3},
    {"peco_h07.trl", 0, 10192, 3, 10192, 3},
    {"peco_h07.trl", 0, 10195, 3, 10195, 3},
    {"peco_h07.trl", 0, 10189, 3, 10189, 3},
    {"peco_h083.trl", 0, 18351, 3, 18351, 3},
    {"peco_h083.trl", 0, 18362, 3, 18362, 3},
    {"peco_h083.trl", 0, 18382, 3, 18382, 3},
    {"peco_h0m.trl", 0, 11486, 3, 11486, 3},
    {"peco_h0e.trl", 0, 10491, 3, 10491, 3},
    {"peco_h0e.trl", 0, 10496, 3, 10496, 3},
    {"peco_0e.trl", 19, 10595, 3, 10595, 3},
    {"peco_124.trl", 19, 10792, 3, 10792, 3},
    {"peco_n55.trl", 4, 10391, 3, 10391, 3},
    {"peco_n55.trl", 4, 10396, 3, 10396, 3},
    {"peco_n55.trl", 4, 10388, 3, 10388, 3},
    // N code 80 sectional points with a 1st radius curve: 0.18 mm inside the 35 mm spacing.
    {"peco_n80.trl", 4, 1005, 3, 1003},
    {"peco_n80.trl", 4, 1006, 3, 1003},
    // The 63.5 mm spacing is that of the larger radii; a turnout and the 647 mm curve come
    // 0.17 mm closer.
    {"fl_h0p.trl", 0, 6170, 3, 6138},
    {"fl_h0p.trl", 0, 6171, 3, 6138},
    {"fl_n.trl", 4, 9170, 3, 9170, 3},
    {"fl_n.trl", 4, 9171, 3, 9171, 3},
    {"roco_h0geo.trl", 0, 21140, 3, 21128},
    {"roco_h0geo.trl", 0, 21141, 3, 21128},
    {"roco_h0geo.trl", 0, 21160, 4, 21128},
    {"roco_h0a.trl", 0, 2440, 3, 2440, 3},
    {"roco_h0a.trl", 0, 2489, 3, 2489, 3},
    {"lima_h0s.trl", 0, 8073, 3, 8073, 3},
    {"lima_h0s.trl", 0, 8077, 3, 8077, 3},
    {"kato_h0.trl", 0, 2860, 3, 2860, 3},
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

// Points published by where their ends lie (a lead, the diverging arc and a tail between them):
// each row one end in variant 0, its position and direction (degrees, left positive) from the
// source.
struct PublishedEndCase {
    const char* file;
    int gaugeClass;
    uint16_t key;
    int end;
    double x;
    double y;
    double angle;
};

class ShippedPublishedEndTest : public ::testing::TestWithParam<PublishedEndCase> {};

TEST_P(ShippedPublishedEndTest, EndLiesWhereTheSourcePutsIt) {
    const PublishedEndCase& c = GetParam();
    LoadedSystem sys({c.file, c.gaugeClass});
    ASSERT_TRUE(sys.loaded);
    CGleisDef* def = sys.app->FindGleisDef(c.key);
    ASSERT_NE(def, nullptr) << c.key;
    EndRecorder doc = sys.Ends(*def, 0);
    ASSERT_TRUE(doc.ends.count(c.end)) << c.key;
    const RecordedEnd& e = doc.ends[c.end];
    EXPECT_NEAR(e.x, c.x, 0.01) << c.key;
    EXPECT_NEAR(e.y, c.y, 0.01) << c.key;
    EXPECT_NEAR(NormWinkel(static_cast<float>(e.angle - c.angle * kDeg)), 0.0f, 1e-4f) << c.key;
}

const PublishedEndCase kPublishedEnds[] = {
    // H0 code 75: small and long points, curved, Y and three-way points.
    {"peco_h07.trl", 0, 10191, 3, 185.0, -25.4, -12.0},
    {"peco_h07.trl", 0, 10189, 3, 258.0, 25.4, 12.0},
    {"peco_h07.trl", 0, 10187, 2, 252.222, 21.082, 9.527},
    {"peco_h07.trl", 0, 10187, 3, 245.872, 50.038, 20.334},
    {"peco_h07.trl", 0, 10197, 3, 145.64, -13.15, -12.0},
    {"peco_h07.trl", 0, 10199, 2, 275.0, 0.0, 0.0},
    {"peco_h07.trl", 0, 10199, 3, 273.0, 27.5, 12.5},
    {"peco_h07.trl", 0, 10199, 4, 214.0, -27.5, -12.5},
    // H0 code 83: no. 5 and no. 8 points, no. 7 curved point, no. 4 Y point.
    {"peco_h083.trl", 0, 18352, 3, 209.8, 25.4, 11.4},
    {"peco_h083.trl", 0, 18381, 3, 321.3, -25.4, -7.15},
    {"peco_h083.trl", 0, 18376, 3, 275.99, -50.0, -18.0},
    {"peco_h083.trl", 0, 18348, 2, 181.84, 12.7, 7.15},
    // H0m: 10 degree point, curved point.
    {"peco_h0m.trl", 0, 11486, 3, 158.0, -18.0, -10.0},
    {"peco_h0m.trl", 0, 28002, 2, 237.0, 45.0, 22.5},
    {"peco_h0m.trl", 0, 28002, 3, 229.0, 59.0, 29.0},
    // H0e: small radius and mainline points, Y point.
    {"peco_h0e.trl", 0, 10492, 3, 121.818, 16.669, 19.5},
    {"peco_h0e.trl", 0, 10495, 3, 140.494, -16.669, -14.0},
    {"peco_h0e.trl", 0, 10497, 3, 109.0, -8.334, -11.25},
    // 0e: point, Y point.
    {"peco_0e.trl", 19, 10596, 3, 185.0, 25.4, 12.0},
    {"peco_0e.trl", 19, 10597, 2, 220.0, 17.7, 6.0},
    // 0 code 124: point, Y point.
    {"peco_124.trl", 19, 10791, 3, 416.0, -34.925, -8.0},
    {"peco_124.trl", 19, 10797, 3, 381.0, -17.462, -4.0},
    // N code 55: small point, three-way point's short side, curved point.
    {"peco_n55.trl", 4, 10391, 3, 124.4, -13.259, -10.0},
    {"peco_n55.trl", 4, 10399, 4, 123.825, -13.259, -10.0},
    {"peco_n55.trl", 4, 10387, 3, 153.62, 26.58, 19.633},
    // N code 80: sectional and curved sectional points, medium and Y points.
    {"peco_n80.trl", 4, 1005, 3, 87.0, -17.4625, -22.5},
    {"peco_n80.trl", 4, 1045, 3, 146.393, 44.408, 33.75},
    {"peco_n80.trl", 4, 10396, 3, 123.7, 13.259, 14.0},
    {"peco_n80.trl", 4, 10397, 2, 127.0, 6.629, 4.0},
};

INSTANTIATE_TEST_SUITE_P(Points, ShippedPublishedEndTest, ::testing::ValuesIn(kPublishedEnds),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.')) + "_" + std::to_string(info.param.key) +
                                    "_end" + std::to_string(info.param.end);
                         });

} // namespace
