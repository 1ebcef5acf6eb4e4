#include "track/dialogs/terminal_order.h"

#include <charconv>
#include <functional>

namespace {

int Sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Byte by byte, the smaller byte first, the shorter text first.
int CompareBytes(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return Sign(c);
}

// The number after the last space, when all of the rest is digits.
bool NumberAfterLastSpace(const std::string& s, size_t space, long long& out) {
    const char* first = s.data() + space + 1;
    const char* last = s.data() + s.size();
    if (first == last)
        return false;
    auto r = std::from_chars(first, last, out);
    return r.ec == std::errc() && r.ptr == last;
}

int CompareLabels(const std::string& a, const std::string& b) {
    const size_t sa = a.rfind(' '), sb = b.rfind(' ');
    long long na = 0, nb = 0;
    if (sa != std::string::npos && sa == sb && a.compare(0, sa, b, 0, sb) == 0 &&
        NumberAfterLastSpace(a, sa, na) && NumberAfterLastSpace(b, sb, nb) && na != nb)
        return na < nb ? -1 : 1;
    return CompareBytes(a, b);
}

} // namespace

int CompareTerminals(const TerminalRow& a, const TerminalRow& b) {
    if (a.tail != b.tail) {
        if (a.tail.empty() != b.tail.empty())
            return a.tail.empty() ? 1 : -1;
        return CompareBytes(a.tail, b.tail);
    }
    if (a.element != b.element) {
        if (a.elementOrder != b.elementOrder)
            return a.elementOrder < b.elementOrder ? -1 : 1;
        return std::less<const void*>()(a.element, b.element) ? -1 : 1;
    }
    return CompareLabels(a.label, b.label);
}
