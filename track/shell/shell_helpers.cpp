#include "track/shell/shell_helpers.h"

#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "track/library/string_ids.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QScreen>
#include <QUrl>

namespace {

bool DesktopOpen(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    const QUrl url = QUrl::fromUserInput(text);
    return QDesktopServices::openUrl(url);
}

// "http:", "mailto:", "file:" ...: a scheme of two or more letters (one letter is a drive).
bool HasScheme(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '-' &&
            text[i] != '.')
            return false;
    return true;
}

} // namespace

bool ShellOpen(const std::string& pathOrLink, const std::function<bool(const std::string&)>& open) {
    std::string target;
    if (HasScheme(pathOrLink)) {
        target = platform::Cp1252ToUtf8(pathOrLink);
    } else {
        const auto file = platform::FromFileName(pathOrLink);
        if (pathOrLink.empty() || !std::filesystem::exists(file)) {
            platform::ShowMessage(IDS_LINK_NOT_FOUND, platform::MB_ICONERROR);
            return false;
        }
        target = std::filesystem::absolute(file).string();
    }
    if (!(open ? open(target) : DesktopOpen(target))) {
        platform::ShowMessage(IDS_NO_APPLICATION, platform::MB_ICONERROR);
        return false;
    }
    return true;
}

int ScaleForDpi(int value) {
    static const int dpi = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? int(screen->logicalDotsPerInchX()) : 96;
    }();
    return value * dpi / 96;
}

bool HasMiddleButton(int reportedButtons) {
    return reportedButtons <= 0 || reportedButtons >= 3;
}

int PointerButtonCount() {
    const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
    return device ? device->buttonCount() : 0;
}

namespace {

constexpr const char* kNeedsDisplay =
    "The planner needs a desktop display (X11 or XWayland); on a machine without one, run it as "
    "`xvfb-run tools/run.sh`.";

bool Set(const char* value) {
    return value && *value;
}

} // namespace

std::string DisplayProblem(const char* qpaPlatform, const char* display) {
    if (Set(qpaPlatform) && std::string_view(qpaPlatform).substr(0, 3) != "xcb")
        return {}; // another window system (offscreen, a Wayland plugin...) reports for itself
    return Set(display) ? std::string() : std::string(kNeedsDisplay);
}

std::string DisplayProblemOfQtMessage(const std::string& message) {
    for (const char* sign : {"could not connect to display", "Could not load the Qt platform plugin",
                             "no Qt platform plugin could be initialized"})
        if (message.find(sign) != std::string::npos)
            return kNeedsDisplay;
    return {};
}
