#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/library/description_builder.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/placed_element.h"
#include "track/library/preview_interpreter.h"
#include "track/library/scoped_track_app.h"
#include "track/library/smooth_curve.h"
#include "track/library/symbol_files.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TerminalCounter : public ITerminalSink {
public:
    void AddTerminal(float, float, float, int, std::uint8_t number, int type, int circuit, int acceptedKind,
                     std::uint8_t, std::string_view name) override {
        names.emplace_back(name);
        numbers.push_back(number);
        types.push_back(type);
        circuits.push_back(circuit);
        accepted.push_back(acceptedKind);
    }
    void DrawTerminal(platform::Device&, float, int, int, int, float, float) override {}
    std::vector<std::string> names;
    std::vector<int> numbers, types, circuits, accepted;
};

// The circuit kinds of the electrical model; a description writes a combined kind 32000-32017 as
// 1000-1017.
bool IsCircuitKind(int kind) {
    static const std::set<int> kinds{0,  1,  2,  3,  5,  6,  7,  8,  10, 11, 12, 13, 14, 19, 20,
                                     21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                     40, 41, 42, 44, 45, 46, 47, 48, 49, 50, 52, 55, 56, 60, 62,
                                     63, 70, 76, 77, 80, 83, 86, 90, 91, 95, 96, 98, 99, 100};
    return kinds.contains(kind);
}
bool IsAcceptedKind(int kind) {
    return IsCircuitKind(kind) || (kind >= 1000 && kind <= 1017);
}

class SymbolFilesTest : public ::testing::Test {
protected:
    SymbolFilesTest() {
        for (const char* name : {"mae_h024.trl", "kato_uni.trl", "general.trl", "basispl.trl",
                                 kElectricLibraryFile, kCatenaryLibraryFile})
            fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / name, m_app.ProgramDir() / name);
        m_app->AddInstalledSystem(48, "mae_h024.trl", "H0", 0);
        m_app->AddInstalledSystem(175, "kato_uni.trl", "N", 4);
        m_app->AddInstalledSystem(7, "missing.trl", "gone", 0);
        m_app->m_nSystem = 0;
        m_symbols = m_app.Root() / "symbols";
        fs::create_directories(m_symbols);
        m_app->m_strSymbolDir = m_symbols.string();
    }
    CGleisList& List() { return m_app->GetGleisList(); }
    int CountFromFile(int from, int to, int low, int high) {
        int n = 0;
        for (int i = from; i < to; ++i)
            n += List().GetAt(i)->m_nKey >= low && List().GetAt(i)->m_nKey <= high;
        return n;
    }
    void LoadAll() {
        ASSERT_TRUE(m_app->LoadTrackLibrary());
        LoadElectricLibrary(m_app.app());
        LoadCatenaryLibrary(m_app.app());
        LoadOwnSymbols(m_app.app());
    }
    ScopedTrackApp<> m_app;
    fs::path m_symbols;
};

TEST_F(SymbolFilesTest, ComponentLibrariesLoadCleanlyBeforeKey999) {
    platform::MessageRecorder messages;
    ASSERT_TRUE(m_app->LoadTrackLibrary());
    const int systemEnd = GetKey999Index(List());
    LoadElectricLibrary(m_app.app());
    const int electricEnd = GetKey999Index(List());
    LoadCatenaryLibrary(m_app.app());
    const int catenaryEnd = GetKey999Index(List());
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;
    ASSERT_LT(catenaryEnd, List().GetSize());
    EXPECT_EQ(List().GetAt(catenaryEnd)->m_nKey, 999);
    EXPECT_GE(electricEnd - systemEnd, 12);
    EXPECT_EQ(CountFromFile(systemEnd, electricEnd, 21000, 21999), electricEnd - systemEnd);
    EXPECT_GE(catenaryEnd - electricEnd, 8);
    for (int i = systemEnd; i < catenaryEnd; ++i) {
        const CGleisDef& def = *List().GetAt(i);
        EXPECT_EQ(def.m_bSecondary, 1) << def.m_nKey;
        EXPECT_FALSE(def.GetTitle().empty()) << def.m_nKey;
        EXPECT_EQ(def.m_strDescription.back(), '\n') << def.m_nKey;
    }
    CGleisDef* found = nullptr;
    EXPECT_TRUE(List().FindByKey(21068, found));
    EXPECT_TRUE(found->IsTag4Symbol());
}

