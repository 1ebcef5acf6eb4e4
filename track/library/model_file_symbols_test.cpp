#include "platform/base/message_service.h"
#include "track/library/gleis_list.h"
#include "track/library/model_file_symbols.h"
#include "track/library/own_symbols.h"
#include "track/library/preview_interpreter.h"
#include "track/library/scoped_track_app.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

struct LineCase {
    const char* name;
    std::string content;
    std::string expected;
    std::string message; // start of the message shown, "" for none
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ModelLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ModelLineTest, ReadsTheGeneratedLine) {
    const LineCase& c = GetParam();
    ScopedTrackApp<> app;
    platform::MessageRecorder messages;
    EXPECT_EQ(ReadModelSymbolText(c.content), c.expected);
    if (c.message.empty()) {
        EXPECT_EQ(messages.Count(), 0u);
    } else {
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text.substr(0, c.message.size()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelLineTest,
    ::testing::Values(
        LineCase{"trailing_blanks", "//Formwerk_generiert:C0,0,0,IL60,A  \t \r\nBOX 0,0,0,1,1,1\r\n",
                 "C0,0,0,IL60,A", ""},
        LineCase{"marker_anywhere", "BOX 0,0,0,1,1,1\nCOLOR 1,0,0 //Formwerk_x:L10,A\n", "L10,A", ""},
        LineCase{"first_marker_counts", "//Formwerk_generiert:L1,A\n//Formwerk_generiert:L2,A\n", "L1,A", ""},
        LineCase{"first_colon_counts", "//Formwerk_generiert:NSa:b,A\n", "NSa:b,A", ""},
        LineCase{"no_handle", "//Formwerk_generiert:IL60,ITp+,40,\n", "IL60,ITp+,40,A",
                 "In the description of the symbols the hint 'handle 2D' is missing !"},
        LineCase{"no_line", "BOX 0,0,0,1,1,1\r\n//Formwerk \r\n", "", "'//Formwerk'-area not found."},
        LineCase{"marker_without_colon", "//Formwerk_generiert L1,A\n", "", "'//Formwerk'-area not found."},
        LineCase{"empty_file", "", "", "'//Formwerk'-area not found."},
        LineCase{"binary", std::string("\0\xff//Formwerk_\0:\x01\x02", 17), std::string("\x01\x02", 2) + "A",
                 "In the description"},
        // a line is read in pieces of 1999 characters: the marker beyond them starts a new piece
        LineCase{"long_line", std::string(1999, 'x') + "//Formwerk_g:L5,A\n", "L5,A", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class ModelSymbolTest : public ::testing::Test {
protected:
    ModelSymbolTest() {
        m_app->GetGleisList().Add(std::make_unique<CGleisDef>(3000, "g", "", "", "G", 1.0f, 100.0f, 0.0f,
                                                              "t\n", "L100,\n", 2, 0, 0, 0, -1));
        m_app->GetGleisList().Add(std::make_unique<CGleisDef>(999, "k", "", "", "G", 0.0f, 0.0f, 0.0f, "t\n",
                                                              "#\n", 0, 0, 0, 0, -1));
    }
    ScopedTrackApp<> m_app;
};

TEST_F(ModelSymbolTest, FileNamesAndPresets) {
    platform::MessageRecorder messages;
    EXPECT_TRUE(CheckModelFileName(std::string(26, 'a') + ".fwk"));
    EXPECT_FALSE(CheckModelFileName(std::string(27, 'a') + ".fwk"));
    EXPECT_FALSE(CheckModelFileName("a,b.fwk"));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Last().text.rfind("Filename for the fwk-file too long.", 0), 0u);
    EXPECT_EQ(messages.Last().flags, platform::MB_OK);

    ModelSymbolFields f = PresetModelSymbolFields("haus.fwk");
    EXPECT_EQ(f.designation, "haus");
    EXPECT_EQ(f.secondName, "haus");
    EXPECT_EQ(f.modelFile, "haus.fwk");
    EXPECT_EQ(f.text, "haus.fwk");
    EXPECT_EQ(PresetModelSymbolFields("lokschuppen_gross.fwk").designation, "lokschuppe");
    f = PresetModelSymbolFields("");
    EXPECT_EQ(f.designation, "Symbol");
    EXPECT_EQ(f.secondName, "");
    EXPECT_EQ(f.text, "New symbol");
}

TEST_F(ModelSymbolTest, ShippedModelsBecomeOwnSymbols) {
    for (const char* file : {"stellwerk.fwk", "bahnsteigdach.fwk"}) {
        SCOPED_TRACE(file);
        platform::MessageRecorder messages;
        const uint16_t expectedKey = m_app->FindFreeOwnNumber();
        ModelSymbolFields seen;
        CGleisDef* def = ImportModel(m_app.app(), fs::path(BRAMBEL_DATA_DIR) / "models" / file,
                                     [&seen](ModelSymbolFields& fields) {
                                         seen = fields;
                                         fields.size = 15;
                                         fields.alignToGrade = true;
                                         return true;
                                     });
        EXPECT_EQ(messages.Count(), 0u);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(seen.modelFile, file);
        EXPECT_EQ(def->m_nKey, expectedKey);
        EXPECT_EQ(def->m_strKind, "A");
        EXPECT_EQ(def->m_strModelFile, file);
        EXPECT_FLOAT_EQ(def->m_fFirstNumber, 1.5f);
        EXPECT_EQ(def->GetCategoryCode(), 255);
        EXPECT_EQ(def->m_bHas3D, 1);
        EXPECT_EQ(def->m_strText, std::string(file) + "\n");
        ASSERT_TRUE(def->m_strDescription.ends_with("A#\n"));
        // inserted in front of the key-999 definition
        EXPECT_EQ(m_app->GetGleisList().GetAt(GetKey999Index(m_app->GetGleisList()) - 1), def);
        EXPECT_TRUE(m_app->m_bOwnSymbolsModified);
        // the outline drawn from the handle covers the model's footprint
        platform::Rect r = DrawDescriptionBounds(nullptr, nullptr, def->m_strDescription, 0, 0, 0, 1, 0);
        EXPECT_GE(r.right - r.left, 60);
        EXPECT_GE(r.bottom - r.top, 40);
    }
}

TEST_F(ModelSymbolTest, NothingIsMadeWhenRefusedOrCancelled) {
    const fs::path model = fs::path(BRAMBEL_DATA_DIR) / "models" / "stellwerk.fwk";
    const int size = m_app->GetGleisList().GetSize();
    {
        platform::MessageRecorder messages;
        EXPECT_EQ(ImportModel(m_app.app(), model, [](ModelSymbolFields&) { return false; }), nullptr);
        EXPECT_EQ(messages.Count(), 0u);
        EXPECT_EQ(m_app->FindFreeOwnNumber(), 55000); // the reserved number stays free
    }
    {
        platform::MessageRecorder messages;
        EXPECT_EQ(ImportModel(m_app.app(), m_app.Root() / "missing.fwk", nullptr), nullptr);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, "Fehler beim \xD6"
                                        "ffnen der fwk-Datei.");
    }
    {
        const fs::path plain = ScopedTrackApp<>::WriteFile(m_app.Root() / "plain.fwk", "BOX 0,0,0,1,1,1\r\n");
        platform::MessageRecorder messages;
        EXPECT_EQ(ImportModel(m_app.app(), plain, nullptr), nullptr);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
    }
    for (uint16_t key = 55000; key <= 64999; ++key)
        m_app->GetGleisList().Add(std::make_unique<CGleisDef>(key, "f", "", "", "F", 0.0f, 0.0f, 0.0f, "t\n",
                                                              "L1,\n", 0, 0, 0, 0, -1));
    {
        platform::MessageRecorder messages;
        bool asked = false;
        bool chosen = false;
        const std::function<fs::path()> choose = [&chosen, &model] {
            chosen = true;
            return model;
        };
        EXPECT_EQ(ImportModel(m_app.app(), choose, [&asked](ModelSymbolFields&) { return asked = true; }),
                  nullptr);
        EXPECT_FALSE(chosen); // no file dialog without a number for the symbol
        EXPECT_FALSE(asked);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, "Symbol memory is complete !");
        EXPECT_EQ(messages.Last().flags, platform::MB_OK);
    }
    EXPECT_EQ(m_app->GetGleisList().GetSize(), size + 10000);
}

} // namespace
