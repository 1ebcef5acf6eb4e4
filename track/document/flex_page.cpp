/*
 * Translates between property page values and the comma-separated description strings of plan
 * elements, and carries out the flex commands. An edit of a flex piece reads the values, keeps a
 * copy as shown, and hands both back so that only the differences are rebuilt. An insert starts
 * from the remembered flex values, lets the page change them, settles the kind, stores them again
 * and then lays the piece or hangs it on the mouse. Legend, height and dimension texts are plain
 * string conversions that share one byte coding for commas and line breaks.
 */
#include "track/document/flex_page.h"

#include "platform/base/c_number.h"
#include "track/document/edit_prompts.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"

#include <algorithm>
#include <cmath>

// ---- flex piece ----

namespace {
constexpr float kJointTolerance = 0.5f; // mm between two ends that still meet
} // namespace

// The params are left out, so a difference in them alone counts as no change. The floats are
// compared exactly, which works because an untouched page hands back the same values.
bool FlexPageValues::SameAs(const FlexPageValues& o) const {
    return radius == o.radius && angle == o.angle && kind == o.kind && width == o.width && shape == o.shape &&
           picture == o.picture;
}

// The picture is set to 0 before any test, so a caller gets a defined value for track as well. A
// null picture is allowed.
int FlexKindOfModelFile(std::string_view name, int* picture) {
    if (picture != nullptr)
        *picture = 0;
    // This is a comparison by sort order, not a pattern: "18xE" lies inside, while "18xJ" and the
    // lower-case "18xg" sort after "18xI" and go on to the tests below.
    if (name >= std::string_view("18xA") && name <= std::string_view("18xI")) {
        if (picture != nullptr)
            *picture = FlexIndexFromName(name);
        return 1;
    }
    if (name == "18xx")
        return 1;
    if (name == "18xg")
        return 2;
    if (name == "18xw")
        return 3;
    return 0;
}

// A kind that is already set, 0 included, returns at once and leaves width and picture as the user
// entered them. A name that gives track changes only the kind.
void ResolveFlexKind(FlexPageValues& v) {
    if (v.kind >= 0)
        return;
    int picture = 0;
    v.kind = FlexKindOfModelFile(v.params.modelFile, &picture);
    if (v.kind != 0) {
        v.picture = picture;
        v.width = std::clamp(RoundInt(v.params.widthCode), kFlexMinWidth, kFlexMaxWidth);
    }
}

FlexPageValues FlexPageValuesOf(const CTrackDoc& doc, const CGleis& element, const CGleisDef& def) {
    FlexPageValues v;
    doc.GetFlexSymbolParams(&v.params, &def, false);
    int code = 0;
    float halfAngle = 0.0f, radius = 0.0f, halfLength = 0.0f;
    // The count of converted fields tells the forms apart. The description holds half the angle
    // with a sign: -15 becomes 30 degrees here, and the side the curve bends to comes from the
    // variant instead.
    if (platform::ScanC(def.m_strDescription, "B%i,Dp+,b,PNK%f,%f,", &code, &halfAngle, &radius) == 3) {
        v.radius = radius;
        v.angle = std::fabs(2.0f * halfAngle);
        v.shape = element.m_nVariant == 1 ? 1 : 2;
    } else if (platform::ScanC(def.m_strDescription, "B%i,Dp+,b,BL%f,", &code, &halfLength) == 2) {
        // For a straight, the radius field carries the length. The scanned half length only serves
        // to recognise the form; the value is taken from the definition.
        v.radius = def.m_fLength;
        v.angle = 0.0f;
        v.shape = 0;
    } else {
        v.shape = -1; // a transition curve or a piece drawn through points: no shape to choose
    }
    ResolveFlexKind(v);
    // ResolveFlexKind leaves the width alone for track, so it is filled in here.
    if (v.kind == 0)
        v.width = std::clamp(RoundInt(v.params.widthCode), kFlexMinWidth, kFlexMaxWidth);
    return v;
}

namespace {

// A rebuilt piece keeps its joints only where its ends still meet the neighbours' ends; a joint
// whose ends moved apart is undone on both sides.
void LetGoOfMovedEnds(CTrackDoc& doc, CGleis& e) {
    PlanEdit* edit = PlanEdit::Running(doc);
    for (size_t i = 0; i < e.m_arrEndLinks.size(); ++i) {
        CGleis* n = e.m_arrEndLinks[i];
        if (n == nullptr)
            continue;
        // A joint is stored on both pieces, so the neighbour's slot that points back is needed
        // too, both to find its end and to clear it. A link without a return entry is left as it
        // is.
        const auto back = std::find(n->m_arrEndLinks.begin(), n->m_arrEndLinks.end(), &e);
        if (back == n->m_arrEndLinks.end())
            continue;
        // End numbers count from 1, the link slots from 0.
        const CVerbindPos* mine = doc.LookupEndPosition(&e, static_cast<int>(i) + 1);
        const CVerbindPos* theirs =
            doc.LookupEndPosition(n, static_cast<int>(back - n->m_arrEndLinks.begin()) + 1);
        // A gap of 0.3 mm in both x and y is about 0.42 mm and keeps the joint; 0.4 mm in both is
        // about 0.57 mm and undoes it. An end without a position counts as moved.
        if (mine != nullptr && theirs != nullptr &&
            std::hypot(mine->m_x - theirs->m_x, mine->m_y - theirs->m_y) <= kJointTolerance)
            continue;
        e.m_arrEndLinks[i] = nullptr;
        *back = nullptr;
        if (edit != nullptr)
            edit->Touch(n);
    }
}

} // namespace

