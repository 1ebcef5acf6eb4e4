/*
 * Builds a DXF drawing as one growing string of group codes and values. The constructor writes the
 * header, the line types and the opening of the entity section; the drawing calls then append
 * entities, and the closing text is added only when the result is asked for. Lines start at a pen
 * that is kept between calls, so the order of the calls decides what is drawn.
 */
#include "raumblick/scene/rib_dxf.h"

#include "platform/base/atomic_file.h"
#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/raumblick_strings.h"

namespace raumblick {

namespace {

constexpr float kMillimetres = 0.1f;

// Group codes and their values alternate, one per line, so items may only be added or removed in
// pairs.
constexpr const char* kHeadItems[] = {"0", "SECTION", "2", "HEADER",    "9",  "$ACADVER",
                                      "1", "AC1009",  "9", "$INSUNITS", "70", "4"};
// The "2" after the first "70" is the number of line types that follow. The names CONTINUOUS and
// DOT are the ones the entities refer to, and the list must end with the opened ENTITIES section
// because everything appended later belongs in it.
constexpr const char* kTailItems[] = {"9",  "$LTSCALE",
                                      "40", "25.0",
                                      "0",  "ENDSEC",
                                      "0",  "SECTION",
                                      "2",  "TABLES",
                                      "0",  "TABLE",
                                      "2",  "LTYPE",
                                      "70", "2",
                                      "0",  "LTYPE",
                                      "2",  "CONTINUOUS",
                                      "70", "64",
                                      "3",  "Solid Line",
                                      "72", "65",
                                      "73", "0",
                                      "40", "0.0",
                                      "0",  "LTYPE",
                                      "2",  "DOT",
                                      "70", "64",
                                      "3",  "Tunnelstrecke",
                                      "72", "65",
                                      "73", "2",
                                      "40", "0.5",
                                      "49", "0.25",
                                      "49", "-0.25",
                                      "0",  "ENDTAB",
                                      "0",  "ENDSEC",
                                      "0",  "SECTION",
                                      "2",  "ENTITIES"};

} // namespace

RibDxfWriter::RibDxfWriter(int width, int depth) : m_width(width), m_depth(depth) {
    for (const char* item : kHeadItems)
        Line(item);
    // The format ends without a line end because Line adds it. One unit is added to each side: a
    // width of 10000 gives 1000.10.
    Line(platform::FormatC("9\r\n$EXTMIN\r\n10\r\n%i\r\n20\r\n%i\r\n9\r\n$EXTMAX\r\n10\r\n%.2f\r\n20\r\n%.2f",
                           0, 0, (width + 1) * 0.1, (depth + 1) * 0.1));
    for (const char* item : kTailItems)
        Line(item);
}

void RibDxfWriter::LineTo(float x, float y, bool dotted, bool draw) {
    const float toX = x * kMillimetres, toY = y * kMillimetres;
    if (draw)
        m_text += platform::FormatC("0\r\nLINE\r\n8\r\n0\r\n6\r\n%s\r\n62\r\n0\r\n10\r\n%.2f\r\n20\r\n%."
                                    "2f\r\n30\r\n0\r\n11\r\n%.2f\r\n21\r\n"
                                    "%.2f\r\n31\r\n0\r\n",
                                    dotted ? "DOT" : "CONTINUOUS", static_cast<double>(m_penX),
                                    static_cast<double>(m_penY), static_cast<double>(toX),
                                    static_cast<double>(toY));
    // The pen is kept already scaled to millimetres, so the next line starts at exactly the value
    // this one ended with.
    m_penX = toX, m_penY = toY;
}

void RibDxfWriter::Text(float x, float y, const std::string& text, int justification, int rotation) {
    if (text.empty())
        return;
    // A line break or other control character inside a text would end the group early.
    std::string clean = text;
    // The cast keeps bytes from 0x80 up, such as umlauts, from being taken as negative and
    // blanked. CR LF inside a text becomes two blanks.
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    const double px = x * kMillimetres, py = y * kMillimetres;
    // The point is written twice because a reader places a text by the second one (11/21) as soon
    // as group 72 is not 0.
    m_text += platform::FormatC(
        "0\r\nTEXT\r\n8\r\n0\r\n62\r\n0\r\n6\r\nCONTINUOUS\r\n40\r\n%i\r\n50\r\n%i\r\n72\r\n%i\r\n10\r\n"
        "%.2f\r\n20\r\n%.2f\r\n30\r\n0\r\n11\r\n%.2f\r\n21\r\n%.2f\r\n31\r\n0\r\n",
        3, rotation, justification, px, py, px, py);
    // The text is appended as it is and does not pass through the format, so a percent sign in a
    // rib name stays a percent sign.
    m_text += "1\r\n" + clean + "\r\n";
}

void RibDxfWriter::Grid(int firstLevel) {
    for (int x = 0; x < m_width; x += 100) {
        MoveTo(static_cast<float>(x), 0);
        LineTo(static_cast<float>(x), static_cast<float>(m_depth));
    }
    // The upper edge itself gets no line: with a depth of 320 and a first level of -20 the lines
    // lie at 80, 180 and 280.
    for (int y = firstLevel + 100; y < m_depth; y += 100) {
        MoveTo(0, static_cast<float>(y));
        LineTo(static_cast<float>(m_width), static_cast<float>(y));
    }
}

std::string RibDxfWriter::Finished() const {
    // The closing text goes on a copy, so the drawing can go on growing and be closed again later.
    return m_text + "0\r\nENDSEC\r\n0\r\nEOF";
}

bool RibDxfWriter::Save(const std::filesystem::path& path) const {
    // An empty result means success; otherwise it is an error, and the user gets one general
    // message in its place.
    if (platform::WriteFileAtomic(path, Finished()).empty())
        return true;
    platform::ShowMessage(kTextDxfNotCreated, platform::MB_OK | platform::MB_ICONSTOP);
    return false;
}

} // namespace raumblick
