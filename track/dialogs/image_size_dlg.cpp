/*
 * Keeps the picture size and colour depth in the dialog's members and ties four size controls to
 * them. An edit in a text field or a spin box goes through WidthTyped or HeightTyped, which let
 * the image size functions work out the full set of values, and then the form shows the members
 * again. DoDataExchange moves the same members to and from the controls and checks the range when
 * saving.
 */
#include "track/dialogs/image_size_dlg.h"

#include "platform/base/c_number.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/qt_modal_runner.h"

CImageSizeDlg::CImageSizeDlg(const ImageSizeValues& values) : Dialog(kId) {
    Take(values);
    m_b24Bit = values.bits24 ? 1 : 0;
    // Set here from the incoming values, so the check is locked only when the dialog was opened
    // with 24 bits already on; a user who ticks it later can still clear it.
    m_b24BitFixed = values.bits24;
}

// The colour depth is left out, so a size edit, which comes back through here, cannot change the
// check.
void CImageSizeDlg::Take(const ImageSizeValues& v) {
    m_nWidth = v.width;
    m_nHeight = v.height;
    m_nRefWidth = v.refWidth;
    m_nRefHeight = v.refHeight;
}

ImageSizeValues CImageSizeDlg::Values() const {
    ImageSizeValues v;
    v.width = m_nWidth;
    v.height = m_nHeight;
    v.bits24 = m_b24Bit != 0;
    v.refWidth = m_nRefWidth;
    v.refHeight = m_nRefHeight;
    return v;
}

void CImageSizeDlg::WidthTyped(const std::string& text) {
    Take(WithImageWidth(Values(), platform::ReadIntClamped(text, 1, kMaxImageSide)));
}

void CImageSizeDlg::HeightTyped(const std::string& text) {
    Take(WithImageHeight(Values(), platform::ReadIntClamped(text, 1, kMaxImageSide)));
}

void CImageSizeDlg::DoDataExchange(platform::DataExchange& dx) {
    // Width is handled before height and the first failure ends the exchange, so one message
    // appears at a time. The range is tested only when saving: a width of 0 is shown on loading
    // but refused on OK.
    for (auto [id, value] :
         {std::pair<int, int*>{kWidth, &m_nWidth}, std::pair<int, int*>{kHeight, &m_nHeight}}) {
        dx.Int(id, *value);
        if (dx.Failed())
            return;
        if (dx.Saving() && !(*value >= 1 && *value <= kMaxImageSide)) {
            dx.Fail(id, platform::FormatC("Please enter a number between %d and %d.", 1, kMaxImageSide));
            return;
        }
    }
    // With the depth fixed, saving sets the member without reading the control; loading still
    // reaches the Check call, so the box is shown ticked.
    if (m_b24BitFixed && dx.Saving()) {
        m_b24Bit = 1;
        return;
    }
    dx.Check(k24Bit, m_b24Bit);
}

// ---- The window form -------------------------------------------------------------------

#include "platform/base/cp1252.h"
#include "track/dialogs/form_helpers.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using dialog_forms::AddOkCancel;
using dialog_forms::Named;

namespace {

void BuildImageSizeForm(QDialog& form, CImageSizeDlg& dlg) {
    using D = CImageSizeDlg;
    form.setWindowTitle("Image size");
    auto* top = new QVBoxLayout(&form);
    auto* grid = new QGridLayout;
    auto* width = Named(new QLineEdit(&form), D::kWidth);
    auto* height = Named(new QLineEdit(&form), D::kHeight);
    auto* widthSpin = Named(new QSpinBox(&form), D::kSpinWidth);
    auto* heightSpin = Named(new QSpinBox(&form), D::kSpinHeight);
    // The ranges must be set before the first show(), since a spin box starts with 0 to 99 and
    // would cut a larger width.
    for (QSpinBox* s : {widthSpin, heightSpin})
        s->setRange(1, kMaxImageSide);
    grid->addWidget(new QLabel("Width (pixels):", &form), 0, 0);
    grid->addWidget(width, 0, 1);
    grid->addWidget(widthSpin, 0, 2);
    grid->addWidget(new QLabel("Height (pixels):", &form), 1, 0);
    grid->addWidget(height, 1, 1);
    grid->addWidget(heightSpin, 1, 2);
    top->addLayout(grid);
    auto* bits = Named(new QCheckBox("Use 24 &bit color depth", &form), D::k24Bit);
    bits->setEnabled(!dlg.Is24BitFixed());
    top->addWidget(bits);
    AddOkCancel(form, *top);

    auto show = [&dlg, width, height, widthSpin, heightSpin] {
        // Without the blockers, setValue would emit valueChanged and run the size handlers again
        // from inside show(), and deriving one side from the other a second time could alter the
        // number just typed.
        const QSignalBlocker b1(width), b2(height), b3(widthSpin), b4(heightSpin);
        width->setText(QString::number(dlg.m_nWidth));
        height->setText(QString::number(dlg.m_nHeight));
        widthSpin->setValue(dlg.m_nWidth);
        heightSpin->setValue(dlg.m_nHeight);
    };
    QObject::connect(width, &QLineEdit::textEdited, &form, [&dlg, show](const QString& text) {
        dlg.WidthTyped(platform::Utf8ToCp1252(text.toStdString()));
        show();
    });
    QObject::connect(height, &QLineEdit::textEdited, &form, [&dlg, show](const QString& text) {
        dlg.HeightTyped(platform::Utf8ToCp1252(text.toStdString()));
        show();
    });
    QObject::connect(widthSpin, &QSpinBox::valueChanged, &form, [&dlg, show](int v) {
        dlg.WidthTyped(std::to_string(v));
        show();
    });
    QObject::connect(heightSpin, &QSpinBox::valueChanged, &form, [&dlg, show](int v) {
        dlg.HeightTyped(std::to_string(v));
        show();
    });
    show();
}

} // namespace

void RegisterImageSizeForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CImageSizeDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildImageSizeForm(form, static_cast<CImageSizeDlg&>(dialog));
    });
}
