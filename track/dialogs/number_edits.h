#pragma once
// What the number dialogs share: the range message, reading a number edit within a range, and
// the exchange of a row of edits that stops at the first one it cannot take.

#include "platform/ui/dialog.h"

#include <initializer_list>
#include <string>

std::string RangeMessage(double min, double max);

// Reads a number edit within min..max into `value`; false with the message otherwise.
bool TakeNumberInRange(const std::string& text, float min, float max, float& value, std::string& error);

// Shows textOf(id) in each edit; while saving, take(id, text, error) reads it back and a false
// fails the exchange at that edit.
template <class TextOf, class Take>
void ExchangeEdits(platform::DataExchange& dx, std::initializer_list<int> ids, TextOf textOf, Take take) {
    for (int id : ids) {
        std::string text = textOf(id);
        dx.Text(id, text);
        std::string error;
        if (dx.Saving() && !take(id, text, error)) {
            dx.Fail(id, error);
            return;
        }
    }
}
