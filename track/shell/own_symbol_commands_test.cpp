// Own symbols from the running planner: Extras/Import 3D model of the shipped model files, and
// the symbol bar's own-symbol commands (properties, new 2D data from the model, delete).

#include "platform/base/folders.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/my_symbol_dlg.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/own_symbols.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/startup_test_fixture.h"
#include "track/shell/symbol_grid.h"

#include <QAction>
#include <algorithm>

namespace {

using namespace shell_testing;
using M = CMySymbolDlg;

// The model files come from the data directory fixed at build time. SetUp also makes it the
// program's PfadFwk, so a symbol that stores a bare name such as stellwerk.fwk is read from here.
const fs::path kModels = fs::path(BRAMBEL_DATA_DIR) / "models";

// Binary mode keeps line ends and cp1252 bytes as they are, so a changed copy differs from its
// source just where the test changed it. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text after the ':' of the file's generated line, without the line end.
std::string GeneratedLine(const fs::path& path) {
    // The marker has to be in the file: without it at is npos and substr throws std::out_of_range,
    // which fails the test. A last line without a line end is taken to the end of the file.
    const std::string all = ReadAll(path);
    const size_t at = all.find("//Formwerk_generiert:");
    std::string line = all.substr(at, all.find_first_of("\r\n", at) - at);
    // For example "//Formwerk_generiert:T0,20,A" returns "T0,20,A".
    return line.substr(line.find(':') + 1);
}

// Runs a whole application for each test, with the file question and the modal pages answered by
// the test. A test sets chosen or pushes page answers first, then starts the command, and
// afterwards reads asked, messages and the runner's records.
class OwnSymbolCommandTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        WriteProgram("mae_h024.trl", TinyLibrary(24188));
        app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(app->m_pSymbolBar, nullptr);
        app->m_settings.PfadFwk = platform::ToFileName(kModels);
        // Stands in for the file dialog: it records what the program asked for and returns chosen.
        // The default, an empty path, plays a cancelled dialog.
        app->askFile = [this](const CTrackApp::FileAsk& ask) {
            asked.push_back(ask);
            return chosen;
        };
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp failed, so app may still be null here.
        if (app)
            app->ExitInstance();
    }
    // Extras/Import 3D model as the menu runs it; the new own symbol or nullptr.
    CGleisDef* Import(const fs::path& file) {
        // The menu action takes no argument, so the path travels through chosen to the askFile
        // function set in SetUp.
        chosen = file;
        const int count = app->GetGleisList().GetSize();
        app->GetMainFrame()->FindAction(ID_EXTRAS_IMPORT_3D)->trigger();
        // The selection says something about the import only if the list has grown. Otherwise it
        // is whatever was selected before, and the size comparison below turns that case into
        // nullptr.
        const CGleisDef* selected = app->m_pSymbolBar->GetSelectedGleisDef();
        if (app->GetGleisList().GetSize() == count)
            return nullptr;
        EXPECT_EQ(app->GetGleisList().GetSize(), count + 1);
        return const_cast<CGleisDef*>(selected);
    }
    // Puts a symbol straight into the library, without page or command. The defaults suit tests
    // that need no model file.
    CGleisDef* AddSymbol(const std::string& text, float firstNumber, int category,
                         const std::string& modelFile = "", const std::string& description = "T0,20,#\n") {
        CGleisList& list = app->GetGleisList();
        // Each new symbol goes in at the key 999 entry, which moves up by one, so three calls
        // leave A, B and C side by side in the order of the calls.
        CGleisDef* def = list.InsertAt(GetKey999Index(list),
                                       std::make_unique<CGleisDef>(app->FindFreeOwnNumber(), "Mine", "M1",
                                                                   modelFile, "A", firstNumber, 0.0f, 0.0f,
                                                                   text, description, 0, 0, category, 0, 0));
        // A direct insert bypasses the commands, so the lookup maps are rebuilt here. The modified
        // flag is cleared so that a later check of it shows what the command under test did.
        app->RebuildSymbolMaps();
        app->m_bOwnSymbolsModified = false;
        return def;
    }
    // The grid cell of the definition, shown among the own symbols.
    int ItemOf(const CGleisDef* def) {
        CGleisBar& bar = *app->m_pSymbolBar;
        // ShownList holds library indices, and the position in it is the cell. With {40, 41, 42}
        // shown and the definition at index 41 the result is 1. ShowDefinition comes first because
        // a definition that is not shown would give the size of the list, one past the last cell.
        bar.ShowDefinition(def);
        const auto& shown = bar.ShownList();
        const int at = app->GetGleisList().IndexOf(def);
        return int(std::find(shown.begin(), shown.end(), at) - shown.begin());
    }

    // Members are destroyed from the last to the first: the application goes before the recorder
    // and the runner that serve it, and scope goes before the runner it refers to.
    MessageRecorder messages;
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope{runner};
    std::unique_ptr<CTrackApp> app;
    std::vector<CTrackApp::FileAsk> asked;
    fs::path chosen;
};

} // namespace

