// Insert/Dimensioning, Insert/Image and Insert/Camera position: the document side of the items
// the plan view places after its clicks.

#include "track/document/drawn_inserts.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/image/dib_file.h"
#include "track/document/edit_prompts.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The controls of the appearance page a picture and a camera position offer.
constexpr uint32_t kImageControls = 0x4002E1;
constexpr uint32_t kCameraControls = 0x2C02E1;
// The degrees of a radian as the dimension's direction is written.
constexpr float kDimensionDegrees = 57.2957763671875f;

// Pairs of description and pattern, closed by a double bar. The filter only narrows what the
// dialog lists; whether a file really holds a picture is decided when MeasurePicture reads it.
constexpr const char* kPictureFilter =
    "BMP file (*.bmp)|*.bmp|GIF file (*.gif)|*.gif|JPG file (*.jpg)|*.jpg||";

// Returns 0 when no own number is free. The user has been told by then, so callers just give up
// without a message of their own.
uint16_t FreeNumberOr(unsigned message) {
    const uint16_t number = TheTrackDocApp().FindFreeOwnNumber();
    if (number == 0)
        platform::ShowMessage(message, platform::MB_OK);
    return number;
}

} // namespace

// Writes the shape around the line's midpoint, reaching half the length each way. For dx 100, dy 0
// and no bend the direction is 0, the half length 50.00, the ticks 15 and the label 100.
std::string DimensionDescription(float dx, float dy, float bendDeg) {
    if (bendDeg < 0.0f) {
        // Measured from the other end the arc bends the other way. 0 - v, not -v: a zero stays
        // +0, so that an axis-parallel line keeps its direction (atan2 of -0 is -180 degrees).
        dx = 0.0f - dx, dy = 0.0f - dy, bendDeg = -bendDeg;
    }
    const float length = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx) * kDimensionDegrees;
    // The straight form is more than a shortcut: a bend of 0 would make the sine in the radius
    // below 0 and divide by it.
    if (bendDeg == 0.0f) {
        // The ticks are a fifth of the length, capped at 15: a line of 50 gets 10, and from 75 on
        // the cap holds.
        const int tick = std::min(RoundInt(length * 0.2f), 15);
        return platform::FormatC(
            "T%.4f,0,PTp,%.2f,D135,%i,D-135,%i,ZAPNTp+,5,Tp-,0,NS%i,ZL%.2f,D135,%i,D-135,%i,#\n", a,
            length / 2.0f, tick, tick, RoundInt(length), length / 2.0f, tick, tick);
    }
    // Radius from chord and angle, chord / (2 * sin(half the angle)). A chord of 100 bent by 60
    // degrees gives 100 / (2 * 0.5) = 100. The bend is above 0 here, since negative ones were
    // turned round and 0 has returned.
    const float r = length / (2.0f * std::sin(bendDeg * 0.01745329f * 0.5f));
    return platform::FormatC(
        "NT%.4f,%.2f,T%.4f,0,NTp,0,PR2,PK%.2f,%.2f,RZNTp-,9,Tp-,0,NSr=%i,ZATp-,0,D135,14,"
        "D-135,14,Tp,70,#\n",
        a, length / 2.0f, -bendDeg / 2.0f, bendDeg / 2.0f, r, RoundInt(r));
}

bool AddDimensioning(CTrackDoc& doc, float dx, float dy, float x0, float y0, float bendDeg) {
    const uint16_t number = FreeNumberOr(IDS_DIMENSION_MEMORY_FULL);
    if (number == 0)
        return false;
    GeneratedSymbol symbol;
    symbol.key = number;
    // The hex escape ends at the 'u', which is no hex digit, so the literal needs no split here.
    symbol.designation = "Bema\xDFung";
    symbol.text = "Dimension\n";
    symbol.description = DimensionDescription(dx, dy, bendDeg);
    PlanEdit edit(doc, UndoAction::InsertDimension);
    // Placed at the midpoint to match the description: from (10, 20) with dx 100 and dy 0 that is
    // (60, 20). The angle passed is 0 because the description already holds the direction; passing
    // it here too would turn the line twice.
    CGleis* e = PlaceGeneratedSymbol(doc, edit, symbol, x0 + dx / 2.0f, y0 + dy / 2.0f, 0.0f,
                                     doc.GetCurrentLayer(), kFlagItemNumber);
    if (e == nullptr)
        return false;
    const CTrackDocApp& app = TheTrackDocApp();
    // Dimension lines take the framework's look.
    e->m_colour = app.FrameworkColour();
    e->m_nKindValue = app.FrameworkKindValue();
    return edit.Commit(2);
}

