#pragma once
// The Properties command of the plan: which pages the property sheet shows for the current or
// the marked elements (the page mask), what the pages start with (mixed values where the marked
// elements differ), and, after OK, the write-back of what the user changed into the elements and
// the descriptions of their definitions, with one undo checkpoint. The sheet itself is run by the
// dialog layer through PropertySheetRunner; the page values here are plain members.

#include "platform/gdi/gdi_types.h"
#include "track/document/connection_rows.h"
#include "track/document/flex_page.h"
#include "track/document/height_profile.h"
#include "track/document/turnout_accessories.h"
#include "track/library/description_builder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGleis;
class CGleisDef;
class CTrackDoc;

// Bits of the page mask: page choice and the controls of the General page.
enum PropertyBit : int {
    kPmFileLink = 0,   // second text (file link)
    kPmItemNumber = 1, // flags 0x0002 and 0x0004
    kPmDeviceId = 2,   // flag 0x0400
    kPmTunnel = 3,     // flag 0x0001, passed on to docked symbols
    kPmBridge = 4,     // flag 0x0010
    kPmFixed = 5,      // flag 0x0040
    kPmKindValue = 6,  // relative line thickness
    kPmColour = 7,
    kPmStyle = 8,         // second colour (two-colour cables)
    kPmText = 9,          // additional information
    kPmCable = 10,        // a cable of the electrical model
    kPmElectrical = 11,   // page "Electrical"
    kPmFlex = 12,         // page "Flexsymbol"
    kPmLegend = 13,       // page "Legend"
    kPmFreehand = 14,     // page "Freehand line"
    kPmElevation = 15,    // page "Elevation"
    kPmProfile = 16,      // page "3D-profile", one element
    kPmPiece3d = 17,      // page "3D" of pieces with more than two ends
    kPmSymbol3dRel = 18,  // page "3D" of symbols, relative height
    kPmSymbol3dAbs = 19,  // page "3D" of symbols, absolute height; sets flag 0x0008
    kPmPlatform = 20,     // page "Platform/ Sidewalk"
    kPmCamera = 21,       // page "Camera position"
    kPmImage = 22,        // page "Image/Sketch"
    kPmConnection = 23,   // page "Connection"
    kPmBackdrop = 24,     // page "3D - backdrop"
    kPmRoofPitch = 25,    // page "Roof pitch"
    kPmStructure = 26,    // page "Structures"
    kPmDimension = 27,    // page "Dimensioning"
    kPmOnlyBackdrop = 28, // flag 0x0001 without passing it on
    kPmFrameCutout = 29,  // flag 0x2000
};
constexpr uint32_t PmBit(int bit) {
    return 1u << bit;
}

// Colour value of the pages beside the colours and platform::kNoColour (the default one).
constexpr uint32_t kColourMixed = 0x2000000; // several elements with different colours
extern const char* const kMixedText;         // "<divers>"

// Templates of the pages, which are also their ids.
enum PropertyPageId : int {
    kPageGeneral = 132,
    kPageProfile = 102,
    kPagePiece3d = 258,
    kPageSymbol3d = 369,
    kPageAccessories = 374,
    kPageElectrical = 387,
    kPageImage = 393,
    kPageConnection = 404,
    kPageConnections = 420,
    kPageCamera = 422,
    kPageFlex = 135,
    kPageElevation = 139,
    kPageLegend = 141,
    kPageDimension = 428,
    kPageBackdrop = 378,
    kPageRoofPitch = 391,
    kPageStructure = 182,
    kPagePlatform = 384,
    kPageFreehand = 198,
};

// The page mask of one element by its kind.
uint32_t PropertyMaskOf(const CTrackDoc& doc, const CGleis& element, const CGleisDef* def);
// A flex track element the Flexsymbol page edits.
bool IsEditableFlexPiece(const CGleisDef& def);
// A structure: first number 0, description "I", any letter, ",".
bool IsBuilding(const CGleisDef& def);

struct GeneralValues {
    uint32_t mask = 0;
    uint32_t colour = 0;
    uint32_t secondColour = platform::kNoColour;
    bool ownColour = false;
    int itemVisible = 0; // 0 clear, 1 set, 2 mixed
    int tunnel = 0;      // "Tunnel / dashed" with mask bit 3, else "Only backdrop"
    int itemBelow = 0;
    int bridge = 0;
    int fixed = 0;
    int deviceId = 0;
    int frameCutout = 0;
    int layer = -1; // -1 leaves the layers as they are
    std::string name;
    int lineThickness = 0; // -1 leaves the thickness as it is
    std::string info;      // additional information / ID: the element's text
    std::string fileLink;  // the element's second text
    bool operator==(const GeneralValues&) const = default;
};