// Imports the same model twice, once as shipped and once from a copy whose generated line lacks
// its last two characters. The second import has to supply the handle itself and report that with
// one message.
TEST_F(OwnSymbolCommandTest, ImportingAShippedModelFileMakesOneOwnSymbol) {
    app->GetMainFrame()->UpdateCommandUi();
    EXPECT_TRUE(app->GetMainFrame()->FindAction(ID_EXTRAS_IMPORT_3D)->isEnabled());
    const fs::path shipped = kModels / "stellwerk.fwk";
    const std::string line = GeneratedLine(shipped);
    // The cut below removes two characters and relies on the line ending in 'A'. A shipped file
    // with another ending would make the second case meaningless, so the test stops here.
    ASSERT_EQ(line.back(), 'A');
    // the same model without its handle command
    const fs::path bare = m_root.Path() / "bare" / "stellwerk.fwk";
    std::string content = ReadAll(shipped);
    // Only the generated line is shortened. The copy keeps the file name in another folder, so
    // both cases expect the same designation and model file name.
    content.replace(content.find(line), line.size(), line.substr(0, line.size() - 2));
    Write(bare, content);
    struct Case {
        fs::path file;
        std::string description;
        size_t messages;
    };
    for (const Case& c :
         {Case{shipped, line + "#\n", 0}, Case{bare, line.substr(0, line.size() - 2) + "A#\n", 1}}) {
        SCOPED_TRACE(c.file.string());
        messages.Clear();
        asked.clear();
        // Read before the import, because the new symbol takes this number and the next call would
        // return another one.
        const uint16_t key = app->FindFreeOwnNumber();
        std::string preview;
        // The answer is queued before the import opens the page. The callback reads the shape
        // while the page still exists, since the dialog is gone once Import returns.
        runner.Push({M::kId, {}, platform::IDOK},
                    [&preview](platform::Dialog& d) { preview = static_cast<M&>(d).Values().shape; });
        CGleisDef* def = Import(c.file);
        EXPECT_EQ(preview + "\n", c.description); // the page draws the symbol it makes
        ASSERT_NE(def, nullptr);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, "Import 3D modell");
        EXPECT_EQ(asked[0].filter, "Formwerk files (*.fwk)|*.fwk|All files (*.*)|*.*||");
        EXPECT_EQ(asked[0].start, kModels);
        EXPECT_FALSE(asked[0].save);
        EXPECT_EQ(def->m_nKey, key);
        EXPECT_EQ(def->m_strDescription, c.description);
        EXPECT_EQ(def->m_strDesignation, "stellwerk");
        EXPECT_EQ(def->m_strModelFile, "stellwerk.fwk");
        EXPECT_EQ(def->m_bHas3D, 1);
        // An ASSERT, because Last() below needs at least one message.
        ASSERT_EQ(messages.Count(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_FWK_NO_HANDLE));
        }
        // the page showed the presets, with the symbol to draw
        ASSERT_FALSE(runner.Records().empty());
        // The runner keeps its records over both passes, so the last one belongs to this import.
        const auto& shown = runner.Records().back().shown;
        EXPECT_EQ(shown.at(M::kBrief), "stellwerk");
        EXPECT_EQ(shown.at(M::kItemNumber), "stellwerk");
        EXPECT_EQ(shown.at(M::kText), "stellwerk.fwk");
        EXPECT_EQ(shown.at(M::kSize), "10");
    }
    // the second went in behind the first, which the bar had selected
    CGleisList& list = app->GetGleisList();
    EXPECT_EQ(list.IndexOf(app->m_pSymbolBar->GetSelectedGleisDef()) + 1, GetKey999Index(list));
    EXPECT_EQ(list.GetAt(GetKey999Index(list) - 2)->m_strDescription, line + "#\n");
    EXPECT_EQ(app->m_pSymbolBar->CurrentType(), kTypeOwn);
    EXPECT_TRUE(app->m_bOwnSymbolsModified);
}

