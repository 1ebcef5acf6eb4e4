// Flex pieces as generated definitions, and the document commands that lay them.

#include "track/document/flex_builder.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cmath>

using namespace plan_edit;

namespace {

// What a flex class sets in the parameters; the names that go with it are chosen in
// ApplyFlexClass.
struct FlexClassSet {
    int widthCode; // -1: the piece's own
    int kindCode;
    float kindConstant;
};

// Indexed by the flex class from kFlexTurnoutArticles, so the order of the rows matters. Each
// constant must equal FlexKindConstant of its kind, because FlexParamsOfDefinition reads back only
// the kind and looks the constant up again.
constexpr std::array<FlexClassSet, 10> kClassSets{{
    {30, 13, 10.2f},
    {30, 4, 19.8f},
    {30, 9, 13.0f},
    {30, 8, 17.0f},
    {22, 7, 11.0f},
    {-1, 0, 0.0f},
    {-1, 0, 0.0f},
    {-1, 0, 0.0f},
    {-1, 0, 0.0f},
    {15, 0, 0.0f},
}};

// Drops every ".0" of a name, so that whole numbers read without decimals.
std::string WithoutPointZero(std::string text) {
    // The callers print one decimal, so ".0" can only be a whole number's ending: "R360.0/30.0"
    // becomes "R360/30". With two decimals "1.05" would be damaged.
    for (size_t at = text.find(".0"); at != std::string::npos; at = text.find(".0", at))
        text.erase(at, 2);
    return text;
}

} // namespace

// Each row holds a model file, an end number and the flex class that continues that end. End 0
// stands for any end. An article may have a row per end: "85193" gives class 0 at end 1, class 1
// at end 3 and no class at end 2.
const std::array<FlexTurnoutRow, kFlexTurnoutRows> kFlexTurnoutArticles{{
    {"85187", 0, 1},  {"85188", 0, 0},  {"85183", 1, 0},  {"85184", 1, 1},  {"85127", 1, 1}, {"85127", 2, 0},
    {"85127r", 1, 1}, {"85127r", 2, 0}, {"85127l", 2, 1}, {"85127l", 1, 0}, {"85193", 1, 0}, {"85193", 3, 1},
    {"85194", 3, 0},  {"85194", 1, 1},  {"85197", 2, 0},  {"85197", 1, 1},  {"85198", 1, 0}, {"85198", 2, 1},
    {"85185", 0, 3},  {"85186", 0, 2},  {"85181", 1, 2},  {"85182", 1, 3},  {"85126", 1, 3}, {"85126", 2, 2},
    {"85126r", 1, 3}, {"85126r", 2, 2}, {"85126l", 2, 3}, {"85126l", 1, 2}, {"85191", 1, 2}, {"85191", 3, 3},
    {"85192", 3, 2},  {"85192", 1, 3},  {"85195", 2, 2},  {"85195", 1, 3},  {"85196", 1, 2}, {"85196", 2, 3},
    {"Be027", 2, 4},  {"Be017", 0, 4},  {"18xw", 0, 6},   {"18xg", 0, 8},   {"18xs", 0, 5},  {"18xn", 0, 5},
    {"18xx", 0, 5},   {"18xl", 0, 7},   {"32201", 0, 9},  {"18xA", 0, 5},   {"18xB", 0, 5},  {"18xC", 0, 5},
    {"18xD", 0, 5},   {"18xE", 0, 5},   {"18xF", 0, 5},   {"18xG", 0, 5},   {"18xH", 0, 5},  {"18xI", 0, 5},
}};

// Kinds without a constant give 0. The constant is an offset across the width, measured from
// radius minus half the width in FlexCurveShape.
float FlexKindConstant(int kindCode) {
    switch (kindCode) {
    case 13:
        return 10.2f;
    case 4:
        return 19.8f;
    case 9:
        return 13.0f;
    case 8:
        return 17.0f;
    case 7:
        return 11.0f;
    default:
        return 0.0f;
    }
}

