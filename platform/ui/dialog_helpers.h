#pragma once
// Small routines that the dialogs share: numbers read from a control's text within limits,
// numbers shown in a control, a value snapped to a step. The texts are in the user's notation
// (QLocale); nothing here touches the C library's locale.

#include <string>

namespace platform {

// The leading integer of at most 100 characters of text (0 when there is none), clamped to
// min..max.
int ReadIntClamped(const std::string& text, int min, int max);
// The leading decimal number of at most 100 characters, in the user's notation or the "C" one,
// clamped to min..max (0 when there is none).
float ReadFloatClamped(const std::string& text, float min, float max);
// floor(value / step + 0.5) * step; a step of 0 (or one that is not finite) leaves the value.
float SnapToStep(float value, float step);
// The value as "%g" would write it, with the user's decimal separator.
std::string FormatFloatG(float value);
// The value with that many decimals ("%.1f" for one), with the user's decimal separator.
std::string FormatFloatFixed(float value, int decimals);
// The whole text (blanks around it allowed) as one finite number, in the user's notation or the
// "C" one; false, out untouched, for anything else.
bool ParseWholeFloat(std::string text, float& out);

} // namespace platform
