/*
 * Runs the Properties command for the marked elements or, with none marked, for the current one.
 * BuildPropertyRequest combines the masks of PropertyMaskOf, reads the values of the first target,
 * merges in those of the others and lists the pages. ApplyProperties keeps a copy of what is
 * shown, lets the runner edit the request and writes back mainly what differs from that copy.
 * Values that shape a symbol live in the description text of its definition, which elements can
 * share, so these writes go through SetOwnDescription and OwnDefinition, which copy a shared
 * definition first.
 */
#include "track/document/element_properties.h"

#include "platform/base/c_number.h"
#include "track/document/cable_edit.h"
#include "track/document/circuit_model.h"
#include "track/document/gleis.h"
#include "track/document/plan_articles.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/description_builder.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

// Shown where the targets have different texts. ApplyProperties does not write a field that still
// holds it, so each element keeps its own text.
const char* const kMixedText = "<divers>";

namespace {

constexpr uint32_t Bits(std::initializer_list<int> bits) {
    uint32_t m = 0;
    for (int b : bits)
        m |= PmBit(b);
    return m;
}

bool Has(uint32_t mask, int bit) {
    return (mask & PmBit(bit)) != 0;
}

// Bits that stay when several elements are edited at once.
constexpr uint32_t kMultiKeep =
    Bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 19}) | PmBit(28) | PmBit(29) | PmBit(30) | PmBit(31);

// Descriptions are written in the "C" notation whatever the locale.
std::string Format(const char* format, const auto&... values) {
    return platform::FormatC(format, values...);
}

// Check box state of one flag.
int FlagState(uint16_t flags, uint16_t bit) {
    return (flags & bit) ? 1 : 0;
}

// A differing value becomes the mixed one.
template <class T> void Merge(T& shown, const T& value, const T& mixed) {
    // Once mixed, a value stays mixed: layers 3, 3, 5, 3 give 3, 3, -1, -1. The mixed value
    // therefore has to be one that no element can hold.
    if (shown != value)
        shown = mixed;
}

// Any state other than 0 and 1 leaves the flag as it is. The mixed state 2 relies on this, and
// ApplyProperties also passes 2 for "not changed by the user".
void ApplyCheck(uint16_t& flags, uint16_t bit, int state) {
    if (state == 0)
        flags = uint16_t(flags & ~bit);
    else if (state == 1)
        flags = uint16_t(flags | bit);
}

// Null for a key without a definition. Callers then work with an end count of -1, which is neither
// "no ends" nor a track.
CGleisDef* DefOf(const CGleis* e) {
    return e ? TheTrackApp().FindGleisDef(e->m_nKey) : nullptr;
}

std::string NameOf(const CGleis& e, const CGleisDef* def) {
    if (!def)
        return {};
    std::string title = def->GetTitle();
    if (def->IsFlexTurnout()) {
        TurnoutRecord radii;
        MakeFlexTurnoutDescription(*def, e.m_fExtraFloat, &radii);
        // The radii depend on how far this element is bent, so they are computed from its extra
        // float and not taken from the definition.
        title = Format("%s (R%.0f/%.0f)", title, radii.values[3], radii.values[4]);
    }
    if (def->IsSpante()) {
        float offset = 0, length = 0;
        if (GetMeasureLength(*def, offset, length)) {
            // GetMeasureLength gives half the length and an angle in degrees relative to the
            // element. With a half length of 250 along the x axis at (1000, 500) the title reads
            // "500mm, (750/500) - (1250/500)".
            const float h = offset * kDegToRad + e.m_angle;
            const float dx = std::cos(h) * length, dy = std::sin(h) * length;
            title = Format("%imm, (%i/%i) - (%i/%i)", RoundInt(2.0f * length), RoundInt(e.m_x - dx),
                           RoundInt(e.m_y - dy), RoundInt(e.m_x + dx), RoundInt(e.m_y + dy));
        }
    }
    return def->m_strDesignation + ": " + title;
}

void FillGeneral(GeneralValues& g, const CGleis& e, bool withEnds) {
    g.layer = e.m_nLayer;
    g.itemVisible = FlagState(e.m_wFlags, kFlagItemNumber);
    g.itemBelow = FlagState(e.m_wFlags, kFlagItemNumberAbove);
    g.fixed = FlagState(e.m_wFlags, kFlagFixed);
    g.tunnel = FlagState(e.m_wFlags, kFlagTunnel);
    g.bridge = FlagState(e.m_wFlags, kFlagBridge);
    g.deviceId = FlagState(e.m_wFlags, kFlagDeviceIds);
    g.frameCutout = FlagState(e.m_wFlags, kFlagFrameCutout);
    g.info = e.m_strText;
    g.fileLink = e.m_strText2;
    g.colour = e.m_colour;
    // Elements with ends store 0 for "no colour" and 1 for black, because black's own value 0 is
    // taken. The page gets kNoColour and 0 instead, and ApplyProperties maps them back the same
    // way.
    if (withEnds)
        g.colour = e.m_colour == 0 ? platform::kNoColour : e.m_colour == 1 ? 0 : e.m_colour;
    g.secondColour = e.m_colour2;
    g.lineThickness = e.m_nKindValue;
}

// The name is not merged: the page keeps that of the first target. Layer and line thickness use -1
// as their mixed value, which the write-back refuses along with any other negative number.
void MergeGeneral(GeneralValues& g, const GeneralValues& o) {
    Merge(g.layer, o.layer, -1);
    for (auto [a, b] : {std::pair{&g.itemVisible, o.itemVisible},
                        {&g.itemBelow, o.itemBelow},
                        {&g.fixed, o.fixed},
                        {&g.tunnel, o.tunnel},
                        {&g.bridge, o.bridge},
                        {&g.deviceId, o.deviceId},
                        {&g.frameCutout, o.frameCutout}})
        Merge(*a, b, 2);
    Merge(g.info, o.info, std::string(kMixedText));
    Merge(g.fileLink, o.fileLink, std::string(kMixedText));
    Merge(g.colour, o.colour, kColourMixed);
    Merge(g.secondColour, o.secondColour, kColourMixed);
    Merge(g.lineThickness, o.lineThickness, -1);
}

// The pieces with a cable anchored at one of their terminals 0 to 3 (bit 1) and at terminal 2
// (bit 2), found in one pass over the plan.
using WiredPieces = std::unordered_map<const CGleis*, int>;
// Bits that add up per piece: cables at terminals 1 and 2 leave 3 in the map.
constexpr int kWiredTerminals = 1, kWiredMiddleRail = 2;

// One pass for the whole command, so that asking about a target is a lookup and not another search
// through all cables.
WiredPieces FindWiredPieces(const CTrackDoc& doc) {
    WiredPieces wired;
    auto add = [&](const CGleis* piece, int terminal) {
        if (terminal >= 0 && terminal <= 3)
            wired[piece] |= kWiredTerminals | (terminal == 2 ? kWiredMiddleRail : 0);
    };
    for (const auto& c : doc.Elements())
        if (IsLaidCable(*c)) {
            // A laid cable has no use for heights here: the two fields hold the terminal numbers
            // of its anchors, m_nHeight0 for the first and m_nHeight1 for the second.
            add(c->m_pAnchor1, c->m_nHeight0);
            add(c->m_pAnchor2, c->m_nHeight1);
        }
    return wired;
}

bool IsWired(const WiredPieces& wired, const CGleis& e, int what) {
    const auto it = wired.find(&e);
    return it != wired.end() && (it->second & what) != 0;
}

// Pieces whose article carries terminals or a middle rail have that property fixed by the
// electrical model, and so do pieces with a cable at those terminals (hiding the terminals or
// the third rail would cut the cable off): the box is not offered for change.
bool TerminalsFixed(const WiredPieces& wired, const CGleis& e) {
    return IsTerminalArticle(e.m_nKey) || IsWired(wired, e, kWiredTerminals);
}
bool MiddleRailFixed(const WiredPieces& wired, const CGleis& e) {
    return IsMiddleRailArticle(e.m_nKey) || IsWired(wired, e, kWiredMiddleRail);
}