struct ElectricalValues {
    int showConnections = 0; // flag 0x0080
    int connectRails = 0;    // flag 0x0100
    int centreConductor = 0; // flag 0x0200
    bool showConnectionsEnabled = true;
    bool centreConductorEnabled = true;
    bool operator==(const ElectricalValues&) const = default;
};

struct Piece3dValues {
    int height = 0;
    float grade = 0.0f;        // percent
    CGleis* element = nullptr; // with 3 or 4 ends: the grade is offered and the picture drawn
    bool operator==(const Piece3dValues&) const = default;
};

struct Symbol3dValues {
    int mode = 0; // 0 automatic height with correction, 1 this height, 2 change by
    int correction = 0;
    int height = 0;
    int change = 0;
    std::string title; // "(3D)" when only some of several elements have the page
    bool operator==(const Symbol3dValues&) const = default;
};

struct CameraValues {
    int angle = 30;    // degrees, 1..89
    int zoom = 10;     // 1..60
    int distance = 50; // cm, 1..1000
    std::string description;
    // Reads "NSkamera;%i;%i;%i,N" out of a description; false leaves the values.
    bool Parse(const std::string& description);
    std::string BuildDescription() const;
    bool operator==(const CameraValues&) const = default;
};

struct ImageValues {
    int width = 0;  // mm
    int height = 0; // mm
    float ratio = 1.0f;
    int number = 1;
    std::string file; // commas kept as 0xA1
    // Reads "AG%i,%i,%f,%i,%[^,]#"; false leaves the values.
    bool Parse(const std::string& description);
    std::string BuildDescription() const;
    bool operator==(const ImageValues&) const = default;
};

struct ConnectionValues {
    int output = -1;    // 0 input, 1 output, -1 none chosen
    int potential = -1; // row of the input or output list
    int colour = -1;    // row of the colour table
    std::string name;
    int direction = -1; // 0..7 in steps of 45 degrees, -1 none
    std::string description;
    static const std::vector<int>& InputPotentials();
    static const std::vector<int>& OutputPotentials();
    // Rows of the colour table: colour index (letter 'a' + index) and colour reference.
    struct Colour {
        int index;
        uint32_t colour;
    };
    static const std::array<Colour, 12>& Colours();
    // Reads "X1,1,%i,%i,_%c,%[^,]" and the direction from the element's angle (radians).
    void Parse(const std::string& description, float angle);
    // Whether the values make a connection (potential, colour and a name).
    bool IsComplete() const;
    std::string BuildDescription() const;
    bool operator==(const ConnectionValues&) const = default;
};

// The backdrops along a framework side and its roof pitch: read from a plate's description
// and written back into it (the roof values ride on every backdrop section).
struct BackdropValues {
    // Places of a record's values.
    enum : int { kLength, kHeight, kBase, kPosition, kCutLeft, kVisible, kPixelWidth, kPixelHeight };
    std::vector<BackdropRecord> list;
    float edgeLength = 0.0f; // mm, the length of the framework side
    int roofShow = 0;
    int roofElevation = 0; // mm at the starting point
    int roofAngle = 0;     // degrees
    void Parse(const CGleisDef& def);
    // The description with its backdrop sections replaced by these.
    std::string WithBackdrops(const CGleisDef& def) const;
    bool operator==(const BackdropValues&) const = default;
};

// A structure: its kind, floors (a cuboid's height in mm), wall colour and measures, and the
// description they make.
struct StructureValues {
    int kind = 0; // 0 cuboid, 1 flat roof, 2 town house 1, 3 town house 2, 4 rectangle (2D)
    int floors = 1;
    uint32_t colour = 0;
    int x = 100;
    int y = 80;
    std::string userText;
    std::string description;
    // Reads "I%i,I%i,I%li,IL%i,ITp+,%i,"; false leaves the values.
    bool Parse(const std::string& description);
    std::string BuildDescription() const;
    bool operator==(const StructureValues&) const = default;
};