// Swaps 13 with 4 and 9 with 8, so mirroring twice gives the kind back. The constants of a pair
// add up to the width of 30 (10.2 + 19.8, 13 + 17), which puts the offset equally far on the other
// side of the middle. Look the constant up after mirroring, not before.
int MirroredFlexKind(int kindCode) {
    switch (kindCode) {
    case 13:
        return 4;
    case 4:
        return 13;
    case 9:
        return 8;
    case 8:
        return 9;
    default:
        return kindCode;
    }
}

// Packs kind and width into one number: kind 13 and width 30 give 13030. FlexParamsOfDefinition
// takes it apart with / 1000 and % 1000, so the width must stay below 1000.
int FlexBCode(const FlexParams& params) {
    return static_cast<int>(params.kindCode) * 1000 + RoundInt(params.widthCode);
}

// The first matching row wins and the model file must match exactly, including case. -1 means that
// the end has no flex class.
int FlexTurnoutClass(std::string_view modelFile, int endNumber) {
    for (const FlexTurnoutRow& row : kFlexTurnoutArticles)
        if (modelFile == row.article && (row.end == 0 || row.end == endNumber))
            return row.flexClass;
    return -1;
}

// Swaps 0 with 1 and 2 with 3; the other classes are their own mirror image.
int MirroredFlexClass(int flexClass) {
    switch (flexClass) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return flexClass;
    }
}

// A class outside the table leaves the parameters untouched. Classes 5 to 8 keep the width already
// in params, so the caller must set it beforehand; pieceModelFile matters to class 5 only and
// gleisSystem to class 7 only.
void ApplyFlexClass(FlexParams& params, int flexClass, std::string_view pieceModelFile, int gleisSystem) {
    if (flexClass < 0 || flexClass >= static_cast<int>(kClassSets.size()))
        return;
    const FlexClassSet& set = kClassSets[static_cast<size_t>(flexClass)];
    if (set.widthCode >= 0)
        params.widthCode = static_cast<float>(set.widthCode);
    params.kindCode = static_cast<float>(set.kindCode);
    params.kindConstant = set.kindConstant;
    // Taken after the class has set its width, since some of the names below contain it.
    const int width = RoundInt(params.widthCode);
    auto names = [&params](std::string designation, std::string second, std::string model) {
        params.designation = std::move(designation);
        params.secondName = std::move(second);
        params.modelFile = std::move(model);
    };
    switch (flexClass) {
    case 0:
        names("Ti85127", "85127", "85127r");
        break;
    case 1:
        names("Ti85127", "85127", "85127l");
        break;
    case 2:
        names("Ti85126", "85126", "85126r");
        break;
    case 3:
        names("Ti85126", "85126", "85126l");
        break;
    case 4:
        names("4245 017", "017", "Be017");
        break;
    case 5:
        // The index becomes a letter: 2 gives "18xC".
        names(platform::FormatC("St_%d", width), "",
              platform::FormatC("18x%c", static_cast<char>('A' + FlexIndexFromName(pieceModelFile))));
        break;
    case 6:
        names(platform::FormatC("Wa_%d", width), "", "18xw");
        break;
    case 7:
        names(gleisSystem == 0 ? "F161931" : "F162131", gleisSystem == 0 ? "1931" : "2131", "18xl");
        break;
    case 8:
        names(platform::FormatC("We_%d", width), "", "18xg");
        break;
    case 9:
        names("Ro32201", "32201", "32201");
        break;
    default:
        break;
    }
}

// Reads kind and width back from the number after "B": "B13030," gives width 30, kind 13 and
// constant 10.2, or kind 4 and 19.8 when mirrored. The names are copied unchanged even when
// mirrored. A description that does not start this way leaves the code at 0, so kind and width are
// 0 too.
FlexParams FlexParamsOfDefinition(const CGleisDef& def, bool mirror) {
    int code = 0;
    platform::ScanC(def.m_strDescription, "B%i,", &code);
    FlexParams params;
    params.designation = def.m_strDesignation;
    params.secondName = def.m_strSecondName;
    params.modelFile = def.m_strModelFile;
    params.widthCode = static_cast<float>(code % 1000);
    int kind = code / 1000;
    if (mirror)
        kind = MirroredFlexKind(kind);
    params.kindCode = static_cast<float>(kind);
    params.kindConstant = FlexKindConstant(kind);
    return params;
}

