// File/Export as DXF and EMF, read back by real readers, and Edit/Copy's clipboard pictures.

#include "platform/base/message_service.h"
#include "platform/gdi/qt_test_environment.h"
#include "track/document/edit_prompts.h"
#include "track/document/image_size.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/command_ids.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

constexpr uint16_t kCurve = 1103; // 30 degrees of radius 360

// Answers the export dialog from a script: each answer a name and the filter chosen with it;
// an empty script cancels.
class ExportPrompts : public CEditPrompts {
public:
    struct Answer {
        std::string path;
        int filter;
    };
    std::deque<Answer> answers;
    std::vector<int> offered; // the filter selected when each dialog opened
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    // The picture size as proposed.
    bool RunImageSizeDialog(CTrackDoc&, ImageSizeValues&) override { return true; }
    std::string AskExportFile(CTrackDoc&, const std::string& title, const std::string&,
                              int& filterIndex) override {
        EXPECT_EQ(title, "Export track plan");
        offered.push_back(filterIndex);
        if (answers.empty())
            return {};
        const Answer a = answers.front();
        answers.pop_front();
        filterIndex = a.filter;
        return a.path;
    }
};

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The output of a command, and its exit status.
std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    *status = ::pclose(pipe);
    return out;
}

// The header's extent: min x, min y, max x, max y.
std::array<int, 4> HeaderExtent(const std::string& dxf) {
    std::array<int, 4> e{};
    const std::regex values("\\$EXTMIN\r\n10\r\n(-?[0-9]+)\r\n20\r\n(-?[0-9]+)\r\n9\r\n\\$EXTMAX\r\n10\r\n"
                            "(-?[0-9]+)\r\n20\r\n(-?[0-9]+)\r\n");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(dxf, m, values));
    if (m.size() == 5)
        for (int i = 0; i < 4; ++i)
            e[static_cast<std::size_t>(i)] = std::stoi(m[i + 1]);
    return e;
}

class PlanExportsTest : public PlanTest {
protected:
    PlanExportsTest() {
        AddDef(kCurve, "Bogen", "R1", "", "G", 1, 360, "Curve\n", "K30,360,#", 2);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
        // A straight along the x axis 200 above the origin, and a curve to the right of it.
        straight = doc.AddElement(kStraight, 0, 200, 0, 0, 9, 0);
        curve = doc.AddElement(kCurve, 300, 0, 0, 0, 9, 0);
        doc.RecalcAllEnds();
        view = std::make_unique<CTrackView>(&doc);
        view->SetSettings(&settings);
        view->Mapping().SetClientSize(800, 600);
        view->Mapping().SetScrollSizes();
        view->RenderToImage();
        dir = Root() / "exports";
        std::filesystem::create_directories(dir);
    }
    ~PlanExportsTest() override { view.reset(); }

    CTrackDoc doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    CGleis* straight = nullptr;
    CGleis* curve = nullptr;
    std::filesystem::path dir; // inside the test's folder, which goes with it
};

TEST_F(PlanExportsTest, TheDxfOfAStraightAndACurvePassesTheAuditWithYUp) {
    const auto path = dir / "plan.dxf";
    ASSERT_TRUE(view->ExportDxf(path));
    const std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "EOF") << "no line end after it";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line ending in LF alone at " << i;
        }
    }
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);

    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // The audit's errors, then each entity with its first point.
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "a = doc.audit()\n"
                               "print('errors', len(a.errors))\n"
                               "for e in doc.modelspace():\n"
                               "    p = e.dxf.start if e.dxftype() == 'LINE' else e.dxf.center\n"
                               "    print(e.dxftype(), round(p[0]), round(p[1]))\n";
    std::ofstream(dir / "audit.py") << script;
    int status = 0;
    const std::string out = RunCommand(
        "/usr/bin/python3 '" + (dir / "audit.py").string() + "' '" + path.string() + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("errors 0\n"), std::string::npos) << out;
    // The straight's lines lie 200 above the origin, as in the plan: y grows upwards. The
    // curve's arc is centred 360 above its start.
    EXPECT_NE(out.find("LINE 0 200\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ARC 300 360\n"), std::string::npos) << out;
}

TEST_F(PlanExportsTest, WithMarksOnlyTheMarkedElementsAndTheirExtentAreExported) {
    doc.ClearMarks();
    doc.MarkElement(straight, true);
    const auto path = dir / "marked.dxf";
    ASSERT_TRUE(view->ExportDxf(path));
    const std::string bytes = ReadBytes(path);
    // The straight's 100 mm from (0, 200), and 10 on each side (its bounds reach a unit further).
    const std::array<int, 4> e = HeaderExtent(bytes);
    EXPECT_NEAR(e[0], -10, 1);
    EXPECT_NEAR(e[1], 190, 1);
    EXPECT_NEAR(e[2], 110, 1);
    EXPECT_NEAR(e[3], 210, 1);
    EXPECT_NE(bytes.find("LINE"), std::string::npos);
    EXPECT_EQ(bytes.find("ARC"), std::string::npos) << "the curve is not marked";
    // Unmarked, the whole plan: the curve to the right of x 300 too.
    doc.ClearMarks();
    ASSERT_TRUE(view->ExportDxf(path));
    EXPECT_GT(HeaderExtent(ReadBytes(path))[2], 400);
}

