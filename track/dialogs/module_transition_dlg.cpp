#include "track/dialogs/module_transition_dlg.h"

#include "platform/base/message_service.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/create_module_dlg.h"
#include "track/dialogs/form_helpers.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

CModuleTransitionDlg::CModuleTransitionDlg(const ModuleTransitionValues& values)
    : Dialog(kId), m_profiles(values.profiles), m_choose(values.choose) {
    if (values.chosen >= 0 && values.chosen < static_cast<int>(m_profiles.size()))
        Select(values.chosen);
}

ModuleTransitionValues CModuleTransitionDlg::Values(int result) const {
    ModuleTransitionValues v;
    v.profiles = m_profiles;
    v.chosen = m_selection;
    v.choose = m_choose;
    v.result = result == kInsert         ? ModuleTransitionValues::Result::Insert
               : result == kCreateModule ? ModuleTransitionValues::Result::CreateModule
                                         : ModuleTransitionValues::Result::Closed;
    return v;
}

void CModuleTransitionDlg::Select(int index) {
    if (Modified() || index < 0 || index >= static_cast<int>(m_profiles.size()))
        return;
    m_selection = index;
    m_text = m_profiles[std::size_t(index)];
}

void CModuleTransitionDlg::EditText(const std::string& text) {
    if (!CanEdit() || text == m_text)
        return;
    m_text = text;
    if (m_state == kUnchanged)
        m_state = kEdited;
}

void CModuleTransitionDlg::New() {
    if (Modified())
        return;
    m_state = kNewEntry;
    m_selection = -1;
    m_text.clear();
}

void CModuleTransitionDlg::Resume() {
    if (!CanResume())
        return;
    if (m_state == kNewEntry) {
        m_profiles.push_back(m_text);
        m_selection = static_cast<int>(m_profiles.size()) - 1;
    } else if (m_selection >= 0) {
        m_profiles[std::size_t(m_selection)] = m_text;
    }
    m_state = kUnchanged;
}

void CModuleTransitionDlg::Discard() {
    if (!Modified())
        return;
    m_state = kUnchanged;
    m_text = m_selection >= 0 ? m_profiles[std::size_t(m_selection)] : std::string();
}

