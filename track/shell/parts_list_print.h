#pragma once
// The printout of the parts list: a heading on every page (plan title, the filters in use, the
// page number, a rule), the rows in six columns at 3.9 mm, red rows red on colour printers and,
// with prices, the two totals after the last row.

#include "track/document/parts_list.h"

#include <string>
#include <vector>

class QPrinter;

struct PartsPrintJob {
    std::string title;              // cp1252
    std::vector<std::string> notes; // the filters in use, each shown after "   -" (cp1252)
    const PartsList* list = nullptr;
    bool withPrices = true;
    std::string totalPrice; // money texts, cp1252
    std::string requiredSpending;
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0; // mm
};

// Lines of the page below the heading: the usable height in 0.1 mm over 3.9 mm, less two.
int PartsLinesPerPage(double usableHeightMm);
// Prints the job; false when the printer did not start (message "Could not start print job.")
// or a page failed (the job is then aborted).
bool PrintPartsList(QPrinter& printer, const PartsPrintJob& job);