// Writes the shape of a curve, each angle before its radius. MakeGenericFlexDefinition scans the
// beginning up to the first radius, so a change there must be made in both places. For radius 360,
// 30 degrees, width 30 and kind 13 the half angle is -15 and the edges lie at 375 and 345.
std::string FlexCurveShape(const FlexParams& params, float radius, float angleDeg) {
    const int w = RoundInt(params.widthCode);
    const float hw = static_cast<float>(w) * 0.5f;
    const float k = params.kindConstant;
    // In the same example this is 360 - 15 + 10.2 = 355.2; kind 0 writes a radius of 0 instead.
    const float rk = params.kindCode != 0.0f ? radius - hw + k : 0.0f;
    const float a = angleDeg;
    return platform::FormatC(
        "B%i,Dp+,b,PNK%.2f,%.1f,AZNBK%.2f,%.1f,BDp-,b,E*Tp+,b,Tp+,0,K%.2f,%.1f,Tp+,c,Tp+,0,"
        "K%.2f,%.1f,Tp+,%.1f,Tp+,0,K%.2f,%.1f,#K%.2f,%.1f,>#\n",
        FlexBCode(params), -a / 2.0f, radius, -a, radius, a, radius + hw, -a, radius - hw, k, a, rk, a,
        radius);
}

// The text differs from a curve's right after "Dp+,b,", which is how MakeGenericFlexDefinition's
// scan tells the two apart.
std::string FlexStraightShape(const FlexParams& params, float length) {
    const float lk = params.kindCode != 0.0f ? length : 0.0f;
    return platform::FormatC(
        "B%i,Dp+,b,BL%.1f,AL%.1f,BDp-,b,E*Tp+,b,Tp+,%.1f,Tp+,c,Tp+,%.1f,Tp+,%.1f,Tp+,%.1f,#\n",
        FlexBCode(params), length / 2.0f, length / 2.0f, length, length, params.kindConstant, lk);
}

// The degree sign is written as the single byte B0, not as UTF-8.
std::string FlexCurveText(float radius, float angleDeg) {
    return WithoutPointZero(platform::FormatC("Flexgleis R%.1f/%.1f\xB0\n", radius, angleDeg));
}

std::string FlexStraightText() {
    return "Flexgleis R-";
}

// Arc length from the angle in radians: 30 degrees at radius 360 give about 188.5. A negative
// angle gives the same length.
float FlexCurveLength(float radius, float angleDeg) {
    return std::fabs(angleDeg * kDegToRad * radius);
}

// An angle above 0 makes a curve and radiusOrLength is its radius; otherwise the piece is a
// straight and the same argument is its length.
std::unique_ptr<CGleisDef> MakeFlexDefinition(uint16_t key, const FlexParams& params, float radiusOrLength,
                                              float angleDeg) {
    const bool curve = angleDeg > 0.0f;
    return std::make_unique<CGleisDef>(
        key, params.designation, params.secondName, params.modelFile, "F", 0.0f,
        curve ? FlexCurveLength(radiusOrLength, angleDeg) : radiusOrLength, 0.0f,
        curve ? FlexCurveText(radiusOrLength, angleDeg) : FlexStraightText(),
        curve ? FlexCurveShape(params, radiusOrLength, angleDeg) : FlexStraightShape(params, radiusOrLength),
        2, curve ? 1 : 0, 0, 0, 0);
}

// Only length, description and text are replaced; key and names stay, even where params carries
// other names. The angle decides between curve and straight as in MakeFlexDefinition.
void RewriteFlexDefinition(CGleisDef& def, const FlexParams& params, float radiusOrLength, float angleDeg) {
    if (angleDeg > 0.0f) {
        def.m_fLength = FlexCurveLength(radiusOrLength, angleDeg);
        def.m_strDescription = FlexCurveShape(params, radiusOrLength, angleDeg);
        def.m_strText = FlexCurveText(radiusOrLength, angleDeg);
    } else {
        def.m_fLength = radiusOrLength;
        def.m_strDescription = FlexStraightShape(params, radiusOrLength);
        def.m_strText = FlexStraightText();
    }
}

