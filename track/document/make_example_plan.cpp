// Writes the example plan: make_example_plan <program folder with the libraries> <plan.tra>.

#include "platform/base/message_service.h"
#include "track/document/example_plan.h"
#include "track/document/plan_preview.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The view the example is saved with: zoom 1.5, scrolled so that the plan sits in the middle of a
// 1000 x 700 pixel window at 96 dots per inch, so that it opens in sight.
class ExampleViewLink : public CPlanViewLink {
public:
    explicit ExampleViewLink(CTrackDoc& doc) : m_doc(doc) {}
    float GetZoom() const override { return kZoom; }
    platform::Point GetScrollPosition() const override {
        constexpr double kPixelsPerUnit = 96.0 / 254.0;
        const auto& e = m_doc.PlanExtents();
        const double cx = (e[0] + e[1]) / 2.0 * kZoom;
        const double cy = (e[2] + e[3]) / 2.0 * kZoom;
        const int h = static_cast<int>(kZoom * static_cast<float>(m_doc.GetAreaLimit()) / 2.0f);
        const double left = cx - 500 / kPixelsPerUnit;
        const double top = cy + 350 / kPixelsPerUnit;
        return {static_cast<int>(std::lround(left + h)), static_cast<int>(std::lround(top - h))};
    }
    const ViewSettings& DrawingSettings() const override { return m_settings; }

private:
    static constexpr float kZoom = 1.5f;
    CTrackDoc& m_doc;
    ViewSettings m_settings;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_example_plan <library folder> <plan.tra>\n");
        return 2;
    }
    const std::filesystem::path temp =
        std::filesystem::temp_directory_path() / ("brambel-example-" + std::to_string(getpid()));
    std::filesystem::create_directories(temp);
    int result = 1;
    {
        CTrackDocApp app(argv[1], temp);
        if (LoadExampleLibrary(app)) {
            CTrackDoc doc;
            doc.OnNewDocument();
            ExampleViewLink view(doc);
            doc.SetTrackView(&view);
            if (BuildExamplePlan(doc) && doc.DoSave(argv[2]))
                result = 0;
        }
    }
    std::filesystem::remove_all(temp);
    if (result != 0)
        std::fprintf(stderr, "make_example_plan: the plan could not be made\n");
    return result;
}
