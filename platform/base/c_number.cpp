#include "platform/base/c_number.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

namespace platform {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

struct ParsedInteger {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false; // the magnitude did not fit into 64 bits
    std::size_t consumed = 0;
};

// The strtol grammar shared by every integer reader.
ParsedInteger ParseInteger(std::string_view text, int base) {
    ParsedInteger r;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        r.negative = text[i] == '-';
        ++i;
    }
    if (base < 0 || base == 1 || base > 36)
        return r;
    // "0x" counts as a prefix only when a hex digit follows; otherwise the "0" alone is read.
    const bool hexPrefix = i + 2 < text.size() && text[i] == '0' &&
                           (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2]) < 16;
    if ((base == 0 || base == 16) && hexPrefix) {
        base = 16;
        i += 2;
    } else if (base == 0) {
        base = (i < text.size() && text[i] == '0') ? 8 : 10;
    }
    const std::size_t start = i;
    while (i < text.size() && DigitValue(text[i]) < base) {
        const auto d = static_cast<uint64_t>(DigitValue(text[i]));
        if (r.magnitude > (std::numeric_limits<uint64_t>::max() - d) / static_cast<uint64_t>(base))
            r.overflow = true;
        else
            r.magnitude = r.magnitude * static_cast<uint64_t>(base) + d;
        ++i;
    }
    if (i == start) {
        r.negative = false;
        return r;
    }
    r.consumed = i;
    return r;
}

int64_t SignedSaturated(const ParsedInteger& p, int64_t lo, int64_t hi) {
    if (p.negative) {
        if (p.overflow || p.magnitude > static_cast<uint64_t>(hi) + 1)
            return lo;
        return static_cast<int64_t>(0 - p.magnitude);
    }
    if (p.overflow || p.magnitude > static_cast<uint64_t>(hi))
        return hi;
    return static_cast<int64_t>(p.magnitude);
}

} // namespace