// Every electrical component is listed with the electrical symbols and offers its terminals, each
// naming kinds of the electrical model; the feeders give their rail terminals to the track.
TEST_F(SymbolFilesTest, ComponentsCarryTerminalsOfKnownKinds) {
    platform::MessageRecorder messages;
    LoadAll();
    // the categories of the symbol bar's electrical type
    const std::set<int> electricalCategories{199, 180, 198, 197, 193, 196, 181, 183, 189, 195, 194, 192,
                                             191, 188, 187, 186, 185, 184, 182, 176, 179, 178, 177, 190};
    for (const auto& def : List()) {
        if (def->m_nKey < 21000 || def->m_nKey > 21999)
            continue;
        EXPECT_TRUE(def->IsSymbolGroup2()) << def->m_nKey;
        EXPECT_TRUE(electricalCategories.contains(def->GetCategoryCode())) << def->m_nKey;
        TerminalCounter terminals;
        PlacedElement element;
        element.key = def->m_nKey;
        def->Draw(nullptr, 1, true, element, nullptr, 1.0f, nullptr, 1.0f, nullptr, &terminals);
        const bool markOnly =
            def->m_strDesignation == "Trennstelle" || def->m_strDesignation == "Einspeisung";
        if (!markOnly) {
            EXPECT_GE(terminals.names.size(), 2u) << def->m_nKey;
        }
        for (size_t i = 0; i < terminals.numbers.size(); ++i) {
            EXPECT_EQ(terminals.numbers[i], static_cast<int>(i + 1)) << def->m_nKey;
            EXPECT_TRUE(IsCircuitKind(terminals.circuits[i])) << def->m_nKey << " " << i;
            EXPECT_TRUE(IsAcceptedKind(terminals.accepted[i])) << def->m_nKey << " " << i;
        }
    }
    struct Feeder {
        uint16_t key;
        std::vector<int> numbers, types;
    };
    for (const Feeder& feeder :
         {Feeder{21041, {1, 3}, {100, 101}}, Feeder{21002, {1, 3, 4, 6}, {100, 101, 103, 104}},
          Feeder{21043, {1, 3, 4, 6}, {100, 101, 103, 104}}}) {
        CGleisDef* def = nullptr;
        ASSERT_TRUE(List().FindByKey(feeder.key, def)) << feeder.key;
        TerminalCounter terminals;
        PlacedElement element;
        element.key = feeder.key;
        element.flags = kFlagTerminals;
        def->Draw(nullptr, 1, true, element, nullptr, 1.0f, nullptr, 1.0f, nullptr, &terminals);
        EXPECT_EQ(terminals.numbers, feeder.numbers) << feeder.key;
        EXPECT_EQ(terminals.types, feeder.types) << feeder.key;
    }
    EXPECT_EQ(messages.Count(), 0u);
}

class CandidateLines : public IWireSink {
public:
    struct Line {
        float x1, y1, x2, y2;
        int kind;
    };
    void AddSegment(float, float, float, float, float) override {}
    void AddCandidate(float x1, float y1, float x2, float y2, std::uint8_t kind, std::uint16_t) override {
        lines.push_back(Line{x1, y1, x2, y2, kind});
    }
    std::vector<Line> lines;
};