// The limit counts the whole file name with its extension. Long names and names with a comma are
// refused by the same message, before any page opens.
TEST_F(OwnSymbolCommandTest, ModelFileNamesLongerThan30OrWithACommaAreRefused) {
    const std::string content = ReadAll(kModels / "bahnsteigdach.fwk");
    struct Case {
        std::string name;
        bool made;
    };
    // The last name has its comma at position 0, which a search that takes position 0 for "not
    // found" would let through.
    const Case cases[] = {
        {std::string(26, 'm') + ".fwk", true},  // 30 characters
        {std::string(27, 'm') + ".fwk", false}, // 31
        {"dach,neu.fwk", false},
        {",.fwk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        const fs::path file = m_root.Path() / "names" / c.name;
        Write(file, content);
        // An answer is queued for accepted names alone. A refused name must not use one up, which
        // the unchanged record count below confirms.
        if (c.made)
            runner.Push({M::kId, {}, platform::IDOK});
        const size_t dialogs = runner.Records().size();
        CGleisDef* def = Import(file);
        EXPECT_EQ(def != nullptr, c.made);
        EXPECT_EQ(runner.Records().size(), dialogs + (c.made ? 1 : 0));
        if (c.made) {
            EXPECT_EQ(def->m_strModelFile, c.name);
            // The designation preset is the file name without extension, cut to 10 characters: 26
            // times 'm' becomes 10 times 'm', while the model file name stays whole.
            EXPECT_EQ(def->m_strDesignation, std::string(10, 'm'));
            EXPECT_EQ(messages.Count(), 0u);
        } else {
            ASSERT_EQ(messages.Count(), 1u);
            EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_FWK_NAME_TOO_LONG));
        }
    }
}

TEST_F(OwnSymbolCommandTest, CancelLeavesTheLibraryAndTheFreeNumber) {
    const int count = app->GetGleisList().GetSize();
    const uint16_t key = app->FindFreeOwnNumber();
    // the file dialog cancelled: no page; the page cancelled: nothing made
    for (bool page : {false, true}) {
        if (page)
            runner.Push({M::kId, {{M::kBrief, "Neu"}}, platform::IDCANCEL});
        // The first pass hands over an empty path, the second a real file whose page is then
        // cancelled with "Neu" already typed.
        EXPECT_EQ(Import(page ? kModels / "stellwerk.fwk" : fs::path()), nullptr);
        EXPECT_EQ(runner.Records().size(), page ? 1u : 0u);
    }
    EXPECT_EQ(app->GetGleisList().GetSize(), count);
    // Looking for a free number reserves nothing, so after two cancelled imports the same number
    // is still free.
    EXPECT_EQ(app->FindFreeOwnNumber(), key);
    EXPECT_FALSE(app->m_bOwnSymbolsModified);
    EXPECT_EQ(messages.Count(), 0u);
    // a file without its generated line: message 128, no page
    const fs::path plain = m_root.Path() / "plain.fwk";
    Write(plain, "BOX 0,0,0,1,1,1\n");
    EXPECT_EQ(Import(plain), nullptr);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_FWK_AREA_NOT_FOUND));
    EXPECT_EQ(runner.Records().size(), 1u);
}