int32_t StrToLong(std::string_view text, int base, std::size_t* consumed) {
    const ParsedInteger p = ParseInteger(text, base);
    if (consumed)
        *consumed = p.consumed;
    return static_cast<int32_t>(
        SignedSaturated(p, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint32_t StrToULong(std::string_view text, int base, std::size_t* consumed) {
    const ParsedInteger p = ParseInteger(text, base);
    if (consumed)
        *consumed = p.consumed;
    if (p.overflow || p.magnitude > std::numeric_limits<uint32_t>::max())
        return std::numeric_limits<uint32_t>::max();
    const auto v = static_cast<uint32_t>(p.magnitude);
    return p.negative ? 0u - v : v;
}

int64_t StrToInt64(std::string_view text, int base, std::size_t* consumed) {
    const ParsedInteger p = ParseInteger(text, base);
    if (consumed)
        *consumed = p.consumed;
    return SignedSaturated(p, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

int Atoi(std::string_view text) {
    return StrToLong(text, 10);
}

double StrToDouble(std::string_view text, std::size_t* consumed) {
    if (consumed)
        *consumed = 0;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] == '-' || text[i] == '+')
        return 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr == first)
        return 0.0;
    if (ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the decimal magnitude of what was read.
        long digitsBeforePoint = 0;
        long leadingFractionZeros = 0;
        bool seenNonZero = false, inFraction = false;
        const char* p = first;
        for (; p < ptr && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                inFraction = true;
            } else if (!inFraction) {
                if (*p != '0' || seenNonZero) {
                    seenNonZero = true;
                    ++digitsBeforePoint;
                }
            } else if (!seenNonZero) {
                if (*p == '0')
                    ++leadingFractionZeros;
                else
                    seenNonZero = true;
            }
        }
        int64_t exponent = 0;
        if (p < ptr)
            exponent = std::clamp<int64_t>(
                StrToInt64(std::string_view(p + 1, static_cast<std::size_t>(ptr - p - 1))), -1000000000,
                1000000000);
        const int64_t magnitude =
            (digitsBeforePoint > 0 ? digitsBeforePoint : -leadingFractionZeros) + exponent;
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    }
    if (consumed)
        *consumed = static_cast<std::size_t>(ptr - text.data());
    return negative ? -value : value;
}

double Atof(std::string_view text) {
    return StrToDouble(text);
}

// ---------------------------------------------------------------------------------------------
// FormatC

namespace {

struct Conversion {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    int bits = 32; // integer size from the length modifier
    char conv = 0;
};

void Pad(std::string& out, const std::string& body, const Conversion& s, std::size_t signLength) {
    const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    if (body.size() >= width) {
        out += body;
    } else if (s.left) {
        out += body;
        out.append(width - body.size(), ' ');
    } else if (s.zero) {
        out.append(body, 0, signLength);
        out.append(width - body.size(), '0');
        out.append(body, signLength);
    } else {
        out.append(width - body.size(), ' ');
        out += body;
    }
}

void FormatInteger(std::string& out, const Conversion& s, const FormatArg::Value& arg) {
    uint64_t raw = 0;
    if (const auto* i = std::get_if<int64_t>(&arg))
        raw = static_cast<uint64_t>(*i);
    else if (const auto* u = std::get_if<uint64_t>(&arg))
        raw = *u;
    else if (const auto* c = std::get_if<char>(&arg))
        raw = static_cast<uint64_t>(static_cast<int64_t>(*c));
    else
        return;
    const uint64_t mask = s.bits >= 64 ? ~uint64_t{0} : ((uint64_t{1} << s.bits) - 1);
    raw &= mask;
    const bool isSigned = s.conv == 'd' || s.conv == 'i';
    bool negative = false;
    uint64_t magnitude = raw;
    if (isSigned && s.bits < 64 && (raw >> (s.bits - 1)) & 1) {
        negative = true;
        magnitude = ((~raw) & mask) + 1;
    } else if (isSigned && s.bits >= 64 && static_cast<int64_t>(raw) < 0) {
        negative = true;
        magnitude = 0 - raw;
    }
    int base = 10;
    if (s.conv == 'o')
        base = 8;
    else if (s.conv == 'x' || s.conv == 'X')
        base = 16;
    char buf[72];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, res.ptr);
    if (s.conv == 'X')
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return (c >= 'a' && c <= 'f') ? static_cast<char>(c - 32) : c; });
    if (s.precision >= 0) {
        if (s.precision == 0 && magnitude == 0)
            digits.clear();
        else if (digits.size() < static_cast<std::size_t>(s.precision))
            digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
    }
    std::string prefix;
    if (isSigned) {
        if (negative)
            prefix = "-";
        else if (s.plus)
            prefix = "+";
        else if (s.space)
            prefix = " ";
    }
    if (s.alt && base == 8 && (digits.empty() || digits[0] != '0'))
        digits.insert(digits.begin(), '0');
    if (s.alt && base == 16 && magnitude != 0)
        prefix += s.conv == 'X' ? "0X" : "0x";
    Conversion padded = s;
    if (s.precision >= 0)
        padded.zero = false;
    Pad(out, prefix + digits, padded, prefix.size());
}

