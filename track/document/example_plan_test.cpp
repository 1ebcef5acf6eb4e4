#include "platform/base/message_service.h"
#include "track/document/example_plan.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

// The shipped example, opened with the shipped library by an application whose data folder is a
// fresh temporary one; every message is recorded.
class ExamplePlan : public ::testing::Test {
protected:
    ExamplePlan()
        : m_dataDir(MakeFolder()), m_app(std::make_unique<CTrackDocApp>(BRAMBEL_DATA_DIR, m_dataDir)) {}
    ~ExamplePlan() override {
        m_app.reset();
        std::filesystem::remove_all(m_dataDir);
    }
    bool Open(CTrackDoc& doc) {
        return LoadExampleLibrary(*m_app) &&
               doc.OnOpenDocument(std::filesystem::path(BRAMBEL_DATA_DIR) / "examples" / "beispiel.tra");
    }
    CTrackDocApp& app() { return *m_app; }

    platform::MessageRecorder messages;

private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brambel-example-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        return pattern;
    }
    std::filesystem::path m_dataDir;
    std::unique_ptr<CTrackDocApp> m_app;
};

// The shipped example opens with the shipped library without a single message, and its joints
// still meet: every link is returned and the joined ends lie on each other.
TEST_F(ExamplePlan, OpensWithoutMessagesAndItsJointsMeet) {
    {
        CTrackDoc doc;
        ASSERT_TRUE(Open(doc));
        EXPECT_EQ(messages.Count(), 0u);
        EXPECT_EQ(doc.GetElementCount(), 20);
        doc.RecalcAllEnds();
        int joints = 0;
        for (const auto& e : doc.Elements()) {
            ASSERT_NE(app().FindGleisDef(e->m_nKey), nullptr) << e->m_nKey;
            for (size_t i = 0; i < e->m_arrEndLinks.size(); ++i) {
                CGleis* other = e->m_arrEndLinks[i];
                if (other == nullptr)
                    continue;
                const int back = other->GetEndIndexTo(e.get());
                ASSERT_GE(back, 0);
                const CVerbindPos* p = doc.FindEndPosition(e.get(), static_cast<uint8_t>(i + 1));
                const CVerbindPos* q = doc.FindEndPosition(other, static_cast<uint8_t>(back + 1));
                ASSERT_TRUE(p && q);
                EXPECT_LT(std::hypot(p->m_x - q->m_x, p->m_y - q->m_y), 0.5f);
                ++joints;
            }
        }
        EXPECT_EQ(joints, 2 * 20) << "a closed ring of 18 pieces and a siding of two";
    }
}

// The shipped example is in the current format: its first undo step is the file itself, and
// stepping back to it gives the plan as it was opened.
TEST_F(ExamplePlan, UndoReturnsToThePlanAsOpened) {
    {
        CTrackDoc doc;
        ASSERT_TRUE(Open(doc));
        EXPECT_TRUE(doc.LoadIsRepeatable());
        const std::string opened = PlanState(doc);
        CUndoHistory::Snapshot before;
        doc.SaveSnapshot(before);
        doc.RemoveElement(doc.Elements().front().get());
        doc.CheckPoint(UndoAction::AddTrack);
        doc.Undo();
        EXPECT_EQ(PlanState(doc), opened);
        CUndoHistory::Snapshot after;
        doc.SaveSnapshot(after);
        EXPECT_TRUE(after == before);
        EXPECT_EQ(messages.Count(), 0u);
    }
}

} // namespace

namespace {

std::vector<char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The export without the plan's path, which names the folder the sources are checked out in:
// the mark and preview picture (20,009 bytes), then a short string (a length byte and the path).
std::vector<char> WithoutPlanPath(std::vector<char> bytes) {
    constexpr std::size_t kPathAt = 20009;
    if (bytes.size() <= kPathAt)
        return bytes;
    const std::size_t length = static_cast<unsigned char>(bytes[kPathAt]);
    bytes.erase(bytes.begin() + kPathAt,
                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kPathAt + 1 + length)));
    return bytes;
}

} // namespace

// The 3D view's tests read the example's export from a kept copy: it must stay what the planner
// writes, but for the folder the plan was opened from. BRAMBEL_UPDATE_FIXTURES=1 writes the copy anew after a
// deliberate change of the export.
TEST_F(ExamplePlan, ItsThreeDExportIsTheKeptFixture) {
    CTrackDoc doc;
    ASSERT_TRUE(Open(doc));
    const std::filesystem::path written = std::filesystem::path(app().GetDataDir()) / "track.tr3";
    ASSERT_TRUE(doc.WriteTr3File(0, written, false));
    const std::filesystem::path kept =
        std::filesystem::path(BRAMBEL_SOURCE_DIR) / "raumblick" / "scene" / "testdata" / "beispiel.tr3";
    const char* update = std::getenv("BRAMBEL_UPDATE_FIXTURES");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(kept.parent_path());
        std::filesystem::copy_file(written, kept, std::filesystem::copy_options::overwrite_existing);
    }
    const std::vector<char> now = FileBytes(written);
    ASSERT_GT(now.size(), 20010u);
    const std::string path(now.begin() + 20010, now.begin() + 20010 + static_cast<unsigned char>(now[20009]));
    EXPECT_TRUE(path.ends_with("beispiel.tra")) << path; // the plan's path sits where it is cut out
    EXPECT_EQ(WithoutPlanPath(now), WithoutPlanPath(FileBytes(kept)));
}
