#pragma once

// A shape description read once: for every position of its text, where the next ',' lies and
// the number that a field starting there reads as. The interpreter's readers take their fields
// from these tables instead of scanning the characters again on every drawing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ParsedShape {
public:
    ParsedShape() = default;
    explicit ParsedShape(std::string_view text);

    const std::string& Text() const { return m_text; }
    // The position of the first ',' at or after pos; Text().size() when none follows.
    std::size_t NextComma(std::size_t pos) const { return m_nextComma[pos]; }
    // The field starting at pos read as a number (ParseDescriptionNumber, saturated to float);
    // NaN where it was not read ahead (the reader then reads the characters).
    float Number(std::size_t pos) const { return m_number[pos]; }

private:
    std::string m_text;
    std::vector<std::uint32_t> m_nextComma; // one entry per position and one for the end
    std::vector<float> m_number;
};

// What the interpreter reads of a definition's own description, built once per text: the text
// it walks (a plain straight's one-stroke form or the description itself), that text parsed, and
// the kinds the text marks.
struct DefinitionShape {
    std::string source; // the description this was built from
    std::string drawn;  // the one-stroke form; empty when the description is drawn as it stands
    ParsedShape parsed; // of the text walked
    bool flexTurnout = false;
    bool camera = false; // CGleisDef::IsCamera

    std::string_view Walked() const { return drawn.empty() ? std::string_view(source) : drawn; }
};