// A platform or sidewalk: its measures (mm), edge and surface.
struct PlatformValues {
    int distance = 0;
    int height = 0;
    int width = 0;
    int edgeStone = 0;
    int railingDistance = 0;
    int secondaryDistance = 0;
    bool railingMode = false;
    int surfaceIndex = 0;
    int edgeTexture = 0;
    int32_t surfaceCode = 0x999999;
    int generatedTrack = 0; // beside a generated track piece, kept as it was
    static constexpr int kSurfaces = 16;
    static int32_t SurfaceCodeAt(int position);
    // The list position with this code; 0 (a plain colour) when no position has it.
    static int SurfacePositionOf(int32_t code);
    // Reads "NSbahnsteig,S%i,S%i,S%i;%i;%i;%li,N"; false leaves the values.
    bool Parse(const std::string& description);
    // The description with its platform record and fill colour replaced by these values.
    std::string Rebuild(const std::string& description) const;
    bool operator==(const PlatformValues&) const = default;
};

// A freehand line: its look (0 line, 1 colour fill, 2 pattern fill, 3 retaining wall), the
// choices of each look, and its 3D use and heights.
struct FreehandValues {
    int look = 0;
    uint32_t colour = 0;
    int pattern = 0;
    int wallTexture = 0; // "Own structure" is stored as 32
    int addition = 0;
    int thickness = 10;
    int cover = 0, railing = 0, taper = 0, pillars = 0;
    int use3d = 0;                        // flag 0x0010
    int navigable = 0;                    // flag 0x0004
    int height = 0;                       // first height (mm)
    int heightDifference = 0;             // second height (mm)
    static constexpr long kNoCode = -100; // a plain line: no style code written
    // The style code of the looks and its reading back.
    long StyleCode() const;
    void SetStyleCode(long code);
    // Reads the style code at the description's end; false when it has none.
    bool Parse(const std::string& description);
    // The description with its style code replaced.
    std::string Rebuild(const std::string& description) const;
    bool operator==(const FreehandValues&) const = default;
};

// Everything the sheet shows and returns. `pages` are the templates in the order of the tabs.
struct PropertyRequest {
    uint32_t mask = 0;
    uint32_t orMask = 0;
    int targetCount = 0;
    unsigned caption = 103;        // "Properties"
    CGleis* placeBeside = nullptr; // the sheet opens beside this element
    std::vector<int> pages;
    GeneralValues general;
    ElectricalValues electrical;
    Piece3dValues piece3d;
    Symbol3dValues symbol3d;
    HeightProfile profile;
    CameraValues camera;
    ImageValues image;
    ConnectionValues connection;
    FlexPageValues flex;                   // an editable flex piece
    int elevation = 0;                     // a height marker's height (mm)
    LegendValues legend;                   // a legend's text and font
    std::string dimension;                 // the text of a dimension, as typed
    StructureValues structure;             // a structure's shape
    PlatformValues platform;               // a platform's measures and surface
    FreehandValues freehand;               // a freehand line's look
    std::vector<AccessoryRow> accessories; // the accessories page of one turnout
    ConnectionsPageValues connections;     // the terminals of one element
    BackdropValues backdrop;               // a framework side's backdrops and roof
    int accessoryDialogAfterInsert = 0;    // the page opens after a turnout insert
    bool Has(int page) const;
};

// Runs the sheet for a request; true on OK, with the request holding what the user entered.
class PropertySheetRunner {
public:
    virtual ~PropertySheetRunner() = default;
    virtual bool Run(CTrackDoc& doc, PropertyRequest& request) = 0;
};

// What the view redraws after the command: 0 nothing, 1 the element, 2 all views with hint 4,
// 3 all views with hint 0.
struct PropertiesResult {
    bool ok = false;
    int redraw = 0;
    CGleis* element = nullptr;
};

// The command on the marked elements, or on the current element when none is marked. Cancel
// changes nothing; OK writes back only what the user changed and takes undo checkpoint 24.
PropertiesResult ApplyProperties(CTrackDoc& doc, PropertySheetRunner& runner);
// Right after a turnout was inserted: when the application asks for it and the turnout has
// accessory records, the sheet with its accessories page alone ("Insert turnout accessories"),
// starting from the choice of the last OK; OK adds the chosen accessories at their places.
bool AskTurnoutAccessories(CTrackDoc& doc, PropertySheetRunner& runner);
// The request the command would show (for tests and the view's enabling).
PropertyRequest BuildPropertyRequest(CTrackDoc& doc, std::vector<CGleis*>* targets = nullptr);

// Gives the element a definition of its own (a copy under a free own number) unless it already
// has one no other element shares, then sets its description. False when no number is free.
bool SetOwnDescription(CTrackDoc& doc, CGleis* element, const std::string& description);
// The element's definition of its own, made as above; null when no number is free.
CGleisDef* OwnDefinition(CTrackDoc& doc, CGleis* element);
