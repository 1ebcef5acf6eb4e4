/*
 * Checks the scripted runner with the sample dialog, going from pushed steps through `DoModal` to
 * the members and the records. The cases cover an accepted dialog, cancelling, refused input, a
 * step for another dialog and an empty script, and the last test checks that installed runners
 * nest. In each test the runner is declared before its scope, so the scope ends first and no
 * destroyed runner stays installed.
 */
#include "platform/ui/scripted_runner.h"
#include "platform/ui/test_dialog.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::SampleDialog;

TEST(ScriptedRunner, RecordsPresetsAndEntersValuesOnOk) {
    ScriptedRunner runner;
    ScopedModalRunner scope(runner);
    // The keys are the control ids the dialog passes in its exchange. The radio group has a single
    // entry, under its first id 180, holding the chosen index.
    runner.Push(
        {SampleDialog::kId, {{170, "Weiche"}, {171, "12"}, {172, "-2.25"}, {173, "1"}, {180, "0"}}, IDOK});
    SampleDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.name, "Weiche");
    EXPECT_EQ(dlg.count, 12);
    EXPECT_FLOAT_EQ(dlg.radius, -2.25f);
    EXPECT_EQ(dlg.tunnel, 1);
    EXPECT_EQ(dlg.side, 0);
    EXPECT_EQ(dlg.okCalls, 1);
    // Must stop the test on failure, since the next line indexes the first record.
    ASSERT_EQ(runner.Records().size(), 1u);
    const auto& shown = runner.Records()[0].shown;
    EXPECT_EQ(shown.at(170), "Gleis");
    EXPECT_EQ(shown.at(171), "5");
    // These are the presets from before the entry, so they differ from the members checked above.
    EXPECT_EQ(shown.at(172), "437.5");
    EXPECT_EQ(shown.at(173), "2");
    EXPECT_EQ(shown.at(180), "1");
    EXPECT_TRUE(runner.Exhausted());
}

TEST(ScriptedRunner, CancelAndRefusalsLeaveTheMembers) {
    struct Case {
        const char* what;
        ScriptedRunner::Step step;
        int result;
        bool refused;
        bool acceptOk;
    };
    // Each row breaks one thing: the button, the range, the number format, the answer of `OnOK` or
    // the dialog id. Only refusals after a pressed OK count as refused; a wrong dialog ends before
    // any value is shown or entered.
    const Case cases[] = {
        {"cancel", {SampleDialog::kId, {{171, "12"}}, IDCANCEL}, IDCANCEL, false, true},
        {"range error", {SampleDialog::kId, {{171, "100"}}, IDOK}, IDCANCEL, true, true},
        {"not a number", {SampleDialog::kId, {{171, "1x"}}, IDOK}, IDCANCEL, true, true},
        {"float garbage", {SampleDialog::kId, {{172, "abc"}}, IDOK}, IDCANCEL, true, true},
        {"OnOK says no", {SampleDialog::kId, {{170, "x"}}, IDOK}, IDCANCEL, true, false},
        {"wrong dialog", {99, {{171, "12"}}, IDOK}, IDCANCEL, false, true},
    };
    for (const Case& k : cases) {
        // A fresh runner and dialog for each row keep records and changed members from reaching
        // the next one.
        ScriptedRunner runner;
        ScopedModalRunner scope(runner);
        runner.Push(k.step);
        SampleDialog dlg;
        dlg.acceptOk = k.acceptOk;
        EXPECT_EQ(dlg.DoModal(), k.result) << k.what;
        ASSERT_EQ(runner.Records().size(), 1u) << k.what;
        EXPECT_EQ(runner.Records()[0].refused, k.refused) << k.what;
        // Refused rows are left out because a member may have changed already: with "100" the
        // exchange stores the count first and the range check fails after it.
        if (!k.refused) {
            EXPECT_EQ(dlg.count, 5) << k.what; // Cancel and a wrong dialog enter nothing
        }
        // As a `std::string`, so that `==` compares the text and not the pointers.
        const std::string what = k.what;
        if (what == "range error" || what == "not a number") {
            EXPECT_NE(runner.Records()[0].error.find("control 171"), std::string::npos) << k.what;
        }
        if (what == "wrong dialog") {
            EXPECT_EQ(runner.Records()[0].error, "expected dialog 99, got 4711");
        }
    }
}

TEST(ScriptedRunner, WithoutStepsOrRunnerDialogsAreCancelled) {
    SampleDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL); // no runner installed
    ScriptedRunner runner;
    ScopedModalRunner scope(runner);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // One record for two calls: the first `DoModal` had no runner to reach.
    ASSERT_EQ(runner.Records().size(), 1u);
    EXPECT_NE(runner.Records()[0].error.find("no scripted step"), std::string::npos);
}

TEST(ScriptedRunner, ScopesNest) {
    ScriptedRunner outer, inner;
    ScopedModalRunner a(outer);
    {
        ScopedModalRunner b(inner);
        EXPECT_EQ(CurrentModalRunner(), &inner);
    }
    // The end of the inner scope must bring back the runner that was installed before it, not
    // clear it.
    EXPECT_EQ(CurrentModalRunner(), &outer);
}

} // namespace
} // namespace platform
