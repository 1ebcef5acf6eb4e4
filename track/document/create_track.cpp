/*
 * Runs the wizard that makes a new track or road piece, or edits one from its definition. The
 * values are built up in layers, each overriding the one before: fixed defaults, then the
 * profile's memory of the last run, then the record in the definition being edited. The pages
 * change the result, which goes back to the profile even after Cancel and becomes a symbol if the
 * wizard was finished. The order matters because each layer leaves alone what it does not know.
 * Separate helpers choose the pages for a kind and turn sleeper or road type into an appearance
 * code.
 */
#include "track/document/create_track.h"

#include "platform/base/c_number.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>

namespace {

// Indexed directly by kind, so the rows must stay in the order of the kind values 0 to 6, and a
// new kind also needs the clamp in WizardEnabledPages and the range in ReadWizardMemory widened.
constexpr int kPagesOfKind[][kWizPageCount] = {
    // general, straight, curve, turnout 1, turnout 2, crossing, junction, properties
    {1, 1, 0, 0, 0, 0, 0, 1}, // straight
    {1, 0, 1, 0, 0, 0, 0, 1}, // curve
    {1, 1, 0, 1, 0, 0, 0, 1}, // turnout
    {1, 0, 0, 1, 1, 0, 0, 1}, // curved turnout
    {1, 0, 0, 1, 1, 0, 0, 1}, // wye turnout
    {1, 1, 0, 1, 1, 0, 0, 1}, // three-way turnout
    {1, 0, 0, 0, 0, 1, 0, 1}, // crossing
};
// Replaces the turnout row when the piece is a road: the junction page takes the place of the
// straight and turnout pages.
constexpr int kRoadJunctionPages[kWizPageCount] = {1, 0, 0, 0, 0, 0, 1, 1};

// The profile holds whole numbers, so 12.5 is stored as 1250. The default takes the same way there
// and back, and a missing key therefore gives the default to two decimals.
float ReadFloat(const platform::ProfileFile& profile, const char* key, float def) {
    return WizardFromHundredths(profile.GetInt(kWizardSection, key, WizardToHundredths(def)));
}

// A stored value outside the range moves to the nearest limit: a width of 2 read with limits 4 and
// 1000 becomes 4. The default is clamped in the same way.
int ReadInt(const platform::ProfileFile& profile, const char* key, int def, int low, int high) {
    return std::clamp(profile.GetInt(kWizardSection, key, def), low, high);
}

} // namespace

// For track the kind is clamped to the table, so 9 shows the pages of kind 6. For a road just
// turnout and curve have rows of their own, and any other kind gets the straight's pages.
std::array<bool, kWizPageCount> WizardEnabledPages(int kind, int road) {
    // a road has no kind above the junction: it is a straight then
    const int* row = road == 0             ? kPagesOfKind[std::clamp(kind, 0, 6)]
                     : kind == kWizTurnout ? kRoadJunctionPages
                                           : kPagesOfKind[kind == kWizCurve ? kWizCurve : kWizStraight];
    std::array<bool, kWizPageCount> pages{};
    for (int i = 0; i < kWizPageCount; ++i)
        pages[std::size_t(i)] = row[i] != 0;
    return pages;
}

// A road's code ends in a letter counted from 'A': road type 2 gives "18xC", and types above 25
// give "18xZ". For a road the sleeper is ignored; for track, a sleeper other than 1 or 2 gives an
// empty code.
std::string WizardAppearanceCode(int road, int sleeper, int roadType) {
    if (road != 0)
        return std::string("18x") + char('A' + std::clamp(roadType, 0, 25));
    return sleeper == 1 ? "bto" : sleeper == 2 ? "sta" : "";
}

// Road codes are recognised by length and first three characters. The empty code of a track
// without a chosen sleeper does not count as a wizard code.
bool IsWizardAppearanceCode(const std::string& modelFile) {
    return (modelFile.size() == 4 && modelFile.compare(0, 3, "18x") == 0) || modelFile == "bto" ||
           modelFile == "sta";
}

NewTrackWizardValues DefaultWizardValues() {
    NewTrackWizardValues v;
    WizardValues& p = v.piece;
    p.width = 30;
    p.length = 100;
    p.curveAngle = 30;
    p.curveRadius = 360;
    p.first = {15, 500, 0, 0, 0};
    p.second = {15, 500, 0, 0, 1};
    p.crossStraight = p.crossTrack = 200;
    p.crossDistStraight = p.crossDistTrack = 100;
    p.crossAngle = 15;
    p.sideWidth = 50;
    return v;
}

// Each read passes the present value as its default, so a missing key changes nothing and the
// caller must have filled the values beforehand.
void ReadWizardMemory(const platform::ProfileFile& profile, NewTrackWizardValues& values, bool turnouts) {
    WizardValues& p = values.piece;
    p.kind = ReadInt(profile, "Typ", p.kind, 0, 6);
    p.width = ReadInt(profile, "Trasse", p.width, 4, 1000);
    p.road = ReadInt(profile, "Strasse", p.road, 0, 1);
    values.sleeper = ReadInt(profile, "Schwelle", values.sleeper, 0, 2);
    p.length = ReadFloat(profile, "Gerade", p.length);
    p.curveAngle = ReadFloat(profile, "Winkel", p.curveAngle);
    p.curveRadius = ReadFloat(profile, "Radius", p.curveRadius);
    p.sideWidth = ReadInt(profile, "Abzweig", p.sideWidth, 5, 1000);
    // Needs both kind and road, so it follows the two reads. A remembered crossing together with a
    // road becomes a straight, since roads have no kind above the junction.
    if (p.road != 0 && p.kind > kWizTurnout)
        p.kind = kWizStraight;
    // False when a definition is edited: the branch then comes from its record or stays at the
    // defaults, not from the turnout made last.
    if (!turnouts)
        return;
    p.first.angle = ReadFloat(profile, "Winkel2", p.first.angle);
    p.first.radius = ReadFloat(profile, "Radius2", p.first.radius);
    p.first.before = ReadFloat(profile, "Gerade1", p.first.before);
    p.first.after = ReadFloat(profile, "Gerade2", p.first.after);
    p.first.direction = ReadInt(profile, "Richtung", p.first.direction, 0, 1);
}