TEST_F(PlanExportsTest, TheMetafileConvertsToAPictureOfTheStraightAndTheCurve) {
    const auto path = dir / "plan.emf";
    const float screenZoom = view->GetZoom();
    ASSERT_TRUE(view->ExportEmf(path));
    // Drawn at the picture slot's zoom, the view is back at the screen's afterwards.
    EXPECT_EQ(view->GetZoom(), screenZoom);
    EXPECT_EQ(view->Mapping().m_zoomSlot, 0);
    const std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 108u);
    EXPECT_EQ(bytes.substr(40, 4), " EMF");
    EXPECT_NE(bytes.find(std::string("B\0r\0a\0m\0b\0e\0l\0 \0E\0M\0F\0-\0E\0x\0p\0o\0r\0t\0", 36)),
              std::string::npos);
    if (std::system("command -v emf2svg-conv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "emf2svg-conv is not installed";
    int status = 0;
    const std::string out = RunCommand(
        "emf2svg-conv -i '" + path.string() + "' -o '" + (dir / "plan.svg").string() + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    const std::string svg = ReadBytes(dir / "plan.svg");
    ASSERT_NE(svg.find("<svg"), std::string::npos);
    // Both are there, y up: the straight along the top, 200 above the curve's start, and
    // the curve's chords rising to its right.
    const std::regex start("<path d=\"M ([0-9.]+),([0-9.]+) L");
    bool straightSeen = false, curveSeen = false;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), start); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        straightSeen |= x < 120 && y < 20;
        curveSeen |= x > 300 && y > 150;
    }
    EXPECT_TRUE(straightSeen) << svg;
    EXPECT_TRUE(curveSeen) << svg;
}

TEST_F(PlanExportsTest, FileExportTakesTheFilterEndingRemembersItAndRefusesUnknownEndings) {
    ExportPrompts prompts;
    const ScopedEditPrompts installed(prompts);
    platform::MessageRecorder messages;
    app().SetExportFilterIndex(3);
    // An ending of no kind: message 389 and the dialog again; then a bare name with the DXF filter.
    prompts.answers = {{(dir / "plan.txt").string(), 5}, {(dir / "plan").string(), 4}};
    view->Commands().Dispatch(ID_FILE_EXPORT);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text.rfind("No valid type of file choosen!\n\nPlease choose a type of file", 0),
              0u);
    EXPECT_EQ(prompts.offered, (std::vector<int>{3, 5}));
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "plan.dxf"));
    EXPECT_EQ(app().ExportFilterIndex(), 4);
    // Cancel writes nothing.
    view->Commands().Dispatch(ID_FILE_EXPORT);
    EXPECT_EQ(prompts.offered.back(), 4);
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(PlanExportsTest, EachEndingGoesToItsExportInAnyCase) {
    ExportPrompts prompts;
    const ScopedEditPrompts installed(prompts);
    platform::MessageRecorder messages;
    struct Case {
        const char* chosen;
        int filter;
        const char* written;
        std::string magic;
    };
    const Case cases[] = {
        {"a.EMF", 5, "a.EMF", std::string("\x01\0\0\0", 4)},
        {"b", 1, "b.emf", std::string("\x01\0\0\0", 4)},
        {"c.Dxf", 1, "c.Dxf", "0\r\nSECTION"},
        {"d", 2, "d.bmp", "BM"},
        {"e.JPG", 4, "e.JPG", "\xFF\xD8"},
        {"f", 3, "f.jpg", "\xFF\xD8"},
    };
    for (const Case& c : cases) {
        prompts.answers = {{(dir / c.chosen).string(), c.filter}};
        view->Commands().Dispatch(ID_FILE_EXPORT);
        EXPECT_EQ(ReadBytes(dir / c.written).substr(0, c.magic.size()), c.magic) << c.chosen;
    }
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(PlanExportsTest, EveryFailureIsReportedAndTheOldFileStays) {
    platform::MessageRecorder messages;
    // A file with a second hard link cannot be replaced without splitting the two.
    const auto old = dir / "old.emf";
    std::ofstream(old) << "old";
    std::filesystem::create_hard_link(old, dir / "link.emf");
    EXPECT_FALSE(view->ExportEmf(old));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text.rfind("The export could not be written:", 0), 0u) << messages.Last().text;
    EXPECT_EQ(ReadBytes(old), "old");
    // A folder that does not exist.
    EXPECT_FALSE(view->ExportDxf(dir / "missing" / "plan.dxf"));
    EXPECT_EQ(messages.Count(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // An empty plan has nothing to export.
    doc.OnNewDocument();
    EXPECT_FALSE(view->ExportEmf(dir / "empty.emf"));
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Last().text, "The plan holds nothing to export.");
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.emf"));
}

TEST_F(PlanExportsTest, AFarOutElementCannotOverflowTheExtent) {
    // Bounds at the ends of the int range, as a damaged plan may give them.
    straight->m_rcBounds = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    doc.MarkElement(straight, true);
    ASSERT_TRUE(view->ExportDxf(dir / "far.dxf"));
    const std::array<int, 4> e = HeaderExtent(ReadBytes(dir / "far.dxf"));
    EXPECT_EQ(e[0], -1000000010);
    EXPECT_EQ(e[3], 1000000010);
}

TEST_F(PlanExportsTest, CopyPutsTheMarkedElementsOnTheClipboardAsMetafileAndPng) {
    QApplication::clipboard()->clear();
    doc.ClearMarks();
    doc.MarkElement(curve, true);
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_COPY));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasFormat("image/emf"));
    ASSERT_TRUE(mime->hasFormat("image/png"));
    EXPECT_EQ(mime->data("image/emf").mid(40, 4), QByteArray(" EMF"));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(mime->data("image/png"), "PNG"));
    // The curve's extent, wider than high: 1000 pixels across, and the curve drawn on white.
    EXPECT_EQ(picture.width(), 1000);
    EXPECT_LT(picture.height(), picture.width());
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 0);
    // The plan's own clipboard has the curve as well.
    EXPECT_TRUE(doc.CanPaste());
    QApplication::clipboard()->clear();
}

} // namespace
