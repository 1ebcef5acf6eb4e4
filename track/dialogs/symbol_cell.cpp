/*
 * Paints one cell of a symbol list and works out the small icon that tells the symbol's kind.
 * DrawSymbolCell paints from back to front: the background, which can show the stock, then the
 * symbol scaled into the image area, the remaining stock, the title, the icon with the number, and
 * the focus frame. The icon is chosen from the definition as a number, which the drawing code
 * looks up in a table of coloured tiles and letter pictures. Colours are kept as ColorRef values
 * and turned into Qt colours where Qt needs them. Painter state is saved and put back, so cells
 * can be drawn one after another.
 */
#include "track/dialogs/symbol_cell.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/gdi/device.h"
#include "platform/gdi/qpainter_device.h"
#include "track/library/gleis_def.h"
#include "track/library/preview_interpreter.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <cmath>
#include <string_view>

namespace {

// A ColorRef has red in its lowest byte, so 0x00FFFF is yellow: red 255, green 255, blue 0. Qt's
// own packed colours have red and blue the other way round.
QColor ToQColor(platform::ColorRef c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}
// The reverse of ToQColor; the alpha value is dropped.
platform::ColorRef FromQColor(const QColor& c) {
    return platform::ColorRef(c.red()) | platform::ColorRef(c.green()) << 8 |
           platform::ColorRef(c.blue()) << 16;
}
// Each part has to lie in 0 to 255, as nothing is cut off and a larger value would spill into the
// next colour. It is constexpr so that the icon table can be built from it.
constexpr platform::ColorRef Rgb(int r, int g, int b) {
    return platform::ColorRef(r) | platform::ColorRef(g) << 8 | platform::ColorRef(b) << 16;
}

// Both ends of the upper range belong to it: 40000 and 45999 count, 46000 does not.
bool IsGeneralSymbolKey(uint16_t key) {
    return key < 1000 || (key >= 40000 && key <= 45999);
}

// The look of each kind icon: a letter on a coloured tile.
struct IconLook {
    int id;
    char letter;
    platform::ColorRef colour;
};
// Each number SymbolKindIcon can return, except 0, needs an entry here, and each letter used here
// needs a picture below; otherwise the tile or its letter is simply not drawn.
constexpr IconLook kIcons[] = {
    {273, 'G', Rgb(40, 90, 170)},   {274, 'B', Rgb(40, 140, 170)},  {275, 'W', Rgb(170, 90, 40)},
    {276, 'S', Rgb(130, 60, 150)},  {277, 'A', Rgb(90, 120, 60)},   {359, 'O', Rgb(120, 120, 120)},
    {360, 'M', Rgb(100, 100, 140)}, {361, 'U', Rgb(140, 100, 100)}, {278, 'D', Rgb(150, 120, 40)},
    {279, 'C', Rgb(200, 120, 0)},   {331, 'E', Rgb(0, 130, 110)},   {280, 'Y', Rgb(60, 140, 60)},
    {281, 'y', Rgb(130, 160, 130)}, {362, 'Z', Rgb(190, 40, 60)},   {406, 'F', Rgb(170, 60, 40)},
};

// The letters as pictures of 5 x 7 pixels, one string per row: crisp at any whole scale and
// drawn without a font.
struct LetterPicture {
    char letter;
    const char* rows[7];
};
constexpr LetterPicture kLetterPictures[] = {
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ### "}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'y', {"     ", "     ", "#   #", "#   #", " ####", "    #", " ### "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
};

} // namespace