// Two catenary systems, each with contact wires of two spans and, for every placement step of
// the pole dialog (poles along a track, single masts, parts on a mast, parts on a tube), parts of
// the kinds that step lists. Poles and arms give their reach and offer the line on which a wire
// end is hung; the wire end meets the arm's tip at the element's position.
TEST_F(SymbolFilesTest, CatenarySystemsOfferPartsForEveryPlacementStep) {
    platform::MessageRecorder messages;
    LoadAll();
    struct System {
        int poleCategory;
        int wireCategory;
    };
    const char* stepKinds[4] = {"O", "OM", "U", "V"};
    for (const System system : {System{201, 202}, System{214, 203}}) {
        int wireTypes = 0, tubes = 0;
        int listed[4] = {};
        for (const auto& def : List()) {
            const int category = def->GetCategoryCode();
            if (def->IsCatenaryWire() && category == system.wireCategory) {
                float lo = 0, hi = 0;
                if (platform::ScanC(def->m_strDescription, "S%f,S%f,", &lo, &hi) == 2) {
                    EXPECT_LT(lo, hi) << def->m_nKey;
                    ++wireTypes;
                }
            }
            if (category != system.poleCategory)
                continue;
            ASSERT_EQ(def->m_strKind.size(), 1u) << def->m_nKey;
            const char kind = def->m_strKind[0];
            for (int step = 0; step < 4; ++step)
                if (std::string_view(stepKinds[step]).find(kind) != std::string_view::npos &&
                    (step == 0 || (def->m_nKey != 37320 && def->m_nKey != 37017)))
                    ++listed[step];
            tubes += kind == 'U' && def->m_strDescription.find("Srohr,") != std::string::npos;
            if (kind == 'M') {
                EXPECT_GT(GetPoleValue(*def, true), 0.0f) << def->m_nKey; // arms sit this far out
                continue;
            }
            const float reach = GetPoleValue(*def, false);
            EXPECT_GT(reach, 0.0f) << def->m_nKey;
            if (kind == 'O') {
                EXPECT_GT(GetPoleValue(*def, true), 0.0f) << def->m_nKey;
            }
            CandidateLines candidates;
            PlacedElement element;
            element.key = def->m_nKey;
            element.x = 100;
            element.y = 50;
            element.angle = 0.3f;
            def->Draw(nullptr, 1, true, element, nullptr, 1.0f, nullptr, 1.0f, &candidates, nullptr);
            ASSERT_FALSE(candidates.lines.empty()) << def->m_nKey;
            const auto& first = candidates.lines.front();
            // the first line starts at the mast, `reach` to the left of the element's direction
            EXPECT_NEAR(first.x1, 100 - reach * std::sin(0.3f), 0.01) << def->m_nKey;
            EXPECT_NEAR(first.y1, 50 + reach * std::cos(0.3f), 0.01) << def->m_nKey;
            if (first.kind == 3) {
                EXPECT_NEAR(first.x2, 100, 0.01) << def->m_nKey;
                EXPECT_NEAR(first.y2, 50, 0.01) << def->m_nKey;
            }
            // the preview shows the arm out to the mast
            const platform::Rect bounds =
                DrawDescriptionBounds(nullptr, nullptr, def->m_strDescription, 0, 0, 0, 1.0f, 0);
            EXPECT_GE(bounds.bottom, static_cast<int>(reach) - 1) << def->m_nKey;
        }
        EXPECT_GE(wireTypes, 2) << system.poleCategory;
        EXPECT_GE(tubes, 1) << system.poleCategory;
        for (int step = 0; step < 4; ++step)
            EXPECT_GE(listed[step], 1) << system.poleCategory << " step " << step;
    }
    // the generic poles and the keys they become, and the key of a wire that continues a run:
    // catenary parts by their category, as their keys lie outside the catenary key range
    for (uint16_t key : {37017, 37000, 37001, 37320, 37300, 37301}) {
        CGleisDef* def = nullptr;
        ASSERT_TRUE(List().FindByKey(key, def)) << key;
        EXPECT_EQ(def->GetCategoryCode(), 253) << key;
        EXPECT_TRUE(def->IsCatenaryPart()) << key;
    }
    CGleisDef* continued = nullptr;
    ASSERT_TRUE(List().FindByKey(39999, continued));
    EXPECT_TRUE(continued->IsCatenaryWire());
    EXPECT_TRUE(continued->IsCatenaryPart());
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(SymbolFilesTest, MissingComponentFileIsReportedAndLoadingGoesOn) {
    fs::remove(m_app.ProgramDir() / kElectricLibraryFile);
    fs::remove(m_app.ProgramDir() / kCatenaryLibraryFile);
    ASSERT_TRUE(m_app->LoadTrackLibrary());
    const int size = List().GetSize();
    platform::MessageRecorder messages;
    EXPECT_TRUE(LoadElectricLibrary(m_app.app()));
    EXPECT_TRUE(LoadCatenaryLibrary(m_app.app()));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].text, "Fehler beim Laden der elektrischen Komponenten !");
    EXPECT_EQ(messages.Messages()[1].text, "Fehler beim Laden der Oberleitungsdaten !");
    EXPECT_EQ(List().GetSize(), size);
}

