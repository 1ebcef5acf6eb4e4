/*
 * Moves the values of three pages (structure, freehand drawing, platform) between their members
 * and their controls, and builds the Qt forms for them. DoDataExchange works in both directions:
 * it fills the controls when showing, and when saving it reads them and stops at the first value
 * out of range. The form builders name each exchanged control by page and control number and add
 * the live reactions, such as hiding, enabling and repainting. Those reactions keep a reference to
 * the page, so the page has to outlive the form's widgets.
 */
#include "track/dialogs/structure_pages.h"

#include "platform/ui/colour_field.h"
#include "track/dialogs/form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <vector>

using dialog_forms::Qt8;

namespace {

// Both ends are allowed. A value outside is reported to the exchange under its control id, and the
// false result lets callers chain checks with ||, so that one message comes up for the first bad
// field.
bool InRange(platform::DataExchange& dx, int id, int value, int min, int max) {
    if (value >= min && value <= max)
        return true;
    dx.Fail(id,
            "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".");
    return false;
}

} // namespace

// The position in this table is the stored kind and also the row in the form's combo box, so
// reordering the names would change what existing kind numbers mean. A kind outside the table
// gives an empty text.
const char* CGebaeudeDlg::KindName(int kind) {
    static const char* const names[kKindCount] = {"Cuboid", "house with flat roof", "town house type 1",
                                                  "townhouse type 2", "rectangle (only 2D)"};
    return kind >= 0 && kind < kKindCount ? names[kind] : "";
}

// Kind 0 uses the floors field for a height in millimetres; the other kinds count floors in it.
std::string CGebaeudeDlg::FloorsLabel() const {
    return kind == 0 ? "Height (&mm):" : "&Floors:";
}

bool CGebaeudeDlg::ChangeColour() {
    // The chooser leaves the colour as it was when it is cancelled.
    return platform::PickColor(&colour, 0) != 0;
}

// The members already hold what was read when the checks run, so after a failed check they can be
// out of range and the description is still the old one.
void CGebaeudeDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Int(kKinds, kind);
    dx.Text(kText, userText);
    dx.Int(kFloors, floors);
    dx.Int(kX, x);
    dx.Int(kY, y);
    if (dx.Saving()) {
        if (kind < 0 || kind >= kKindCount)
            return dx.Fail(kKinds, "Please choose a kind.");
        if (!InRange(dx, kFloors, floors, kMinFloors, kMaxFloors) ||
            !InRange(dx, kX, x, kMinSide, kMaxSide) || !InRange(dx, kY, y, kMinSide, kMaxSide))
            return;
    }
    // A comma would end the text inside the description.
    std::replace(userText.begin(), userText.end(), ',', ' ');
    // Built when showing as well as when saving, and after the commas are gone: "Barn, old" goes
    // in as "Barn  old", with two spaces.
    description = BuildDescription();
}

// Taper and pillars exclude each other. Turning one on clears the other, while turning it off
// leaves the other as it is.
void CFreihandDlg::SetTaper(bool on) {
    taper = on ? 1 : 0;
    if (on)
        pillars = 0;
}

void CFreihandDlg::SetPillars(bool on) {
    pillars = on ? 1 : 0;
    if (on)
        taper = 0;
}

bool CFreihandDlg::ChangeColour() {
    // The chooser leaves the colour as it was when it is cancelled.
    return platform::PickColor(&colour, 0) != 0;
}

