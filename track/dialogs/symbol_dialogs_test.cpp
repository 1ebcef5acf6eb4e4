#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/symbol_cell.h"
#include "track/dialogs/symbol_dialogs.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/scoped_track_app.h"
#include "track/library/symbol_files.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<CGleisDef> Def(uint16_t key, const char* kind, int categoryCode = 0,
                               const char* title = "T") {
    auto d = std::make_unique<CGleisDef>();
    d->m_nKey = key;
    d->m_strKind = kind;
    d->m_nCategoryCode = categoryCode;
    d->m_strText = std::string(title) + "\r\n";
    d->m_strDesignation = std::string("N") + std::to_string(key);
    d->m_strDescription = "L10,#";
    return d;
}

class SelectionFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        CGleisList& list = app->GetGleisList();
        for (uint16_t key : {12, 112, 2200})
            list.Add(Def(key, "G"));
        list.Add(Def(30001, "O", 201)); // catenary system 0
        list.Add(Def(30002, "O", 214)); // catenary system 1
        list.Add(Def(55000, "A"));      // own symbols are never filtered
        list.Add(Def(999, "F"));
        list.Add(Def(2300, "G")); // behind the header
    }
    ScopedTrackApp<> app;
    platform::MessageRecorder messages;
};

std::vector<std::string> Articles(const CSelectionFilterDlg& d) {
    std::vector<std::string> a;
    for (const auto& e : d.m_entries)
        a.push_back(e.article);
    return a;
}

TEST_F(SelectionFilterTest, FilterTextEdits) {
    struct Case {
        const char* start;
        std::vector<std::pair<const char*, bool>> shown; // article, shown after the edit
        const char* result;
    } cases[] = {
        {",", {{"12", false}}, ",12,"},
        {",12,112,", {{"12", true}}, ",112,"}, // 112 stays hidden
        {",12,12,", {{"12", false}}, ",12,"},  // a single occurrence
        {",112,", {{"2200", false}}, ",112,2200,"},
        {"", {{"112", false}}, ",112,"}, // the text always opens with a comma
    };
    for (const Case& c : cases) {
        std::string setting = c.start;
        CSelectionFilterDlg dlg(app->GetGleisList(), setting);
        dlg.Begin();
        EXPECT_EQ(Articles(dlg), (std::vector<std::string>{"12", "112", "2200"}));
        for (auto& e : dlg.m_entries)
            for (const auto& [article, shown] : c.shown)
                if (e.article == article)
                    e.selected = shown;
        EXPECT_TRUE(dlg.OnOK());
        EXPECT_EQ(setting, c.result) << c.start;
    }
}

TEST_F(SelectionFilterTest, CatenaryModeListsTheCallersSystemAndCounts) {
    std::string setting = ",30002,";
    CSelectionFilterDlg dlg(app->GetGleisList(), setting);
    dlg.m_nCatenarySystem = 1;
    dlg.Begin();
    dlg.m_entries[0].selected = false; // hide 12
    EXPECT_EQ(dlg.HiddenCount(), 1);
    dlg.SetMode(1);
    EXPECT_EQ(Articles(dlg), (std::vector<std::string>{"30002"}));
    EXPECT_EQ(dlg.HiddenCount(), 1);
    dlg.SelectAll();
    EXPECT_EQ(dlg.HiddenCount(), 0);
    dlg.SetMode(0);
    EXPECT_FALSE(dlg.m_entries[0].selected); // the hidden 12 survived the mode change
    dlg.OnOK();
    EXPECT_EQ(setting, ",12,");
}

TEST_F(SelectionFilterTest, AFullFilterTextStopsWithTheMessage) {
    CGleisList& list = app->GetGleisList();
    list.InsertAt(0, Def(4444, "G"));
    std::string setting = "," + std::string(4080, '9') + ",";
    CSelectionFilterDlg dlg(list, setting);
    dlg.Begin();
    for (auto& e : dlg.m_entries)
        e.selected = false;
    EXPECT_FALSE(dlg.Apply());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Zu viele Gleise ausgefiltert !");
    EXPECT_LE(dlg.m_strWorking.size(), CSelectionFilterDlg::kMaxFilterLength);
    EXPECT_NE(dlg.m_strWorking.find(",4444,12,112,"), std::string::npos); // the entries that fitted
    EXPECT_EQ(dlg.m_strWorking.find("2200"), std::string::npos);
}

