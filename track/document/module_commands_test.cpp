// The selected module, deleting and refreshing a module, and the module list.

#include "platform/base/message_service.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Each test starts from a small plan of four elements: one outside any module, two in module 3 and
// one in module 5. Membership is the element's m_extraByte, while a module's name and file path
// lie in the document's slot for its number. The tests mark elements, run a command on the
// document, then compare element counts, undo steps and recorded messages. Module 3's file does
// not exist until a test writes it, and such a test removes it again.
class ModuleCommandsTest : public PlanTest {
protected:
    ModuleCommandsTest() {
        doc.OnNewDocument();
        free = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        for (int i = 0; i < 2; ++i)
            three.push_back(doc.AddElement(kStraight, 200.0f * float(i + 1), 0, 0, 0, 9, 0));
        five = doc.AddElement(kStraight, 0, 300, 0, 0, 9, 0);
        for (CGleis* e : three)
            e->m_extraByte = 3;
        five->m_extraByte = 5;
        modulePath = Root() / "yard.tra";
        // Module 3 uses slot 2, its number less one. The title stands before the newline and the
        // file path after it; ModuleFilePath gives an empty path when there is no newline.
        doc.Modules()[2].name = "yard.tra\n" + modulePath.string();
        doc.Modules()[4].name = "depot.tra\n" + (Root() / "depot.tra").string();
        doc.CheckPoint(UndoAction::NewPlan);
    }
    int Count(uint8_t module) const {
        int n = 0;
        for (const auto& e : doc.Elements())
            n += e->m_extraByte == module;
        return n;
    }
    CTrackDoc doc;
    CGleis* free = nullptr;
    std::vector<CGleis*> three;
    CGleis* five = nullptr;
    std::filesystem::path modulePath;
};

TEST_F(ModuleCommandsTest, SelectedModuleIsTheCommonOneOfTheMarks) {
    struct Case {
        std::vector<CGleis*> marked;
        CGleis* current;
        int module;
    } cases[] = {
        {{three[0], three[1]}, nullptr, 3},
        {{three[0], free}, nullptr, 3}, // elements without a module do not count
        {{three[0], five}, nullptr, 0}, // two modules: none
        {{free}, nullptr, 0},
        {{three[0], five}, five, 5}, // the current element decides
        {{}, free, 0},
    };
    for (const Case& c : cases) {
        doc.ClearMarks();
        for (CGleis* e : c.marked)
            e->m_bMarked = true;
        doc.CountMarked();
        // Set for null rows too: a current element answers with its own module before any mark is
        // looked at.
        doc.SetCurrentPos(c.current);
        EXPECT_EQ(doc.GetSelectedModule(), c.module);
    }
}

TEST_F(ModuleCommandsTest, DeleteRemovesTheModuleAsOneStep) {
    doc.ClearMarks();
    // One mark is enough: OnDeleteModule takes the number 3 from it and selects the whole module
    // before deleting, so four elements become two.
    three[0]->m_bMarked = true;
    doc.CountMarked();
    const std::size_t steps = doc.UndoCount();
    ASSERT_TRUE(doc.OnDeleteModule());
    EXPECT_EQ(Count(3), 0);
    EXPECT_EQ(Count(5), 1);
    EXPECT_EQ(doc.Elements().size(), 2u);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::DeleteModule);
    EXPECT_FALSE(doc.Modules()[2].name.empty()) << "the name stays until the next check";
    doc.Undo();
    EXPECT_EQ(Count(3), 2);
    EXPECT_EQ(doc.Elements().size(), 4u);

    // With marks of two modules nothing is deleted.
    doc.SelectModule(3);
    // Found through the plan's list, so nothing here depends on the pointer `five` taken before
    // the Undo.
    for (const auto& e : doc.Elements())
        if (e->m_extraByte == 5)
            e->m_bMarked = true;
    doc.CountMarked();
    EXPECT_FALSE(doc.OnDeleteModule());
    EXPECT_EQ(Count(3), 2);
}