// Handles both directions in one pass, with two values that need translating: the look is spread
// over four radios, and the wall texture has a special code with its own place in the list.
void CFreihandDlg::DoDataExchange(platform::DataExchange& dx) {
    // The radios: on saving, a radio turned on that was off is the new look.
    const int was = look;
    // With look 1 before and radio 3 now on, i = 3 sets look to 3. The old look's own radio is
    // skipped, and once look differs from was no later radio can change it.
    for (int i = 0; i < 4; ++i) {
        int on = was == i ? 1 : 0;
        dx.Check(kLooks[i], on);
        if (dx.Saving() && on == 1 && i != was && look == was)
            look = i;
    }
    dx.Int(kPatterns, pattern);
    // The own structure has a code outside the list and is shown at the last position; the end of
    // this method turns that position back into the code. The local copy keeps wallTexture
    // unchanged if a check fails.
    int wall = wallTexture == kOwnStructure ? kLastWallTexture : wallTexture;
    dx.Int(kWallTextures, wall);
    dx.Int(kAdditions, addition);
    dx.Int(kThickness, thickness);
    dx.Check(kCover, cover);
    dx.Check(kRailing, railing);
    dx.Check(kUse3d, use3d);
    dx.Int(kHeight, height);
    dx.Int(kDifference, heightDifference);
    // Noted before the boxes are read, as the old states are what tells which box was checked
    // last.
    const int taperWas = taper, pillarsWas = pillars;
    dx.Check(kTaper, taper);
    dx.Check(kPillars, pillars);
    dx.Check(kNavigable, navigable);
    if (!dx.Saving())
        return;
    // The box checked last wins.
    if (taper && pillars) {
        // Taper 1 and pillars 0 before, both on now: pillars are the newcomer and taper is
        // cleared. In the remaining cases, also when both are new, taper stays.
        if (taperWas && !pillarsWas)
            SetPillars(true);
        else
            SetTaper(true);
    }
    // The limits for thickness, height and difference are written out again as spin box ranges in
    // BuildFreehandPageForm; both places have to change together.
    if (!InRange(dx, kPatterns, pattern, 0, kPatternCount - 1) ||
        !InRange(dx, kWallTextures, wall, 0, kLastWallTexture) ||
        !InRange(dx, kAdditions, addition, 0, kAdditionCount - 1) ||
        !InRange(dx, kThickness, thickness, 2, 100) || !InRange(dx, kHeight, height, -1000, 5000) ||
        !InRange(dx, kDifference, heightDifference, -2000, 2000))
        return;
    wallTexture = wall == kLastWallTexture ? kOwnStructure : wall;
}

// Derives the list position from the stored code, so it has to run before the controls are filled.
// An edge texture outside the list falls back to the first.
void CBahnsteig2Dlg::OnInitDialog() {
    // A code no position carries is a plain colour: position 0, the code kept until another
    // surface is chosen.
    surfaceIndex = SurfacePositionOf(surfaceCode);
    if (edgeTexture < 0 || edgeTexture >= kEdgeTextures)
        edgeTexture = 0;
}

// Sets position and code together so that they stay in step; a position outside the list changes
// neither.
void CBahnsteig2Dlg::ChooseSurface(int position) {
    if (position < 0 || position >= PlatformValues::kSurfaces)
        return;
    surfaceIndex = position;
    surfaceCode = SurfaceCodeAt(position);
}

void CBahnsteig2Dlg::DoDataExchange(platform::DataExchange& dx) {
    if (!dx.Saving())
        OnInitDialog();
    dx.Int(kDistance, distance);
    dx.Int(kHeight, height);
    dx.Int(kWidth, width);
    dx.Check(kEdgeStone, edgeStone);
    dx.Int(kRailingDistance, railingDistance);
    dx.Int(kSecondary, secondaryDistance);
    // The position before the controls are read. A plain colour code is shown at position 0, and
    // if the list is still at 0 on saving, the comparison at the end leaves that code alone.
    const int shownSurface = surfaceIndex;
    dx.Int(kSurfaces, surfaceIndex);
    dx.Int(kEdges, edgeTexture);
    if (!dx.Saving())
        return;
    if (!InRange(dx, kDistance, distance, 0, kMaxDistance) ||
        !InRange(dx, kHeight, height, 0, kMaxDistance) || !InRange(dx, kWidth, width, 0, kMaxWidth) ||
        !InRange(dx, kRailingDistance, railingDistance, 0, kMaxDistance) ||
        !InRange(dx, kSecondary, secondaryDistance, 0, kMaxDistance) ||
        !InRange(dx, kSurfaces, surfaceIndex, 0, PlatformValues::kSurfaces - 1) ||
        !InRange(dx, kEdges, edgeTexture, 0, kEdgeTextures - 1))
        return;
    // Only a surface the user picked changes the code.
    if (surfaceIndex != shownSurface)
        ChooseSurface(surfaceIndex);
}

namespace {

// The object name is the decimal form of the combined page and control number, which is how a
// control can be found again with findChild. Returns the widget itself so that creation and naming
// fit in one expression.
template <class W> W* NamedOn(int page, W* w, int id) {
    w->setObjectName(QString::number(platform::PageControlId(page, id)));
    return w;
}

template <class W> W* Named(W* w, int id) {
    return NamedOn(kPageStructure, w, id);
}

// The page defaults to the structure page; the other two forms have to pass their own, or the
// control would carry the wrong name.
QSpinBox* Spin(QWidget& tab, int id, int min, int max, int page = kPageStructure) {
    auto* spin = NamedOn(page, new QSpinBox(&tab), id);
    spin->setRange(min, max);
    return spin;
}

} // namespace

