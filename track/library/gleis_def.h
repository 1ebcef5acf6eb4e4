#pragma once

// One piece or symbol definition of the track library: its names, numbers, text and shape
// description as read from a library file (or made by the program), plus the work fields that
// the symbol bar and the parts list fill. Plan elements refer to a definition by its key.

#include "track/library/reserved_keys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Device;
}
struct FloatBounds;
struct PlacedElement;
class IEndSink;
class ITr3Sink;
class IWireSink;
class ITerminalSink;

struct DefinitionShape;

class CGleisDef {
public:
    // All texts empty, all numbers 0, category index -1.
    CGleisDef();
    // Usage count, stock count, unit price, shortfall and shown flag start at 0; the reader
    // sets the has-3D and secondary flags afterwards.
    CGleisDef(uint16_t key, std::string designation, std::string secondName, std::string modelFile,
              std::string kind, float firstNumber, float length, float thirdNumber, std::string text,
              std::string description, int32_t endCount, int32_t variantCount, int32_t categoryCode,
              int32_t systemCode, int32_t categoryIndex);
    // Removes the definition from the application's key map and, for own numbers, from the name
    // map, so that neither map keeps a pointer to a deleted definition.
    ~CGleisDef();

    // Definitions are registered by address in the lookup maps: copy only through CloneWithKey.
    CGleisDef(const CGleisDef&) = delete;
    CGleisDef& operator=(const CGleisDef&) = delete;

    // A copy of every value field under the new key, kind "F" (private copies, renumbering).
    std::unique_ptr<CGleisDef> CloneWithKey(uint16_t key) const;

    // The text field up to its first line end.
    std::string GetTitle() const;
    // Designation followed directly by the second name.
    std::string GetFullName() const { return m_strDesignation + m_strSecondName; }
    int GetStateCount() const { return m_nEndCount; }
    int GetStatePartCount() const { return m_nVariantCount; }
    // The drawing parts of the description: its '#'-separated parts less one.
    int GetVariantCount() const;
    // The category code as stored: only its low byte counts.
    int GetCategoryCode() const { return m_nCategoryCode & 0xFF; }
    static bool IsOwnNumber(uint16_t key) { return key >= kFirstOwnNumber && key <= kLastOwnNumber; }

    // Kind predicates.
    bool IsStreetKind() const;
    bool IsCatenaryWire() const;
    bool IsSymbolGroup2() const;
    bool IsCatenaryPart() const;
    bool IsFlexTurnout() const;
    bool HasNeuparaRecord() const;
    bool IsWizardCrossing() const;
    bool IsCrossing() const;
    bool IsGraphicLine() const;
    bool IsPlatte() const;
    bool IsDimension() const;
    bool IsSpante() const;
    // The description of a framework side (bend in degrees, 0 straight) or of a terrain rib
    // from its start by (dx, dy) in the definition's frame; label nullptr gives the length
    // label ("%i cm", or "r=%.0f cm/l=%.0f cm" for a bend).
    static std::string FrameworkShape(bool rib, float dx, float dy, const char* label, float bendDeg);
    // The chord of a framework side or rib: its direction (degrees, the definition's frame) and
    // half its length; false for other definitions.
    bool FrameworkChord(float& angleDeg, float& half) const;
    // Refits a framework side or rib to run by (dx, dy) from its start: same bend, the user's
    // label kept (a length label follows the new length), what follows the shape kept. False for
    // other definitions or a chord of no length.
    bool FitBetweenPoints(float dx, float dy);
    bool HasI67Mark() const;
    bool IsCamera() const;
    bool IsLegend() const;
    bool IsFreehandLine() const;
    bool IsElevationMarker() const;
    bool IsImage() const;
    bool IsPlatform() const;
    bool IsOwnDescriptionKey() const { return m_nKey == kOwnDescriptionKey; }
    bool IsTunnel() const;
    bool IsKey3000() const { return m_nKey == 3000; }
    bool IsConnectionPoint() const;
    bool IsTag4Symbol() const { return m_nKey == 998 || m_nKey == 21068 || m_nKey == 21069; }
    bool IsBridge() const;
    bool IsPointListFlex() const;

    // Drawing operations of the shape interpreter (shape_interpreter.h, gleis_def_draw.cpp).
    // Runs the description for a placed element with the application's interpreter state: draws
    // on dc (may be null), records ends into doc, and feeds the optional sinks. Returns the
    // element's bounds in plan units (valid only when drawn with a device).
    FloatBounds Draw(platform::Device* dc, int mode, bool draw, const PlacedElement& element, IEndSink* doc,
                     float zoom, ITr3Sink* tr3 = nullptr, float lengthFactor = 1.0f,
                     IWireSink* wires = nullptr, ITerminalSink* terminals = nullptr) const;
    // The model name is "18x" and one more character: flex track, roads and water made by the program.
    bool IsGeneratedTrack() const;

    // Value fields, in record order.
    uint16_t m_nKey = 0;          // article or symbol number; 999 = header record; 55000-64999 own
    std::string m_strDesignation; // first field of the name line
    std::string m_strSecondName;  // second field of the name line
    std::string m_strModelFile;   // third field: 3D model file under "models\" of the program folder
    float m_fFirstNumber = 0.0f;  // 0 for legends, images, markers, freehand and drawn lines
    float m_fLength = 0.0f;       // piece length in mm
    float m_fThirdNumber = 0.0f;
    std::string m_strKind;         // one letter: G straight, B curve, W turnout, D wire, A own, F generated
    std::string m_strText;         // text line with its line end; its first line is the title
    std::string m_strDescription;  // shape string, continuation lines joined
    int32_t m_nCategoryCode = 0;   // low byte: 151-200 second symbol group, 253 catenary part
    int32_t m_nSystemCode = 0;     // % 1000 and / 1000 filter the symbol bar; 999 never listed
    int32_t m_bSecondary = 0;      // 1 when read from a file other than the main library
    int32_t m_nUsageCount = 0;     // parts list: uses
    int32_t m_nStockCount = 0;     // parts list: pieces in stock
    float m_fUnitPrice = 0.0f;     // parts list
    float m_fShortfall = 0.0f;     // parts list: (usage - stock) * unit price
    int32_t m_bHas3D = 0;          // 0 when a general symbol's model file is missing
    int32_t m_nVariantCount = 0;   // '#' count of the description minus one when it has ends, else 0
    int32_t m_nCategoryIndex = -1; // index into the '>' header lines, -1 none
    int32_t m_bShown = 0;          // set by the symbol bar's filter pass
    int32_t m_nEndCount = 0;       // number of ends

    // The description as the interpreter walks it, read once and again whenever the description
    // changed (own symbols edited in place, one-off descriptions set per drawing).
    const DefinitionShape& Shape() const;

private:
    mutable std::shared_ptr<DefinitionShape> m_shape;
};