TEST_F(ModuleCommandsTest, RefreshKeepsThePlanWhenTheFileIsGoneOrDamaged) {
    // Without a selected module the refresh would return before its file check and show no
    // message.
    doc.SelectModule(3);
    {
        // The module's file was renamed: message 276, nothing asked, nothing changed.
        const std::string before = PlanState(doc);
        platform::MessageRecorder messages;
        EXPECT_FALSE(doc.OnRefreshModule());
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MODULE_FILE_MISSING));
        EXPECT_EQ(PlanState(doc), before);
    }
    {
        // A file that does not read as a plan: asked, then refused, the module kept.
        std::ofstream(modulePath, std::ios::binary) << "not a plan at all";
        doc.SelectModule(3);
        const std::string before = PlanState(doc);
        const std::size_t steps = doc.UndoCount();
        platform::MessageRecorder messages{platform::IDYES};
        EXPECT_FALSE(doc.OnRefreshModule());
        // The question comes first, then the reading fault. LoadMacroFile runs before the edit is
        // opened and the old elements are removed, hence no undo step.
        ASSERT_EQ(messages.Count(), 2u);
        EXPECT_NE(messages.Messages()[0].text.find("Do you really want to refresh"), std::string::npos);
        EXPECT_EQ(messages.Last().text.find("Do you really"), std::string::npos)
            << "the reading fault is told";
        EXPECT_EQ(PlanState(doc), before);
        EXPECT_EQ(Count(3), 2);
        EXPECT_EQ(doc.UndoCount(), steps);
        std::filesystem::remove(modulePath);
    }
}

TEST_F(ModuleCommandsTest, ModuleListHoldsTheTitlesByName) {
    EXPECT_EQ(doc.ModuleListText(), "depot.tra\nyard.tra\n");
    // With its only element gone, module 5 no longer has a line in the list.
    five->m_extraByte = 0;
    EXPECT_EQ(doc.ModuleListText(), "yard.tra\n") << "an unused slot is freed first";
}

// The refresh question gives the times as the user's locale writes them, not in the "C" form
// the program otherwise keeps.
TEST_F(ModuleCommandsTest, RefreshQuestionWritesTheTimesInTheUsersLocale) {
    // A German locale of its own, built into the test folder (skipped where that is not possible).
    const std::filesystem::path locales = Root() / "locales";
    std::filesystem::create_directories(locales);
    const std::string build =
        "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) {
        // GTEST_SKIP leaves the test at once, so the folder has to go first.
        std::filesystem::remove_all(locales);
        GTEST_SKIP() << "localedef cannot build de_DE";
    }
    // FormatTime takes the first non-empty one of LC_ALL, LC_TIME and LANG. LC_ALL is therefore
    // unset, and LC_TIME must win over the "C" in LANG. An empty `old` means the variable was not
    // set before.
    struct Env {
        const char* name;
        std::optional<std::string> old;
    } saved[] = {{"LOCPATH", {}}, {"LC_ALL", {}}, {"LC_TIME", {}}, {"LANG", {}}};
    for (Env& e : saved)
        if (const char* v = std::getenv(e.name))
            e.old = v;
    ::setenv("LOCPATH", locales.c_str(), 1);
    ::unsetenv("LC_ALL");
    ::setenv("LC_TIME", "de_DE.UTF-8", 1);
    ::setenv("LANG", "C", 1);

    // The file only has to exist: the answer No ends the refresh before its content is read.
    std::ofstream(modulePath, std::ios::binary) << "x";
    doc.Modules()[2].time = 1678881600; // 15 March 2023, noon UTC
    doc.SelectModule(3);
    platform::MessageRecorder messages{platform::IDNO};
    {
#if defined(__SANITIZE_ADDRESS__)
        // The C library's newlocale keeps the search path it parses from LOCPATH.
        const __lsan::ScopedDisabler libraryKeepsLocpath;
#endif
        EXPECT_FALSE(doc.OnRefreshModule());
    }

    // Put back before the assertions, since a failing ASSERT_EQ would leave the test with the
    // changed environment.
    for (const Env& e : saved)
        e.old ? void(::setenv(e.name, e.old->c_str(), 1)) : void(::unsetenv(e.name));
    std::filesystem::remove(modulePath);
    std::filesystem::remove_all(locales);

    ASSERT_EQ(messages.Count(), 1u);
    const std::string& text = messages.Last().text;
    EXPECT_NE(text.find("Module was inserted at:\n"), std::string::npos);
    EXPECT_NE(text.find("M\xe4r 2023"), std::string::npos) << text; // the German month, in Windows-1252
    // In the "C" form the insertion time would read like "Wed Mar 15 12:00:00 2023" and contain
    // this text.
    EXPECT_EQ(text.find("Mar "), std::string::npos) << text;
    EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), "C") << "the program's locale is left alone";
}
