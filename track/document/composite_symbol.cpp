/*
 * Joins the marked elements of a plan into one description and takes such a description apart
 * again. Each part follows a header "Cturn,distance,turn,P" that places it in polar form relative
 * to the first part, and a last header with the letter A closes the text. The builder also numbers
 * terminal symbols and collects the names of those connected in a group. Splitting and recognising
 * share one header reader, so a change to the written format must be matched there.
 */
#include "track/document/composite_symbol.h"

#include "platform/base/c_number.h"
#include "track/document/element_properties.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/preview_interpreter.h"
#include "track/library/track_app_base.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Groups run from 1 to 50 and index their arrays directly, hence the extra slot; 0 stands for no
// group.
constexpr int kGroups = 50;

// "X1,1,k2,k3,_c,name": a terminal symbol's circuit, accepted kind, colour letter and name.
struct TerminalSymbol {
    int circuit = 0;
    int kind = 0;
    char colour = 0;
    std::string name;
};

// All four fields must be read. The name ends at the next comma and needs at least one character,
// so an empty one gives no terminal.
std::optional<TerminalSymbol> ReadTerminalSymbol(const std::string& description) {
    TerminalSymbol t;
    char name[1000] = {};
    if (std::sscanf(description.c_str(), "X1,1,%i,%i,_%c,%999[^,]", &t.circuit, &t.kind, &t.colour, name) !=
        4)
        return std::nullopt;
    t.name = name;
    return t;
}

// The group a terminal's name puts it in: the number after its first backslash, 0 without one.
int GroupOf(const std::string& name) {
    const size_t slash = name.find('\\');
    if (slash == std::string::npos)
        return 0;
    int g = 0;
    std::from_chars(name.data() + slash + 1, name.data() + name.size(), g);
    return g;
}

struct Header {
    float turn1 = 0.0f;
    float distance = 0.0f;
    float turn2 = 0.0f;
    char letter = 0;
    size_t end = 0; // just after the letter
};

// "C" number "," number "," number "," letter at `at`.
std::optional<Header> ReadHeader(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != 'C')
        return std::nullopt;
    Header h;
    const char* p = text.data() + at + 1;
    const char* end = text.data() + text.size();
    for (float* value : {&h.turn1, &h.distance, &h.turn2}) {
        const auto [next, ec] = std::from_chars(p, end, *value);
        if (ec != std::errc() || next == end || *next != ',')
            return std::nullopt;
        p = next + 1;
    }
    if (p == end)
        return std::nullopt;
    h.letter = *p;
    h.end = static_cast<size_t>(p + 1 - text.data());
    return h;
}

} // namespace

