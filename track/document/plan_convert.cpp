// Conversion of a plan between two related track systems by a fixed table of article numbers;
// pieces without a counterpart are named, marked and deleted on request.
#include "platform/base/message_service.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <array>
#include <string>

namespace {

// Converts a plan in place by giving its pieces the article number that a table row pairs with
// their own. ConvertElements is the one walk over the plan: it marks and names the pieces that
// have no row, and rewrites numbers only when told to apply. ConvertTrackSystem calls it twice,
// first dry so that the user can decide about the unmatched pieces, then inside a PlanEdit so that
// the whole conversion is one undo step. The marks left by the second walk are the selection that
// is deleted when the user agrees.
struct ConversionRow {
    uint16_t a, b, system;
};

// Searched in order: the first row wins where several share an article.
constexpr ConversionRow kConversion[] = {
    {24188, 23188, 1}, {24172, 23172, 1}, {24094, 23094, 1}, {24077, 23077, 1}, {24236, 23236, 1},
    {24229, 23229, 1}, {24064, 23064, 1}, {24977, 23977, 1}, {24978, 23977, 1}, {24001, 23001, 1},
    {9997, 9997, 1},   {24530, 23530, 1}, {24430, 23430, 1}, {24330, 23330, 1}, {24315, 23315, 1},
    {24230, 23230, 1}, {24215, 23215, 1}, {24207, 23207, 1}, {24224, 23224, 1}, {24206, 23206, 1},
    {24130, 23130, 1}, {24115, 23115, 1}, {24107, 23107, 1}, {24912, 23912, 1}, {24611, 23611, 1},
    {24612, 23612, 1}, {24711, 23711, 1}, {24712, 23712, 1}, {24071, 23071, 1}, {24671, 23671, 1},
    {24672, 23672, 1}, {24771, 23771, 1}, {24772, 23772, 1}, {24624, 23624, 1}, {24620, 23624, 1},
    {1180, 1180, 1},   {24997, 23997, 1}, {24470, 24470, 1}, {24490, 24490, 1}, {1001, 1001, 2},
    {1020, 1020, 2},   {1021, 1021, 2},   {1080, 1080, 2},   {1081, 1081, 2},   {1110, 1110, 2},
    {1180, 1180, 2},   {2267, 2267, 2},   {2506, 2406, 2},   {2508, 2408, 2},   {2509, 2409, 2},
    {2510, 2410, 2},   {2511, 2411, 2},   {2512, 2412, 2},   {2513, 2413, 2},   {2519, 2419, 2},
    {2521, 2421, 2},   {2520, 2421, 2},   {2522, 2422, 2},   {2523, 2423, 2},   {2524, 2424, 2},
    {2525, 2425, 2},   {2526, 2426, 2},   {2527, 2427, 2},   {2528, 2428, 2},   {2530, 2430, 2},
    {2532, 2440, 2},   {2533, 2441, 2},   {2538, 2440, 2},   {2539, 2441, 2},   {2543, 2454, 2},
    {2546, 2448, 2},   {2549, 2496, 2},   {2556, 2464, 2},   {2557, 2465, 2},   {2568, 2476, 2},
    {2569, 2477, 2},   {2570, 2470, 2},   {2571, 2471, 2},   {2580, 2488, 2},   {2581, 2489, 2},
    {2591, 2493, 2},   {2594, 2451, 2},   {2597, 2497, 2},   {2608, 2608, 2},   {2613, 2613, 2},
    {2615, 2615, 2},   {2616, 2616, 2},   {25320, 24320, 2}, {25321, 24321, 2}, {25322, 24322, 2},
    {25910, 24930, 2}, {25911, 24931, 2}, {1021, 9061, 3},   {1006, 9059, 3},   {1005, 9058, 3},
    {1004, 9057, 3},   {1002, 9055, 3},   {11103, 9054, 3},  {1106, 9053, 3},   {11102, 9052, 3},
    {1003, 9056, 3},   {1026, 9051, 3},   {1008, 9078, 3},   {1071, 9076, 3},   {1077, 9077, 3},
    {1038, 5935, 3},   {1040, 9072, 3},   {1041, 9073, 3},   {11099, 9075, 3},  {11100, 9074, 3},
    {1001, 9084, 3},   {1000, 9083, 3},   {11097, 9085, 3},  {11098, 9086, 3},  {11094, 9088, 3},
    {11093, 9087, 3},  {11104, 9092, 3},  {11101, 9093, 3},  {11105, 9091, 3},  {11096, 9094, 3},
    {15400, 15200, 4}, {15401, 15201, 4}, {15402, 15202, 4}, {15403, 15203, 4}, {15404, 15204, 4},
    {15405, 15205, 4}, {9994, 9994, 4},   {15280, 15280, 4}, {15411, 15211, 4}, {15417, 15251, 4},
    {15412, 15212, 4}, {15418, 15252, 4}, {15413, 15213, 4}, {15414, 15214, 4}, {15419, 15219, 4},
    {15420, 15220, 4}, {15421, 15221, 4}, {15422, 15222, 4}, {15423, 15223, 4}, {15427, 15227, 4},
    {15428, 15228, 4}, {15424, 15224, 4}, {15425, 15225, 4}, {15426, 15226, 4}, {15440, 15240, 4},
    {15441, 15241, 4}, {15270, 15270, 4}, {15275, 15275, 4}, {15271, 15271, 4},
};

// Bits of m_wFlags that the forward conversion of system 1 clears. Converting back does not set
// them again.
constexpr uint16_t kBothRailsFlag = 0x0100;
constexpr uint16_t kMiddleRailFlag = 0x0200;

// Pieces skipped here are neither converted nor reported. The null test must come first, because
// the later terms call through def. Article 1000 passes the lower bound, as system 3 has a row for
// it.
bool IsSkipped(uint16_t k, const CGleisDef* def) {
    return def == nullptr || k / 1000 == 30 || k < 1000 || (k >= 40000 && k <= 45999) ||
           (k >= 55000 && k <= 64999) || def->IsKey3000() || def->IsSymbolGroup2() || def->IsStreetKind();
}

} // namespace

