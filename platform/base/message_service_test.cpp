#include "platform/base/message_service.h"
#include "platform/base/string_table.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MessageService, DefaultButtonsOfEveryButtonSet) {
    struct Case {
        unsigned flags;
        int result;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONEXCLAMATION, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first
        {0xE, IDOK},                       // unknown set: OK
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultResult(c.flags), c.result) << std::hex << c.flags;
}

TEST(MessageService, RecorderCapturesAndAnswersFromItsScript) {
    MessageRecorder recorder{IDNO, IDOK, IDCANCEL};
    EXPECT_EQ(ShowMessage("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION, "track", 17), IDNO);
    EXPECT_EQ(ShowMessage("Not a button of YES/NO", MB_YESNO | MB_DEFBUTTON2), IDNO); // IDOK refused
    EXPECT_EQ(ShowMessage("Third", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ShowMessage("Script empty", MB_RETRYCANCEL), IDRETRY);
    ASSERT_EQ(recorder.Count(), 4u);
    const Message& first = recorder.Messages()[0];
    EXPECT_EQ(first.text, "Save changes?");
    EXPECT_EQ(first.caption, "track");
    EXPECT_EQ(first.flags & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(first.helpId, 17u);
    EXPECT_EQ(recorder.Last().text, "Script empty");
}

TEST(MessageService, RecordersNestAndRestoreTheirPredecessor) {
    MessageRecorder outer;
    {
        MessageRecorder inner{IDNO};
        EXPECT_EQ(ShowMessage("inner", MB_YESNO), IDNO);
        EXPECT_EQ(inner.Count(), 1u);
    }
    ShowMessage("outer");
    EXPECT_EQ(outer.Count(), 1u);
    EXPECT_EQ(outer.Last().text, "outer");
}

TEST(MessageService, StringIdsComeFromTheActiveTable) {
    const StringEntry entries[] = {{373, "The definition of the connection is incomplete."}};
    const StringTable table(entries);
    ScopedStringTable scoped(table);
    MessageRecorder recorder;
    ShowMessage(373u, MB_ICONEXCLAMATION);
    ShowMessage(9999u);
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Messages()[0].text, "The definition of the connection is incomplete.");
    EXPECT_EQ(recorder.Messages()[0].flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(recorder.Messages()[1].text, "Message 9999"); // a missing text still says something
}

TEST(MessageService, WithoutHandlerTheDefaultButtonAnswers) {
    const MessageHandler previous = SetMessageHandler({});
    testing::internal::CaptureStderr();
    const int result = ShowMessage("Fehler \xE4", MB_YESNO | MB_DEFBUTTON2, "Formwerk");
    const std::string err = testing::internal::GetCapturedStderr();
    SetMessageHandler(previous);
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(err, "Formwerk: Fehler ä\n");
}

} // namespace
} // namespace platform