CompositeBuild BuildCompositeDescription(const CTrackDoc& doc) {
    CompositeBuild out;
    CTrackAppBase& app = TheTrackApp();
    float x0 = 0.0f;
    float y0 = 0.0f;
    int counter = 0;
    std::array<int, kGroups + 1> groupFirst{};
    std::array<int, kGroups + 1> groupKind{};
    std::array<std::string, kGroups + 1> groupNames;
    for (POSITION pos = doc.GetFirstElementPosition(); pos != nullptr;) {
        const CGleis* e = doc.GetNextElement(pos);
        if (e == nullptr || !e->m_bMarked)
            continue;
        CGleisDef* def = nullptr;
        if (!app.GetGleisList().FindByKey(e->m_nKey, def) || def == nullptr)
            continue;
        const std::string& desc = def->m_strDescription;
        // The last '#' is the closing one. A legend has another before its alignment, which must
        // stay in the part.
        const size_t lastHash = desc.rfind('#');
        if (lastHash == std::string::npos)
            continue;
        std::string part;
        if (const auto t = ReadTerminalSymbol(desc)) {
            const int g = GroupOf(t->name);
            ++counter;
            int type = counter;
            const std::string head = t->name.substr(0, t->name.find('\\'));
            // Members of a group with circuit 0 and the same kind share the number of the first.
            // "A\1" and "B\1" get counters 1 and 2 but both type 1, and are listed as "(A --- B)".
            // Another kind keeps its own number.
            if (t->circuit == 0 && g >= 1 && g <= kGroups) {
                if (groupFirst[g] == 0) {
                    groupFirst[g] = counter;
                    groupKind[g] = t->kind;
                    groupNames[g] = head;
                } else if (groupKind[g] == t->kind) {
                    type = groupFirst[g];
                    groupNames[g] += " --- " + head;
                }
            }
            part = platform::FormatC("X%i,%i,%i,%i,_%c,%s,HNTp+,2,Tp-,5,NA",
                                     {counter, type, t->circuit, t->kind, t->colour, t->name});
        } else if (def->IsLegend() || def->IsFreehandLine() || IsBuilding(*def)) {
            part = desc.substr(0, lastHash);
        } else {
            // The walk goes on, but the description will be returned without its closing header.
            out.foreignElement = true;
            continue;
        }
        if (out.parts == 0) {
            x0 = e->m_x;
            y0 = e->m_y;
            // The zero turn and distance of the first header are what IsCompositeDescription looks
            // for.
            out.description = platform::FormatC("C0,0,%.2f,P", {e->m_angle * kRadToDeg});
        } else {
            const float dx = e->m_x - x0;
            const float dy = e->m_y - y0;
            // An element 30 right and 40 along y from the first gets the turn 53.13 and the
            // distance 50.0; the second turn takes phi off again, leaving the element's own angle.
            const float phi = std::atan2(dy, dx);
            out.description +=
                platform::FormatC("C%.2f,%.1f,%.2f,P", {phi * kRadToDeg, std::sqrt(dx * dx + dy * dy),
                                                        NormWinkel(e->m_angle - phi) * kRadToDeg});
        }
        out.description += part;
        ++out.parts;
    }
    for (int g = 1; g <= kGroups; ++g)
        if (groupNames[g].find(" --- ") != std::string::npos)
            out.internalConnections += "(" + groupNames[g] + ")\r";
    if (out.parts == 0 || out.foreignElement)
        return out;
    const platform::Rect r = DrawDescriptionBounds(nullptr, nullptr, out.description, x0, y0, 0.0f, 1.0f, 0);
    const float cx = (static_cast<float>(r.left) + static_cast<float>(r.right)) * 0.5f - x0;
    // The height of the point is a fifth of the way from top to bottom: 0 and 100 give 20.
    const float cy = 0.8f * static_cast<float>(r.top) + 0.2f * static_cast<float>(r.bottom) - y0;
    const float phi = std::atan2(cy, cx);
    out.description += platform::FormatC(
        "C%.1f,%.1f,%.1f,A", {phi * kRadToDeg, std::sqrt(cx * cx + cy * cy), NormWinkel(-phi) * kRadToDeg});
    return out;
}

// Returns no parts unless the text starts with a P header; its turn and distance may be other than
// zero.
std::vector<CompositePart> SplitCompositeDescription(std::string_view text) {
    std::vector<CompositePart> parts;
    // the definition's closing '#' and line end are not part of any part
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty() && text.back() == '#')
        text.remove_suffix(1);
    const auto first = ReadHeader(text, 0);
    if (!first || first->letter != 'P')
        return parts;
    Header current = *first;
    size_t partStart = current.end;
    auto close = [&](size_t partEnd) {
        // The closing '#' removed when the parts were joined is put back, so each part is a
        // complete description again.
        parts.push_back({current.turn1, current.distance, current.turn2,
                         std::string(text.substr(partStart, partEnd - partStart)) + "#"});
    };
    for (size_t i = partStart; i < text.size(); ++i) {
        const auto h = ReadHeader(text, i);
        if (!h || (h->letter != 'P' && h->letter != 'A'))
            continue;
        close(i);
        // An A header ends the composite, and any text after it is ignored.
        if (h->letter != 'P')
            return parts;
        current = *h;
        partStart = h->end;
        // The loop's increment then lands on the first character after the header.
        i = h->end - 1;
    }
    // no closing header: the text after the last header is still a part
    close(text.size());
    return parts;
}

bool IsCompositeDescription(std::string_view description) {
    const auto h = ReadHeader(description, 0);
    return h && h->letter == 'P' && h->turn1 == 0.0f && h->distance == 0.0f;
}
