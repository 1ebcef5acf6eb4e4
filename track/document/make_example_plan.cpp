// Writes the example plan: make_example_plan <program folder with the libraries> <plan.tra>.

#include "platform/base/message_service.h"
#include "track/document/example_plan.h"
#include "track/document/plan_preview.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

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
            CPreviewOnlyView view(doc);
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
