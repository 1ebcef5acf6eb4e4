#pragma once
// A small dialog for the runner tests: a text, an integer with a range, a float, a check box
// and a radio group, like the settings dialogs of the programs.

#include "platform/ui/dialog.h"

namespace platform::testing {

class SampleDialog : public Dialog {
public:
    static constexpr int kId = 4711;
    SampleDialog() : Dialog(kId) {}

    std::string name = "Gleis";
    int count = 5;
    float radius = 437.5f;
    int tunnel = 2;
    int side = 1;
    int okCalls = 0;
    bool acceptOk = true;

    void DoDataExchange(DataExchange& dx) override {
        dx.Text(170, name);
        dx.Int(171, count);
        if (dx.Saving() && (count < 1 || count > 99))
            dx.Fail(171, "Please enter an integer between 1 and 99.");
        dx.Float(172, radius);
        dx.Check(173, tunnel);
        dx.Radio(180, side);
    }
    bool OnOK() override {
        ++okCalls;
        return acceptOk;
    }
};

} // namespace platform::testing