// Returns the number of pieces without a row, not the number converted. Old marks are kept, so a
// caller who needs only the unmatched pieces marked clears them first.
int CTrackDoc::ConvertElements(bool apply, int system, int direction, std::string& list) {
    int count = 0;
    list.clear();
    for (const auto& e : m_elements) {
        const uint16_t k = e->m_nKey;
        CGleisDef* def = nullptr;
        if (!TheTrackApp().GetGleisList().FindByKey(k, def))
            def = nullptr;
        if (IsSkipped(k, def))
            continue;
        const ConversionRow* hit = nullptr;
        for (const ConversionRow& row : kConversion) {
            // The system must match too, since an article can occur in several: going forward,
            // 1021 stays 1021 in system 2 but becomes 9061 in system 3.
            if (row.system == system && (direction == 0 ? row.a : row.b) == k) {
                hit = &row;
                break;
            }
        }
        // Rows with equal numbers, such as 9997, change nothing but still count as a match and
        // keep the piece off the list.
        if (hit != nullptr) {
            if (apply) {
                e->m_nKey = direction == 0 ? hit->b : hit->a;
                if (direction == 0 && system == 1)
                    e->m_wFlags &= static_cast<uint16_t>(~(kBothRailsFlag | kMiddleRailFlag));
            }
            continue;
        }
        const std::string item = ", " + def->m_strDesignation;
        if (list.find(item) == std::string::npos)
            list += item;
        // Counts pieces while the list holds names: two pieces called Odd give 2 and ", Odd".
        ++count;
        MarkElement(e.get(), true);
    }
    return count;
}

bool CTrackDoc::ConvertTrackSystem(int system, int direction) {
    std::string list;
    int answer = platform::IDNO;
    {
        // The dry run only lists; its marks are cleared below.
        if (ConvertElements(false, system, direction, list) > 0) {
            std::string text = platform::LoadString(IDS_CONVERT_UNMATCHED);
            // A count above zero means the list holds at least one item, so dropping its leading
            // ", " stays within the string.
            if (const size_t at = text.find("%1"); at != std::string::npos)
                text.replace(at, 2, list.substr(2));
            answer = platform::ShowMessage(text, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
            if (answer == platform::IDCANCEL) {
                // No PlanEdit is open yet, so cancelling has only the marks of the dry run to take
                // back and records no step.
                ClearMarks();
                UpdateAllViews(0);
                return false;
            }
        }
    }
    PlanEdit edit(*this, UndoAction::ConvertTrackPlan);
    // Marks the user had set before would otherwise be deleted along with the unmatched pieces.
    ClearMarks();
    SetCurrentPos(nullptr);
    ConvertElements(true, system, direction, list);
    // ConvertElements writes the fields directly and touches nothing, so the edit has to be told
    // of the change.
    edit.Changed();
    // IDYES is possible only after unmatched pieces were found. The running edit makes this
    // deletion a nested one, finished by the commit below.
    if (answer == platform::IDYES)
        DeleteSelected(false);
    InvalidateWiring();
    return edit.Commit(0);
}

bool CTrackDoc::OnConvertTrackSystem(unsigned question, int system, int direction) {
    if (platform::ShowMessage(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    return ConvertTrackSystem(system, direction);
}