void FillElectrical(ElectricalValues& v, const WiredPieces& wired, const CGleis& e) {
    v.showConnections = FlagState(e.m_wFlags, kFlagTerminals);
    v.connectRails = FlagState(e.m_wFlags, kFlagBothRails);
    v.centreConductor = FlagState(e.m_wFlags, kFlagMiddleRail);
    // These tell the sheet which boxes to offer. ApplyProperties does not rely on them and asks
    // TerminalsFixed and MiddleRailFixed again for each element.
    v.showConnectionsEnabled = !TerminalsFixed(wired, e);
    v.centreConductorEnabled = !MiddleRailFixed(wired, e);
}

void MergeElectrical(ElectricalValues& v, const ElectricalValues& o) {
    // One target with a fixed property is enough to disable the box for all.
    v.showConnectionsEnabled = v.showConnectionsEnabled && o.showConnectionsEnabled;
    v.centreConductorEnabled = v.centreConductorEnabled && o.centreConductorEnabled;
    Merge(v.showConnections, o.showConnections, 2);
    Merge(v.connectRails, o.connectRails, 2);
    Merge(v.centreConductor, o.centreConductor, 2);
}

bool IsModuleTransition(const CGleis& e) {
    return e.m_nKey == TheTrackApp().GetModuleSymbolNumber();
}

int ElementsWithKey(const CTrackDoc& doc, uint16_t key) {
    int n = 0;
    for (const auto& e : doc.Elements())
        n += e->m_nKey == key ? 1 : 0;
    return n;
}

// Carries the height at each connected end on to the neighbour there. With skipMarked the marked
// neighbours are left out: they are targets themselves and get their height from their own turn in
// ApplyProperties.
void PassHeightsOn(CTrackDoc& doc, CGleis* e, bool skipMarked) {
    for (int i = 0; i < static_cast<int>(e->m_arrEndLinks.size()); ++i) {
        CGleis* n = e->m_arrEndLinks[static_cast<size_t>(i)];
        if (n == nullptr || (skipMarked && n->m_bMarked))
            continue;
        PropagateHeight(doc, e, i, e->EndHeight(doc, i));
    }
}

// The symbol height page's write-back for one element (modes as on the page).
void WriteSymbolHeight(const Symbol3dValues& v, CGleis* e, const CGleisDef* def) {
    // Without a definition ends is -1, so noEnds is false and modes 1 and 2 take the branches for
    // neither two nor no ends.
    const int ends = def ? def->m_nEndCount : -1;
    const bool noEnds = ends == 0;
    const bool freehand = def && def->IsFreehandLine();
    switch (v.mode) {
    case 0:
        // A correction is a small number in m_nHeight1, read back as such by BuildPropertyRequest
        // as long as it is at most 999.
        if (noEnds && !freehand)
            e->m_nHeight1 = v.correction;
        break;
    case 1:
        e->m_nHeight0 = v.height;
        // With two ends both heights are the same. A symbol without ends marks an absolute height
        // by adding 10000: 120 is stored as 10120 and shown as 120 again. For other pieces the
        // field goes to 0; with three or four ends it is the grade.
        e->m_nHeight1 = ends == 2 ? v.height : (noEnds && !freehand) ? v.height + 10000 : 0;
        break;
    case 2:
        e->m_nHeight0 += v.change;
        // A second height moves along only where it is a height: 10120 with a change of 30 becomes
        // 10150, while a correction such as 15 is relative already and stays.
        if (ends == 2 || (noEnds && e->m_nHeight1 > 1000))
            e->m_nHeight1 += v.change;
        break;
    default:
        break;
    }
}

// The height page on a framework side: its backdrops take the height (mode 1) or move by the
// change (mode 2).
void WriteBackdropHeights(CTrackDoc& doc, CGleis* e, const CGleisDef& def, const Symbol3dValues& v) {
    // Mode 0 is a correction relative to something else, which a backdrop's base has no field for.
    if (v.mode != 1 && v.mode != 2)
        return;
    BackdropValues b;
    b.Parse(def);
    // Leaves before SetOwnDescription, so a side without backdrops does not get a definition of
    // its own for nothing.
    if (b.list.empty())
        return;
    for (BackdropRecord& backdrop : b.list) {
        int32_t& base = backdrop.m_nValues[BackdropValues::kBase];
        // Bases 100 and 250 become 70 and 220 with a change of -30, and both become 500 when the
        // height 500 is set.
        base = v.mode == 1 ? v.height : base + v.change;
    }
    SetOwnDescription(doc, e, b.WithBackdrops(def));
}

// The cable's colour becomes its circuit's (flag 0x0800) or stops being it; the cable that gave
// the circuit its colour so far gives it up.
void ChooseCircuitColour(CTrackDoc& doc, CGleis& cable, bool own) {
    CircuitColourEntry entry;
    // The old owner loses the flag before this cable gets it. The old owner may be this very
    // cable, and in the other order it would lose the flag just set.
    if (doc.Circuits().LookupCircuitColour(cable.m_nCableCircuit, entry) && entry.cable != nullptr)
        entry.cable->m_wFlags = uint16_t(entry.cable->m_wFlags & ~kFlagOwnCableColour);
    ApplyCheck(cable.m_wFlags, kFlagOwnCableColour, own ? 1 : 0);
}

} // namespace

// The size is tested before the fourth character is read. "18xA" passes, "18xs" does not. Every
// piece accepted here is also generated track, so callers have to ask this question first.
bool IsEditableFlexPiece(const CGleisDef& def) {
    return CGleisDef::IsOwnNumber(def.m_nKey) && def.IsGeneratedTrack() && !def.HasNeuparaRecord() &&
           def.m_strModelFile.size() >= 4 &&
           std::string_view("xwgABCDEFGHI").find(def.m_strModelFile[3]) != std::string_view::npos;
}

// Matches a text such as "I2,I1,": one character between 'I' and the comma, so a kind of two
// digits would no longer be recognised as a building.
bool IsBuilding(const CGleisDef& def) {
    const std::string& d = def.m_strDescription;
    return def.m_fFirstNumber == 0.0f && d.size() >= 3 && d[0] == 'I' && d[2] == ',';
}

bool StructureValues::Parse(const std::string& d) {
    int k = 0, h = 0, l = 0, w = 0;
    long c = 0;
    // Reads only the leading numbers. The outline behind them is not parsed, since
    // BuildDescription derives it from the same numbers. Unless all five read, the present values
    // stay.
    if (platform::ScanC(d, "I%i,I%i,I%li,IL%i,ITp+,%i,", &k, &h, &c, &l, &w) != 5)
        return false;
    kind = k, floors = h, colour = uint32_t(c), x = l, y = w;
    return true;
}

std::string StructureValues::BuildDescription() const {
    const long c = long(colour);
    // The head carries all five values for every kind, so Parse gets the colour back even where
    // the outline below does not use it.
    std::string d = Format("I%i,I%i,I%li,IL%i,ITp+,%i,", kind, floors, c, x, y);
    if (kind == 2)
        return d + Format("ITp+,%i,ITp+,%i,I225,Tp,%i,Tp-,%i,AL%i,S,#\n", x, y, y / 2, x / 2, x / 2);
    if (kind == 3) {
        const int ridge = RoundInt(float(y) * 0.5f / 0.766f);
        // For x 100 and y 80 the ridge is 52 and b is 33. The halves are written as b / 2 and b -
        // b / 2, here 16 and 17, so that they add up to b when it is odd.
        const int b = RoundInt(float(x) - float(y) * 0.839f);
        return d + Format("ITp+,%i,ITp+,%i,I225,T140,%i,D80,%i,T-50,%i,AL%i,D50,%i,T-50,%i,S,#\n", x, y,
                          ridge, ridge, b / 2, b - b / 2, ridge, ridge);
    }
    return d + Format("ITp+,%i,ITp+,%i,I%li,NTp+,%i,Tp+,%i,Tp-,0,ANS,#\n", x, y, c, x / 2, y / 2);
}