// Fills `out` only on success. `error` may be null, and an exception from the reader is turned
// into the same false result as an unreadable file.
bool MeasurePicture(const std::filesystem::path& file, PictureMeasure& out, std::string* error) {
    std::optional<platform::Dib> dib;
    try {
        dib = platform::DibRead(file, error);
    } catch (const std::exception& e) {
        if (error != nullptr)
            *error = e.what();
        return false;
    }
    if (!dib || dib->IsEmpty()) {
        // A reason given by the reader is kept; the general sentence only fills an empty one.
        if (error != nullptr && error->empty())
            *error = "The file holds no picture.";
        return false;
    }
    // The horizontal resolution serves for both sides.
    const int32_t stated = dib->XPelsPerMeter();
    // A missing or negative resolution counts as 1000 pixels per metre, which makes one pixel one
    // millimetre.
    const unsigned ppm = stated < 1 ? 1000u : static_cast<unsigned>(stated);
    // Multiplied before dividing, as the integer division would otherwise lose the fraction too
    // early. 800 pixels at 2835 per metre give 800000 / 2835 = 282.
    out.width = static_cast<int>(static_cast<unsigned>(dib->Width()) * 1000u / ppm);
    out.height = static_cast<int>(static_cast<unsigned>(dib->Height()) * 1000u / ppm);
    // Taken from the pixels, not from the truncated sizes: 800 x 600 gives 1.3333, while 282 / 211
    // would give 1.3365.
    out.ratio = static_cast<float>(dib->Width()) / static_cast<float>(dib->Height());
    return true;
}

std::string PicturePathText(const std::filesystem::path& file) {
    std::string text = platform::Utf8ToCp1252(file.string());
    // Commas separate the fields of a description, so one inside the path would cut it in two.
    std::replace(text.begin(), text.end(), ',', platform::kDescriptionComma);
    return text;
}

// Number, file choice, path check, measuring and property page all come before the PlanEdit is
// opened, so giving up at one of these steps leaves the plan untouched.
CGleis* AddImage(CTrackDoc& doc, int x, int y, PropertySheetRunner& runner) {
    const uint16_t number = FreeNumberOr(IDS_IMAGE_MEMORY_FULL);
    if (number == 0)
        return nullptr;
    CEditPrompts* prompts = CurrentEditPrompts();
    const std::string chosen =
        prompts != nullptr ? prompts->AskPictureFile(doc, "Insert picture", kPictureFilter) : std::string();
    platform::UseCNumericLocale();
    if (chosen.empty())
        return nullptr;
    const std::filesystem::path file(chosen);
    const std::string shownName = platform::PathForMessage(file);
    // The plan keeps the path as cp1252 text that ends at '#': a path it could not give back
    // would leave a picture that never shows.
    const std::string path = PicturePathText(file);
    // The round trip is tested on `chosen`, because `path` already has its commas replaced and
    // would differ for that reason alone. A name in Cyrillic letters, which cp1252 lacks, fails
    // it.
    if (path.find('#') != std::string::npos ||
        platform::Cp1252ToUtf8(platform::Utf8ToCp1252(chosen)) != chosen) {
        platform::ShowMessage(platform::ActiveStringTable().Format(IDS_PICTURE_PATH_UNFIT, shownName.c_str()),
                              platform::MB_OK | platform::MB_ICONERROR);
        return nullptr;
    }
    PictureMeasure measure;
    std::string error;
    if (!MeasurePicture(file, measure, &error)) {
        platform::ShowMessage(
            platform::ActiveStringTable().Format(IDS_PICTURE_UNREADABLE, shownName.c_str(), error.c_str()),
            platform::MB_OK | platform::MB_ICONERROR);
        return nullptr;
    }
    const std::string name = platform::Utf8ToCp1252(file.filename().string());
    PropertyRequest r;
    r.mask = kImageControls;
    r.general.mask = kImageControls;
    r.general.name = name;
    r.general.layer = doc.GetCurrentLayer();
    r.targetCount = 1;
    r.pages = {kPageImage, kPageGeneral};
    r.image.width = measure.width;
    r.image.height = measure.height;
    r.image.ratio = measure.ratio;
    r.image.number = 1;
    r.image.file = path;
    if (!runner.Run(doc, r))
        return nullptr;
    // Set again after the page has run and before BuildDescription: a decimal comma in a number
    // would read as a field separator.
    platform::UseCNumericLocale();
    // The page may have changed the size; the rest is the file's.
    ImageValues values = r.image;
    values.ratio = measure.ratio;
    values.number = 1;
    values.file = path;
    GeneratedSymbol symbol;
    symbol.key = number;
    symbol.designation = "Bild";
    symbol.text = name + "\n";
    symbol.description = values.BuildDescription();
    PlanEdit edit(doc, UndoAction::InsertImage);
    // A negative layer from the page stands for no choice and falls back to the current layer.
    const int layer = r.general.layer >= 0 ? r.general.layer : doc.GetCurrentLayer();
    CGleis* e =
        PlaceGeneratedSymbol(doc, edit, symbol, static_cast<float>(x), static_cast<float>(y), 0.0f, layer, 0);
    if (e == nullptr)
        return nullptr;
    // Done before Commit, so that the page's general values belong to the same undo step as the
    // insertion.
    FinishInsertedSymbol(doc, *e, &r.general);
    return edit.Commit(2) ? e : nullptr;
}