// The dialog's form: the list shows every entry, deselecting one counts it, and the mode radio
// refills the list.
TEST_F(SelectionFilterTest, FormFollowsTheList) {
    std::string setting = ",";
    CSelectionFilterDlg dlg(app->GetGleisList(), setting);
    dlg.Begin();
    platform::QtModalRunner runner;
    RegisterSymbolDialogForms(runner);
    runner.beforeExec = [](QDialog& form) {
        QTimer::singleShot(0, &form, [&form] {
            auto* list = form.findChild<QListWidget*>("616");
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->count(), 3);
            list->item(1)->setSelected(false);
            EXPECT_EQ(form.findChild<QLabel*>("619")->text(), "1");
            form.findChild<QRadioButton*>("618")->setChecked(true);
            EXPECT_EQ(list->count(), 1);
            form.findChild<QRadioButton*>("617")->setChecked(true);
            form.findChild<QPushButton*>("1")->click();
        });
    };
    EXPECT_EQ(runner.RunModal(dlg), platform::IDOK);
    EXPECT_EQ(setting, ",112,");
}

class OwnSymbolFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = app.Root() / "symbols";
        fs::create_directories(folder);
        app->m_strSymbolDir = folder.string();
        app->m_strSymbolFile = "symbole.tre";
        Write("symbole.tre", "Eigene Symboldatei\r\n");
        Write("andere.tre", "Eigene Symboldatei\r\n");
        CGleisList& list = app->GetGleisList();
        list.Add(Def(2200, "G"));
        list.Add(Def(55002, "A", 0, "Zwei"));
        list.Add(Def(55001, "A", 0, "Eins"));
        list.Add(Def(999, "F"));
        app->RebuildSymbolMaps();
        dlg.Begin();
    }
    void Write(const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::string Read(const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int FileIndex(const char* name) {
        const auto& f = dlg.Files();
        return int(std::find(f.begin(), f.end(), name) - f.begin());
    }
    ScopedTrackApp<> app;
    fs::path folder;
    platform::MessageRecorder messages;
    int rebuilt = 0;
    COwnSymbolFilesDlg dlg{app.app(), [this] { ++rebuilt; }};
};

TEST_F(OwnSymbolFilesTest, ListsTheOwnSymbolsInLibraryOrderOrSorted) {
    ASSERT_EQ(dlg.m_symbols.size(), 2u);
    EXPECT_EQ(dlg.m_symbols[0]->m_nKey, 55002);
    dlg.m_bAlphabetical = 1;
    dlg.FillSymbols();
    EXPECT_EQ(dlg.m_symbols[0]->m_nKey, 55001);
    EXPECT_EQ(dlg.GroupCaption(), "Actual symbol file \"Symbole\"");
    EXPECT_EQ(dlg.Files(), (std::vector<std::string>{"andere.tre", "symbole.tre"}));
}

TEST_F(OwnSymbolFilesTest, NamesForNewAndRename) {
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"mit blank", false}, {"ok_name-2", true}, {"Andere", false} /* exists */, {"\xE4rger", false}};
    for (const Case& c : cases) {
        messages.Clear();
        dlg.m_strName = c.name;
        EXPECT_EQ(dlg.New(), c.accepted) << c.name;
        EXPECT_EQ(messages.Count(), c.accepted ? 0u : 1u) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(messages.Last().text.substr(0, 34), "The name includes invalid characte");
        }
    }
    EXPECT_EQ(Read("ok_name-2.tre"), "Eigene Symboldatei\r\n");
    EXPECT_TRUE(dlg.m_strName.empty() || dlg.m_strName == "\xE4rger");

    // Renaming the current file keeps its symbols and names the new file current.
    dlg.m_nFile = FileIndex("symbole.tre");
    dlg.m_strName = "meine";
    EXPECT_TRUE(dlg.Rename());
    EXPECT_EQ(app->m_strSymbolFile, "meine.tre");
    EXPECT_TRUE(fs::exists(folder / "meine.tre"));
    EXPECT_FALSE(fs::exists(folder / "symbole.tre"));
    EXPECT_EQ(dlg.GroupCaption(), "Actual symbol file \"Meine\"");
    EXPECT_EQ(rebuilt, 1);
    EXPECT_NE(app->FindGleisDef(55001), nullptr);
}

