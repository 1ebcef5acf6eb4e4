#pragma once
// The side view of a height profile on the 3D-profile page: heights over the running length,
// the chosen stretch in red, bridges, pillars and the elements' colours below the axis. A press
// chooses the first joint, a release the last one, a double click sets the height under the mouse.

#include <QWidget>
#include <functional>

class C3dDlg;

class ProfileView : public QWidget {
public:
    ProfileView(C3dDlg& page, QWidget* parent);
    std::function<void()> changed; // after the mouse changed the stretch or a height
    QSize sizeHint() const override { return {420, 200}; }

    // Drawing values of the last paint.
    int zeroY = 0;
    int originX = 0;
    int lowest = 0;
    int highest = 0;
    float xScale = 1.0f;
    float yScale = 1.0f;
    // Computes them for the current size (also done by each paint).
    void Layout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int JointAt(int x) const;
    C3dDlg& m_page;
    bool m_firstPaint = true;
};
