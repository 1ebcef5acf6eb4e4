#pragma once
// Colour fields of the dialogs and the one shared colour chooser. Colours are colour references
// 0x00BBGGRR; kNoColour and kPatternColour stand for something else than a colour.

#include "platform/gdi/gdi_types.h" // kNoColour, kPatternColour

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QPainter;

namespace platform {

// Paints a colour field into rect: the pattern for kPatternColour, one line from the bottom left
// to the top right corner for kNoColour (the background stays), else the colour, with the right
// half in the second colour unless that is kNoColour.
void PaintColourSwatch(QPainter& painter, const QRect& rect, uint32_t colour, uint32_t second = kNoColour);

// A control that shows a colour field and reports clicks on it.
class ColourField : public QWidget {
public:
    explicit ColourField(QWidget* parent = nullptr);
    void SetColours(uint32_t colour, uint32_t second = kNoColour);
    uint32_t Colour() const { return m_colour; }
    uint32_t SecondColour() const { return m_second; }
    std::function<void()> onClicked;
    QSize sizeHint() const override { return {60, 22}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    uint32_t m_colour = kNoColour;
    uint32_t m_second = kNoColour;
};

// The 16 custom colours of the colour chooser; 0 is an empty slot. The window program points
// this at the array its settings keep, so that the choice survives from one start to the next.
using CustomColourTable = std::array<uint32_t, 16>;
void SetCustomColourStore(CustomColourTable* store);
CustomColourTable& CustomColours();

// Shows the colour chooser starting at *colour with the kept custom colours (an empty slot shows
// white). On OK the chosen colour goes to *colour, the dialog's 16 custom colours are kept and the
// result is 1; otherwise nothing changes and the result is 0.
int PickColor(uint32_t* colour, int flags = 0);

// Stands in for the chooser's window while it lives: gets the initial colour and the custom
// table as the window would show them, may change both, and answers whether OK was pressed.
class ScopedColourChooser {
public:
    using Answer = std::function<bool(uint32_t& colour, CustomColourTable& custom)>;
    explicit ScopedColourChooser(Answer answer);
    ~ScopedColourChooser();
    ScopedColourChooser(const ScopedColourChooser&) = delete;
    ScopedColourChooser& operator=(const ScopedColourChooser&) = delete;

private:
    Answer m_previous;
};

QColor ToQColor(uint32_t colourRef);
uint32_t FromQColor(const QColor& colour);

} // namespace platform
