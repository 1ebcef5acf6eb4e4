/*
 * Prints a finished parts list page by page with a QPainter scaled to tenths of a millimetre.
 * PrintPartsList works out the page and column measures once, then draws the heading and up to
 * perPage lines for each page. With prices, the line count runs past the rows, and the last two of
 * these extra lines carry the totals.
 */
#include "track/shell/parts_list_print.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/string_ids.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int kLine = 39; // 0.1 mm

QString Text(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

// Pixel sizes are logical units here, so 36 means 3.6 mm on paper. QFont accepts no pixel size
// below 1.
QFont PrintFont(double heightTenthMm, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(heightTenthMm)));
    font.setBold(bold);
    return font;
}

// Text at x with its base line at y; right-aligned text ends at x.
void DrawAt(QPainter& p, int x, int y, const QString& text, bool right) {
    if (right)
        x -= p.fontMetrics().horizontalAdvance(text);
    p.drawText(QPoint(x, y), text);
}

} // namespace

// For 277 mm: 2770 / 39 gives 71, less two is 69 lines. Very small heights give a negative result,
// which the caller raises to 1.
int PartsLinesPerPage(double usableHeightMm) {
    return static_cast<int>(usableHeightMm * 10.0) / kLine - 2;
}

bool PrintPartsList(QPrinter& printer, const PartsPrintJob& job) {
    if (job.list == nullptr)
        return false;
    QPainter p;
    if (!p.begin(&printer)) {
        platform::ShowMessage(platform::LoadString(IDS_PRINT_JOB_NOT_STARTED),
                              platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // Logical units of 0.1 mm from the printable area's corner, y downward.
    const QRectF pageMm = printer.pageRect(QPrinter::Millimeter);
    // An inch has 254 tenths of a millimetre, so at 600 dpi one unit is about 2.36 device dots.
    const double scale = printer.resolution() / 254.0;
    p.scale(scale, scale);
    const bool colour = printer.colorMode() == QPrinter::Color;

    const int left = job.marginLeft * 10;
    const int top = job.marginTop * 10;
    const int width = static_cast<int>(pageMm.width());
    const int perPage = std::max(1, PartsLinesPerPage(pageMm.height() - job.marginTop - job.marginBottom));
    const int rows = static_cast<int>(job.list->rows.size());
    const int lines = PartsPrintLineCount(rows, job.withPrices);
    const int pages = PartsPrintPageCount(rows, job.withPrices, perPage);

    const QFont rowFont = PrintFont(36, false);
    const QFont headFont = PrintFont(44, true);
    // Set before the columns are computed, because the price column is placed by the width of a
    // sample price in the current font.
    p.setFont(rowFont);
    const int right = (width - job.marginRight - job.marginLeft - 2) * 10;
    const int offsets[6] = {
        120, 150, 330, 550, right - p.fontMetrics().horizontalAdvance(QStringLiteral("00000.00 DM")), right};
    // Measured from the page's edge, while offsets count from the left margin. left + right gives
    // the same x, so the totals end under the last column.
    const int totalsEnd = (width - job.marginRight - 2) * 10;

    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage()) {
            printer.abort();
            p.end();
            return false;
        }
        p.setBackgroundMode(Qt::TransparentMode);
        p.setPen(Qt::black);
        p.setFont(headFont);
        // The rule lies one and a half lines down, and the first row's base line at two.
        const int ruleY = static_cast<int>(kLine * 1.5) + top;
        p.drawLine(left, ruleY, (width - job.marginRight) * 10, ruleY);
        const int headY = top + p.fontMetrics().ascent();
        DrawAt(p, (width - job.marginRight - 13) * 10, headY, QStringLiteral("/%1").arg(page + 1), false);
        int x = left;
        const QString title = Text(job.title);
        DrawAt(p, x, headY, title, false);
        // The title has to be measured before the font changes, or the notes would start at the
        // wrong place.
        x += p.fontMetrics().horizontalAdvance(title);
        p.setFont(rowFont);
        for (const std::string& note : job.notes) {
            // Cut while still cp1252, where a byte is a character, so no character is split.
            const QString t = QStringLiteral("   -") + Text(note.substr(0, 50));
            DrawAt(p, x, headY, t, false);
            x += p.fontMetrics().horizontalAdvance(t);
        }
        for (int j = 0; j < perPage; ++j) {
            // With 69 lines a page, the second page starts at r = 69.
            const int r = page * perPage + j;
            if (r >= lines)
                break;
            const int y = kLine * (j + 2) + top;
            if (job.withPrices && r >= rows) {
                // Extra lines before the last two stay blank and set the totals apart.
                if (r == lines - 2 || r == lines - 1) {
                    const bool total = r == lines - 2;
                    DrawAt(p, left, y,
                           total ? QStringLiteral("Total price:") : QStringLiteral("Required spending:"),
                           false);
                    DrawAt(p, totalsEnd, y, Text(total ? job.totalPrice : job.requiredSpending), true);
                }
                continue;
            }
            const PartsListRow& row = job.list->rows[static_cast<std::size_t>(r)];
            p.setPen(colour && row.red ? QColor(255, 0, 0) : QColor(Qt::black));
            const QStringList columns = Text(row.text).split(QLatin1Char('\t'));
            const int shown = job.withPrices ? 6 : 4;
            // Columns 0, 4 and 5 end at their offset, the others start there. A row with fewer
            // columns prints what it has.
            for (int k = 0; k < std::min<int>(shown, static_cast<int>(columns.size())); ++k)
                DrawAt(p, left + offsets[k], y, columns[k], k == 0 || k >= 4);
            p.setPen(Qt::black);
        }
    }
    return p.end();
}
