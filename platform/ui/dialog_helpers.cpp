/*
 * Turns control text into limited or whole numbers and back, taking the decimal separator from the
 * default QLocale on each call. The clamping readers are forgiving: they take the leading number,
 * ignore what follows it and fall back to 0 before the limits apply. ParseWholeFloat is strict and
 * tells the caller when the text is not one number. Nothing is kept between calls.
 */
#include "platform/ui/dialog_helpers.h"

#include "platform/base/c_number.h"

#include <QLocale>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// A separator that is longer than one character or outside ASCII becomes '.', so callers can
// compare and write it as a single char.
char UserSeparator() {
    const QString sep = QLocale().decimalPoint();
    return sep.size() == 1 && sep[0].unicode() < 128 ? char(sep[0].unicode()) : '.';
}

// The first `limit` characters, blanks at the start skipped.
std::string Head(const std::string& text) {
    // The cut comes before the blanks are skipped, so blanks use up the 100 characters: 100 blanks
    // and a 5 give an empty string.
    std::string head = text.substr(0, 100);
    size_t start = head.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : head.substr(start);
}

} // namespace

int ReadIntClamped(const std::string& text, int min, int max) {
    const std::string head = Head(text);
    size_t i = 0;
    bool negative = false;
    if (i < head.size() && (head[i] == '-' || head[i] == '+'))
        negative = head[i++] == '-';
    long long value = 0;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
        value = value * 10 + (head[i] - '0');
        // Stopping past 2^40 keeps the next multiplication by 10 from overflowing on long digit
        // strings; thirteen nines already end the loop.
        if (value > 1LL << 40)
            break; // far outside any limit: clamped below
    }
    if (negative)
        value = -value;
    if (value < min)
        return min;
    if (value > max)
        return max;
    return static_cast<int>(value);
}

float ReadFloatClamped(const std::string& text, float min, float max) {
    const std::string head = Head(text);
    const char sep = UserSeparator();
    // The leading number: sign, digits, one separator (the user's or '.'), digits.
    std::string number;
    size_t i = 0;
    if (i < head.size() && (head[i] == '-' || head[i] == '+'))
        number += head[i++];
    bool point = false;
    for (; i < head.size(); ++i) {
        const char c = head[i];
        if (c >= '0' && c <= '9')
            number += c;
        else if (!point && (c == sep || c == '.'))
            number += '.', point = true;
        else
            break;
    }
    double value = 0.0;
    // from_chars ignores the locale, which is why the loop above wrote '.', and it rejects a
    // leading plus, which is skipped here.
    auto r = std::from_chars(number.data() + (number.starts_with('+') ? 1 : 0), number.data() + number.size(),
                             value);
    if (r.ec != std::errc() || !std::isfinite(value))
        value = 0.0;
    if (value < min)
        return min;
    if (value > max)
        return max;
    return static_cast<float>(value);
}

float SnapToStep(float value, float step) {
    if (step == 0.0f || !std::isfinite(step))
        return value;
    // Halves go up, also below zero: -1.24 with step 0.5 gives floor(-2.48 + 0.5) = -2 steps, so
    // -1.0.
    return std::floor(value / step + 0.5f) * step;
}

std::string FormatFloatG(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", double(value));
    std::string text = buf;
    const QString sep = QLocale().decimalPoint();
    if (sep != ".")
        for (char& c : text)
            if (c == '.')
                c = sep.toLatin1().isEmpty() ? '.' : sep.toLatin1()[0];
    return text;
}

std::string FormatFloatFixed(float value, int decimals) {
    std::string text = FormatC("%.*f", decimals, static_cast<double>(value));
    const char sep = UserSeparator();
    for (char& c : text)
        if (c == '.')
            c = sep;
    return text;
}

bool ParseWholeFloat(std::string text, float& out) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    text = text.substr(first, last - first + 1);
    const char sep = UserSeparator();
    for (char& c : text)
        if (c == sep)
            c = '.';
    std::size_t used = 0;
    const double v = StrToDouble(text, &used);
    // Fewer characters used than given means trailing text, as in "2.5x"; out is written only
    // after both tests.
    if (used != text.size() || !std::isfinite(v))
        return false;
    out = static_cast<float>(v);
    return true;
}

} // namespace platform