// The shown values must be those the page was opened with, since they decide which parts of the
// definition are rebuilt.
bool ApplyFlexPage(CTrackDoc& doc, CGleis& e, const FlexPageValues& v, const FlexPageValues& shown) {
    CGleisDef* def = TheTrackApp().FindGleisDef(e.m_nKey);
    if (def == nullptr || v.SameAs(shown))
        return false;
    // Shape -1 shuts this off whatever the numbers say: a piece drawn through points keeps its
    // course but can still take a new width or picture.
    const bool geometry =
        v.shape >= 0 && (v.shape != shown.shape || v.radius != shown.radius || v.angle != shown.angle);
    if (geometry) {
        const bool curve = v.shape != 0;
        // Left and right curves are built with the same angle; only the variant set below
        // distinguishes them. A negative variant stays untouched.
        doc.MakeFlexSymbol(0, v.radius, curve ? v.angle : 0.0f, 0, e.m_nLayer, def);
        if (e.m_nVariant >= 0)
            e.m_nVariant = v.shape == 1 ? 1 : 0; // the left curve is the mirrored one
    }
    if (v.kind >= 1 && v.kind <= 3 &&
        (v.kind != shown.kind || v.width != shown.width || v.picture != shown.picture))
        doc.MakeGenericFlexSymbol(def, v.kind, std::clamp(v.width, kFlexMinWidth, kFlexMaxWidth), v.picture);
    // The order matters: the old ends go, the new ones are computed from the rebuilt definition,
    // and only then can the joints be measured against them.
    doc.RemoveEndPositions(&e);
    doc.RecalcElementEnds(&e);
    LetGoOfMovedEnds(doc, e);
    return true;
}

FlexPageValues CTrackDoc::FlexPagePreset() const {
    const FlexPieceValues& r = RememberedFlexValues();
    FlexPageValues v;
    v.radius = r.radiusOrLength;
    v.angle = r.angle;
    v.shape = r.direction;
    v.width = std::clamp(r.width, kFlexMinWidth, kFlexMaxWidth);
    v.picture = r.listIndex;
    // With a current end the kind stays open until the page is confirmed. Otherwise it is track if
    // the system has flex track, else street.
    v.kind = HasCurrentEnd() ? -1 : TheTrackApp().HasFlexTrack() ? 0 : 1;
    GetFlexTurnoutParams(&v.params, 0);
    return v;
}

CTrackDoc::FlexInsertOutcome CTrackDoc::OnInsertFlexSymbol(float x, float y) {
    FlexInsertOutcome outcome;
    if (HasCurrentEnd() && plan_edit::LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) != nullptr) {
        Beep(); // flex continues a free end only
        return outcome;
    }
    if (!HasFreeFlexNumber())
        return outcome;
    FlexPageValues page = FlexPagePreset();
    CEditPrompts* prompts = CurrentEditPrompts();
    // Having no prompts counts as a cancel.
    const bool ok = prompts != nullptr && prompts->RunFlexPage(*this, page);
    // Done before the result is tested, so the C number format, with its decimal point, is in
    // force after a cancel too.
    platform::UseCNumericLocale();
    if (!ok)
        return outcome;
    ResolveFlexKind(page); // a continuing piece keeps the kind of the end it continues
    // Stored before anything is laid, so the values are remembered even if laying fails. A shape
    // of -1 is remembered as 0.
    FlexPieceValues& values = RememberedFlexValues();
    values.radiusOrLength = page.radius;
    values.angle = page.angle;
    values.direction = std::clamp(page.shape, 0, 2);
    values.type = page.kind;
    values.width = std::clamp(page.width, kFlexMinWidth, kFlexMaxWidth);
    values.listIndex = page.picture;
    if (HasCurrentEnd()) {
        outcome.laid = InsertFlexPiece(values);
        return outcome;
    }
    outcome.onMouse = PlaceFlexPieceByMouse(values, x, y);
    outcome.laid = outcome.onMouse != nullptr;
    return outcome;
}

// ---- legend ----

