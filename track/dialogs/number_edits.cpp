#include "track/dialogs/number_edits.h"

#include "platform/base/c_number.h"
#include "platform/ui/dialog_helpers.h"

std::string RangeMessage(double min, double max) {
    return platform::FormatC("Please enter a number between %g and %g.", min, max);
}

bool TakeNumberInRange(const std::string& text, float min, float max, float& value, std::string& error) {
    float v = 0.0f;
    if (!platform::ParseWholeFloat(text, v)) {
        error = "Please enter a number.";
        return false;
    }
    if (!(v >= min && v <= max)) {
        error = RangeMessage(min, max);
        return false;
    }
    value = v;
    return true;
}
