// Parallel track: one piece beside a piece, beside every piece of a run or along a plate edge,
// library pieces first and flex track where none fits.

#include "track/document/parallel_track.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/flex_builder.h"
#include "track/document/height_profile.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/auto_connect.h"
#include "track/library/geometry.h"
#include "track/library/shape_reader.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <optional>

using namespace plan_edit;

namespace {

// A point list of more points than flex input allows is no flex piece of ours.
constexpr int kMaxFlexPoints = 80;

uint16_t FreeFlexNumber() {
    const uint16_t symbol = TheTrackApp().FindFreeOwnNumber();
    if (symbol == 0)
        platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
    return symbol;
}

// Whether flex track may stand in for a missing library piece; asks once per command.
bool FlexInstead(bool multi, CTrackDoc::ParallelRun& run) {
    if (run.flexAllowed)
        return true;
    // The status is -1 until something has been asked or refused. After a No in a run flexAllowed
    // stays false, so later pieces end here without a second question.
    if (run.status != -1)
        return false; // asked before in this command
    if (!TheTrackApp().HasFlexTrack()) {
        platform::ShowMessage(IDS_PARALLEL_NO_FLEX, platform::MB_OK | platform::MB_ICONWARNING);
        run.status = platform::IDNO;
        return false;
    }
    // For a single piece a No becomes IDCANCEL, as nothing else is left to lay. In a run No stays
    // IDNO and the walk goes on with library pieces, while Cancel ends it.
    if (!multi) {
        const int answer = platform::ShowMessage(IDS_PARALLEL_FLEX_FOR_PIECE,
                                                 platform::MB_YESNO | platform::MB_ICONQUESTION);
        run.status = answer == platform::IDYES ? platform::IDYES : platform::IDCANCEL;
    } else {
        run.status = platform::ShowMessage(IDS_PARALLEL_FLEX_FOR_RUN,
                                           platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    }
    if (run.status != platform::IDYES)
        return false;
    run.flexAllowed = true;
    return true;
}

} // namespace

int& RememberedParallelSide() {
    static int side = 0;
    return side;
}

// Numbers the 45 degree sectors from -pi upwards: -pi gives 0, an angle of 0 gives 4, and 100
// degrees gives 6. An angle of pi comes out as 8 and is wrapped to 0.
int ParallelOctant(float angle) {
    int octant = static_cast<int>(std::trunc((angle + kPi) * 4.0f / kPi));
    while (octant < 0)
        octant += 8;
    while (octant > 7)
        octant -= 8;
    return octant;
}

// True for the steep sectors 1, 2, 5 and 6, where the track's sides lie left and right rather than
// above and below.
bool ParallelSidesAreLeftRight(int octant) {
    constexpr bool kLeftRight[8] = {false, true, true, false, false, true, true, false};
    return octant >= 0 && octant < 8 && kLeftRight[octant];
}

// Gives the number of values read: "45,60" gives 2, "45" gives 1 with second left at 0. A negative
// scan result counts as 0.
int ReadParallelPresets(const std::string& text, float& first, float& second) {
    first = second = 0.0f;
    const int n = platform::ScanC(text, "%f,%f", &first, &second);
    return n < 0 ? 0 : n;
}

// Rebuilds a point list description at the given distance: pairs of direction and length are
// summed into points, shifted, and written as pairs again. The result is empty when the text has
// no list, breaks off, holds a non-finite value or has a count outside 2 to 80.
std::string ParallelPointListDescription(const std::string& source, float distance, int code, float* length) {
    const size_t at = source.find(",F");
    if (at == std::string::npos)
        return {};
    ShapeCursor cursor{std::string_view(source).substr(at + 2)};
    const LibParams& params = TheTrackApp().m_fLibParam;
    auto next = [&](float& v) {
        if (cursor.AtEnd())
            return false;
        v = ReadNumberArg(cursor, params);
        return std::isfinite(v);
    };
    float count = 0.0f, turn = 0.0f;
    if (!next(count) || !next(turn))
        return {};
    const int n = static_cast<int>(std::trunc(count + 0.4f));
    if (n < 2 || n > kMaxFlexPoints)
        return {};
    std::vector<PlanPointF> p(static_cast<size_t>(n));
    for (size_t i = 1; i < p.size(); ++i) {
        float a = 0.0f, l = 0.0f;
        if (!next(a) || !next(l))
            return {};
        p[i] = {p[i - 1].x + l * std::cos(a), p[i - 1].y + l * std::sin(a)};
    }
    // What follows the last pair is carried over unread. The min keeps substr from throwing should
    // the cursor stand behind the end.
    const std::string rest(cursor.text.substr(std::min(cursor.pos, cursor.text.size())));
    // Every point moves onto the parallel line by the direction of the original line there, so
    // that a moved point never bends its neighbour's offset.
    std::vector<PlanPointF> q = p;
    for (size_t u = 1; u < p.size(); ++u) {
        const float phi =
            u + 1 < p.size() ? std::atan2(p[u + 1].y - p[u - 1].y, p[u + 1].x - p[u - 1].x) : turn;
        // The offset runs along the normal and is measured from the shifted start, which is why 1
        // - cos appears. A point at 100, 100 with phi 90 degrees and distance 50 goes to 50, 50;
        // at phi 0 it stays in place.
        q[u] = {p[u].x - distance * std::sin(phi), p[u].y - distance * (1.0f - std::cos(phi))};
    }
    std::string text = platform::FormatC("B%i,Dp+,b,F%i,%.5f,", code, n, turn);
    double total = 0.0;
    for (size_t u = 1; u < q.size(); ++u) {
        const float dx = q[u].x - q[u - 1].x, dy = q[u].y - q[u - 1].y;
        const float l = std::hypot(dx, dy);
        total += l;
        text += platform::FormatC("%.6f,%.4f,", std::atan2(dy, dx), l);
    }
    if (length != nullptr)
        *length = static_cast<float>(total);
    return text + rest;
}

// Doubles the point density until there are at least 40 points: 3 points grow to 5, 9, 17, 33 and
// 65. Two points or fewer stay as they are, and the first and last point do not move.
void SmoothPath(std::vector<PlanPointF>& points) {
    if (points.size() <= 2)
        return;
    while (points.size() < 40) {
        std::vector<PlanPointF> twice(points.size() * 2 - 1);
        for (size_t q = 0; q < points.size(); ++q) {
            twice[2 * q] = points[q];
            if (q > 0)
                twice[2 * q - 1] = {(points[q - 1].x + points[q].x) * 0.5f,
                                    (points[q - 1].y + points[q].y) * 0.5f};
        }
        // Only the old inner points, at even indices, are drawn towards the midpoints beside them.
        // The midpoints keep their values, so the order of the loop does not matter.
        for (size_t i = 2; i + 1 < twice.size(); i += 2) {
            twice[i].x = 0.2f * twice[i - 1].x + 0.2f * twice[i + 1].x + 0.6f * twice[i].x;
            twice[i].y = 0.2f * twice[i - 1].y + 0.2f * twice[i + 1].y + 0.6f * twice[i].y;
        }
        points = std::move(twice);
    }
}

// Lays one piece beside the source at the signed distance d along (-sin a, cos a). The kind of the
// source picks how a piece is found or made, and the inserted piece takes over the source's flags,
// colour and heights. The run carries answers, new symbols and the overlap finding from piece to
// piece.
void CTrackDoc::MakeParallelTrack(CGleis* source, float a, bool currentLayer, float d, bool multi,
                                  ParallelRun& run) {
    // Only before the first answer; afterwards this would overwrite a Yes given for the whole run.
    if (run.status == -1)
        run.flexAllowed = run.useFlex;
    CGleisDef* def = source != nullptr ? FindDef(source->m_nKey) : nullptr;
    if (def == nullptr)
        return;
    m_insertPoint = {source->m_x - std::sin(a) * d, source->m_y + std::cos(a) * d, a};
    SetCurrentEnd(nullptr);
    const int layer = currentLayer ? m_nCurrentLayer : source->m_nLayer;
    CGleisList& list = TheTrackApp().GetGleisList();
    int hint = -1;
    // Testing for not greater than 0 also turns away NaN and an inner radius that d has used up.
    // Only a piece really inserted puts its symbol on the list that OnParallelTrack cleans up.
    auto flexPiece = [&](uint16_t symbol, float radiusOrLength, float angleDeg, int mirror) {
        if (symbol == 0 || !(radiusOrLength > 0.0f))
            return;
        hint = MakeFlexSymbol(symbol, radiusOrLength, angleDeg, mirror, layer, nullptr);
        if (hint >= 0)
            run.symbols.push_back(symbol);
    };

    if (def->m_nEndCount == 0) {
        if (run.plateSymbol != 0)
            hint = InsertElementAtCurrentEnd(run.plateSymbol, 0, layer, false);
    } else if (def->m_strKind == "G") {
        if (const uint16_t key = FindStraightOfLength(list, *def))
            hint = InsertElementAtCurrentEnd(key, 0, layer, false);
        else if (FlexInstead(multi, run))
            flexPiece(FreeFlexNumber(), def->m_fLength, 0.0f, 0);
    } else if (def->m_strKind == "B") {
        const float r = source->m_nVariant == 0 ? -d : d;
        // Read after a failed search too: a half angle left at 0 means that no flex curve is
        // tried. Otherwise a half angle of 0.2618 becomes a flex piece of 30 degrees.
        CGleisVerbindRecord wanted;
        if (const uint16_t key = FindParallelCurve(list, *def, r, wanted))
            hint = InsertElementAtCurrentEnd(key, source->m_nVariant, layer, false);
        else if (wanted.fHalfAngle != 0.0f && FlexInstead(multi, run))
            flexPiece(FreeFlexNumber(), std::fabs(wanted.fRadius),
                      2.0f * std::fabs(wanted.fHalfAngle) * 57.295776f, source->m_nVariant);
    } else if (def->m_strKind == "F") {
        const uint16_t symbol = FreeFlexNumber();
        if (symbol == 0)
            return;
        if (!TheTrackApp().HasFlexTrack()) {
            if (run.status == -1)
                platform::ShowMessage(IDS_PARALLEL_NO_FLEX, platform::MB_OK | platform::MB_ICONWARNING);
            run.status = platform::IDNO;
            return;
        }
        const std::string& desc = def->m_strDescription;
        int code = 0;
        float p = 0.0f, radius = 0.0f;
        if (desc.find(",F") != std::string::npos) {
            FlexParams params;
            GetFlexTurnoutParams(&params, 0);
            const int bCode = static_cast<int>(params.widthCode) + static_cast<int>(params.kindCode) * 1000;
            float length = 0.0f;
            const std::string shifted = ParallelPointListDescription(desc, d, bCode, &length);
            if (shifted.empty()) {
                platform::ShowMessage(IDS_PARALLEL_OLD_FLEX, platform::MB_OK | platform::MB_ICONERROR);
                return;
            }
            CTrackAppBase& app = TheTrackApp();
            CGleisDef* made = app.GetGleisList().Add(
                std::make_unique<CGleisDef>(symbol, params.designation, params.secondName, params.modelFile,
                                            "F", 0.0f, length, 0.0f, def->m_strText, shifted, 2, 0, 0, 0, 0));
            app.m_mapKeyToDef[symbol] = made;
            hint = InsertElementAtCurrentEnd(symbol, 0, layer, false);
            // If the insertion failed, the definition just made is taken out again, but only while
            // the symbol still leads to it.
            if (hint >= 0)
                run.symbols.push_back(symbol);
            else if (FindDef(symbol) == made)
                app.GetGleisList().RemoveByKey(symbol, false);
        } else if (platform::ScanC(desc, "B%i,Dp+,b,BL%f,", &code, &p) == 2) {
            flexPiece(symbol, 2.0f * p, 0.0f, 0);
        } else if (platform::ScanC(desc, "B%i,Dp+,b,PNK%f,%f,", &code, &p, &radius) == 3) {
            // Without variants the sign of p gives the bend, with variants the variant of the
            // source does. The radius shrinks on one side and grows on the other: radius 300 and d
            // 60 make 240 with variant 1 and 360 with variant 0. Changing d here no longer moves
            // the insert point, which is already set.
            if (def->m_nVariantCount == 0) {
                if (p < 0.0f)
                    d = -d;
                flexPiece(symbol, radius - d, std::fabs(2.0f * p), p > 0.0f ? 1 : 0);
            } else {
                if (source->m_nVariant == 0)
                    d = -d;
                flexPiece(symbol, radius - d, std::fabs(p) + std::fabs(p), source->m_nVariant);
            }
        } else {
            platform::ShowMessage(IDS_PARALLEL_OLD_FLEX, platform::MB_OK | platform::MB_ICONERROR);
            return;
        }
    }
    CGleis* piece = hint < 0 ? nullptr : GetLastInserted();
    if (piece == nullptr)
        return;
    piece->m_wFlags = source->m_wFlags;
    piece->m_colour = source->m_colour;
    // With another variant the ends are taken as exchanged, so start and end height change places.
    const bool same = piece->m_nVariant == source->m_nVariant;
    piece->m_nHeight0 = same ? source->m_nHeight0 : source->m_nHeight1;
    piece->m_nHeight1 = same ? source->m_nHeight1 : source->m_nHeight0;
    bool onTrack = true;
    for (int end = 1; end <= 2; ++end) {
        const CVerbindPos* record = LookupEndPosition(piece, end);
        if (record == nullptr) {
            onTrack = false;
            continue;
        }
        const CVerbindPos copy = *record;
        // ConnectEnd stands before the && so that it runs for the second end too when the first
        // has failed. Only both ends together set overlap.
        onTrack = ConnectEnd(&copy, true) && onTrack;
        ConnectEnd(&copy, false);
    }
    if (onTrack)
        run.overlap = true;
}

// Collects the start values, asks, remembers the settings and lays the pieces inside one PlanEdit,
// then keeps them or takes everything back. True comes only from a successful Commit.
bool CTrackDoc::OnParallelTrack() {
    CGleis* source = HasCurrentEnd() ? Current().end.m_pElement : Current().element;
    const CGleisDef* def = source != nullptr ? FindDef(source->m_nKey) : nullptr;
    if (def == nullptr) {
        Beep(); // nothing to lay a track beside
        return false;
    }
    CTrackDocApp& app = TheTrackDocApp();
    const CTrackDocApp::ParallelSetting setting = app.ParallelTrackSetting();
    ParallelTrackValues values;
    values.distance = setting.distance;
    values.side = RememberedParallelSide();
    values.flexAvailable = app.HasFlexTrack();
    values.useFlex = setting.useFlex && values.flexAvailable;
    values.wholeSection = setting.wholeSection;
    values.currentLayer = setting.currentLayer;
    ReadParallelPresets(app.GetLibTextParam('P'), values.preset1, values.preset2);
    float a = NormWinkel(source->m_angle);
    ParallelRun run;
    if (def->m_nEndCount == 0) {
        float edge = 0.0f, edgeLength = 0.0f;
        if (platform::ScanC(def->m_strDescription, "T%f,%f,", &edge, &edgeLength) != 2) {
            platform::ShowMessage("interner fehler: plattenkante fehlerhaft.");
            return false;
        }
        run.plateSymbol = app.SelectedBarSymbol();
        if (run.plateSymbol == 0 || FindDef(run.plateSymbol) == nullptr) {
            Beep(); // nothing selected to lay along the edge
            return false;
        }
        a += edge * 0.01745329f;
        values.plate = true;
        values.wholeSection = false;
        values.useFlex = false;
        values.currentLayer = true;
    }
    const int octant = ParallelOctant(a);
    values.leftRight = ParallelSidesAreLeftRight(octant);
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunParallelTrackDialog(*this, values);
    platform::UseCNumericLocale();
    if (!ok)
        return false;
    // For a plate the other three values were forced above, so only the distance is stored and the
    // choices made for track stay.
    if (!values.plate)
        app.SetParallelTrackSetting(
            {values.distance, values.useFlex, values.wholeSection, values.currentLayer});
    else
        app.SetParallelTrackSetting(
            {values.distance, setting.useFlex, setting.wholeSection, setting.currentLayer});
    RememberedParallelSide() = values.side;
    float d = values.distance;
    if (values.side == 1)
        d = -d;
    // For a single piece this works together with the turn beyond 90 degrees below to keep a side
    // in place. At 100 degrees, octant 6, a distance of 50 is turned twice and stays 50; at -80,
    // octant 2, it is turned once to -50. Both put the piece about 49.2 towards smaller x.
    if (octant == 2 || octant == 6)
        d = -d;
    run.useFlex = values.useFlex;

    // Optional, so that the edit can be ended by reset before the library is tidied.
    std::optional<PlanEdit> edit;
    edit.emplace(*this, UndoAction::ParallelTrack);
    if (values.wholeSection && !values.plate) {
        HeightProfile profile(this, source);
        profile.Build();
        const std::vector<ProfilePoint> points = profile.points;
        for (const ProfilePoint& point : points) {
            CGleis* e = point.element;
            // Variant and walking direction each turn the sign, so a piece with variant 1 walked
            // backwards gets d unchanged.
            float di = e->m_nVariant != 0 ? -d : d;
            if (point.direction == 0) // the walk runs against the piece
                di = -di;
            MakeParallelTrack(e, e->m_angle, values.currentLayer, di, points.size() > 1, run);
            if (run.status == platform::IDCANCEL)
                break;
        }
    } else {
        if (a < -kHalfPi || a > kHalfPi)
            d = -d;
        MakeParallelTrack(source, a, values.currentLayer, d, false, run);
    }
    bool keep = run.status != platform::IDCANCEL;
    // Only No keeps the pieces here, and the question is not put once the command has been
    // cancelled.
    if (keep && run.overlap)
        keep = platform::ShowMessage(IDS_PARALLEL_ON_TRACK, platform::MB_YESNO | platform::MB_ICONWARNING) ==
               platform::IDNO;
    if (keep && edit->HasChanged())
        return edit->Commit(0);
    // Nothing stays: the plan goes back to its last step, and the flex definitions made for it
    // leave the library again.
    const bool changed = edit->HasChanged();
    // Must come before the loop: pieces still in the plan would make their symbols count as used
    // and stay in the library.
    edit.reset();
    for (uint16_t symbol : run.symbols) {
        bool used = false;
        for (const auto& e : m_elements)
            used = used || e->m_nKey == symbol;
        if (!used)
            TheTrackApp().GetGleisList().RemoveByKey(symbol, false);
    }
    if (changed) {
        SetCurrentPos(nullptr);
        UpdateAllViews(0);
    }
    return false;
}