TEST_F(OwnSymbolFilesTest, CopyMoveAndDeleteSymbols) {
    // Nothing selected, or the current file as the target: not offered.
    dlg.m_nFile = FileIndex("andere.tre");
    EXPECT_FALSE(dlg.CanCopy());
    dlg.m_symbolSelected = {true, false};
    EXPECT_TRUE(dlg.CanCopy());
    dlg.m_nFile = FileIndex("symbole.tre");
    EXPECT_FALSE(dlg.CanCopy());

    dlg.m_nFile = FileIndex("andere.tre");
    EXPECT_TRUE(dlg.Copy());
    EXPECT_EQ(messages.Last().text, "Symbols were copied succesfully.");
    EXPECT_NE(Read("andere.tre").find("Zwei"), std::string::npos);
    EXPECT_FALSE(dlg.CanDeleteSymbols()); // deselected after the copy

    dlg.m_symbolSelected = {false, true};
    EXPECT_TRUE(dlg.Move());
    EXPECT_EQ(messages.Last().text, "Symbols were moved succesfully.");
    EXPECT_NE(Read("andere.tre").find("Eins"), std::string::npos);
    EXPECT_EQ(app->FindGleisDef(55001), nullptr);
    EXPECT_TRUE(app->m_bOwnSymbolsModified);
    ASSERT_EQ(dlg.m_symbols.size(), 1u);

    // Deleting asks, with No as the default.
    dlg.m_symbolSelected = {true};
    EXPECT_FALSE(dlg.DeleteSymbols());
    EXPECT_NE(app->FindGleisDef(55002), nullptr);
    messages.QueueAnswer(platform::IDYES);
    dlg.m_symbolSelected = {true};
    EXPECT_TRUE(dlg.DeleteSymbols());
    EXPECT_EQ(app->FindGleisDef(55002), nullptr);
    EXPECT_TRUE(dlg.m_symbols.empty());
    EXPECT_GE(rebuilt, 2);
}

TEST_F(OwnSymbolFilesTest, DeletingTheCurrentFileDoesNotWriteItBack) {
    app->m_bOwnSymbolsModified = true;
    dlg.m_nFile = FileIndex("symbole.tre");
    messages.QueueAnswer(platform::IDNO);
    EXPECT_FALSE(dlg.DeleteFile());
    EXPECT_TRUE(fs::exists(folder / "symbole.tre"));
    messages.QueueAnswer(platform::IDYES);
    EXPECT_TRUE(dlg.DeleteFile());
    EXPECT_EQ(messages.Last().text.substr(0, 55), "Would you really want to delete the actual symbol file?");
    EXPECT_FALSE(fs::exists(folder / "symbole.tre"));
    EXPECT_EQ(app->m_strSymbolFile, "andere.tre");
}

} // namespace

namespace {

TEST(SymbolCell, StockColours) {
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(250, 250, 250));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    constexpr platform::ColorRef kBase = 0xFAFAFA, kHighlight = 0xC80000;
    struct Case {
        int stockMode, stock, used;
        bool selected;
        platform::ColorRef colour;
    } cases[] = {
        {0, 0, 3, false, kBase},     {0, 0, 3, true, kHighlight},
        {2, 1, 0, false, 0x00FFFF},  {2, 1, 0, true, 0x009696},  // one left: yellow
        {2, 1, 1, false, 0x0000FF},  {2, 0, 2, true, 0x000078},  // none left and used: red
        {2, 0, 0, false, kBase},     {2, 5, 3, false, 0x00FF00}, // two or more left: green
        {2, 5, 3, true, kHighlight}, {1, 0, 1, false, 0x00FF00}, // mode 1: used is green
        {1, 0, 1, true, kHighlight}, {1, 0, 0, false, kBase},
    };
    for (const Case& c : cases) {
        CGleisDef def;
        def.m_nUsageCount = c.used;
        SymbolCellOptions o;
        o.stockMode = c.stockMode;
        o.stock = c.stock;
        o.selected = c.selected;
        EXPECT_EQ(SymbolCellBackground(def, o, palette), c.colour)
            << c.stockMode << " " << c.stock << " " << c.used << " " << c.selected;
    }
}