bool CModuleTransitionDlg::Delete() {
    if (!CanInsert())
        return false;
    if (platform::ShowMessage(IDS_MODULE_PROFILE_DELETE_ASK,
                              platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    m_profiles.erase(m_profiles.begin() + m_selection);
    m_selection = -1;
    m_text.clear();
    return true;
}

std::vector<std::array<float, 4>> TransitionPreviewLines(const std::string& profile, float gaugeRatio) {
    const TransitionProfile p = ParseTransitionProfile(profile);
    std::vector<std::array<float, 4>> lines;
    if (p.points.empty() || p.points.front().position < 0.0f)
        return lines;
    const float level = 25.0f * gaugeRatio;
    float top = 0.0f;
    for (const TransitionPoint& t : p.points)
        top = std::max(top, t.height);
    lines.push_back({0.0f, 0.0f, p.length, 0.0f});
    lines.push_back({0.0f, 0.0f, 0.0f, top});
    lines.push_back({p.length, 0.0f, p.length, top});
    // The ground from the plate's left end through the points.
    float x = 0.0f, y = p.points.front().height;
    auto to = [&](float nx, float ny) {
        lines.push_back({x, y, nx, ny});
        x = nx;
        y = ny;
    };
    for (const TransitionPoint& t : p.points) {
        const float half = t.track ? level : 0.0f;
        if (t.position + half > p.length)
            break;
        if (!t.track) {
            to(t.position, t.height);
            continue;
        }
        to(t.position - half, t.height);
        to(t.position + half, t.height);
        for (float side : {-1.0f, 1.0f}) {
            lines.push_back({t.position + side * 15.0f * gaugeRatio, t.height,
                             t.position + side * 15.0f * gaugeRatio, t.height + 4.0f});
            lines.push_back({t.position + side * 9.0f * gaugeRatio, t.height + 4.0f,
                             t.position + side * 9.0f * gaugeRatio, t.height + 9.0f});
        }
    }
    if (x < p.length)
        to(p.length, y);
    return lines;
}

namespace {

using dialog_forms::Named;
using dialog_forms::Qt8;

// The cross-section of the edited profile, scaled to fit with a margin of a twentieth.
class TransitionPreview : public QWidget {
public:
    TransitionPreview(QWidget* parent, std::function<std::string()> text)
        : QWidget(parent), m_text(std::move(text)) {
        setMinimumSize(240, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const float ratio = HasTrackApp() ? TheTrackApp().GetGaugeRatio() : 1.0f;
        const auto lines = TransitionPreviewLines(m_text(), ratio);
        if (lines.empty())
            return;
        float right = 1.0f, top = 1.0f;
        for (const auto& l : lines) {
            right = std::max({right, l[0], l[2]});
            top = std::max({top, l[1], l[3]});
        }
        const float margin = float(width()) / 20.0f;
        const float scale =
            std::min((float(width()) - 2 * margin) / right, (float(height()) - 2 * margin) / top);
        painter.setPen(Qt::black);
        for (const auto& l : lines)
            painter.drawLine(QPointF(margin + l[0] * scale, float(height()) - margin - l[1] * scale),
                             QPointF(margin + l[2] * scale, float(height()) - margin - l[3] * scale));
    }

private:
    std::function<std::string()> m_text;
};

void BuildModuleTransitionForm(QDialog& form, CModuleTransitionDlg& dlg) {
    using D = CModuleTransitionDlg;
    form.setWindowTitle("Manage/insert module transition");
    auto* top = new QVBoxLayout(&form);
    top->addWidget(new QLabel("&Module transition:", &form));
    auto* list = Named(new QListWidget(&form), D::kList);
    top->addWidget(list);
    auto* edit = Named(new QLineEdit(&form), D::kEdit);
    top->addWidget(edit);
    top->addWidget(new QLabel("Definition: 'description,length,trackset x1,h1[,x2,h2...]'", &form));
    auto* preview = Named(new TransitionPreview(&form, [&dlg] { return dlg.Text(); }), D::kPreview);
    top->addWidget(preview);
    auto* buttons = new QGridLayout;
    top->addLayout(buttons);
    auto button = [&](const char* text, int id, int row, int column) {
        auto* b = Named(new QPushButton(text, &form), id);
        b->setAutoDefault(false);
        buttons->addWidget(b, row, column);
        return b;
    };
    QPushButton* create = button("Create m&odule...", D::kCreateModule, 0, 0);
    // Opened from "Create module" to pick one side's profile: no second create dialog from here.
    create->setVisible(!dlg.Choosing());
    QPushButton* insert = button("&Insert", D::kInsert, 0, 1);
    QPushButton* add = button("New", D::kNew, 1, 0);
    QPushButton* remove = button("Delete", D::kDelete, 1, 1);
    QPushButton* resume = button("Resume", D::kResume, 2, 0);
    QPushButton* discard = button("&Discard", D::kDiscard, 2, 1);
    QPushButton* close = button("Close", platform::IDCANCEL, 3, 1);

    // Everything shown follows the dialog's members.
    auto refresh = [=, &dlg] {
        const QSignalBlocker blockList(list);
        list->clear();
        for (std::size_t i = 0; i < dlg.Profiles().size(); ++i) {
            auto* item = new QListWidgetItem(Qt8(ProfileDescription(dlg.Profiles()[i])), list);
            item->setData(Qt::UserRole, int(i));
        }
        list->setCurrentRow(dlg.Selection());
        const QSignalBlocker blockEdit(edit);
        if (edit->text() != Qt8(dlg.Text()))
            edit->setText(Qt8(dlg.Text()));
        list->setEnabled(dlg.CanUseList());
        add->setEnabled(dlg.CanUseList());
        close->setEnabled(dlg.CanUseList());
        insert->setEnabled(dlg.CanInsert());
        create->setEnabled(dlg.CanInsert());
        remove->setEnabled(dlg.CanInsert());
        discard->setEnabled(dlg.CanDiscard());
        resume->setEnabled(dlg.CanResume());
        edit->setEnabled(dlg.CanEdit());
        preview->update();
    };
    auto then = [refresh](std::function<void()> run) {
        return [refresh, run] {
            run();
            refresh();
        };
    };
    QObject::connect(list, &QListWidget::currentRowChanged, &form,
                     [&dlg, then](int row) { then([&dlg, row] { dlg.Select(row); })(); });
    QObject::connect(edit, &QLineEdit::textEdited, &form, [&dlg, then](const QString& text) {
        then([&dlg, text] { dlg.EditText(platform::Utf8ToCp1252(text.toStdString())); })();
    });
    QObject::connect(add, &QPushButton::clicked, &form, then([&dlg, edit] {
                         dlg.New();
                         edit->setFocus();
                     }));
    QObject::connect(remove, &QPushButton::clicked, &form, then([&dlg] { dlg.Delete(); }));
    QObject::connect(resume, &QPushButton::clicked, &form, then([&dlg] { dlg.Resume(); }));
    QObject::connect(discard, &QPushButton::clicked, &form, then([&dlg] { dlg.Discard(); }));
    QObject::connect(insert, &QPushButton::clicked, &form, [&form] { form.done(D::kInsert); });
    QObject::connect(create, &QPushButton::clicked, &form, [&form] { form.done(D::kCreateModule); });
    refresh();
}

} // namespace

void RegisterModuleTransitionForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CModuleTransitionDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildModuleTransitionForm(form, static_cast<CModuleTransitionDlg&>(dialog));
    });
}
