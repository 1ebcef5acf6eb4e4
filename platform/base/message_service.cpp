#include "platform/base/message_service.h"

#include "platform/base/cp1252.h"
#include "platform/base/string_table.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// The installed handler: the one process-wide hook of this module.
MessageHandler& Installed() {
    static MessageHandler handler;
    return handler;
}

} // namespace

std::vector<int> ButtonsOf(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int DefaultResult(unsigned flags) {
    const std::vector<int> buttons = ButtonsOf(flags);
    const std::size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    MessageHandler previous = std::move(Installed());
    Installed() = std::move(handler);
    return previous;
}

namespace {
std::size_t g_shownMessages = 0;
} // namespace

std::size_t ShownMessageCount() {
    return g_shownMessages;
}

int ShowMessage(const Message& message) {
    ++g_shownMessages;
    if (const MessageHandler& handler = Installed())
        return handler(message);
    const std::string caption = Cp1252ToUtf8(message.caption.empty() ? "Brambel" : message.caption);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), Cp1252ToUtf8(message.text).c_str());
    return DefaultResult(message.flags);
}

int ShowMessage(std::string_view text, unsigned flags, std::string_view caption, unsigned helpId) {
    return ShowMessage(Message{std::string(text), std::string(caption), flags, helpId});
}

int ShowMessage(unsigned stringId, unsigned flags, unsigned helpId) {
    std::string text = LoadString(stringId);
    if (text.empty())
        text = "Message " + std::to_string(stringId);
    return ShowMessage(Message{std::move(text), {}, flags, helpId});
}

MessageRecorder::MessageRecorder() {
    m_previous = SetMessageHandler([this](const Message& m) { return Handle(m); });
}

MessageRecorder::MessageRecorder(std::initializer_list<int> answers) : MessageRecorder() {
    m_answers.assign(answers.begin(), answers.end());
}

MessageRecorder::~MessageRecorder() {
    SetMessageHandler(std::move(m_previous));
}

int MessageRecorder::Handle(const Message& message) {
    m_messages.push_back(message);
    if (m_answers.empty())
        return DefaultResult(message.flags);
    const int answer = m_answers.front();
    m_answers.pop_front();
    const std::vector<int> buttons = ButtonsOf(message.flags);
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
        return DefaultResult(message.flags);
    return answer;
}

} // namespace platform