void WriteWizardMemory(platform::ProfileFile& profile, const NewTrackWizardValues& values) {
    const WizardValues& p = values.piece;
    // Lives to the end of the function, so it spans all the writes below. Their keys and the
    // hundredths form must match ReadWizardMemory.
    platform::ProfileFile::Batch batch(profile);
    profile.WriteInt(kWizardSection, "Typ", p.kind);
    profile.WriteInt(kWizardSection, "Trasse", p.width);
    profile.WriteInt(kWizardSection, "Strasse", p.road);
    profile.WriteInt(kWizardSection, "Schwelle", values.sleeper);
    profile.WriteInt(kWizardSection, "Gerade", WizardToHundredths(p.length));
    profile.WriteInt(kWizardSection, "Winkel", WizardToHundredths(p.curveAngle));
    profile.WriteInt(kWizardSection, "Radius", WizardToHundredths(p.curveRadius));
    profile.WriteInt(kWizardSection, "Winkel2", WizardToHundredths(p.first.angle));
    profile.WriteInt(kWizardSection, "Radius2", WizardToHundredths(p.first.radius));
    profile.WriteInt(kWizardSection, "Gerade1", WizardToHundredths(p.first.before));
    profile.WriteInt(kWizardSection, "Gerade2", WizardToHundredths(p.first.after));
    profile.WriteInt(kWizardSection, "Richtung", p.first.direction);
    profile.WriteInt(kWizardSection, "Abzweig", p.sideWidth);
}

bool PresetWizardFromDefinition(const CGleisDef& from, NewTrackWizardValues& values) {
    // Set before the record is read, so the sleeper follows the definition even if the record
    // turns out unreadable. Any other model file gives 0 and overrides the remembered sleeper.
    values.sleeper = from.m_strModelFile == "bto" ? 1 : from.m_strModelFile == "sta" ? 2 : 0;
    const std::optional<WizardValues> read = ReadNeuparaRecord(from.m_strDescription);
    // Nothing in the piece has been touched yet, so the caller can go on with the defaults and the
    // remembered values.
    if (!read)
        return false;
    WizardValues& p = values.piece;
    p.kind = read->kind;
    p.road = read->road;
    p.width = read->width;
    // For this kind code the side road's values are taken over and the branches keep what they
    // had; for the other codes it is the reverse.
    if (WizardKindCode(*read) == 12) {
        p.sideWidth = read->sideWidth;
        p.crossRoad = read->crossRoad;
    } else {
        p.first = read->first;
        p.second = read->second;
        p.crossingKind = read->crossingKind;
    }
    // A zero in the record does not replace the earlier value, so the page starts from a usable
    // number if the user switches to a kind that needs it. With a remembered length of 100 and a
    // record length of 0, the page shows 100.
    if (read->length > 0)
        p.length = read->length;
    if (read->curveAngle > 0)
        p.curveAngle = read->curveAngle;
    if (read->curveRadius > 0)
        p.curveRadius = read->curveRadius;
    p.crossStraight = read->crossStraight;
    p.crossTrack = read->crossTrack;
    p.crossDistStraight = read->crossDistStraight;
    p.crossDistTrack = read->crossDistTrack;
    p.crossAngle = read->crossAngle;
    return true;
}

// Returns the new definition, or null when no number is free, no prompts are installed or the user
// cancels. Without a definition to start from, the remembered turnout values are read as well.
CGleisDef* RunCreateTrackWizard(CTrackDocApp& app, const CGleisDef* from, int insertAt) {
    // Asked before the pages open, so that the user does not fill in a piece for which there is no
    // number.
    if (app.FindFreeOwnNumber() == 0) {
        platform::ShowMessage(IDS_SYMBOL_MEMORY_FULL);
        return nullptr;
    }
    NewTrackWizardValues values = DefaultWizardValues();
    values.roadType = app.m_nWizardRoadType;
    values.editing = from != nullptr;
    ReadWizardMemory(app.Profile(), values, from == nullptr);
    // A damaged record is reported but does not end the run: the wizard opens with the defaults
    // and remembered values instead.
    if (from != nullptr && !PresetWizardFromDefinition(*from, values))
        platform::ShowMessage(IDS_WIZ_RECORD_DAMAGED, platform::MB_OK | platform::MB_ICONERROR);
    bool finished = false;
    if (CEditPrompts* prompts = CurrentEditPrompts()) {
        // the pages read numbers in the user's notation
        platform::CNumericLocaleGuard locale;
        finished = prompts->RunNewTrackWizard(values);
    }
    // the pages keep their values for the next run, also after Cancel
    WriteWizardMemory(app.Profile(), values);
    // The road type is not among the profile keys written above; the application object keeps it
    // and hands it to the next run.
    app.m_nWizardRoadType = values.roadType;
    if (!finished)
        return nullptr;
    const ModelSymbolFields& f = values.fields;
    // The texts are passed by position, so their order here must match the order in which the
    // receiving type declares them.
    return AddWizardSymbol(app, values.piece, {f.secondName, f.text, f.designation, f.modelFile, f.size},
                           insertAt);
}