// One object for the whole run of the program, handed out by reference so that AddCameraPosition
// can update it. The distance is not taken from here, since it follows from the two clicked
// points.
CameraValues& LastCameraValues() {
    static CameraValues values = [] {
        CameraValues v;
        v.angle = 20;
        v.zoom = 45;
        return v;
    }();
    return values;
}

// The camera stands at the first point and looks towards the second.
CGleis* AddCameraPosition(CTrackDoc& doc, float x1, float y1, float x2, float y2,
                          PropertySheetRunner& runner) {
    const float distance = std::hypot(x1 - x2, y1 - y2);
    // Two points in one give no direction to look in.
    if (distance < 1.0f) {
        doc.Beep();
        return nullptr;
    }
    const uint16_t number = FreeNumberOr(IDS_CAMERA_MEMORY_FULL);
    if (number == 0)
        return nullptr;
    PropertyRequest r;
    r.mask = kCameraControls;
    r.general.mask = kCameraControls;
    r.general.name = "Cameraposition";
    r.general.layer = doc.GetCurrentLayer();
    r.targetCount = 1;
    r.pages = {kPageCamera, kPageGeneral};
    r.camera.angle = LastCameraValues().angle;
    r.camera.zoom = LastCameraValues().zoom;
    // A tenth of the distance in the plan, cut to a whole number and kept within 1 to 1000: 250
    // gives 25, 5 gives 1 instead of 0, and 20000 gives 1000.
    r.camera.distance = std::clamp(static_cast<int>(distance / 10.0f), 1, 1000);
    if (!runner.Run(doc, r))
        return nullptr;
    platform::UseCNumericLocale();
    CameraValues values = r.camera;
    values.angle = std::clamp(values.angle, 1, 89);
    values.zoom = std::clamp(values.zoom, 1, 60);
    values.distance = std::clamp(values.distance, 1, 1000);
    // Remembered after clamping, so the next camera starts with values in range. A cancelled page
    // has returned before this and changes nothing.
    LastCameraValues().angle = values.angle;
    LastCameraValues().zoom = values.zoom;
    GeneratedSymbol symbol;
    symbol.key = number;
    symbol.designation = "Kamera";
    symbol.text = "Cameraposition\n";
    symbol.description = values.BuildDescription();
    PlanEdit edit(doc, UndoAction::InsertCameraPosition);
    const int layer = r.general.layer >= 0 ? r.general.layer : doc.GetCurrentLayer();
    // The angle is passed in radians, in contrast to the degrees in DimensionDescription. Looking
    // from (0, 0) to (0, 100) gives pi / 2.
    CGleis* e = PlaceGeneratedSymbol(doc, edit, symbol, x1, y1, std::atan2(y2 - y1, x2 - x1), layer, 0);
    if (e == nullptr)
        return nullptr;
    FinishInsertedSymbol(doc, *e, &r.general);
    return edit.Commit(2) ? e : nullptr;
}
