/*
 * Lets the user pick a framework outline, its edge lengths and the place of the plan's origin. The
 * form draws each outline as an icon from the same side data the document uses, and a change of
 * shape enables the edge fields that shape needs. On saving, DoDataExchange takes the shape first
 * and then checks the edges against it. OnOK then tests the lengths together, because edges that
 * are each in range may still not form the shape.
 */
#include "track/dialogs/insert_framework_dlg.h"

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/dialog_help.h"
#include "track/dialogs/form_helpers.h"
#include "track/library/string_ids.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

// Shape and origin are brought into range here because the shape is later used as a vector index
// without a check. Edge lengths are taken as they come and are checked only on saving.
CInsertFrameworkDlg::CInsertFrameworkDlg(const FrameworkInsertValues& values)
    : Dialog(kId), m_nShape(std::clamp(values.shape, 0, FrameworkInsertValues::kShapes - 1)),
      m_nMaxEdge(values.maxEdge), m_nEdge(values.edges), m_nOrigin(std::clamp(values.origin, 0, 2)) {}

void CInsertFrameworkDlg::SelectShape(int index) {
    // An index out of range leaves the shape as it was, which covers the -1 a list reports when it
    // has no current row.
    if (index >= 0 && index < FrameworkInsertValues::kShapes)
        m_nShape = index;
}

std::vector<std::string> CInsertFrameworkDlg::ShapeNames() {
    // The table names the three outlines; both L-shapes carry the L's name.
    std::vector<std::string> pieces;
    const std::string all = platform::LoadString(IDS_FRAMEWORK_SHAPES);
    std::size_t start = 0;
    // A piece counts only when a semicolon ends it, so "a;b;c;" gives three pieces.
    for (std::size_t cut; (cut = all.find(';', start)) != std::string::npos; start = cut + 1)
        pieces.push_back(all.substr(start, cut - start));
    // Guarantees that the three indices below exist; a name absent from the string becomes empty.
    pieces.resize(3);
    return {pieces[0], pieces[1], pieces[1], pieces[2]};
}

void CInsertFrameworkDlg::DoDataExchange(platform::DataExchange& dx) {
    std::vector<bool> selected(FrameworkInsertValues::kShapes, false);
    // The vector serves both directions: loading selects the current shape, and saving looks for
    // the first selected entry. With none selected the shape stays.
    selected[static_cast<std::size_t>(m_nShape)] = true;
    dx.Selection(kShapeList, selected);
    if (dx.Saving()) {
        const auto it = std::find(selected.begin(), selected.end(), true);
        if (it != selected.end())
            SelectShape(static_cast<int>(it - selected.begin()));
    }
    // This has to follow the shape, since the lower limit depends on which edges it uses. With a
    // maximum of 100, a used edge takes 1 to 100 and an unused one 0 to 100. After a failure the
    // remaining edges skip the range test, so the first message stands.
    for (int i = 0; i < FrameworkInsertValues::kEdges; ++i) {
        int& edge = m_nEdge[static_cast<std::size_t>(i)];
        dx.Int(kEdgeA + i, edge);
        if (!dx.Saving() || dx.Failed())
            continue;
        // An edge the shape uses makes a plate side: it needs a length.
        const int least = EdgeEnabled(i) ? 1 : 0;
        if (edge < least || edge > m_nMaxEdge)
            dx.Fail(kEdgeA + i, "Please enter an integer between " + std::to_string(least) + " and " +
                                    std::to_string(m_nMaxEdge) + ".");
    }
    // The origin is the offset from kMiddle, so the three radio buttons must keep consecutive ids
    // in this order.
    dx.Radio(kMiddle, m_nOrigin);
}