void FormatFloat(std::string& out, const Conversion& s, const FormatArg::Value& arg) {
    const auto* pv = std::get_if<double>(&arg);
    if (!pv)
        return;
    const double v = *pv;
    const bool upper = s.conv == 'F' || s.conv == 'E' || s.conv == 'G';
    std::string prefix;
    if (std::signbit(v) && !std::isnan(v))
        prefix = "-";
    else if (s.plus)
        prefix = "+";
    else if (s.space)
        prefix = " ";
    std::string body;
    if (std::isinf(v) || std::isnan(v)) {
        body = std::isinf(v) ? (upper ? "INF" : "inf") : (upper ? "NAN" : "nan");
        Conversion padded = s;
        padded.zero = false;
        Pad(out, prefix + body, padded, prefix.size());
        return;
    }
    const int precision = std::min(s.precision < 0 ? 6 : s.precision, 400);
    std::chars_format fmt = std::chars_format::fixed;
    const char lower = static_cast<char>(s.conv | 0x20);
    if (lower == 'e')
        fmt = std::chars_format::scientific;
    else if (lower == 'g')
        fmt = std::chars_format::general;
    std::string buf(static_cast<std::size_t>(precision) + 420, '\0');
    const int p = (lower == 'g' && precision == 0) ? 1 : precision;
    const double magnitude = std::fabs(v);
    int digits = p;
    if (lower == 'g' && s.alt) {
        // "%#g" keeps its trailing zeros: choose the style as %g does, from the exponent of the
        // value rounded to p digits, then write all p digits.
        const auto sci = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                       std::chars_format::scientific, p - 1);
        const std::string_view text(buf.data(), static_cast<std::size_t>(sci.ptr - buf.data()));
        const int exponent = static_cast<int>(StrToLong(text.substr(text.find('e') + 1)));
        if (exponent >= -4 && exponent < p) {
            fmt = std::chars_format::fixed;
            digits = p - 1 - exponent;
        } else {
            fmt = std::chars_format::scientific;
            digits = p - 1;
        }
    }
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, fmt, digits);
    body.assign(buf.data(), res.ptr);
    if (s.alt && body.find('.') == std::string::npos) {
        const std::size_t e = body.find('e');
        body.insert(e == std::string::npos ? body.end() : body.begin() + static_cast<std::ptrdiff_t>(e), '.');
    }
    if (upper)
        std::transform(body.begin(), body.end(), body.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    Pad(out, prefix + body, s, prefix.size());
}

} // namespace

std::string FormatC(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    auto takeInt = [&](int& target) {
        if (next == args.end())
            return false;
        const auto& v = next->value();
        ++next;
        if (const auto* i = std::get_if<int64_t>(&v))
            target = static_cast<int>(std::clamp<int64_t>(*i, -100000, 100000));
        else if (const auto* u = std::get_if<uint64_t>(&v))
            target = static_cast<int>(std::min<uint64_t>(*u, 100000));
        else
            return false;
        return true;
    };
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i++;
        Conversion s;
        for (; i < format.size(); ++i) {
            const char f = format[i];
            if (f == '-')
                s.left = true;
            else if (f == '+')
                s.plus = true;
            else if (f == ' ')
                s.space = true;
            else if (f == '#')
                s.alt = true;
            else if (f == '0')
                s.zero = true;
            else
                break;
        }
        if (i < format.size() && format[i] == '*') {
            ++i;
            if (takeInt(s.width) && s.width < 0) {
                s.left = true;
                s.width = -s.width;
            }
        } else {
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                s.width = std::min(s.width * 10 + (format[i] - '0'), 100000);
                ++i;
            }
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            s.precision = 0;
            if (i < format.size() && format[i] == '*') {
                ++i;
                if (!takeInt(s.precision) || s.precision < 0)
                    s.precision = -1;
            } else {
                while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                    s.precision = std::min(s.precision * 10 + (format[i] - '0'), 100000);
                    ++i;
                }
            }
        }
        // Length modifiers with the Windows sizes: long is 32 bits.
        if (format.substr(i, 3) == "I64") {
            s.bits = 64;
            i += 3;
        } else if (format.substr(i, 3) == "I32") {
            i += 3;
        } else if (format.substr(i, 2) == "hh") {
            s.bits = 8;
            i += 2;
        } else if (format.substr(i, 2) == "ll") {
            s.bits = 64;
            i += 2;
        } else if (i < format.size() && format[i] == 'h') {
            s.bits = 16;
            ++i;
        } else if (i < format.size() && (format[i] == 'l' || format[i] == 'L')) {
            ++i;
        } else if (i < format.size() &&
                   (format[i] == 'j' || format[i] == 'z' || format[i] == 't' || format[i] == 'I')) {
            s.bits = 64;
            ++i;
        }
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        s.conv = format[i++];
        if (s.conv == '%') {
            out += '%';
            continue;
        }
        const bool known = std::string_view("diouxXcsfFeEgG").find(s.conv) != std::string_view::npos;
        if (!known) {
            out.append(format.substr(start, i - start));
            continue;
        }
        if (next == args.end())
            continue;
        const FormatArg::Value& arg = next->value();
        ++next;
        switch (s.conv) {
        case 'c': {
            char ch = 0;
            if (const auto* pc = std::get_if<char>(&arg))
                ch = *pc;
            else if (const auto* pi = std::get_if<int64_t>(&arg))
                ch = static_cast<char>(*pi);
            else if (const auto* pu = std::get_if<uint64_t>(&arg))
                ch = static_cast<char>(*pu);
            else
                break;
            Conversion padded = s;
            padded.zero = false;
            Pad(out, std::string(1, ch), padded, 0);
            break;
        }
        case 's': {
            const auto* sv = std::get_if<std::string_view>(&arg);
            if (!sv)
                break;
            std::string_view text = *sv;
            if (s.precision >= 0 && text.size() > static_cast<std::size_t>(s.precision))
                text = text.substr(0, static_cast<std::size_t>(s.precision));
            Conversion padded = s;
            padded.zero = false;
            Pad(out, std::string(text), padded, 0);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            FormatFloat(out, s, arg);
            break;
        default:
            FormatInteger(out, s, arg);
            break;
        }
    }
    return out;
}