LegendFont& LastLegendFont() {
    static LegendFont font;
    return font;
}

// EncodeLegendText passes '#' through unchanged, so this has to be asked first.
bool IsStorableLegendText(std::string_view text) {
    return text.find('#') == std::string_view::npos;
}

std::string EncodeLegendText(std::string_view typed) {
    const size_t end = typed.find_last_not_of(" \t\r\n");
    typed = end == std::string_view::npos ? std::string_view() : typed.substr(0, end + 1);
    std::string stored;
    stored.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == ',') {
            stored += '\xA1';
        } else if (c == '\r' || c == '\n') {
            stored += '\xAC';
            // The '\n' of a "\r\n" pair is skipped, or one line break would be stored as two.
            if (c == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n')
                ++i;
        } else {
            stored += c;
        }
    }
    return stored;
}

std::string DecodeLegendText(std::string_view stored) {
    std::string typed;
    typed.reserve(stored.size());
    for (char c : stored)
        typed += c == '\xA1' ? ',' : c == '\xAC' ? '\n' : c;
    return typed;
}

void LegendValues::Parse(const std::string& d) {
    const size_t comma = d.find(',');
    const size_t from = std::min<size_t>(2, d.size());
    text = DecodeLegendText(
        std::string_view(d).substr(from, comma == std::string::npos ? d.npos : comma - from));
    // Set before the early returns below, so each of them leaves a complete font.
    font = LastLegendFont();
    alignment = 0;
    // A font part is recognised by the minus sign of its height right after the first comma. In
    // "ASGleis Nord,10,0," the 10 is therefore not taken for a height.
    if (comma == std::string::npos || comma + 1 >= d.size() || d[comma + 1] != '-')
        return;
    int height = 0, weight = 0, italic = 0;
    std::string face;
    // Three fields are enough, since the face may be missing; it then stays that of the last
    // legend.
    if (platform::ScanC(std::string_view(d).substr(comma + 1), "%i %i %i %[^,]", &height, &weight, &italic,
                        &face) < 3)
        return;
    font.height = height;
    font.weight = weight;
    font.italic = italic;
    // "#2Courier New" gives alignment 2 and the face "Courier New". A digit above 2 is cut to 2,
    // and a face without the mark leaves the alignment at 0.
    if (face.size() >= 2 && face[0] == '#' && face[1] >= '0' && face[1] <= '9') {
        alignment = std::clamp(face[1] - '0', 0, 2);
        face = face.substr(2);
    }
    if (!face.empty())
        font.face = face;
}

std::string LegendValues::Result() const {
    // The face ends the record: a comma or '#' in it would end the record or the shape early.
    std::string face = font.face;
    std::replace_if(
        face.begin(), face.end(), [](char c) { return c == ',' || c == '#'; }, ' ');
    return EncodeLegendText(text) +
           platform::FormatC(",%i %i %i #%c", font.height, font.weight, font.italic,
                             static_cast<char>('0' + std::clamp(alignment, 0, 2))) +
           face + ",#\n";
}

// ---- height marker and dimension ----

int ElevationOfDescription(const std::string& d) {
    // Stays 0 when the scan finds no number.
    int height = 0;
    platform::ScanC(d, "HS%i", &height);
    return height;
}

std::string WithElevation(const std::string& d, int height) {
    const size_t comma = d.find(',');
    return platform::FormatC("HS%i", height) + (comma == std::string::npos ? std::string() : d.substr(comma));
}

namespace {

// Where the text of the first "S" record lies: from after the 'S' to its comma.
bool DimensionTextSpan(const std::string& d, size_t* from, size_t* to) {
    // The first 'S' anywhere counts, also behind another letter: in "...,0,NS100,ZL50.00" the text
    // is "100".
    const size_t s = d.find('S');
    if (s == std::string::npos)
        return false;
    const size_t comma = d.find(',', s);
    if (comma == std::string::npos)
        return false;
    *from = s + 1;
    *to = comma;
    return true;
}

} // namespace

bool DimensionTextOf(const std::string& d, std::string* text) {
    size_t from = 0, to = 0;
    if (!DimensionTextSpan(d, &from, &to))
        return false;
    if (text != nullptr)
        *text = DecodeLegendText(std::string_view(d).substr(from, to - from));
    return true;
}

// Without an "S" record the description comes back unchanged.
std::string WithDimensionText(const std::string& d, std::string_view text) {
    size_t from = 0, to = 0;
    if (!DimensionTextSpan(d, &from, &to))
        return d;
    std::string stored(text);
    // A raw comma would end the record early: "1,5 m" would read back as "1". Only commas are
    // converted here; blanks and line breaks stay as passed.
    std::replace(stored.begin(), stored.end(), ',', '\xA1');
    return d.substr(0, from) + stored + d.substr(to);
}