// Creates the controls, then the reactions, and leaves the first run of follow to the event loop.
// The order matters, because follow writes the combo box's choice into page.kind.
void BuildStructurePageForm(QWidget& tab, CGebaeudeDlg& page) {
    using P = CGebaeudeDlg;
    auto* grid = new QGridLayout(&tab);
    auto* kinds = Named(new QComboBox(&tab), P::kKinds);
    for (int k = 0; k < P::kKindCount; ++k)
        kinds->addItem(QString::fromUtf8(P::KindName(k)));
    grid->addWidget(kinds, 0, 0, 1, 3);

    auto* swatch = Named(new QLabel(&tab), P::kSwatch);
    swatch->setMinimumSize(40, 20);
    // Without this the label would not paint its Window colour, and the colour set by paint would
    // stay invisible.
    swatch->setAutoFillBackground(true);
    auto* change = Named(new QPushButton("&Change ...", &tab), P::kChange);
    grid->addWidget(new QLabel("Colour:", &tab), 1, 0);
    grid->addWidget(swatch, 1, 1);
    grid->addWidget(change, 1, 2);

    auto* textLabel = new QLabel("&Description:", &tab);
    auto* text = Named(new QLineEdit(&tab), P::kText);
    textLabel->setBuddy(text);
    grid->addWidget(textLabel, 2, 0);
    grid->addWidget(text, 2, 1, 1, 2);

    auto* floorsLabel = Named(new QLabel(&tab), P::kFloorsLabel);
    auto* floors = Spin(tab, P::kFloors, P::kMinFloors, P::kMaxFloors);
    floorsLabel->setBuddy(floors);
    grid->addWidget(floorsLabel, 3, 0);
    grid->addWidget(floors, 3, 1);
    const char* sides[] = {"&x = (mm)", "&y = (mm)"};
    const int ids[] = {P::kX, P::kY};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(sides[i], &tab);
        auto* spin = Spin(tab, ids[i], P::kMinSide, P::kMaxSide);
        label->setBuddy(spin);
        grid->addWidget(label, 4 + i, 0);
        grid->addWidget(spin, 4 + i, 1);
    }
    grid->setRowStretch(6, 1);

    auto paint = [&page, swatch] {
        QPalette palette = swatch->palette();
        // Red sits in the lowest byte, then green, then blue: 0xFF8040 gives red 64, green 128 and
        // blue 255.
        const uint32_t c = page.colour;
        palette.setColor(QPalette::Window,
                         QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        swatch->setPalette(palette);
    };
    // The floors follow the kind: a cuboid's are its height, a plain rectangle has none.
    auto follow = [&page, kinds, floorsLabel, floors] {
        // currentIndex is -1 while nothing is chosen; that counts as kind 0.
        page.kind = std::max(0, kinds->currentIndex());
        floorsLabel->setText(Qt8(page.FloorsLabel()));
        floors->setEnabled(page.kind != 4);
    };
    // Connected after the list is filled, because adding the first item to an empty combo box
    // already signals a change to index 0, which would overwrite page.kind.
    QObject::connect(kinds, &QComboBox::currentIndexChanged, &tab, follow);
    QObject::connect(change, &QPushButton::clicked, &tab, [&page, paint] {
        if (page.ChangeColour())
            paint();
    });
    floorsLabel->setText(Qt8(page.FloorsLabel()));
    paint();
    // Queued on purpose of timing: called directly, follow would read index 0 of the freshly
    // filled list and set page.kind to 0 whatever it held before.
    QMetaObject::invokeMethod(&tab, follow, Qt::QueuedConnection);
}