// The rules run from weak to strong, and a later match replaces an earlier one. An own number of
// kind 'G' without states first gets 273 and ends as 278; a flexible turnout ends as 406 whatever
// came before. The result is 0 when no rule applies, and then no icon is drawn.
int SymbolKindIcon(const CGleisDef& def) {
    static constexpr std::string_view kLetters = "GBWSAOMUVD";
    // The two lists go by the same index, so a new letter needs its icon at the same place. 'U'
    // and 'V' share 361, which is why that number stands twice.
    static constexpr int kLetterIcons[] = {273, 274, 275, 276, 277, 359, 360, 361, 361, 278};
    int icon = 0;
    // front() must not be called on an empty string, so a definition without a kind skips the
    // lookup.
    if (!def.m_strKind.empty())
        if (const auto at = kLetters.find(def.m_strKind.front()); at != std::string_view::npos)
            icon = kLetterIcons[at];
    if (def.IsCatenaryPart())
        icon = 279;
    if (CGleisDef::IsOwnNumber(def.m_nKey))
        icon = def.GetStateCount() > 0 ? 331 : 278;
    else if (IsGeneralSymbolKey(def.m_nKey))
        icon = def.m_bHas3D ? 280 : 281;
    if (def.IsSymbolGroup2())
        icon = 362;
    if (def.IsFlexTurnout())
        icon = 406;
    return icon;
}

// Draws a tile of 11 x 11 pixels with its top left corner at x, y. The 5 x 7 letter leaves 3
// pixels free on both sides and 2 above and below. An unknown number draws nothing.
void DrawSymbolKindIcon(QPainter& painter, int icon, int x, int y) {
    for (const IconLook& look : kIcons) {
        if (look.id != icon)
            continue;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(x, y, 11, 11), ToQColor(look.colour));
        // The letter's runs of pixels, 3 in from the left and 2 from the top.
        for (const LetterPicture& letter : kLetterPictures) {
            if (letter.letter != look.letter)
                continue;
            for (int row = 0; row < 7; ++row) {
                const std::string_view pixels = letter.rows[row];
                // Each run of '#' becomes one rectangle. In "# ###" the first run is 0 to 1, then
                // the search goes on at 2 and finds 2 to 5, a bar 3 wide. The character at end is
                // a blank or the end of the row, so it can be skipped.
                for (std::size_t at = 0; at < pixels.size();) {
                    std::size_t end = at;
                    while (end < pixels.size() && pixels[end] == '#')
                        ++end;
                    if (end > at)
                        painter.fillRect(QRect(x + 3 + int(at), y + 2 + row, int(end - at), 1), Qt::white);
                    at = end + 1;
                }
            }
        }
        painter.restore();
        return;
    }
}

