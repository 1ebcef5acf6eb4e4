#pragma once
// The client area of a plan window: a corner box, a horizontal ruler along the top, a vertical
// ruler along the left and the plan view in the large pane. The rulers show plan millimetres
// with ticks and labels for the visible part of the plan and a marker at the mouse.

#include <QPixmap>
#include <QWidget>

class QGridLayout;
class QMouseEvent;

// Mouse input of a ruler or its corner box for the plan view: a left press there reaches the view
// as a left press at (-1, -1), which starts the definition of the plan's point 0/0; the moves
// with the button held and the release follow into the view at the same screen point.
void ForwardRulerMouse(QWidget* view, QMouseEvent* event);

// One ruler. The visible rectangle is in plan mm with y up (top > bottom); until one is
// reported the ruler shows only its grey background.
class CRulerView : public QWidget {
public:
    CRulerView(bool horizontal, int size, QWidget* parent = nullptr);

    struct PlanRect {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool IsEmpty() const { return left >= right || top <= bottom; }
        bool operator==(const PlanRect&) const = default;
    };
    // Mode 3 moves the marker to the plan point (x horizontally, y vertically); any other mode
    // takes the rectangle and draws the ticks anew. `viewSize` is the plan view's client size
    // in pixels and `scrollBar` the width of the scroll bar beside or below it.
    void Update(int mode, const PlanRect& rect, float x, float y, QSize viewSize, int scrollBar);

    bool Horizontal() const { return m_horizontal; }
    const PlanRect& Rect() const { return m_rect; }
    int MarkerPixel() const { return m_marker; }
    // How often the ticks were drawn (a marker move does not draw them).
    int TickRenders() const { return m_renders; }
    // Major and minor tick spacing for r plan mm per pixel.
    static std::pair<int, int> TickSpacing(double unitsPerPixel);
    // Pixel position of a plan value along the ruler.
    int PixelOf(double value) const;
    // The plan view that a press in the ruler reaches.
    void SetTarget(QWidget* view) { m_target = view; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RenderTicks();
    bool m_horizontal;
    int m_size;
    PlanRect m_rect;
    QSize m_viewSize;
    int m_scrollBar = 0;
    int m_marker = -1;
    int m_renders = 0;
    QPixmap m_ticks; // the ruler without its marker
    QWidget* m_target = nullptr;
};

// The box in the corner: a click on it starts the definition of the plan's point 0/0 by
// sending the plan view a left button press at (-1, -1).
class CRulerCornerView : public QWidget {
public:
    CRulerCornerView(int size, QWidget* parent = nullptr);
    void SetTarget(QWidget* view) { m_target = view; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_size;
    QWidget* m_target = nullptr;
};

class CRulerSplitter : public QWidget {
public:
    // The ruler size is 32 pixels with large buttons, else 16.
    CRulerSplitter(QWidget* view, bool large, QWidget* parent = nullptr);

    QWidget* View() const { return m_view; }
    CRulerView* HorizontalRuler() const { return m_horizontal; }
    CRulerView* VerticalRuler() const { return m_vertical; }
    CRulerCornerView* Corner() const { return m_corner; }
    int RulerSize() const { return m_size; }

    // Shows or hides the rulers; with `remember` the state is kept as the window's own.
    void ShowRulers(bool show, bool remember);
    bool RulersShown() const { return m_shown; }
    // From the view after drawing (mode 0: the visible rectangle in logical units, y up, and the
    // zoom) and on mouse moves (mode 3: the pointer's plan point in x and y).
    void UpdateRulers(int mode, int left, int top, int right, int bottom, float x, float y, float zoom);
    // How often the rulers were laid out (they are only when shown or hidden).
    int LayoutCount() const { return m_layouts; }

private:
    QWidget* m_view;
    CRulerView* m_horizontal;
    CRulerView* m_vertical;
    CRulerCornerView* m_corner;
    QGridLayout* m_grid;
    int m_size;
    bool m_shown = false;
    bool m_visible = false;
    int m_layouts = 0;
    CRulerView::PlanRect m_rect;
};