bool CInsertFrameworkDlg::OnOK() {
    // Zero means the edges fit together; any other result is itself the id of the message to show,
    // and the dialog stays open.
    const unsigned problem = FrameworkShapeProblem(Values());
    if (problem == 0)
        return true;
    platform::ShowMessage(problem, platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

FrameworkInsertValues CInsertFrameworkDlg::Values() const {
    FrameworkInsertValues v;
    v.shape = m_nShape;
    v.edges = m_nEdge;
    v.origin = m_nOrigin;
    v.maxEdge = m_nMaxEdge;
    return v;
}

namespace {

using dialog_forms::Named;
using dialog_forms::Qt8;

// The shape's picture: its outline drawn from the sides the document would place, for edges of
// a typical proportion.
QPixmap ShapePicture(int shape, qreal ratio) {
    constexpr int kSize = 32;
    FrameworkInsertValues v;
    v.shape = shape;
    v.origin = 1;
    v.edges = {60, 100, shape == 3 ? 60 : 30, shape == 3 ? 25 : 40, 45, 30};
    // The pixmap is sized in device pixels but drawn in logical ones: a ratio of 2 gives 64 by 64
    // pixels while coordinates still run from 0 to 32.
    QPixmap picture(static_cast<int>(kSize * ratio), static_cast<int>(kSize * ratio));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    const qreal scale = (kSize - 6) / 1000.0; // the longest edge, 100 cm, fills the picture
    // Sides are in tenths of a centimetre, so the 60 cm height is 600 units, or 15.6 pixels at a
    // scale of 0.026. That puts the top at 8.2 and the bottom at 23.8, centred in 32.
    const qreal top = (kSize - 600 * scale) / 2.0;
    for (const FrameworkSideSpec& s : FrameworkOutlineSides(v)) {
        // The 3 is the left margin. Plan y grows upwards and picture y downwards, hence the minus
        // signs here and in the line's end point.
        const QPointF from(3 + s.x0 * scale, top - s.y0 * scale);
        p.drawLine(from, from + QPointF(s.dx * scale, -s.dy * scale));
    }
    return picture;
}

void BuildInsertFrameworkForm(QDialog& form, CInsertFrameworkDlg& dlg) {
    using D = CInsertFrameworkDlg;
    form.setWindowTitle("Insert framework");
    auto* top = new QVBoxLayout(&form);

    auto* list = Named(new QListWidget(&form), D::kShapeList);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(false);
    list->setIconSize(QSize(32, 32));
    list->setSpacing(8);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const std::vector<std::string> names = D::ShapeNames();
    // Giving the list as parent appends the item, so list rows equal shape indices, which follow
    // and DoDataExchange rely on.
    for (int i = 0; i < FrameworkInsertValues::kShapes; ++i)
        new QListWidgetItem(QIcon(ShapePicture(i, form.devicePixelRatioF())), Qt8(names[std::size_t(i)]),
                            list);
    list->setFixedHeight(96);
    top->addWidget(list);

    auto* edges = new QGridLayout;
    std::array<QLineEdit*, FrameworkInsertValues::kEdges> edits{};
    for (int i = 0; i < FrameworkInsertValues::kEdges; ++i) {
        auto* edit = Named(new QLineEdit(&form), D::kEdgeA + i);
        auto* label = new QLabel(QString("%1 =").arg(QChar('a' + i)), &form);
        label->setBuddy(edit);
        // Fields fill two blocks of three rows, each block three columns wide: edge e, with i = 4,
        // goes to row 1 and columns 3 to 5.
        edges->addWidget(label, i % 3, (i / 3) * 3);
        edges->addWidget(edit, i % 3, (i / 3) * 3 + 1);
        edges->addWidget(new QLabel("cm", &form), i % 3, (i / 3) * 3 + 2);
        edits[std::size_t(i)] = edit;
    }
    top->addLayout(edges);

    auto* origin = new QGroupBox("Plan coordinate 0/0:", &form);
    auto* radios = new QHBoxLayout(origin);
    radios->addWidget(Named(new QRadioButton("&middle", origin), D::kMiddle));
    radios->addWidget(Named(new QRadioButton("top &left", origin), D::kMiddle + 1));
    radios->addWidget(Named(new QRadioButton("left &below", origin), D::kMiddle + 2));
    top->addWidget(origin);

    dialog_forms::AddOkCancel(form, *top);
    // The help button joins the row that AddOkCancel has just added, found as the last item;
    // adding anything to the layout between these two lines would break that.
    top->itemAt(top->count() - 1)->layout()->addWidget(MakeHelpButton(form, D::kHelpContext));

    // Picking a shape opens exactly its edges.
    auto follow = [&dlg, edits](int row) {
        dlg.SelectShape(row);
        for (int i = 0; i < FrameworkInsertValues::kEdges; ++i)
            edits[std::size_t(i)]->setEnabled(dlg.EdgeEnabled(i));
    };
    QObject::connect(list, &QListWidget::currentRowChanged, &form, follow);
    list->setCurrentRow(dlg.m_nShape);
    // Called directly as well, so the fields are right even if setCurrentRow finds the row already
    // current and emits nothing.
    follow(dlg.m_nShape);
}

} // namespace

void RegisterInsertFrameworkForm(platform::QtModalRunner& runner) {
    // The cast relies on the id: a dialog handed to this builder must be the class that passes kId
    // to its base.
    runner.RegisterForm(CInsertFrameworkDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildInsertFrameworkForm(form, static_cast<CInsertFrameworkDlg&>(dialog));
    });
}