namespace {
// Used for reading and for writing, which keeps the two in step. PropertyMaskOf holds the same
// pattern a second time and has to be changed with it.
constexpr const char* kPlatformRecord = "NSbahnsteig,S%i,S%i,S%i;%i;%i;%li,N";
// The position in this table is the surface index of the page; the number is what stands in the
// description. Reordering the rows changes the page's choices but not the meaning of saved plans.
constexpr int32_t kSurfaceCodes[PlatformValues::kSurfaces] = {0x999999, -17, -18, -19, -20, -21, -22, -6,
                                                              -7,       -16, -15, 0,   1,   2,   8,   5};
} // namespace

int32_t PlatformValues::SurfaceCodeAt(int position) {
    return position >= 0 && position < kSurfaces ? kSurfaceCodes[position] : kSurfaceCodes[0];
}

// An unknown code shows as the first surface. Parse keeps the code itself in surfaceCode, so
// Rebuild writes it back as long as the code is left alone.
int PlatformValues::SurfacePositionOf(int32_t code) {
    for (int i = 0; i < kSurfaces; ++i)
        if (kSurfaceCodes[i] == code)
            return i;
    return 0;
}

bool PlatformValues::Parse(const std::string& d) {
    const size_t at = d.find("NSbahnsteig");
    if (at == std::string::npos)
        return false;
    int v[5] = {};
    long code = 0;
    if (platform::ScanC(d.substr(at), kPlatformRecord, &v[0], &v[1], &v[2], &v[3], &v[4], &code) != 6)
        return false;
    height = v[0], generatedTrack = v[1], distance = v[2], width = v[3];
    // The fifth number packs four values: 0x050381 gives texture 1, edge stone 1, secondary
    // distance 3 and railing distance 5. Bits outside these fields are not kept, so Rebuild drops
    // them.
    edgeTexture = v[4] & 0x7F;
    edgeStone = (v[4] >> 7) & 1;
    secondaryDistance = (v[4] >> 8) & 0x7F;
    railingDistance = (v[4] >> 16) & 0x7F;
    surfaceCode = int32_t(code);
    surfaceIndex = SurfacePositionOf(surfaceCode);
    return true;
}

std::string PlatformValues::Rebuild(const std::string& d) const {
    PlatformValues old;
    const size_t at = d.find("NSbahnsteig");
    const size_t end = d.find(",N", at == std::string::npos ? 0 : at);
    // A text without a complete, readable record comes back as it was. The old values are needed
    // below to find the fills that used the old surface.
    if (at == std::string::npos || end == std::string::npos || !old.Parse(d))
        return d;
    const int packed = (edgeTexture & 0x7F) + (edgeStone ? 0x80 : 0) + 0x100 * (secondaryDistance & 0x7F) +
                       0x10000 * (railingDistance & 0x7F);
    // The pattern ends with ",N" itself, so the rest of the old text is taken from two characters
    // after the place where that was found.
    std::string out =
        d.substr(0, at) +
        Format(kPlatformRecord, height, generatedTrack, distance, width, packed, long(surfaceCode)) +
        d.substr(end + 2);
    // The outline is filled with the surface: its fill commands follow the new code.
    const std::string was = Format("I%li,", long(old.surfaceCode)), now = Format("I%li,", long(surfaceCode));
    // Each search goes on behind the text just written, so a replacement is not looked at again.
    // With surface -17, "10066329,NI10066329," becomes "-17,NI-17,".
    for (size_t p = out.find(was, at); p != std::string::npos; p = out.find(was, p + now.size()))
        out.replace(p, was.size(), now);
    return out;
}

// Packs the chosen look into one number whose range tells the look: 0 and up is a colour, -1 to
// -32 a pattern, then down to -200 no style or an addition, and below that a wall. SetStyleCode
// splits along the same borders, so both have to change together.
long FreehandValues::StyleCode() const {
    switch (look) {
    case 1:
        return long(colour);
    case 2:
        return -1 - pattern;
    case 3: {
        // Texture 0, thickness 10 and a cover give 33 + 2560 + 65536, written as -68129. A
        // thickness from 1 to 255 keeps the code below -200 and out of the flag bits.
        long code = -(((wallTexture + 33) & 0xFF) | (long(thickness) << 8));
        code -= cover ? 0x10000 : 0;
        code -= railing ? 0x20000 : 0;
        code -= taper ? 0x40000 : 0;
        code -= pillars ? 0x80000 : 0;
        return code;
    }
    default:
        return kNoCode - addition;
    }
}

void FreehandValues::SetStyleCode(long code) {
    // Only the fields of the look found are set; those of the other looks keep what they held.
    if (code >= 0) {
        look = 1, colour = uint32_t(code);
    } else if (code >= -32) {
        look = 2, pattern = int(-1 - code);
    } else if (code >= -200) {
        // Codes between -33 and kNoCode would give a negative addition and are taken as 0.
        look = 0, addition = std::max(0, int(kNoCode - code));
    } else {
        const long n = -code;
        look = 3;
        wallTexture = int(n & 0xFF) - 33;
        thickness = int((n >> 8) & 0xFF);
        cover = (n & 0x10000) ? 1 : 0;
        railing = (n & 0x20000) ? 1 : 0;
        taper = (n & 0x40000) ? 1 : 0;
        pillars = (n & 0x80000) ? 1 : 0;
    }
}

namespace {
// Where the style code "I%li," stands just before the closing "#": its 'I' and the code. Shape
// commands also use 'I', so a code counts only in that place.
bool FindStyleCode(const std::string& d, size_t& at, long& code) {
    // Takes the last 'I' and then checks that nothing but the closing follows the number. In
    // "IT0.00,0,PL100.0,#" a 'T' follows, so strtol reads nothing, end stays at the start, and no
    // code is found.
    at = d.rfind('I');
    if (at == std::string::npos)
        return false;
    char* end = nullptr;
    code = std::strtol(d.c_str() + at + 1, &end, 10);
    const std::string_view rest(end);
    return end != d.c_str() + at + 1 && (rest == ",#\n" || rest == ",#");
}
} // namespace

bool FreehandValues::Parse(const std::string& d) {
    size_t at = 0;
    long code = 0;
    // Without a code the object is left untouched, so the defaults stand for "no style".
    if (!FindStyleCode(d, at, code))
        return false;
    SetStyleCode(code);
    return true;
}

std::string FreehandValues::Rebuild(const std::string& d) const {
    size_t at = 0;
    long old = 0;
    std::string head;
    if (FindStyleCode(d, at, old))
        head = d.substr(0, at);
    else
        head = d.substr(0, std::min(d.size(), d.rfind('#')));
    const long code = StyleCode();
    // No style is written as no code at all. With pattern 2, "IT0.00,0,PL100.0,#" becomes
    // "IT0.00,0,PL100.0,I-3,#". The result ends in "#" and a line break even if the old text had
    // no break.
    return head + (code == kNoCode ? std::string() : Format("I%li,", code)) + "#\n";
}

namespace {
// Cables and lines with their own description: colours only while the electric test runs, when
// the cable's circuit may also take the colour chosen here.
uint32_t OwnDescriptionMask(const CTrackDoc& doc, const CGleis& e) {
    if (!doc.m_bElectricTest)
        return Bits({2, 3, 6});
    return Bits({2, 3, 6, 7, 8}) | (e.m_nCableCircuit > 0 ? PmBit(kPmCable) : 0u);
}
} // namespace

