#pragma once

// Numbers in the "C" notation (decimal point, no grouping) whatever the process locale.
// Readers behave like the C library's atoi/atof/strtol/strtod/sscanf readers; writers like
// printf with the Windows C library's integer sizes (int and long are 32 bits, "%lld"/"%I64d" 64).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// strtol-like: skips leading blanks (space, \t, \n, \v, \f, \r), reads an optional sign and
// digits in `base` (0 = decimal, octal after a leading 0, hex after 0x/0X; 16 accepts an
// optional 0x prefix), stops at the first character that does not fit. The result saturates
// at the 32-bit range. `consumed` receives the characters used (0 when no number was read).
int32_t StrToLong(std::string_view text, int base = 10, std::size_t* consumed = nullptr);
uint32_t StrToULong(std::string_view text, int base = 10, std::size_t* consumed = nullptr);
int64_t StrToInt64(std::string_view text, int base = 10, std::size_t* consumed = nullptr);

// atoi: StrToLong with base 10, 0 when nothing reads.
int Atoi(std::string_view text);

// strtod-like: leading blanks, sign, digits with an optional '.', exponent, also "inf"/"nan".
// Hex floats are not read (the files never hold them). 0.0 and consumed = 0 when nothing reads.
double StrToDouble(std::string_view text, std::size_t* consumed = nullptr);
// atof: StrToDouble without the count.
double Atof(std::string_view text);

// One argument of FormatC. Integers, floating-point values, texts and single characters.
class FormatArg {
public:
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T v) {
        if constexpr (std::is_signed_v<T>)
            m_value = static_cast<int64_t>(v);
        else
            m_value = static_cast<uint64_t>(v);
    }
    template <class T>
    requires std::is_enum_v<T> FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
    FormatArg(bool v) : m_value(static_cast<int64_t>(v)) {}
    FormatArg(char v) : m_value(v) {}
    FormatArg(float v) : m_value(static_cast<double>(v)) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const char* v) : m_value(std::string_view(v ? v : "(null)")) {}
    FormatArg(std::string_view v) : m_value(v) {}
    FormatArg(const std::string& v) : m_value(std::string_view(v)) {}

    using Value = std::variant<int64_t, uint64_t, double, std::string_view, char>;
    const Value& value() const { return m_value; }

private:
    Value m_value;
};

// printf in the "C" notation. Conversions: d i u o x X c s f F e E g G %; flags "-+ #0",
// width and precision (also '*'), length modifiers h hh l ll I64 (Windows sizes: none and 'l'
// are 32 bits, so "%d" of 0xFFFFFFFFu prints -1 as it always did in these files). A conversion without
// an argument or with an argument of the wrong kind writes nothing; it never reads past the
// arguments given.
std::string FormatC(std::string_view format, std::initializer_list<FormatArg> args);
template <class... Args> std::string FormatC(std::string_view format, const Args&... args) {
    return FormatC(format, {FormatArg(args)...});
}

// Shorthands: "%.{decimals}f" and "%g".
std::string FormatFixed(double value, int decimals);
std::string FormatG(double value);

// One target of ScanC: a pointer to an integer, float, double, char or std::string.
class ScanArg {
public:
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) ScanArg(T* p)
        : m_target(p), m_store([](void* t, int64_t v) { *static_cast<T*>(t) = static_cast<T>(v); }) {}
    ScanArg(float* p) : m_target(p), m_kind(Kind::Float) {}
    ScanArg(double* p) : m_target(p), m_kind(Kind::Double) {}
    ScanArg(char* p) : m_target(p), m_kind(Kind::Char) {}
    ScanArg(std::string* p) : m_target(p), m_kind(Kind::String) {}

    enum class Kind { Integer, Float, Double, Char, String };
    Kind kind() const { return m_kind; }
    void StoreInteger(int64_t v) const { m_store(m_target, v); }
    void StoreDouble(double v) const;
    void StoreChars(std::string_view v) const;

private:
    void* m_target;
    void (*m_store)(void*, int64_t) = nullptr;
    Kind m_kind = Kind::Integer;
};

// sscanf in the "C" notation. Conversions: d i u o x X (into integer targets), f e g E G a
// (into float or double), c (one character into a char or an integer such as a BYTE, or a
// width's worth into std::string),
// s and [set] / [^set] (into std::string, so no buffer can overflow), n (characters read so far),
// '*' suppresses the assignment, a width limits the field; blanks in the format skip any
// whitespace; other characters must match. Length modifiers are accepted and ignored: the
// target's type decides. Returns the number of assigned fields, or -1 when the input ended
// before anything was assigned. A target of the wrong kind for its conversion ends the scan.
int ScanC(std::string_view text, std::string_view format, std::span<const ScanArg> args);
inline int ScanC(std::string_view text, std::string_view format, std::initializer_list<ScanArg> args) {
    return ScanC(text, format, std::span<const ScanArg>(args.begin(), args.size()));
}
template <class... Args> int ScanC(std::string_view text, std::string_view format, Args*... args) {
    return ScanC(text, format, {ScanArg(args)...});
}

// Sets the C library's numeric locale back to "C" (the GUI toolkit sets the user's locale at start,
// and dialogs switch to it while they exchange numbers).
void UseCNumericLocale();

// Restores the "C" numeric locale when it ends, on every path out of a dialog's number exchange.
class CNumericLocaleGuard {
public:
    CNumericLocaleGuard() = default;
    ~CNumericLocaleGuard() { UseCNumericLocale(); }
    CNumericLocaleGuard(const CNumericLocaleGuard&) = delete;
    CNumericLocaleGuard& operator=(const CNumericLocaleGuard&) = delete;
};

} // namespace platform