std::string FormatFixed(double value, int decimals) {
    return FormatC("%.*f", decimals, value);
}

std::string FormatG(double value) {
    return FormatC("%g", value);
}

// ---------------------------------------------------------------------------------------------
// ScanC

void ScanArg::StoreDouble(double v) const {
    if (m_kind == Kind::Float)
        *static_cast<float*>(m_target) = static_cast<float>(v);
    else if (m_kind == Kind::Double)
        *static_cast<double*>(m_target) = v;
}

void ScanArg::StoreChars(std::string_view v) const {
    if (m_kind == Kind::String)
        *static_cast<std::string*>(m_target) = std::string(v);
    else if (m_kind == Kind::Char && !v.empty())
        *static_cast<char*>(m_target) = v[0];
}

int ScanC(std::string_view text, std::string_view format, std::span<const ScanArg> args) {
    int assigned = 0;
    auto next = args.begin();
    std::size_t pos = 0;
    std::size_t f = 0;
    auto inputFailure = [&] { return assigned > 0 ? assigned : -1; };
    auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
    };
    while (f < format.size()) {
        const char fc = format[f];
        if (IsBlank(fc)) {
            skipBlanks();
            ++f;
            continue;
        }
        if (fc != '%') {
            if (pos >= text.size())
                return inputFailure();
            if (text[pos] != fc)
                return assigned;
            ++pos;
            ++f;
            continue;
        }
        ++f;
        bool suppress = false;
        if (f < format.size() && format[f] == '*') {
            suppress = true;
            ++f;
        }
        std::size_t width = 0;
        while (f < format.size() && format[f] >= '0' && format[f] <= '9') {
            width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(format[f] - '0'), 1u << 20);
            ++f;
        }
        if (format.substr(f, 3) == "I64" || format.substr(f, 3) == "I32")
            f += 3;
        while (f < format.size() && std::string_view("hlLjztq").find(format[f]) != std::string_view::npos)
            ++f;
        if (f >= format.size())
            return assigned;
        const char conv = format[f++];
        if (conv == '%') {
            skipBlanks();
            if (pos >= text.size())
                return inputFailure();
            if (text[pos] != '%')
                return assigned;
            ++pos;
            continue;
        }
        const ScanArg* target = nullptr;
        if (!suppress) {
            if (next == args.end())
                return assigned;
            target = &*next;
            ++next;
        }
        if (conv == 'n') {
            if (target) {
                if (target->kind() != ScanArg::Kind::Integer)
                    return assigned;
                target->StoreInteger(static_cast<int64_t>(pos));
            }
            continue;
        }
        if (conv != 'c' && conv != '[')
            skipBlanks();
        if (pos >= text.size())
            return inputFailure();
        std::string_view field = text.substr(pos);
        if (width > 0 && field.size() > width)
            field = field.substr(0, width);
        switch (conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            if (target && target->kind() != ScanArg::Kind::Integer)
                return assigned;
            const int base = conv == 'i' ? 0 : conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
            const ParsedInteger p = ParseInteger(field, base);
            if (p.consumed == 0)
                return assigned;
            pos += p.consumed;
            if (target) {
                const int64_t v =
                    p.negative ? static_cast<int64_t>(0 - p.magnitude) : static_cast<int64_t>(p.magnitude);
                target->StoreInteger(v);
                ++assigned;
            }
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            if (target && target->kind() != ScanArg::Kind::Float && target->kind() != ScanArg::Kind::Double)
                return assigned;
            std::size_t used = 0;
            const double v = StrToDouble(field, &used);
            if (used == 0)
                return assigned;
            pos += used;
            if (target) {
                target->StoreDouble(v);
                ++assigned;
            }
            break;
        }
        case 's': {
            if (target && target->kind() != ScanArg::Kind::String)
                return assigned;
            std::size_t n = 0;
            while (n < field.size() && !IsBlank(field[n]))
                ++n;
            if (target) {
                target->StoreChars(field.substr(0, n));
                ++assigned;
            }
            pos += n;
            break;
        }
        case 'c': {
            const std::size_t n = width == 0 ? 1 : width;
            // One character fits a char or a small integer (a BYTE); more need a string.
            const bool single =
                target && (target->kind() == ScanArg::Kind::Char || target->kind() == ScanArg::Kind::Integer);
            if (target && (single ? n != 1 : target->kind() != ScanArg::Kind::String))
                return assigned;
            if (field.size() < n)
                return inputFailure();
            if (target) {
                if (target->kind() == ScanArg::Kind::Integer)
                    target->StoreInteger(static_cast<unsigned char>(field[0]));
                else
                    target->StoreChars(field.substr(0, n));
                ++assigned;
            }
            pos += n;
            break;
        }
        case '[': {
            if (target && target->kind() != ScanArg::Kind::String)
                return assigned;
            bool negate = false;
            if (f < format.size() && format[f] == '^') {
                negate = true;
                ++f;
            }
            const std::size_t setStart = f;
            if (f < format.size() && format[f] == ']')
                ++f;
            while (f < format.size() && format[f] != ']')
                ++f;
            if (f >= format.size())
                return assigned; // unterminated set: a fault of the format
            const std::string_view set = format.substr(setStart, f - setStart);
            ++f;
            auto inSet = [&](char ch) {
                for (std::size_t k = 0; k < set.size(); ++k) {
                    if (k + 2 < set.size() && set[k + 1] == '-') {
                        const auto lo = static_cast<unsigned char>(set[k]);
                        const auto hi = static_cast<unsigned char>(set[k + 2]);
                        const auto u = static_cast<unsigned char>(ch);
                        if (u >= std::min(lo, hi) && u <= std::max(lo, hi))
                            return true;
                        k += 2;
                        continue;
                    }
                    if (set[k] == ch)
                        return true;
                }
                return false;
            };
            std::size_t n = 0;
            while (n < field.size() && inSet(field[n]) != negate)
                ++n;
            if (n == 0)
                return assigned;
            if (target) {
                target->StoreChars(field.substr(0, n));
                ++assigned;
            }
            pos += n;
            break;
        }
        default:
            return assigned;
        }
    }
    return assigned;
}

void UseCNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace platform