// Each case opens the page for a fresh symbol, compares what is shown with the stored fields, and
// then compares the stored fields with what was typed.
TEST_F(OwnSymbolCommandTest, PropertiesAreShownAndWrittenBack) {
    struct Case {
        float firstNumber;
        int code;
        std::string shownSize, shownAlign, shownFrame;
        std::map<int, std::string> typed;
        float stored;
        int storedCode;
    };
    // The page shows the first number times ten, rounded: 0.74 as 7, 1.26 as 13. On OK the shown
    // number is divided by ten again, so 1.26 becomes 1.3 even though the size was not touched.
    // Align alone is code 255, frame without align is 253, and neither is 0.
    const Case cases[] = {
        {0.74f, 255, "7", "1", "0", {{M::kSize, "15"}}, 1.5f, 255},
        {1.26f, 253, "13", "0", "1", {{M::kFrame, "0"}}, 1.3f, 0},
        {0.5f, 0, "5", "0", "0", {{M::kAlign, "1"}, {M::kSize, "3"}}, 0.3f, 255},
        {2.0f, 255, "20", "1", "0", {{M::kFrame, "1"}, {M::kAlign, "0"}}, 2.0f, 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownSize);
        CGleisDef* def = AddSymbol("Bude\r\nzweite Zeile\r\n", c.firstNumber, c.code);
        std::map<int, std::string> typed = c.typed;
        typed[M::kText] = "Huette";
        // The shown sizes differ from case to case, so each symbol gets a name of its own, such as
        // "Neu7". The name map is looked up by designation and item number together, "Neu7M1".
        typed[M::kBrief] = "Neu" + c.shownSize;
        runner.Push({M::kId, typed, platform::IDOK});
        app->m_pSymbolBar->OnOwnSymbolCommand(CGleisBar::kCmdSymbolProperties, ItemOf(def));
        ASSERT_FALSE(runner.Records().empty());
        const auto& shown = runner.Records().back().shown;
        EXPECT_EQ(shown.at(M::kSize), c.shownSize);
        EXPECT_EQ(shown.at(M::kAlign), c.shownAlign);
        EXPECT_EQ(shown.at(M::kFrame), c.shownFrame);
        EXPECT_EQ(shown.at(M::kText), "Bude");
        EXPECT_EQ(shown.at(M::kItemNumber), "M1");
        EXPECT_FLOAT_EQ(def->m_fFirstNumber, c.stored);
        EXPECT_EQ(def->m_nCategoryCode, c.storedCode);
        EXPECT_EQ(def->m_strText, "Huette\r\nzweite Zeile\r\n"); // the further line stays
        EXPECT_EQ(def->m_strDesignation, "Neu" + c.shownSize);
        EXPECT_EQ(def->m_strDescription, "T0,20,#\n");
        EXPECT_EQ(app->m_mapNameToDef.at("Neu" + c.shownSize + "M1"), def); // found by its new name
        // AddSymbol cleared the flag in this pass, so it was this command that set it.
        EXPECT_TRUE(app->m_bOwnSymbolsModified);
    }
    // Cancel writes nothing back
    CGleisDef* def = AddSymbol("Bude\n", 1.0f, 0);
    runner.Push({M::kId, {{M::kSize, "4"}, {M::kBrief, "Anders"}}, platform::IDCANCEL});
    EXPECT_FALSE(app->m_pSymbolBar->EditSymbolProperties());
    EXPECT_FLOAT_EQ(def->m_fFirstNumber, 1.0f);
    EXPECT_EQ(def->m_strDesignation, "Mine");
    EXPECT_FALSE(app->m_bOwnSymbolsModified);
}