// Sets names by type and puts the width in place of the whole "B" number. A width below 1000
// therefore also resets the kind to 0. An unknown type keeps its names but still gets the new
// width.
void MakeGenericFlexDefinition(CGleisDef& def, int type, int width, int listIndex) {
    switch (type) {
    case 1:
        def.m_strDesignation = platform::FormatC("St_%d", width);
        def.m_strModelFile = platform::FormatC("18x%c", static_cast<char>('A' + listIndex));
        break;
    case 2:
        def.m_strDesignation = platform::FormatC("We_%d", width);
        def.m_strModelFile = "18xg";
        break;
    case 3:
        def.m_strDesignation = platform::FormatC("Wa_%d", width);
        def.m_strModelFile = "18xw";
        break;
    default:
        break;
    }
    int code = 0;
    float halfAngle = 0.0f;
    float radius = 0.0f;
    // All three values are found only in a curve written like FlexCurveShape's. The stored angle
    // is minus half the real one, so -15 is turned back into 30 below.
    if (platform::ScanC(def.m_strDescription, "B%i,Dp+,b,PNK%f,%f,", &code, &halfAngle, &radius) == 3) {
        // FlexParamsOfDefinition needs no more than this number, and the rewrite then produces the
        // full description from it.
        def.m_strDescription = platform::FormatC("B%i,", width);
        RewriteFlexDefinition(def, FlexParamsOfDefinition(def, false), radius, std::fabs(2.0f * halfAngle));
        return;
    }
    // Everything after the "B" code's comma stays, blanks and line ends included.
    int consumed = 0;
    // %n stores how many characters were read, 7 for "B13030,". If the match fails it stays 0 and
    // nothing of the old description is kept, so an empty one becomes just "B30," for width 30.
    platform::ScanC(def.m_strDescription, "B%*i,%n", &consumed);
    const std::string rest = consumed > 0 ? def.m_strDescription.substr(static_cast<size_t>(consumed)) : "";
    def.m_strDescription = platform::FormatC("B%i,", width) + rest;
}

// One set of values for the whole program run; changes made through the reference are seen by
// every later caller.
FlexPieceValues& RememberedFlexValues() {
    static FlexPieceValues values;
    return values;
}

// ---- The document's side -----------------------------------------------------------------

void CTrackDoc::GetFlexSymbolParams(FlexParams* out, const CGleisDef* def, bool mirror) const {
    if (out != nullptr && def != nullptr)
        *out = FlexParamsOfDefinition(*def, mirror);
}

// First fills in the library's current flex track, three fields per index, so index 2 reads fields
// 6 to 8. That result stands unless the current end belongs to a piece with a flex class, whose
// width, kind and names then replace it.
void CTrackDoc::GetFlexTurnoutParams(FlexParams* out, int mirror) const {
    if (out == nullptr)
        return;
    const int i = TheTrackDocApp().CurrentFlexIndex();
    FlexParams params;
    params.designation = TheTrackApp().GetFlexTrackField(3 * i);
    params.secondName = TheTrackApp().GetFlexTrackField(3 * i + 1);
    params.modelFile = TheTrackApp().GetFlexTrackField(3 * i + 2);
    params.widthCode = TheTrackApp().GetLibParam('c');
    *out = params;
    if (!Current().endSet || Current().end.m_pElement == nullptr)
        return;
    const CGleisDef* def = TheTrackApp().FindGleisDef(Current().end.m_pElement->m_nKey);
    if (def == nullptr)
        return;
    int flexClass = FlexTurnoutClass(def->m_strModelFile, Current().end.m_nEnd);
    if (flexClass < 0)
        return;
    if (mirror == 1)
        flexClass = MirroredFlexClass(flexClass);
    // Must come before ApplyFlexClass, because classes 5 to 8 keep this width and put it in their
    // names or shape.
    platform::ScanC(def->m_strDescription, "B%f,", &params.widthCode);
    ApplyFlexClass(params, flexClass, def->m_strModelFile, GetGleisSystem());
    *out = params;
}

