#include "track/dialogs/structure_pages.h"

#include "platform/ui/colour_field.h"
#include "track/dialogs/form_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

using dialog_forms::Qt8;

namespace {

bool InRange(platform::DataExchange& dx, int id, int value, int min, int max) {
    if (value >= min && value <= max)
        return true;
    dx.Fail(id,
            "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".");
    return false;
}

} // namespace

const char* CGebaeudeDlg::KindName(int kind) {
    static const char* const names[kKindCount] = {"Cuboid", "house with flat roof", "town house type 1",
                                                  "townhouse type 2", "rectangle (only 2D)"};
    return kind >= 0 && kind < kKindCount ? names[kind] : "";
}

std::string CGebaeudeDlg::FloorsLabel() const {
    return kind == 0 ? "Height (&mm):" : "&Floors:";
}

bool CGebaeudeDlg::ChangeColour() {
    uint32_t c = colour;
    if (!platform::PickColor(&c, 0))
        return false;
    colour = c;
    return true;
}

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
    description = BuildDescription();
}

namespace {

template <class W> W* Named(W* w, int id) {
    w->setObjectName(QString::number(platform::PageControlId(kPageStructure, id)));
    return w;
}

QSpinBox* Spin(QWidget& tab, int id, int min, int max) {
    auto* spin = Named(new QSpinBox(&tab), id);
    spin->setRange(min, max);
    return spin;
}

} // namespace

void BuildStructurePageForm(QWidget& tab, CGebaeudeDlg& page) {
    using P = CGebaeudeDlg;
    auto* grid = new QGridLayout(&tab);
    auto* kinds = Named(new QComboBox(&tab), P::kKinds);
    for (int k = 0; k < P::kKindCount; ++k)
        kinds->addItem(QString::fromUtf8(P::KindName(k)));
    grid->addWidget(kinds, 0, 0, 1, 3);

    auto* swatch = Named(new QLabel(&tab), P::kSwatch);
    swatch->setMinimumSize(40, 20);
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
        const uint32_t c = page.colour;
        palette.setColor(QPalette::Window,
                         QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        swatch->setPalette(palette);
    };
    // The floors follow the kind: a cuboid's are its height, a plain rectangle has none.
    auto follow = [&page, kinds, floorsLabel, floors] {
        page.kind = std::max(0, kinds->currentIndex());
        floorsLabel->setText(Qt8(page.FloorsLabel()));
        floors->setEnabled(page.kind != 4);
    };
    QObject::connect(kinds, &QComboBox::currentIndexChanged, &tab, follow);
    QObject::connect(change, &QPushButton::clicked, &tab, [&page, paint] {
        if (page.ChangeColour())
            paint();
    });
    floorsLabel->setText(Qt8(page.FloorsLabel()));
    paint();
    QMetaObject::invokeMethod(&tab, follow, Qt::QueuedConnection);
}
