#pragma once
// The printer of the program and the ways the print commands ask the user, which tests replace.

#include <functional>
#include <string>

class QPrinter;
class QPrintPreviewDialog;

// The program's one printer: the print commands print onto it, the printer set-up changes it.
QPrinter& ThePlanPrinter();

// What the print dialog shows and gives back.
struct PrintDialogRequest {
    long long pageCount = 0;
    float zoom = 0.0f;    // the print zoom (the scale shown is its PrintScaleText)
    bool sector = false;  // a print sector was chosen
    std::string pageText; // the free page list; empty prints every page
};
// Runs the print dialog for the printer; false on Cancel. The printer may change in it.
using PrintDialogRunner = std::function<bool(QPrinter& printer, PrintDialogRequest& request)>;
// The runner the print command uses (the standard print dialog with a tab of our own for the
// page list, unless a test set another); setting an empty one restores the standard one.
PrintDialogRunner& ThePrintDialogRunner();
// Runs the print preview; tests replace it.
using PrintPreviewRunner = std::function<void(QPrintPreviewDialog& dialog)>;
PrintPreviewRunner& ThePrintPreviewRunner();

// The printable paper size of a printer in mm (the whole sheet: the margins of the page setup
// keep the plan off its edges).
void PaperSizeOf(const QPrinter& printer, float& width, float& height);
