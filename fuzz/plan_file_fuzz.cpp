// Reads arbitrary bytes as a plan file (".tra" or undo snapshot) against a small library, then
// stores what was read in every format and reads the current format back.

#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "track/document/element_record.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

void Define(CTrackDocApp& app, uint16_t key, const char* designation, const char* description, int ends) {
    app.GetGleisList().Add(std::make_unique<CGleisDef>(key, designation, "x", "", "G", 1.0f, 100.0f, 0.0f,
                                                       "Piece\n", description, ends, 0, 0, 0, -1));
}

void ResetLibrary(CTrackDocApp& app) {
    app.GetGleisList().Unload(true);
    Define(app, 999, "Header", "", 0);
    Define(app, 1001, "Gerade", "L50,AL50,E", 2);
    Define(app, 1002, "Weiche", "PAL100,EZT15,100,E", 3);
    Define(app, 1003, "Haus", "T0,20,T90,20,T90,20,T90,20", 0);
    Define(app, 1004, "Flex", "PNSflexweiche,NAL100,EZT15,100,E", 3);
    Define(app, 5106, "Gerade", "L50,AL50,E", 2);
    Define(app, 6022, "Signal", "T0,5,", 0);
    app.RebuildSymbolMaps();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScopedTrackApp<CTrackDocApp> app;
    platform::MessageRecorder messages;
    ResetLibrary(app.app());
    app->m_bBothRailsQuestionPending = true;
    CTrackDoc doc;
    try {
        platform::ArchiveReader ar(std::span<const uint8_t>(data, size), &PlanClassRegistry());
        doc.Serialize(ar);
    } catch (const platform::ArchiveError&) {
        return 0;
    } catch (const PlanLoadReported&) {
        return 0;
    }
    // What was read must store in every format and read back from the current one.
    for (int version : {61, 70, 80, 90, 100, 110, 140}) {
        platform::ArchiveWriter out;
        doc.WritePlanFile(out, version);
        if (version != 140)
            continue;
        CTrackDoc back;
        platform::ArchiveReader again(out.TakeBytes(), &PlanClassRegistry());
        back.Serialize(again);
        if (back.GetElementCount() != doc.GetElementCount())
            std::abort();
    }
    return 0;
}