// Lays out five number rows from a table, then the edge stone box and the two texture lists.
// page.railingMode is read once here, so changing it later does not alter a form already built.
void BuildPlatformPageForm(QWidget& tab, CBahnsteig2Dlg& page) {
    using P = CBahnsteig2Dlg;
    const int id = kPagePlatform;
    page.OnInitDialog();
    auto* grid = new QGridLayout(&tab);
    struct Row {
        const char* label;
        int control;
        int max;
    } rows[] = {
        {"&Distance to track/ street (in mm):", P::kDistance, P::kMaxDistance},
        {"&Height above track/ street (in mm):", P::kHeight, P::kMaxDistance},
        {"&Maximum width (in mm):", P::kWidth, P::kMaxWidth},
        {"Distance to track (&secundary side; in mm):", P::kSecondary, P::kMaxDistance},
        {"", P::kRailingDistance, P::kMaxDistance},
    };
    // The next free grid row, carried on past the loop. Below, a label uses it as it is and the
    // control beside it moves it on.
    int line = 0;
    for (const Row& r : rows) {
        auto* label = new QLabel(QString::fromUtf8(r.label), &tab);
        auto* spin = Spin(tab, r.control, 0, r.max, id);
        label->setBuddy(spin);
        grid->addWidget(label, line, 0);
        grid->addWidget(spin, line++, 1);
        // The railing row is created in either mode, so its control exists for the exchange, but
        // it can be seen in railing mode alone.
        if (r.control == P::kRailingDistance) {
            label->setObjectName(QString::number(platform::PageControlId(id, P::kRailingLabel)));
            label->setText("&Railing from/to point:");
            label->setVisible(page.railingMode);
            spin->setVisible(page.railingMode);
        }
        // In railing mode the distance and width are shown but cannot be edited.
        if (page.railingMode && (r.control == P::kDistance || r.control == P::kWidth))
            spin->setEnabled(false);
    }
    grid->addWidget(NamedOn(id, new QCheckBox("&Edge stone above", &tab), P::kEdgeStone), line++, 0, 1, 2);
    // The texts count from 1 while the exchanged position counts from 0, so position 0 reads "1".
    auto list = [&tab, id](int control, int count) {
        auto* box = NamedOn(id, new QComboBox(&tab), control);
        for (int i = 1; i <= count; ++i)
            box->addItem(QString("   %1   ").arg(i));
        return box;
    };
    grid->addWidget(new QLabel("Texture surface:", &tab), line, 0);
    grid->addWidget(list(P::kSurfaces, PlatformValues::kSurfaces), line++, 1);
    grid->addWidget(new QLabel("Texture edge/ side:", &tab), line, 0);
    grid->addWidget(list(P::kEdges, P::kEdgeTextures), line++, 1);
    grid->setRowStretch(line, 1);
}