TEST_F(SymbolFilesTest, SymbolFileListTitlesAndCaseBlindLookup) {
    ScanSymbolFiles(m_app.app());
    EXPECT_EQ(m_app->m_arrSymbolFiles, std::vector<std::string>{"symbole.tre"});
    ScopedTrackApp<>::WriteFile(m_symbols / "a.tre", "Eigene Symboldatei\r\n");
    ScopedTrackApp<>::WriteFile(m_symbols / "B.TRE", "Eigene Symboldatei\r\n");
    ScopedTrackApp<>::WriteFile(m_symbols / "notes.txt", "x");
    ScanSymbolFiles(m_app.app());
    ASSERT_EQ(m_app->m_arrSymbolFiles.size(), 2u);
    EXPECT_TRUE(HasSymbolFile(m_app.app(), "b.tre"));
    EXPECT_TRUE(HasSymbolFile(m_app.app(), "A.Tre"));
    EXPECT_FALSE(HasSymbolFile(m_app.app(), "c.tre"));
    const int b = m_app->m_arrSymbolFiles[0] == "B.TRE" ? 0 : 1;
    EXPECT_EQ(GetSymbolFileTitle(m_app.app(), b), "B");
    EXPECT_EQ(GetSymbolFileTitle(m_app.app(), -1), "Symbole");
    EXPECT_EQ(GetSymbolFileTitle(m_app.app(), 5), "");
}

TEST_F(SymbolFilesTest, SelectingAnotherFileSwapsOnlyTheOwnSymbols) {
    const std::string record = "\r\n1\r\nHaus,H1,,A\r\n1.0,0.0,0,0,0\r\nHaus\r\nAL10,#\r\n0";
    ScopedTrackApp<>::WriteFile(m_symbols / "eins.tre", "Eigene Symboldatei\r\n" + record + "\r\n" + record);
    ScopedTrackApp<>::WriteFile(m_symbols / "zwei.tre", "Eigene Symboldatei\r\n" + record);
    ScanSymbolFiles(m_app.app());
    m_app->m_strSymbolFile = "eins.tre";
    platform::MessageRecorder messages;
    LoadAll();
    List().Add(std::make_unique<CGleisDef>(60000, "flex", "", "", "F", 1.0f, 0.0f, 0.0f, "t\n", "L1,\n", 2, 0,
                                           0, 0, -1));
    const int at999 = GetKey999Index(List());
    EXPECT_EQ(CountFromFile(0, at999, 55000, 64999), 2);
    SelectSymbolFile(m_app.app(), 1);
    EXPECT_EQ(m_app->m_strSymbolFile, "zwei.tre");
    const int now999 = GetKey999Index(List());
    EXPECT_EQ(now999, at999 - 1);
    EXPECT_EQ(CountFromFile(0, now999, 55000, 64999), 1);
    EXPECT_EQ(List().GetAt(List().GetSize() - 1)->m_nKey, 60000); // generated definitions stay
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(SymbolFilesTest, LibraryChange) {
    platform::MessageRecorder messages;
    LoadAll();
    const int h0Size = List().GetSize();
    int closed = 0, after = 0;
    LibraryChangeHooks hooks{[&] { return ++closed, true; }, nullptr, [&] { ++after; }};

    // an identifier nobody installed: nothing happens
    EXPECT_FALSE(ChangeLibrary(m_app.app(), -999, "", hooks));
    EXPECT_EQ(closed + after, 0);

    // only the symbol folder: plans stay, the first own-symbol file of the new folder is current
    fs::create_directories(m_symbols / "neu");
    ScopedTrackApp<>::WriteFile(m_symbols / "neu" / "bahnhof.tre", "Eigene Symboldatei\r\n");
    EXPECT_TRUE(ChangeLibrary(m_app.app(), 0, (m_symbols / "neu").string(), hooks));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(m_app->m_strSymbolFile, "bahnhof.tre");
    EXPECT_EQ(List().GetSize(), h0Size);

    // another system by its identifier closes the plans and loads the components again
    EXPECT_TRUE(ChangeLibrary(m_app.app(), -175, "", hooks));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(m_app->m_nSystem, 1);
    CGleisDef* def = nullptr;
    EXPECT_TRUE(List().FindByKey(21001, def));
    EXPECT_TRUE(List().FindByKey(30010, def));
    EXPECT_EQ(messages.Count(), 0u);

    // a system whose file is missing: message 4, the previous system and its library stay
    const int nSize = List().GetSize();
    EXPECT_FALSE(ChangeLibrary(m_app.app(), 2, "", hooks));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "An error occured while reading the symbol file !");
    EXPECT_EQ(m_app->m_nSystem, 1);
    EXPECT_EQ(List().GetSize(), nSize);

    // the user refuses to close the plans
    LibraryChangeHooks refuse{[] { return false; }, nullptr, nullptr};
    EXPECT_FALSE(ChangeLibrary(m_app.app(), 0, "", refuse));
    EXPECT_EQ(m_app->m_nSystem, 1);
}

} // namespace
