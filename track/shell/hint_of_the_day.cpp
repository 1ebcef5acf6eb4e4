#include "track/shell/hint_of_the_day.h"

#include "platform/base/cp1252.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/string_ids.h"
#include "track/shell/main_frame.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <array>
#include <ctime>
#include <sys/stat.h>

namespace {

constexpr const char* kSection = "Tip";

// The file's modification time as the C library formats it.
std::string ModificationTime(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return {};
    char text[64] = {};
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

bool IsHintLine(const char* line) {
    const char c = line[0];
    return c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != ';' && c != '\0';
}

} // namespace

bool ShowHintAtStartup(const platform::ProfileFile& profile) {
    return profile.GetInt(kSection, "StartUp", 0) == 0;
}

CHintOfTheDay::CHintOfTheDay(std::filesystem::path file, platform::ProfileFile& profile)
    : m_profile(profile) {
    m_showAtStartup = profile.GetInt(kSection, "StartUp", 0) == 0;
    long position = profile.GetInt(kSection, "FilePos", 0);
    m_file = std::fopen(file.c_str(), "r");
    if (!m_file) {
        m_hint = platform::LoadString(IDS_HINT_FILE_MISSING);
        return;
    }
    // A changed file starts again at its first hint.
    const std::string stamp = ModificationTime(file);
    if (stamp != profile.GetString(kSection, "TimeStamp")) {
        position = 0;
        m_profile.WriteString(kSection, "TimeStamp", stamp);
    }
    if (position < 0 || std::fseek(m_file, position, SEEK_SET) != 0)
        platform::ShowMessage(IDS_HINT_FILE_UNREADABLE, platform::MB_OK);
    else
        ReadHint();
}

CHintOfTheDay::~CHintOfTheDay() {
    if (!m_file)
        return;
    m_profile.WriteInt(kSection, "FilePos", int(std::ftell(m_file)));
    std::fclose(m_file);
}

bool CHintOfTheDay::ReadHint() {
    // One pass over the whole file at most: a file without any hint leaves the text empty.
    std::array<char, 1000> line{};
    bool wrapped = false;
    for (;;) {
        if (!std::fgets(line.data(), int(line.size()), m_file)) {
            if (wrapped) {
                m_hint.clear();
                return false;
            }
            wrapped = true;
            if (std::fseek(m_file, 0, SEEK_SET) != 0) {
                platform::ShowMessage(IDS_HINT_FILE_UNREADABLE, platform::MB_OK);
                return false;
            }
            continue;
        }
        if (IsHintLine(line.data())) {
            m_hint = line.data();
            return true;
        }
    }
}

void CHintOfTheDay::Next() {
    if (m_file)
        ReadHint();
}

void CHintOfTheDay::First() {
    if (!m_file)
        return;
    if (std::fseek(m_file, 0, SEEK_SET) != 0) {
        platform::ShowMessage(IDS_HINT_FILE_UNREADABLE, platform::MB_OK);
        return;
    }
    ReadHint();
}

void CHintOfTheDay::StoreStartup() const {
    m_profile.WriteInt(kSection, "StartUp", m_showAtStartup ? 0 : 1);
}

// ---- The dialog ----

namespace {

// The white frame with our picture (a lamp) and the heading beside it.
class HintHeading : public QWidget {
public:
    HintHeading() {
        setMinimumHeight(52);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const QRectF bulb(10, 6, 30, 30);
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(245, 205, 60));
        p.drawEllipse(bulb);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(18, 36, 14, 9));
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(50, 0, width() - 50, 48), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(platform::Cp1252ToUtf8(platform::LoadString(IDS_HINT_HEADING))));
    }
};

} // namespace

CHintOfTheDayDlg::CHintOfTheDayDlg(CHintOfTheDay& hints, QWidget* parent)
    : QDialog(parent), m_hints(hints), m_text(new QLabel),
      m_check(new QCheckBox("&Show hints at the start of the program")),
      m_next(new QPushButton("&Next hint")), m_first(new QPushButton("&First hint")),
      m_close(new QPushButton("&Close")) {
    setWindowTitle("Hint of the day");
    setObjectName("159");
    m_text->setObjectName("1004");
    m_check->setObjectName("1001");
    m_next->setObjectName("1002");
    m_first->setObjectName("1003");
    m_close->setObjectName("1");
    m_text->setWordWrap(true);
    m_text->setMinimumSize(380, 90);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_text->setMargin(8);
    m_text->setStyleSheet("background: white;");
    auto* heading = new HintHeading;
    heading->setObjectName("1000");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addStretch();
    buttons->addWidget(m_next);
    buttons->addWidget(m_first);
    buttons->addWidget(m_close);
    auto* all = new QVBoxLayout(this);
    all->setSpacing(0);
    all->addWidget(heading);
    all->addWidget(m_text, 1);
    all->addSpacing(8);
    all->addLayout(buttons);
    m_check->setChecked(hints.m_showAtStartup);
    m_next->setEnabled(hints.IsOpen());
    m_close->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_hints.Next();
        Show();
    });
    connect(m_first, &QPushButton::clicked, this, [this] {
        m_hints.First();
        Show();
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        m_hints.m_showAtStartup = m_check->isChecked();
        m_hints.StoreStartup();
        accept();
    });
    Show();
}

void CHintOfTheDayDlg::Show() {
    m_text->setText(QString::fromStdString(platform::Cp1252ToUtf8(m_hints.Hint())).trimmed());
}