// Mode 2 compares stock and use. With a stock of 3, one used is green, two used is yellow and
// three used is red. With nothing left and nothing used the palette colour stays. Mode 1 only
// marks used symbols green. A selected cell gets darker yellow or red but never green, so the
// highlight remains visible there.
platform::ColorRef SymbolCellBackground(const CGleisDef& def, const SymbolCellOptions& o,
                                        const QPalette& palette) {
    platform::ColorRef back =
        FromQColor(o.selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    const bool used = def.m_nUsageCount > 0;
    if (o.stockMode == 2) {
        const int d = o.stock - def.m_nUsageCount;
        if (d == 1)
            back = o.selected ? Rgb(150, 150, 0) : Rgb(255, 255, 0);
        else if (d < 1 && used)
            back = o.selected ? Rgb(120, 0, 0) : Rgb(255, 0, 0);
        else if (d >= 2 && !o.selected)
            back = Rgb(0, 255, 0);
    } else if (o.stockMode == 1 && used && !o.selected) {
        back = Rgb(0, 255, 0);
    }
    return back;
}

// Returns where the drawing's origin lies relative to the cell's corner, in pixels, or an empty
// point when no symbol could be placed.
platform::Point DrawSymbolCell(QPainter& painter, const CGleisDef& def, const QRect& cell,
                               const SymbolCellOptions& o, const QPalette& palette) {
    painter.save();
    painter.fillRect(cell, ToQColor(SymbolCellBackground(def, o, palette)));

    // The symbol, centred in the image area below the top line.
    const platform::Rect image{cell.left(), cell.top() + 13, cell.right(), cell.top() + 13 + o.imageHeight};
    PreviewPlacement placement;
    if (o.imageHeight > 0) {
        PreviewFit fit;
        fit.sizeMode = o.sizeMode;
        fit.endCount = def.GetStateCount();
        fit.firstNumber = def.m_fFirstNumber;
        fit.cellWidth = cell.width();
        fit.symbolSize = static_cast<float>(o.symbolSize);
        // A definition without a size to scale is fitted instead of vanishing.
        placement = FitDescriptionPreview(def.m_strDescription, image, fit);
        // Written as a negation so that a scale that is not a number also counts as unusable. Size
        // mode 0 is not tried a second time, as it would give the same result.
        if (!(placement.scale > 0) && o.sizeMode != 0) {
            fit.sizeMode = 0;
            placement = FitDescriptionPreview(def.m_strDescription, image, fit);
        }
        if (placement.scale > 0) {
            platform::ColorRef pen = Rgb(128, 128, 128);
            if (o.selected)
                pen = def.GetStateCount() > 0 ? FromQColor(palette.color(QPalette::HighlightedText))
                                              : Rgb(0, 0, 0);
            // The device changes the painter's mapping and clip; they are put back afterwards.
            painter.save();
            {
                // The inner block ends the pen guard first and the device second, both before the
                // painter is restored.
                platform::QPainterDevice dc(painter);
                // QRect::right() is the last pixel inside, while the clip ends before its right
                // edge: a cell from 0 with width 100 has right() 99 and needs 100 here.
                dc.SetClipRect(platform::Rect{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1});
                platform::PenGuard guard(dc, platform::Pen::Solid(1, pen));
                DrawDescriptionBounds(nullptr, &dc, def.m_strDescription, placement.offsetX,
                                      placement.offsetY, 0, placement.scale, 0);
            }
            painter.restore();
        }
    }

    const QColor text = o.selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    painter.setPen(text);
    const int d = o.stock - def.m_nUsageCount;
    // The remainder is shown with its sign: stock 3 with 1 used gives "(+2)", stock 1 with 3 used
    // gives "(-2)". A symbol neither in stock nor used shows nothing, and neither does the layout
    // with a tab position.
    if (o.restStock && o.tabPosition == 0 && (d > 0 || def.m_nUsageCount > 0)) {
        const QRect line(cell.left(), image.top, cell.width() - 1, image.bottom - image.top - 4);
        painter.drawText(line, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                         QString::fromStdString(platform::FormatC("(%+i)", d)));
    }

    // The title under the image.
    if (o.titleFontSize > 0 && cell.height() >= image.bottom - cell.top() + 15) {
        QFont font = painter.font();
        // The size is given in tenths of a point, so 85 means 8.5 points.
        font.setPointSizeF(o.titleFontSize / 10.0);
        painter.setFont(font);
        QColor title =
            o.selected ? palette.color(QPalette::HighlightedText)
                       : (o.altColour ? palette.color(QPalette::Text) : palette.color(QPalette::Highlight));
        painter.setPen(title);
        const QRect area(cell.left(), image.bottom, cell.width(), cell.bottom() - image.bottom);
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         QString::fromStdString(platform::Cp1252ToUtf8(def.GetTitle())));
        // Keeps the title's font size from carrying over to the number line.
        painter.setFont(QFont());
    }

    DrawSymbolKindIcon(painter, SymbolKindIcon(def), cell.left(), cell.top());
    painter.setPen(text);
    std::string top = std::to_string(def.m_nKey);
    // Starts 13 pixels in, which leaves a gap of 2 after the 11 pixel icon.
    QRect topLine(cell.left() + 13, cell.top(), cell.width() - 13, 13);
    if (o.tabPosition > 0) {
        painter.drawText(topLine, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(top));
        // setLeft moves only the left edge, so the title gets the rest of the line up to the
        // cell's right side.
        topLine.setLeft(cell.left() + 11 + o.tabPosition);
        painter.drawText(topLine, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(platform::Cp1252ToUtf8(def.GetTitle())));
    } else {
        painter.drawText(topLine, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(top));
    }

    if (o.focus) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a pen 1 wide reaches one pixel beyond the rectangle's width and height.
        // Taking 2 off at the right and bottom therefore leaves the frame one pixel inside the
        // cell on all sides.
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
    painter.restore();
    if (!(placement.scale > 0))
        return {};
    // With scale 0.5, offset 240 and a cell starting at 100, the result is 120 - 100 = 20.
    return {static_cast<int>(std::lround(placement.scale * placement.offsetX)) - cell.left(),
            static_cast<int>(std::lround(placement.scale * placement.offsetY)) - cell.top()};
}