TEST_F(OwnSymbolCommandTest, NewDataFromTheModelFileAskOnlyWhenTheyDiffer) {
    // The same form an import stores: the generated line, then "#" and a line feed. A symbol that
    // already holds it has nothing to renew.
    const std::string renewed = GeneratedLine(kModels / "stellwerk.fwk") + "#\n";
    CGleisDef* same = AddSymbol("Stellwerk\n", 1.0f, 0, "stellwerk.fwk", renewed);
    app->m_pSymbolBar->OnOwnSymbolCommand(CGleisBar::kCmdRenewFromModel, ItemOf(same));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MODEL_DATA_UNCHANGED));
    EXPECT_NE(messages.Last().flags & platform::MB_ICONERROR, 0u);
    EXPECT_TRUE(runner.Records().empty());

    messages.Clear();
    CGleisDef* old = AddSymbol("Stellwerk\n", 1.0f, 0, "stellwerk.fwk", "T0,20,#\n");
    // Cancel comes first: it must leave the old description in place, so that the second pass
    // still finds a difference and opens the page again.
    for (int answer : {platform::IDCANCEL, platform::IDOK}) {
        runner.Push({M::kId, {}, answer});
        app->m_pSymbolBar->OnOwnSymbolCommand(CGleisBar::kCmdRenewFromModel, ItemOf(old));
        EXPECT_EQ(old->m_strDescription, answer == platform::IDOK ? renewed : "T0,20,#\n");
    }
    EXPECT_EQ(runner.Records().size(), 2u);
    EXPECT_EQ(messages.Count(), 0u);
    // a model file that is not there: the reader's message, no page
    CGleisDef* gone = AddSymbol("Weg\n", 1.0f, 0, "weg.fwk");
    app->m_pSymbolBar->OnOwnSymbolCommand(CGleisBar::kCmdRenewFromModel, ItemOf(gone));
    ASSERT_EQ(messages.Count(), 1u);
    // The literal is split because a hex escape takes all hex digits that follow, and the two
    // letters f would be read as part of it. The text is cp1252, where 0xD6 is the capital O
    // umlaut.
    EXPECT_EQ(messages.Last().text, "Fehler beim \xD6"
                                    "ffnen der fwk-Datei.");
    EXPECT_EQ(runner.Records().size(), 2u);
    EXPECT_EQ(gone->m_strDescription, "T0,20,#\n");
}

TEST_F(OwnSymbolCommandTest, DeletingAsksAndSelectsTheSameCellOrTheOneBefore) {
    CGleisDef* a = AddSymbol("A\n", 1.0f, 0);
    CGleisDef* b = AddSymbol("B\n", 1.0f, 0);
    CGleisDef* c = AddSymbol("C\n", 1.0f, 0);
    // Deleting ends the definitions b and c, so the later comparisons use keys noted beforehand
    // and not the pointers.
    const uint16_t keyA = a->m_nKey, keyC = c->m_nKey;
    CGleisBar& bar = *app->m_pSymbolBar;
    CGleisList& list = app->GetGleisList();
    const int count = list.GetSize();
    // No keeps it
    messages.QueueAnswer(platform::IDNO);
    bar.OnOwnSymbolCommand(CGleisBar::kCmdDeleteSymbol, ItemOf(b));
    EXPECT_EQ(list.GetSize(), count);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Are you sure to delete the symbol?");
    // the middle one: the cell that takes its place is selected
    messages.QueueAnswer(platform::IDYES);
    // With A, B and C in cells n, n+1 and n+2, deleting B moves C into cell n+1, and that cell
    // stays selected.
    bar.OnOwnSymbolCommand(CGleisBar::kCmdDeleteSymbol, ItemOf(b));
    EXPECT_EQ(list.GetSize(), count - 1);
    EXPECT_EQ(bar.GetSelectedGleisDef()->m_nKey, keyC);
    EXPECT_TRUE(app->m_bOwnSymbolsModified);
    // the last one: the one before it
    messages.QueueAnswer(platform::IDYES);
    // C is now the last cell, n+1, and nothing moves up into its place, so the selection goes back
    // to cell n with A.
    bar.OnOwnSymbolCommand(CGleisBar::kCmdDeleteSymbol, ItemOf(c));
    EXPECT_EQ(list.GetSize(), count - 2);
    EXPECT_EQ(bar.GetSelectedGleisDef()->m_nKey, keyA);
}