// With symbol 0 it only rewrites base and inserts nothing. Otherwise it makes a definition under
// that number and lays a piece of it, returning the insertion's hint, negative on failure. When
// base is given, the parameters come from it unmirrored and mirror only affects the insertion.
int CTrackDoc::MakeFlexSymbol(uint16_t symbol, float radiusOrLength, float angleDeg, int mirror, int layer,
                              CGleisDef* base) {
    FlexParams params;
    if (base != nullptr)
        GetFlexSymbolParams(&params, base, false);
    else
        GetFlexTurnoutParams(&params, mirror);
    if (symbol == 0) {
        if (base != nullptr)
            RewriteFlexDefinition(*base, params, radiusOrLength, angleDeg);
        return 0;
    }
    if (angleDeg <= 0.0f)
        mirror = 0; // a straight has one variant
    CTrackAppBase& app = TheTrackApp();
    // The insertion below receives just the number, so the definition has to be in the list and
    // the map before it.
    CGleisDef* def = app.GetGleisList().Add(MakeFlexDefinition(symbol, params, radiusOrLength, angleDeg));
    app.m_mapKeyToDef[symbol] = def;
    const int hint = InsertElementAtCurrentEnd(symbol, mirror, layer, false);
    // Removed only while the number still leads to this very definition.
    if (hint < 0 && FindDef(symbol) == def)
        app.GetGleisList().RemoveByKey(symbol, false); // nothing took it: its number stays free
    return hint;
}

void CTrackDoc::MakeGenericFlexSymbol(CGleisDef* def, int type, int width, int listIndex) {
    if (def != nullptr)
        MakeGenericFlexDefinition(*def, type, width, listIndex);
}

// Not a silent query: it shows the message itself when no number is free.
bool CTrackDoc::HasFreeFlexNumber() const {
    if (TheTrackApp().FindFreeOwnNumber() != 0)
        return true;
    platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
    return false;
}

namespace {

// The flex page's piece under a free number, as MakeFlexSymbol lays it; -1 when none went in.
int LayFlexPiece(CTrackDoc& doc, const FlexPieceValues& values) {
    const uint16_t symbol = TheTrackApp().FindFreeOwnNumber();
    if (symbol == 0) {
        platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
        return -1;
    }
    int direction = values.direction;
    float angle = values.angle;
    // Direction 0 means straight. It is turned into direction 2, which gives mirror 0, and the
    // angle is cleared so that radiusOrLength is read as a length. Direction 1 gives mirror 1.
    if (direction == 0) {
        direction = 2;
        angle = 0.0f;
    }
    const int mirror = 2 - direction;
    if (values.type == 0)
        return doc.MakeFlexSymbol(symbol, values.radiusOrLength, angle, mirror, doc.GetCurrentLayer(),
                                  nullptr);
    // A temporary that only supplies names and width; with a symbol other than 0, MakeFlexSymbol
    // makes a separate definition from it.
    CGleisDef generic;
    doc.MakeGenericFlexSymbol(&generic, values.type, values.width, values.listIndex);
    return doc.MakeFlexSymbol(symbol, values.radiusOrLength, angle, mirror, doc.GetCurrentLayer(), &generic);
}

} // namespace

// False covers a missing or occupied end, no free number and a failed insertion alike.
bool CTrackDoc::InsertFlexPiece(const FlexPieceValues& values) {
    if (!HasCurrentEnd() || LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) != nullptr) {
        Beep(); // flex continues a free end only
        return false;
    }
    PlanEdit edit(*this, UndoAction::AddTrack);
    const int hint = LayFlexPiece(*this, values);
    if (hint < 0)
        return false;
    return edit.Commit(hint);
}

CGleis* CTrackDoc::PlaceFlexPieceByMouse(const FlexPieceValues& values, float x, float y) {
    if (HasCurrentEnd()) {
        Beep(); // at a current end the piece continues it (InsertFlexPiece)
        return nullptr;
    }
    // The insertion takes no position argument, so the mouse point is lent to the document's
    // insert point and the old one is put back whether or not a piece was laid.
    const std::array<float, 3> insertPoint = m_insertPoint;
    m_insertPoint = {x, y, 0.0f};
    const int hint = LayFlexPiece(*this, values);
    m_insertPoint = insertPoint;
    // After a failure the last inserted piece would not be this one, so it is not asked for.
    CGleis* piece = hint < 0 ? nullptr : GetLastInserted();
    // The piece follows the mouse: no end of it is current until it is dropped.
    SetCurrentEnd(nullptr);
    if (piece != nullptr)
        UpdateAllViews(0);
    return piece;
}