// Decides by the first test that matches, so their order is part of the rule: ends first, catenary
// wire before own descriptions, special symbols next and the plain symbol last. Bit 19 also
// decides in ApplyProperties whether the element gets kFlagAbsoluteHeight, even when no height
// page is shown.
uint32_t PropertyMaskOf(const CTrackDoc& doc, const CGleis& e, const CGleisDef* def) {
    if (!def)
        return e.HasOwnDescription() ? OwnDescriptionMask(doc, e) : Bits({0, 1, 3, 5, 6, 7, 9});
    const int ends = def->m_nEndCount;
    if (ends >= 1) {
        uint32_t m = Bits({0, 3, 4, 5, 7, 9, 19});
        // An editable flex piece is generated track too; asked in the other order it would not get
        // its flex page.
        if (IsEditableFlexPiece(*def))
            m |= PmBit(kPmFlex);
        else if (def->IsGeneratedTrack())
            m |= PmBit(kPmItemNumber);
        else
            m |= Bits({1, 11, 29});
        // Exactly two ends give a height profile; any other number of ends gives the 3D page with
        // one height.
        m |= ends == 2 ? PmBit(kPmProfile) : PmBit(kPmPiece3d);
        return m;
    }
    if (def->IsCatenaryWire())
        return Bits({0, 1, 3, 6, 7});
    if (e.HasOwnDescription())
        return OwnDescriptionMask(doc, e);
    if (def->IsSpante())
        return Bits({0, 5, 6, 7, 9});
    if (def->IsLegend())
        return Bits({0, 5, 7, 13});
    if (def->IsFreehandLine())
        return Bits({0, 5, 6, 7, 9, 14, 19});
    if (def->IsElevationMarker())
        return Bits({0, 5, 6, 7, 9, 15});
    if (IsBuilding(*def))
        return Bits({0, 1, 5, 6, 7, 9, 18, 19, 26});
    if (def->IsPlatform()) {
        int v[6];
        const bool reads = platform::ScanC(def->m_strDescription, "NSbahnsteig,S%i,S%i,S%i;%i;%i;%li,N",
                                           &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6;
        return Bits({0, 5, 6, 7, 9}) | (reads ? PmBit(kPmPlatform) : 0u);
    }
    if (def->IsCamera())
        return Bits({0, 5, 6, 7, 9, 18, 19, 21});
    if (def->IsImage())
        return Bits({0, 5, 6, 7, 9, 22});
    if (def->IsConnectionPoint())
        return Bits({0, 5, 9, 23});
    if (def->IsPlatte()) {
        float a = 0, b = 0, c = 0;
        // "T0,0,Dp,500," is a straight side and also gets the roof pitch (bit 25); "NT0,500,T45,"
        // is a curved one and does not. Other plates fall through to the plain fields.
        if (platform::ScanC(def->m_strDescription, "T%f,0,Dp,%f,", &a, &b) == 2)
            return Bits({0, 5, 6, 7, 9, 19, 24, 25, 28});
        if (platform::ScanC(def->m_strDescription, "NT%f,%f,T%f,", &a, &b, &c) == 3)
            return Bits({0, 5, 6, 7, 9, 19, 24, 28});
        return Bits({0, 5, 6, 7, 9});
    }
    // The search in the description starts at 1, so at least one character has to stand before
    // ".fwk" there.
    if (def->m_strDescription.find(".fwk", 1) != std::string::npos ||
        def->m_strModelFile.find(".fwk") != std::string::npos)
        return Bits({0, 1, 3, 5, 6, 7, 9, 18, 19});
    if (def->IsDimension()) {
        // A text is assumed where a comma follows the first 'S', as in "NS100,ZL50.00,"; without
        // it there would be nothing for the dimension page to show.
        const size_t s = def->m_strDescription.find('S');
        const bool text = s != std::string::npos && def->m_strDescription.find(',', s) != std::string::npos;
        return Bits({0, 3, 5, 6, 7, 9}) | (text ? PmBit(kPmDimension) : 0u);
    }
    return Bits({0, 1, 3, 5, 6, 7, 9});
}

bool PropertyRequest::Has(int page) const {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

// ---- page values read from and written to descriptions ----

bool CameraValues::Parse(const std::string& d) {
    const size_t at = d.find("NSkamera;");
    int a = 0, z = 0, dist = 0;
    if (at == std::string::npos ||
        platform::ScanC(std::string_view(d).substr(at), "NSkamera;%i;%i;%i,N", &a, &z, &dist) != 3)
        return false;
    // Numbers outside the ranges are pulled to the nearest limit, so an angle of 0 is shown as 1
    // and the page starts from values it allows.
    angle = std::clamp(a, 1, 89);
    zoom = std::clamp(z, 1, 60);
    distance = std::clamp(dist, 1, 1000);
    return true;
}

std::string CameraValues::BuildDescription() const {
    // The record stands first and the drawing follows directly. Its line is ten times the
    // distance: 150 gives "...;150,NL1500,".
    const std::string marker = Format("NSkamera;%i;%i;%i,N", angle, zoom, distance);
    return Format("%sL%i,ITp+,20,ITp-,12,ITp-,20,AL20,ITp-,12,ITp-,20,I56540,L6,Dp-,12,L-12,Tp-,12,#",
                  marker.c_str(), distance * 10);
}

bool ImageValues::Parse(const std::string& d) {
    int w = 0, h = 0, n = 0;
    float r = 0;
    std::string f;
    // The name runs up to the next comma, so a file name cannot contain one. All five parts have
    // to read, otherwise the values stay as they are.
    if (platform::ScanC(d, "AG%i,%i,%f,%i,%[^,]", &w, &h, &r, &n, &f) != 5)
        return false;
    width = w, height = h, ratio = r, number = n;
    // The file name ends before the closing '#'.
    if (!f.empty() && f.back() == '#')
        f.pop_back();
    file = f;
    return true;
}

std::string ImageValues::BuildDescription() const {
    return Format("AG%i,%i,%.4f,%i,", width, height, double(ratio), number) + file + ",#";
}

// The page works with the row in this list, the description with the number. BuildDescription and
// Parse translate between them, so the order may change without touching saved plans.
const std::vector<int>& ConnectionValues::InputPotentials() {
    static const std::vector<int> list{0,  1,    2,    8,    5,    6,    10,   11,   12,   13,   14, 26,
                                       35, 1000, 1001, 1002, 1003, 1004, 1005, 1007, 1008, 1009, 100};
    return list;
}

const std::vector<int>& ConnectionValues::OutputPotentials() {
    // Has no 0: Parse takes an output number below 1 as the sign that the point is an input.
    static const std::vector<int> list{1,  2,  8,  5,  6,  10, 11, 12, 13, 14,
                                       26, 35, 34, 60, 76, 77, 90, 91, 100};
    return list;
}

const std::array<ConnectionValues::Colour, 12>& ConnectionValues::Colours() {
    // Red goes to the low byte and blue to the third, the order of a Windows COLORREF. The first
    // number of each row below is the colour's letter counted from 'a': 19 is 't', red.
    auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
    static const std::array<Colour, 12> table{{{0, rgb(255, 255, 255)},
                                               {4, rgb(255, 255, 0)},
                                               {6, rgb(80, 80, 80)},
                                               {8, rgb(166, 0, 166)},
                                               {11, rgb(0, 0, 255)},
                                               {13, rgb(0, 255, 0)},
                                               {14, rgb(255, 128, 0)},
                                               {17, rgb(128, 64, 0)},
                                               {18, rgb(220, 220, 220)},
                                               {19, rgb(255, 0, 0)},
                                               {20, rgb(128, 128, 128)},
                                               {22, rgb(0, 106, 0)}}};
    return table;
}

void ConnectionValues::Parse(const std::string& d, float angleRadians) {
    int out = 0, in = 0;
    char letter = 0;
    std::string text;
    // The name is read up to the next comma, at most 50 characters. Even when the text does not
    // read, the direction further down is still taken from the angle.
    if (platform::ScanC(d, "X1,1,%i,%i,_%c,%50[^,]", &out, &in, &letter, &text) == 4) {
        name = text;
        // A letter or a potential that is not in its table becomes -1. IsComplete then fails, and
        // the description is not rebuilt from a half-known state.
        colour = -1;
        for (size_t i = 0; i < Colours().size(); ++i)
            if (Colours()[i].index == letter - 'a')
                colour = int(i);
        auto rowOf = [](const std::vector<int>& list, int code) {
            auto it = std::find(list.begin(), list.end(), code);
            return it == list.end() ? -1 : int(it - list.begin());
        };
        if (out < 1) {
            output = 0;
            potential = rowOf(InputPotentials(), in);
        } else {
            output = 1;
            potential = rowOf(OutputPotentials(), out);
        }
    }
    const float degrees = angleRadians * kRadToDeg;
    const int r = RoundInt(degrees / 45.0f);
    // Only multiples of 45 degrees count as one of the eight directions. An angle of 90 gives 2
    // and -45 gives -1 + 8 = 7, while 91 is off by more than 0.2 and leaves the direction as it
    // was.
    if (std::fabs(degrees - float(r) * 45.0f) <= 0.2f)
        direction = r < 0 ? r + 8 : r % 8;
}

// Guards the indexing in BuildDescription. Which list limits the potential depends on output, so a
// row valid for an input may be out of range for an output.
bool ConnectionValues::IsComplete() const {
    const auto& list = output == 0 ? InputPotentials() : OutputPotentials();
    return output >= 0 && potential >= 0 && potential < int(list.size()) && colour >= 0 &&
           colour < int(Colours().size()) && !name.empty();
}

std::string ConnectionValues::BuildDescription() const {
    // Callers have to ask IsComplete before they store the result, because an empty text is not a
    // usable description.
    if (!IsComplete())
        return {};
    const int code = (output == 0 ? InputPotentials() : OutputPotentials())[size_t(potential)];
    std::string text = name;
    // A comma would end the name field early when the text is read, so each is written as another
    // character. Parse does not turn it back.
    for (char& c : text)
        if (c == ',')
            c = '\xA1';
    const char letter = char('a' + Colours()[size_t(colour)].index);
    // One of the two numbers is 0, and that tells Parse the kind. Output 10, red and "Trafo" give
    // "X1,1,10,0,_t,Trafo,HNTp+,2,Tp-,5,NA#".
    return Format("X1,1,%i,%i,_%c,", output == 1 ? code : 0, output == 0 ? code : 0, letter) + text +
           ",HNTp+,2,Tp-,5,NA#";
}

// Returns a definition that may be changed without touching other elements. If the present one is
// shared or not an own number, it is cloned and the element moved to the clone, so callers must go
// on with the returned pointer. Null means no definition or no free number, and the element is
// then unchanged.
CGleisDef* OwnDefinition(CTrackDoc& doc, CGleis* e) {
    CTrackDocApp& app = TheTrackDocApp();
    CGleisDef* def = app.FindGleisDef(e->m_nKey);
    if (!def)
        return nullptr;
    const bool own =
        CGleisDef::IsOwnNumber(e->m_nKey) && e->m_nVariant >= 0 && ElementsWithKey(doc, e->m_nKey) == 1;
    if (own)
        return def;
    const uint16_t number = app.FindFreeOwnNumber();
    if (number == 0)
        return nullptr;
    CGleisDef* copy = app.GetGleisList().Add(def->CloneWithKey(number));
    // The list owns the clone, but it is found by key through this map; without the entry the
    // element's new key would lead nowhere.
    app.m_mapKeyToDef[number] = copy;
    if (e->m_nVariant < 0)
        e->m_nVariant = 0; // the copy is this element's own: it goes with it
    e->m_nKey = number;
    return copy;
}

bool SetOwnDescription(CTrackDoc& doc, CGleis* e, const std::string& description) {
    const CGleisDef* found = TheTrackDocApp().FindGleisDef(e->m_nKey);
    if (!found)
        return false;
    // Unchanged text counts as success without making a copy, so an element keeps sharing its
    // definition until it really differs.
    if (found->m_strDescription == description)
        return true;
    CGleisDef* def = OwnDefinition(doc, e);
    if (!def)
        return false;
    def->m_strDescription = description;
    // The recorded ends belong to the old shape. They are removed first and then computed again
    // from the new description.
    doc.RemoveEndPositions(e);
    doc.RecalcElementEnds(e);
    return true;
}

// ---- the command ----

PropertyRequest BuildPropertyRequest(CTrackDoc& doc, std::vector<CGleis*>* targetsOut) {
    PropertyRequest r;
    std::vector<CGleis*> targets;
    // Marks win over the current element. The targets come in plan order, and the first of them
    // supplies the values shown.
    if (doc.m_nMarkedCount > 0) {
        for (const auto& e : doc.Elements())
            if (e->m_bMarked)
                targets.push_back(e.get());
    } else if (CGleis* current = doc.GetCurrentPos()) {
        targets.push_back(current);
    }
    r.targetCount = int(targets.size());
    if (targetsOut)
        *targetsOut = targets;
    // Without a target the request has no pages at all, not even the general one.
    if (targets.empty())
        return r;
    // A cable's circuit and the colour its circuit was given are the model's: bring it up to date.
    if (doc.m_bElectricTest)
        doc.RefreshCircuits();

    const WiredPieces wired = FindWiredPieces(doc);
    uint32_t andMask = 0xFFFFFFFFu, orMask = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        CGleis& e = *targets[i];
        const CGleisDef* def = DefOf(&e);
        const int ends = def ? def->m_nEndCount : -1;
        const uint32_t m = PropertyMaskOf(doc, e, def);
        andMask &= m;
        orMask |= m;
        GeneralValues g;
        FillGeneral(g, e, ends >= 1);
        ElectricalValues el;
        FillElectrical(el, wired, e);
        if (i == 0) {
            r.placeBeside = &e;
            r.general = g;
            r.general.name = NameOf(e, def);
            r.electrical = el;
            CircuitColourEntry chosen;
            // With the electric test on, a cable shows the colour chosen for its circuit, which
            // may come from another cable. The circuits must have been refreshed above for this
            // lookup.
            if (Has(m, kPmCable) && doc.Circuits().LookupCircuitColour(e.m_nCableCircuit, chosen)) {
                r.general.colour = chosen.colour;
                r.general.secondColour = chosen.second;
                r.general.ownColour = true;
            }
            if (Has(m, kPmProfile))
                r.profile = HeightProfile(&doc, &e);
            if (Has(m, kPmPiece3d)) {
                r.piece3d.height = e.m_nHeight0;
                if (ends == 3 || ends == 4) {
                    // The grade is stored in tenths: 25 is shown as 2.5, and ApplyProperties
                    // multiplies by 10 and rounds. It writes the grade only when element is set,
                    // so pieces with other end counts keep their second height.
                    r.piece3d.grade = float(e.m_nHeight1) * 0.1f;
                    r.piece3d.element = &e;
                }
            }
            if (Has(m, kPmSymbol3dRel)) {
                // The counterpart of WriteSymbolHeight: above 999 the field is an absolute height
                // plus 10000, otherwise a correction.
                if (e.m_nHeight1 > 999)
                    r.symbol3d.mode = 1, r.symbol3d.height = e.m_nHeight1 - 10000;
                else
                    r.symbol3d.mode = 0, r.symbol3d.correction = e.m_nHeight1;
            } else if (Has(m, kPmSymbol3dAbs)) {
                r.symbol3d.mode = 1, r.symbol3d.height = e.m_nHeight0;
                // A framework side stands as high as its first backdrop.
                if (def && def->IsPlatte()) {
                    // For a plate the element's own height field is not what counts; the base of
                    // the first backdrop replaces it.
                    BackdropValues backdrops;
                    backdrops.Parse(*def);
                    if (!backdrops.list.empty())
                        r.symbol3d.height = backdrops.list.front().m_nValues[BackdropValues::kBase];
                }
            }
            if (def && Has(m, kPmCamera))
                r.camera.Parse(def->m_strDescription);
            if (def && Has(m, kPmImage))
                r.image.Parse(def->m_strDescription);
            if (def && Has(m, kPmConnection))
                r.connection.Parse(def->m_strDescription, e.m_angle);
            if (def && Has(m, kPmFlex))
                r.flex = FlexPageValuesOf(doc, e, *def);
            if (def && Has(m, kPmElevation))
                r.elevation = ElevationOfDescription(def->m_strDescription);
            if (def && Has(m, kPmLegend))
                r.legend.Parse(def->m_strDescription);
            if (def && Has(m, kPmDimension))
                DimensionTextOf(def->m_strDescription, &r.dimension);
            if (def && Has(m, kPmBackdrop))
                r.backdrop.Parse(*def);
            if (def && Has(m, kPmStructure) && r.structure.Parse(def->m_strDescription)) {
                r.structure.description = r.structure.BuildDescription();
                r.structure.userText = def->m_strSecondName;
            }
            if (def && Has(m, kPmPlatform))
                r.platform.Parse(def->m_strDescription);
            if (def && Has(m, kPmFreehand)) {
                r.freehand.Parse(def->m_strDescription);
                // A freehand line uses fields meant for other things elsewhere: the bridge flag
                // for 3D, the item number flag for navigable and the second height for the
                // difference between its ends.
                r.freehand.use3d = (e.m_wFlags & kFlagBridge) ? 1 : 0;
                r.freehand.navigable = (e.m_wFlags & kFlagItemNumberAbove) ? 1 : 0;
                r.freehand.height = e.m_nHeight0;
                r.freehand.heightDifference = e.m_nHeight1;
            }
        } else {
            MergeGeneral(r.general, g);
            MergeElectrical(r.electrical, el);
        }
    }
    r.orMask = orMask;
    uint32_t mask = andMask;
    // A single element, marked or not, is handled through bit 18 alone, so a kind with only bit 19
    // gets no height page when edited by itself.
    if (targets.size() == 1 || doc.m_nMarkedCount == 0) {
        mask &= ~PmBit(kPmSymbol3dAbs);
    } else {
        mask &= kMultiKeep;
        // Some targets have heights and others do not. The page is offered all the same, and
        // ApplyProperties later skips the targets without kFlagAbsoluteHeight.
        if (!Has(mask, kPmSymbol3dAbs) && Has(orMask, kPmSymbol3dAbs)) {
            mask |= PmBit(kPmSymbol3dAbs);
            r.symbol3d.title = "(3D)";
        }
        // The heights of several elements usually differ, so the page starts in the mode that
        // moves each by the same change.
        r.symbol3d.mode = 2;
    }
    // Pages in the order of the tabs.
    if (Has(mask, kPmLegend))
        r.pages.push_back(kPageLegend);
    if (Has(mask, kPmFreehand))
        r.pages.push_back(kPageFreehand);
    if (Has(mask, kPmElevation))
        r.pages.push_back(kPageElevation);
    if (Has(mask, kPmStructure))
        r.pages.push_back(kPageStructure);
    if (Has(mask, kPmPlatform))
        r.pages.push_back(kPagePlatform);
    if (Has(mask, kPmCamera))
        r.pages.push_back(kPageCamera);
    if (Has(mask, kPmImage))
        r.pages.push_back(kPageImage);
    if (Has(mask, kPmConnection))
        r.pages.push_back(kPageConnection);
    if (Has(mask, kPmDimension))
        r.pages.push_back(kPageDimension);
    // Values without a field are emptied here, before ApplyProperties copies the request. Both
    // sides then hold the same, and no difference arises.
    if (!Has(mask, kPmText))
        r.general.info.clear();
    if (!Has(mask, kPmFileLink))
        r.general.fileLink.clear();
    if (!Has(mask, kPmColour))
        r.general.colour = platform::kNoColour;
    r.pages.push_back(kPageGeneral);
    if (Has(mask, kPmBackdrop))
        r.pages.push_back(kPageBackdrop);
    if (Has(mask, kPmRoofPitch))
        r.pages.push_back(kPageRoofPitch);
    if (Has(mask, kPmElectrical))
        r.pages.push_back(kPageElectrical);
    if (Has(mask, kPmFlex))
        r.pages.push_back(kPageFlex);
    if (Has(mask, kPmProfile))
        r.pages.push_back(kPageProfile);
    if (Has(mask, kPmPiece3d))
        r.pages.push_back(kPagePiece3d);
    if (Has(mask, kPmSymbol3dRel) || Has(mask, kPmSymbol3dAbs))
        r.pages.push_back(kPageSymbol3d);
    // The accessories of one turnout, when it is edited alone.
    if (doc.m_nMarkedCount == 0 && targets.size() == 1 && HasAccessoryRecords(*targets.front())) {
        r.pages.push_back(kPageAccessories);
        r.accessories = BuildAccessoryRows(doc, *targets.front(), true);
        r.accessoryDialogAfterInsert = TheTrackDocApp().AccessoryDialogAfterInsert() ? 1 : 0;
    }
    // The terminals of one element edited alone, while the electric test shows the wiring.
    if (doc.m_nMarkedCount == 0 && targets.size() == 1 && doc.m_bElectricTest) {
        // The page is left out when the element has no terminals to list.
        r.connections = doc.ConnectionsOf(*targets.front());
        if (!r.connections.rows.empty())
            r.pages.push_back(kPageConnections);
    }
    r.mask = mask;
    r.general.mask = mask;
    return r;
}

bool AskTurnoutAccessories(CTrackDoc& doc, PropertySheetRunner& runner) {
    CGleis* turnout = doc.GetLastInserted();
    CTrackDocApp& app = TheTrackDocApp();
    // The option was on to get this far, which is why the box below starts checked.
    if (!turnout || !app.AccessoryDialogAfterInsert() || !HasAccessoryRecords(*turnout))
        return false;
    PropertyRequest r;
    r.caption = IDS_TURNOUT_ACCESSORIES_CAPTION;
    r.targetCount = 1;
    r.placeBeside = turnout;
    r.pages = {kPageAccessories};
    r.accessories = BuildAccessoryRows(doc, *turnout, false);
    r.accessoryDialogAfterInsert = 1;
    const bool ok = runner.Run(doc, r);
    // Numbers are formatted and read in the "C" notation from here on, so the locale is set again
    // after the sheet has run.
    platform::UseCNumericLocale();
    if (!ok)
        return false;
    // Stored only after OK; Cancel leaves the option as it was.
    app.SetAccessoryDialogAfterInsert(r.accessoryDialogAfterInsert == 1);
    // The accessories placed are a step of their own (or of the insert that asked for them).
    PlanEdit edit(doc, UndoAction::Properties);
    ApplyAccessoryRows(doc, turnout, r.accessories);
    PlaceTurnoutAccessories(doc, turnout, false);
    // Runs after the rows are applied, so that accessories just placed on this turnout are
    // recorded with the step as well.
    for (const auto& e : doc.Elements())
        if (e->m_pAnchor1 == turnout)
            edit.Touch(e.get());
    edit.Changed();
    doc.SetCircuitsDirty();
    return edit.Commit(0);
}

namespace {

// What was shown, kept to tell what the user changed.
struct Shown {
    // One member per page that is compared as a whole. ApplyProperties fills the struct by
    // position, so a new member needs its value at the same place there. The height profile and
    // the accessory rows have no copy: they are written on every OK.
    GeneralValues general;
    ElectricalValues electrical;
    Piece3dValues piece3d;
    Symbol3dValues symbol3d;
    CameraValues camera;
    ImageValues image;
    ConnectionValues connection;
    FlexPageValues flex;
    int elevation = 0;
    LegendValues legend;
    std::string dimension;
    BackdropValues backdrop;
    StructureValues structure;
    PlatformValues platform;
    FreehandValues freehand;
};

struct MarkState {
    // Holds plain pointers, so it can be used only while none of these elements has been deleted.
    std::vector<std::pair<CGleis*, bool>> marks;
    POSITION current = nullptr;
    int markedCount = 0;
};

MarkState SaveMarks(CTrackDoc& doc) {
    MarkState s;
    for (const auto& e : doc.Elements())
        s.marks.emplace_back(e.get(), e->m_bMarked);
    s.current = doc.GetCurrentPos();
    s.markedCount = doc.m_nMarkedCount;
    return s;
}

void RestoreMarks(CTrackDoc& doc, const MarkState& s) {
    for (auto [e, marked] : s.marks)
        e->m_bMarked = marked;
    // Sets the fields directly. Flags, count and current element have to go back together, since
    // the code chooses its targets by the count and then by the flags.
    doc.Current().element = s.current;
    doc.m_nMarkedCount = s.markedCount;
}

void ClearMarks(CTrackDoc& doc) {
    for (const auto& e : doc.Elements())
        e->m_bMarked = false;
    doc.m_nMarkedCount = 0;
}

} // namespace

void BackdropValues::Parse(const CGleisDef& def) {
    int first = 0, second = 0;
    ParseBackdrops(def, list, first, second);
    roofElevation = first;
    roofAngle = std::abs(second);
    // The sign of the second number is the switch: 30 is a shown roof of 30 degrees, -30 a hidden
    // one, and 0 reads as hidden.
    roofShow = second > 0 ? 1 : 0;
    float a = 0, b = 0, c = 0;
    edgeLength = 0.0f;
    if (platform::ScanC(def.m_strDescription, "T%f,0,Dp,%f,", &a, &b) == 2)
        edgeLength = 2.0f * b;
    else if (platform::ScanC(def.m_strDescription, "NT%f,%f,T%f,", &a, &b, &c) == 3 &&
             std::sin(c * kPi / 180.0f) != 0.0f)
        edgeLength = std::fabs(kPi * b * c / (90.0f * std::sin(c * kPi / 180.0f)));
}

std::string BackdropValues::WithBackdrops(const CGleisDef& def) const {
    const std::string& d = def.m_strDescription;
    const size_t hash = d.find('#');
    // Everything behind the first '#' is replaced and the outline before it stays. A description
    // without '#' gets one, since the backdrops are found behind it.
    std::string out = hash == std::string::npos ? d + "#" : d.substr(0, hash + 1);
    // The sign of the angle tells whether the roof is shown.
    return out + FormatBackdrops(list, roofElevation, roofShow ? roofAngle : -roofAngle);
}

PropertiesResult ApplyProperties(CTrackDoc& doc, PropertySheetRunner& runner) {
    PropertiesResult result;
    std::vector<CGleis*> targets;
    PropertyRequest r = BuildPropertyRequest(doc, &targets);
    if (targets.empty())
        return result;
    // Remembered now, because the profile page sets the count to 0 below and the redraw level
    // still depends on it.
    const bool marked = doc.m_nMarkedCount > 0;
    const Shown shown{r.general,   r.electrical, r.piece3d,   r.symbol3d,  r.camera,
                      r.image,     r.connection, r.flex,      r.elevation, r.legend,
                      r.dimension, r.backdrop,   r.structure, r.platform,  r.freehand};

    // The profile page works on its element alone: it becomes current and the marks go, for the
    // run only. Whatever the sheet does to marks is undone on Cancel.
    const MarkState before = SaveMarks(doc);
    const bool profile = r.Has(kPageProfile);
    if (profile) {
        doc.Current().element = targets.front();
        targets.front()->m_bMarked = false;
        doc.m_nMarkedCount = 0;
        r.profile.Build();
    }
    const bool ok = runner.Run(doc, r);
    platform::UseCNumericLocale();
    if (!ok) {
        RestoreMarks(doc, before);
        return result;
    }
    result.ok = true;
    // Opened only after OK and before the first write, so a cancelled sheet leaves no undo step
    // and an accepted one holds all changes.
    PlanEdit edit(doc, UndoAction::Properties);
    edit.Changed();
    if (profile)
        r.profile.WriteHeights();
    const uint32_t mask = r.mask;
    const GeneralValues& g = r.general;
    const WiredPieces wired = FindWiredPieces(doc);
    bool textChanged = false;
    bool deleted = false;

    for (CGleis* e : targets) {
        // A target may be turned (its connection direction) or changed in shape: its ends are
        // recorded afresh with the step.
        edit.Touch(e);
        CGleisDef* def = DefOf(e);
        const int ends = def ? def->m_nEndCount : -1;
        // The common mask says what the sheet offered; this one says what the single element is
        // capable of. Only the latter may decide about its absolute-height flag.
        const uint32_t own = PropertyMaskOf(doc, *e, def);
        if (Has(own, kPmSymbol3dAbs))
            e->m_wFlags = uint16_t(e->m_wFlags | kFlagAbsoluteHeight);
        else
            e->m_wFlags = uint16_t(e->m_wFlags & ~kFlagAbsoluteHeight);

        // The mixed value -1 is refused here, and an untouched layer is not written, so marked
        // elements on different layers stay where they are.
        if (g.layer >= 0 && g.layer != shown.general.layer && g.layer < CTrackDoc::kLayers)
            e->m_nLayer = g.layer;
        uint16_t& f = e->m_wFlags;
        // Turns "left as shown" into 2, which ApplyCheck ignores. A box shown mixed and not
        // touched thus keeps every element's own state, while a box set to 0 or 1 applies to all
        // targets.
        auto changed = [](int now, int was) { return now != was ? now : 2; };
        if (Has(mask, kPmItemNumber)) {
            ApplyCheck(f, kFlagItemNumber, changed(g.itemVisible, shown.general.itemVisible));
            ApplyCheck(f, kFlagItemNumberAbove, changed(g.itemBelow, shown.general.itemBelow));
        }
        if (Has(mask, kPmFixed))
            ApplyCheck(f, kFlagFixed, changed(g.fixed, shown.general.fixed));
        if (Has(mask, kPmFrameCutout))
            ApplyCheck(f, kFlagFrameCutout, changed(g.frameCutout, shown.general.frameCutout));
        if (Has(mask, kPmTunnel)) {
            const int t = changed(g.tunnel, shown.general.tunnel);
            ApplyCheck(f, kFlagTunnel, t);
            // The tunnel flag is carried on to the docked elements: the second argument is set,
            // the third cleared.
            if (t == 0)
                doc.SetFlagsOfDocked(e, 0, kFlagTunnel);
            else if (t == 1)
                doc.SetFlagsOfDocked(e, kFlagTunnel, 0);
        }
        if (Has(mask, kPmBridge)) {
            const int b = changed(g.bridge, shown.general.bridge);
            ApplyCheck(f, kFlagBridge, b);
            // The end markers have no meaning without the bridge and go with it.
            if (b == 0)
                f = uint16_t(f & ~kFlagBridgeEndMarkers);
        }
        if (Has(mask, kPmDeviceId))
            ApplyCheck(f, kFlagDeviceIds, changed(g.deviceId, shown.general.deviceId));
        // Here the flag belongs to the element alone and is not carried on to docked ones.
        if (Has(mask, kPmOnlyBackdrop) && !Has(mask, kPmTunnel))
            ApplyCheck(f, kFlagTunnel, changed(g.tunnel, shown.general.tunnel));

        // An element that already has the new text is skipped, so textChanged, which raises the
        // redraw level, stands for a real change.
        if (Has(mask, kPmText) && g.info != kMixedText && g.info != shown.general.info &&
            g.info != e->m_strText) {
            e->SetText(g.info);
            textChanged = true;
        }
        if (Has(mask, kPmFileLink) && g.fileLink != kMixedText && g.fileLink != shown.general.fileLink)
            e->m_strText2 = g.fileLink;
        bool colourWritten = false;
        if (Has(mask, kPmColour) && g.colour != kColourMixed && g.colour != shown.general.colour) {
            uint32_t c = g.colour;
            // Back to the stored form for elements with ends: "no colour" becomes 0 and black
            // becomes 1.
            if (ends >= 1)
                c = c == platform::kNoColour ? 0 : c == 0 ? 1 : c;
            e->m_colour = c;
            e->m_colour2 = platform::kNoColour;
            colourWritten = true;
        }
        const bool secondChanged = g.secondColour != shown.general.secondColour;
        // A new first colour resets the second: the page's second colour goes back with it.
        if (Has(mask, kPmStyle) && g.secondColour != kColourMixed && (secondChanged || colourWritten))
            e->m_colour2 = g.secondColour;
        if (Has(mask, kPmStyle) && Has(mask, kPmCable) &&
            (colourWritten || secondChanged || g.ownColour != shown.general.ownColour))
            ChooseCircuitColour(doc, *e, g.ownColour);
        if (Has(mask, kPmKindValue) && g.lineThickness >= 0 && g.lineThickness != shown.general.lineThickness)
            e->m_nKindValue = g.lineThickness;

        if (r.Has(kPageElectrical)) {
            const ElectricalValues& v = r.electrical;
            const int terminals = changed(v.showConnections, shown.electrical.showConnections);
            const int middle = changed(v.centreConductor, shown.electrical.centreConductor);
            // Removing the flag is turned into "leave" where an article or a cable needs it. This
            // is decided per element, so one wired piece does not hold back the others.
            ApplyCheck(f, kFlagTerminals, terminals == 0 && TerminalsFixed(wired, *e) ? 2 : terminals);
            if (terminals == 1)
                TheTrackDocApp().SwitchOnConnectionDisplay();
            ApplyCheck(f, kFlagMiddleRail, middle == 0 && MiddleRailFixed(wired, *e) ? 2 : middle);
            ApplyCheck(f, kFlagBothRails, changed(v.connectRails, shown.electrical.connectRails));
        }
        if (r.Has(kPageCamera) && r.camera != shown.camera)
            SetOwnDescription(doc, e, r.camera.BuildDescription());
        if (r.Has(kPageImage) && r.image != shown.image)
            SetOwnDescription(doc, e, r.image.BuildDescription());
        // An incomplete page does not touch the description, yet a new direction is still applied:
        // 3 turns the element to 135 degrees.
        if (r.Has(kPageConnection) && r.connection != shown.connection) {
            if (r.connection.IsComplete())
                SetOwnDescription(doc, e, r.connection.BuildDescription());
            if (r.connection.direction != shown.connection.direction && r.connection.direction >= 0 &&
                r.connection.direction <= 7)
                e->m_angle = NormWinkel(float(r.connection.direction) * kPi / 4.0f);
            doc.SetCircuitsDirty();
        }
        if (r.Has(kPagePiece3d) && r.piece3d != shown.piece3d) {
            e->m_nHeight0 = r.piece3d.height;
            if (r.piece3d.element)
                e->m_nHeight1 = RoundInt(r.piece3d.grade * 10.0f);
            // Marked neighbours are not skipped, because this page is offered for a single element
            // only.
            PassHeightsOn(doc, e, false);
        }
        // Several targets may share this page although some have no height. The flag written at
        // the top of the loop sorts those out.
        if (r.Has(kPageSymbol3d) && r.symbol3d != shown.symbol3d && (e->m_wFlags & kFlagAbsoluteHeight)) {
            if (def && def->IsPlatte()) {
                WriteBackdropHeights(doc, e, *def, r.symbol3d);
            } else if (!IsModuleTransition(*e)) {
                WriteSymbolHeight(r.symbol3d, e, def);
                PassHeightsOn(doc, e, true);
            }
        }
        if (r.Has(kPageFlex) && def && IsEditableFlexPiece(*def))
            ApplyFlexPage(doc, *e, r.flex, shown.flex);
        if (r.Has(kPageElevation) && r.elevation != shown.elevation && def)
            SetOwnDescription(doc, e, WithElevation(def->m_strDescription, r.elevation));
        if (r.Has(kPageDimension) && r.dimension != shown.dimension && def)
            SetOwnDescription(doc, e, WithDimensionText(def->m_strDescription, r.dimension));
        if ((r.Has(kPageBackdrop) || r.Has(kPageRoofPitch)) && r.backdrop != shown.backdrop && def)
            SetOwnDescription(doc, e, r.backdrop.WithBackdrops(*def));
        if (r.Has(kPageStructure) && r.structure != shown.structure && def) {
            // The user's text is the structure's second name; the first tells its size.
            CGleisDef* built = OwnDefinition(doc, e);
            if (built && SetOwnDescription(doc, e, r.structure.BuildDescription())) {
                built->m_strSecondName = r.structure.userText;
                MakeBuildingName(*built);
            }
        }
        if (r.Has(kPageFreehand) && r.freehand != shown.freehand && def) {
            const FreehandValues& v = r.freehand;
            // Compared as a code, so a change in heights or check boxes alone does not give the
            // line a new definition.
            if (v.StyleCode() != shown.freehand.StyleCode())
                SetOwnDescription(doc, e, v.Rebuild(def->m_strDescription));
            e->m_nHeight0 = v.height;
            e->m_nHeight1 = v.heightDifference;
            ApplyCheck(f, kFlagBridge, v.use3d ? 1 : 0);
            ApplyCheck(f, kFlagItemNumberAbove, v.navigable ? 1 : 0);
        }
        if (r.Has(kPagePlatform) && r.platform != shown.platform && def)
            SetOwnDescription(doc, e, r.platform.Rebuild(def->m_strDescription));
        if (r.Has(kPageLegend) && r.legend != shown.legend) {
            // Result starts with a comma when there is no text.
            const std::string legend = r.legend.Result();
            if (legend.front() == ',') {
                // A legend left without text goes: the page is only offered for one element.
                doc.DeleteSelected(true);
                deleted = true;
                // The element no longer exists, so nothing below may touch it.
                continue;
            }
            SetOwnDescription(doc, e, "AS" + legend);
        }
        if (r.Has(kPageAccessories)) {
            ApplyAccessoryRows(doc, e, r.accessories);
            TheTrackDocApp().SetAccessoryDialogAfterInsert(r.accessoryDialogAfterInsert == 1);
        }
        PlaceTurnoutAccessories(doc, e, r.Has(kPageAccessories));
    }
    // The elements have gone to a layer that is not displayed: they must not stay selected where
    // the user cannot see them.
    if (g.layer >= 0 && g.layer < CTrackDoc::kLayers && !doc.IsLayerShown(g.layer)) {
        ClearMarks(doc);
        doc.Current().element = nullptr;
    }
    if (profile)
        ClearMarks(doc);
    // The step could not be completed: the caller gets ok as false, with neither a redraw level
    // nor an element.
    if (!edit.Commit(0)) {
        result.ok = false;
        return result;
    }
    // Levels are only raised from here: 2 for several elements or a change that reaches beyond the
    // one edited, 3 as soon as the camera or structure page was offered.
    int level = marked ? 2 : 1;
    if (textChanged || r.Has(kPageImage) || doc.m_bElectricTest || profile || deleted)
        level = std::max(level, 2);
    if (r.Has(kPageCamera) || r.Has(kPageStructure))
        level = std::max(level, 3);
    result.redraw = level;
    // After a deletion the last target would be a dangling pointer.
    result.element = deleted ? nullptr : targets.back();
    return result;
}
