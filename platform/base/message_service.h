#pragma once

// Every message to the user goes through ShowMessage. The window program installs a handler
// that shows a message box; tests install a MessageRecorder; with no handler the message goes
// to stderr and the default button is the answer.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Button sets (low four bits), icons (bits 4-7) and default button (bits 8-11), with the values
// of the Windows message box so that flags stored or computed as numbers keep their meaning.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;

inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;

inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct Message {
    std::string text;    // cp1252
    std::string caption; // cp1252; empty: the program's name
    unsigned flags = MB_OK;
    unsigned helpId = 0; // help context, 0 = none
};

// The buttons of a button set in order, e.g. {IDYES, IDNO, IDCANCEL} for MB_YESNOCANCEL.
std::vector<int> ButtonsOf(unsigned flags);
// The result of the default button (MB_DEFBUTTONn of the set; the first when out of range).
int DefaultResult(unsigned flags);

// A handler shows the message and returns the id of the button pressed.
using MessageHandler = std::function<int(const Message&)>;
// Installs a handler (empty: none) and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

int ShowMessage(const Message& message);
// How many messages were shown since the program started (whoever answered them).
std::size_t ShownMessageCount();
int ShowMessage(std::string_view text, unsigned flags = MB_OK, std::string_view caption = {},
                unsigned helpId = 0);
// The text of the active string table's entry `stringId` (AfxMessageBox with a string id).
int ShowMessage(unsigned stringId, unsigned flags = MB_OK, unsigned helpId = 0);

// Records every message while it lives and answers from a script; restores the previous
// handler when it ends. An answer that is not a button of the message's set, or an empty
// script, gives the default button.
class MessageRecorder {
public:
    MessageRecorder();
    explicit MessageRecorder(std::initializer_list<int> answers);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    const std::vector<Message>& Messages() const { return m_messages; }
    std::size_t Count() const { return m_messages.size(); }
    const Message& Last() const { return m_messages.back(); }
    void Clear() { m_messages.clear(); }

private:
    int Handle(const Message& message);
    MessageHandler m_previous;
    std::vector<Message> m_messages;
    std::deque<int> m_answers;
};

} // namespace platform