// Builds the controls for all four looks at once and lets update show the ones that belong to the
// chosen look. The 3D box decides separately which of them can be used.
void BuildFreehandPageForm(QWidget& tab, CFreihandDlg& page) {
    using P = CFreihandDlg;
    const int id = kPageFreehand;
    auto* grid = new QGridLayout(&tab);
    const char* looks[4] = {"Draw a &line/contour line", "Fill in with &color", "&Fill in with pattern",
                            "&Retaining wall"};
    std::vector<QRadioButton*> radios;
    for (int i = 0; i < 4; ++i) {
        radios.push_back(NamedOn(id, new QRadioButton(QString::fromUtf8(looks[i]), &tab), P::kLooks[i]));
        grid->addWidget(radios.back(), i, 0, 1, 2);
    }
    // The clamp keeps a look outside 0 to 3 from indexing past the radios. Checked before the
    // signals are connected, so update does not run yet.
    radios[size_t(std::clamp(page.look, 0, 3))]->setChecked(true);
    auto* swatch = NamedOn(id, new QLabel(&tab), P::kSwatch);
    swatch->setMinimumSize(40, 20);
    swatch->setAutoFillBackground(true);
    auto* change = NamedOn(id, new QPushButton("Change...", &tab), P::kChange);
    grid->addWidget(swatch, 4, 0);
    grid->addWidget(change, 4, 1);
    auto list = [&tab, id](int control, int count) {
        auto* box = NamedOn(id, new QComboBox(&tab), control);
        for (int i = 1; i <= count; ++i)
            box->addItem(QString("   %1   ").arg(i));
        return box;
    };
    // The three lists take the swatch's place: only one of them shows at a time.
    auto* patterns = list(P::kPatterns, P::kPatternCount);
    auto* walls = list(P::kWallTextures, P::kWallTextureCount);
    auto* additions = list(P::kAdditions, P::kAdditionCount);
    // All three share one grid cell, which works because update makes at most one of them visible.
    for (QComboBox* box : {patterns, walls, additions})
        grid->addWidget(box, 5, 0, 1, 2);
    auto* thicknessLabel = new QLabel("&Thickness (in mm):", &tab);
    auto* thickness = Spin(tab, P::kThickness, 2, 100, id);
    thicknessLabel->setBuddy(thickness);
    grid->addWidget(thicknessLabel, 6, 0);
    grid->addWidget(thickness, 6, 1);
    auto check = [&tab, id](int control, const char* text) {
        return NamedOn(id, new QCheckBox(QString::fromUtf8(text), &tab), control);
    };
    auto* cover = check(P::kCover, "with &cover");
    auto* railing = check(P::kRailing, "with &railing");
    auto* taper = check(P::kTaper, "with &taper (10 degrees)");
    auto* pillars = check(P::kPillars, "with support &pillars");
    auto* use3d = check(P::kUse3d, "Use in &3D view");
    auto* navigable = check(P::kNavigable, "&Navigable");
    grid->addWidget(cover, 7, 0);
    grid->addWidget(railing, 7, 1);
    grid->addWidget(taper, 8, 0);
    grid->addWidget(pillars, 8, 1);
    grid->addWidget(use3d, 9, 0);
    grid->addWidget(navigable, 9, 1);
    auto* heightLabel = new QLabel("&Height (mm):", &tab);
    auto* height = Spin(tab, P::kHeight, -1000, 5000, id);
    auto* differenceLabel = new QLabel("Height differenc&e (mm):", &tab);
    auto* difference = Spin(tab, P::kDifference, -2000, 2000, id);
    heightLabel->setBuddy(height);
    differenceLabel->setBuddy(difference);
    grid->addWidget(heightLabel, 10, 0);
    grid->addWidget(height, 10, 1);
    grid->addWidget(differenceLabel, 11, 0);
    grid->addWidget(difference, 11, 1);
    grid->setRowStretch(12, 1);

    auto paint = [&page, swatch] {
        QPalette palette = swatch->palette();
        const uint32_t c = page.colour;
        palette.setColor(QPalette::Window,
                         QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        swatch->setPalette(palette);
    };
    // The controls follow the look and the 3D use.
    auto update = [=, &page] {
        for (int i = 0; i < 4; ++i)
            if (radios[size_t(i)]->isChecked())
                page.look = i;
        const bool in3d = use3d->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(height), static_cast<QWidget*>(difference),
                           static_cast<QWidget*>(heightLabel), static_cast<QWidget*>(differenceLabel)})
            w->setEnabled(in3d);
        swatch->setVisible(page.look == 1);
        change->setVisible(page.look == 1);
        patterns->setVisible(page.look == 2);
        additions->setVisible(page.look == 0);
        const bool wall = page.look == 3;
        for (QWidget* w :
             {static_cast<QWidget*>(walls), static_cast<QWidget*>(thickness),
              static_cast<QWidget*>(thicknessLabel), static_cast<QWidget*>(cover),
              static_cast<QWidget*>(railing), static_cast<QWidget*>(taper), static_cast<QWidget*>(pillars)})
            w->setVisible(wall);
        // Visible for the retaining wall, but usable only with 3D on: look 3 without 3D shows
        // these four boxes greyed out.
        for (QCheckBox* b : {cover, railing, taper, pillars})
            b->setEnabled(in3d);
        // Offered for the two filled looks, colour (1) and pattern (2).
        navigable->setVisible(page.look == 1 || page.look == 2);
        navigable->setEnabled(in3d);
    };
    // One click toggles two radios, the one going off and the one coming on, so update runs twice;
    // it reads the states afresh and ends with the same result.
    for (QRadioButton* r : radios)
        QObject::connect(r, &QRadioButton::toggled, &tab, update);
    QObject::connect(use3d, &QCheckBox::toggled, &tab, update);
    // Unchecking pillars fires their own toggled signal with false, which the handler below
    // ignores, so the two do not call each other in a circle. DoDataExchange keeps the same rule
    // for values that reach it with both boxes on.
    QObject::connect(taper, &QCheckBox::toggled, &tab, [pillars](bool on) {
        if (on)
            pillars->setChecked(false);
    });
    QObject::connect(pillars, &QCheckBox::toggled, &tab, [taper](bool on) {
        if (on)
            taper->setChecked(false);
    });
    QObject::connect(change, &QPushButton::clicked, &tab, [&page, paint] {
        if (page.ChangeColour())
            paint();
    });
    paint();
    // The 3D box is still unchecked at this point, whatever page.use3d holds, so the first update
    // waits for the event loop instead of running here.
    QMetaObject::invokeMethod(&tab, update, Qt::QueuedConnection);
}
