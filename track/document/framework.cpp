// Framework sides and ribs as generated symbols, and the clearance from the current end to the
// nearest framework side.

#include "track/document/framework.h"

#include "platform/base/c_number.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"

#include <cmath>

namespace {
// The shape language's degrees per radian, as the stored descriptions were written with it.
constexpr float kShapeDegPerRad = 57.2957763671875f;
constexpr float kShapeRadPerDeg = 0.01745329f;
constexpr float kShapePi = 3.14159265f;
} // namespace

std::string FrameworkDescription(FrameworkPiece piece, float dx, float dy, const char* label, float bendDeg) {
    const float length = std::hypot(dx, dy);
    const float h = length / 2.0f;
    const float a = std::atan2(dy, dx) * kShapeDegPerRad;
    if (piece == FrameworkPiece::Rib)
        return platform::FormatC("T%.4f,0,PTp,%.2f,D30,40,D-30,40,ZAL%.2f,D30,40,D-30,40,#\n", a, h, h);
    if (bendDeg == 0.0f) {
        const std::string text = label != nullptr
                                     ? std::string(label)
                                     : platform::FormatC("%i cm", static_cast<int>(std::lround(h * 0.2f)));
        return platform::FormatC("T%.4f,0,Dp,%.2f,APNTp+,9,Tp-,0,NS%s,ZL%.2f,#", a, h, text, h);
    }
    // The arc through both points: half the chord over the sine of half the bend.
    const float r = h / std::sin(std::fabs(bendDeg) * kShapeRadPerDeg * 0.5f);
    const std::string text =
        label != nullptr
            ? std::string(label)
            : platform::FormatC("r=%.0f cm/l=%.0f cm", r * 0.1f, r * kShapePi * std::fabs(bendDeg) / 1800.0f);
    return platform::FormatC("NT%.4f,%.2f,T%.4f,0,NTp,0,PR2,PK%.2f,%.2f,RZANTp-,9,Tp-,0,NS%s,#", a, h,
                             -bendDeg / 2.0f, bendDeg / 2.0f, r, text);
}

std::optional<std::string> FrameworkLabelText(const std::string& typed) {
    if (typed.find('#') != std::string::npos)
        return std::nullopt;
    std::string stored = typed;
    for (char& c : stored)
        if (c == ',')
            c = '\xA1';
    return stored;
}

CGleis* CTrackDoc::MakeFrameworkSymbol(float dx, float dy, float x0, float y0, const char* label,
                                       float bendDeg, FrameworkPiece piece) {
    if (label != nullptr && std::string_view(label).find('#') != std::string_view::npos)
        return nullptr;
    CTrackDocApp& app = TheTrackDocApp();
    GeneratedSymbol symbol;
    symbol.key = app.FindFreeOwnNumber();
    if (symbol.key == 0)
        return nullptr;
    const bool rib = piece == FrameworkPiece::Rib;
    symbol.designation = rib ? "Spante" : "Platte";
    symbol.text = rib ? "Rib\n" : "Plate\n";
    symbol.description = FrameworkDescription(piece, dx, dy, label, bendDeg);
    PlanEdit edit(*this, rib ? UndoAction::Ribs : UndoAction::Plate);
    CGleis* e = PlaceGeneratedSymbol(*this, edit, symbol, x0 + dx / 2.0f, y0 + dy / 2.0f, 0.0f,
                                     app.FrameworkLayer(), 2);
    if (e == nullptr)
        return nullptr;
    e->m_colour = app.FrameworkColour();
    e->m_nKindValue = app.FrameworkKindValue();
    return edit.Commit(2) ? e : nullptr;
}
