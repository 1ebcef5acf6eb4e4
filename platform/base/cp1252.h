#pragma once

// Model strings are std::string holding Windows-1252 (cp1252) bytes. These are the one pair of
// conversion functions to and from UTF-8 (the screen's encoding), plus the case rules for
// cp1252 letters and the special characters of description texts.

#include <string>
#include <string_view>

namespace platform {

// In description texts 0xA1 ('¡') stands for a comma (the comma separates fields) and 0xAC ('¬')
// for a line break; 0xB0 is the degree sign.
inline constexpr char kDescriptionComma = '\xA1';
inline constexpr char kDescriptionLineBreak = '\xAC';
inline constexpr char kDegreeSign = '\xB0';

// cp1252 -> UTF-8. The five bytes cp1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 control code points of the same value, so every byte string survives a round trip.
std::string Cp1252ToUtf8(std::string_view cp1252);

// UTF-8 -> cp1252. Characters cp1252 cannot hold and malformed UTF-8 sequences become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Case mapping of cp1252 letters: ASCII, the Latin-1 letters 0xC0-0xFE (without 0xD7/0xF7)
// and the pairs Š/š, Œ/œ, Ž/ž, Ÿ/ÿ. 'ß' has no single-byte upper case and stays.
char ToUpper(char c);
char ToLower(char c);
std::string MakeUpper(std::string_view text);
std::string MakeLower(std::string_view text);

// Compares as the lower-case forms of both texts, byte by byte: < 0, 0 or > 0.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Case-insensitive search; returns std::string_view::npos when not found.
std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from = 0);

// Description text -> text as the user edits it: 0xA1 -> ',', 0xAC -> "\r\n".
std::string DescriptionToDisplay(std::string_view description);
// Text as the user edits it -> description text: ',' -> 0xA1, "\r\n", "\n" or "\r" -> 0xAC.
std::string DisplayToDescription(std::string_view display);

} // namespace platform