TEST(SymbolCell, KindIcons) {
    struct Case {
        uint16_t key;
        const char* kind;
        int ends, categoryCode, has3D;
        int icon;
    } cases[] = {
        {2200, "G", 2, 0, 1, 273},  {2210, "B", 2, 0, 1, 274},  {2230, "W", 3, 0, 1, 275},
        {2250, "S", 2, 0, 1, 276},  {7000, "A", 0, 0, 1, 277},  {7001, "V", 0, 0, 1, 361},
        {30001, "O", 0, 0, 1, 279}, {55000, "A", 2, 0, 1, 331}, {55001, "A", 0, 0, 1, 278},
        {12, "Z", 0, 0, 1, 280},    {12, "Z", 0, 0, 0, 281},    {7002, "A", 0, 180, 1, 362},
        {7003, "Q", 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        CGleisDef def;
        def.m_nKey = c.key;
        def.m_strKind = c.kind;
        def.m_nEndCount = c.ends;
        def.m_nCategoryCode = c.categoryCode;
        def.m_bHas3D = c.has3D;
        EXPECT_EQ(SymbolKindIcon(def), c.icon) << c.key << c.kind;
    }
}

// Every kind icon is a white letter on a tile of its own colour, 11 pixels square, drawn where it
// is asked and nowhere else; the type buttons' doubled icons are the same pixels, doubled.
TEST(SymbolCell, KindIconPicturesAreLettersOnTilesAndDoubleExactly) {
    const int icons[] = {273, 274, 275, 276, 277, 278, 279, 280, 281, 331, 359, 360, 361, 362, 406};
    auto draw = [](int icon, int scale, QPoint at) {
        QImage image(16 * scale, 16 * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(scale, scale);
        DrawSymbolKindIcon(p, icon, at.x(), at.y());
        p.end();
        return image;
    };
    std::vector<QImage> seen;
    for (const int icon : icons) {
        const QImage once = draw(icon, 1, QPoint(2, 3));
        const QRect tile(2, 3, 11, 11);
        int white = 0;
        QRgb tileColour = 0;
        for (int y = 0; y < once.height(); ++y)
            for (int x = 0; x < once.width(); ++x) {
                const QRgb c = once.pixel(x, y);
                if (!tile.contains(x, y)) {
                    EXPECT_EQ(qAlpha(c), 0) << icon << " outside at " << x << "," << y;
                } else if (c == qRgb(255, 255, 255)) {
                    ++white;
                } else {
                    if (!tileColour)
                        tileColour = c;
                    EXPECT_EQ(c, tileColour) << icon << " at " << x << "," << y;
                }
            }
        EXPECT_GE(white, 7) << icon;     // a letter
        EXPECT_LE(white, 5 * 7) << icon; // within its 5 x 7 pixels
        EXPECT_EQ(qAlpha(tileColour), 255) << icon;
        // The tile's border stays free of the letter.
        for (int i = 0; i < 11; ++i)
            for (const QPoint border :
                 {QPoint(2 + i, 3), QPoint(2 + i, 13), QPoint(2, 3 + i), QPoint(12, 3 + i)})
                EXPECT_NE(once.pixel(border), qRgb(255, 255, 255)) << icon;
        const QImage twice = draw(icon, 2, QPoint(2, 3));
        for (int y = 0; y < twice.height(); ++y)
            for (int x = 0; x < twice.width(); ++x)
                ASSERT_EQ(twice.pixel(x, y), once.pixel(x / 2, y / 2)) << icon << " at " << x << "," << y;
        for (const QImage& other : seen)
            EXPECT_NE(once, other) << icon;
        seen.push_back(once);
    }
    // No icon, nothing drawn.
    const QImage none = draw(0, 1, QPoint(0, 0));
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            EXPECT_EQ(qAlpha(none.pixel(x, y)), 0);
}

} // namespace
