#pragma once
// "View": camera, focus point and light placed on a top view of the plan. Positions are the
// dialog's shown coordinates: plan x + 20, height, plan y + 20 (relative plan millimetres).

#include <QDialog>
#include <QImage>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace raumblick {

class CRaumblickDoc;

struct ViewDialogValues {
    int cameraX = 0, cameraHeight = 0, cameraY = 0;
    int focusX = 0, focusHeight = 0, focusY = 0;
    int elevation = 0;  // degrees
    int lightAngle = 0; // degrees, 0..89
    int mouseMode = 0;  // 0 camera and focus, 1 light direction
    bool lightFromCamera = false;
    float intensity = 0.3f, ambient = 0.7f;
    float lightX = 0, lightY = 0; // map pixels from the map's centre
    float planWidth = 0, planDepth = 0;
    float viewAngle = 45; // the view's opening angle; a click makes it 45
    float aspect = 1;
};

// The elevation angle from the two heights (0 when camera and focus share a plan point), and the
// camera height from the angle.
int AngleFromHeights(const ViewDialogValues& v);
int HeightFromAngle(const ViewDialogValues& v);

class CAnsichtDlg : public QDialog {
public:
    static constexpr int kMapSide = 400;

    CAnsichtDlg(const CRaumblickDoc& doc, const ViewDialogValues& values, bool expanded,
                QWidget* parent = nullptr);

    ViewDialogValues Values() const { return m_values; }
    bool Expanded() const { return m_expanded; }
    void SetExpanded(bool expanded);

    // The map, in the dialog's client coordinates, and the plan on it.
    QRect MapRect() const { return m_map; }
    QRect PlanRect() const { return m_plan; }
    double MapScale() const { return m_scale; }
    // A click on the map: left places focus (on the plan) or camera (beside it), or in light mode
    // the light direction; right places the camera. False when nothing changed.
    bool Click(QPoint at, bool right);
    // The fields into the values, and back.
    void ReadFields();
    void WriteFields();

    // Camera x, height, y, focus x, height, y, elevation, light angle.
    QSpinBox* Field(int index) const { return m_fields[index]; }
    QCheckBox* LightFromCamera() const { return m_lightFromCamera; }
    QRadioButton* LightMode() const { return m_modes[1]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DrawMap(QPainter& painter);
    void HeightChanged();
    void AngleChanged();

    const CRaumblickDoc& m_doc;
    ViewDialogValues m_values;
    bool m_expanded;
    int m_fullWidth = 0;
    QRect m_map, m_plan;
    double m_scale = 1;
    QImage m_preview;
    QSpinBox* m_fields[8] = {};
    QRadioButton* m_modes[2] = {};
    QCheckBox* m_lightFromCamera = nullptr;
    QSlider *m_intensity = nullptr, *m_ambient = nullptr;
    QPushButton *m_expand = nullptr, *m_collapse = nullptr;
    QWidget* m_controls = nullptr;
};

} // namespace raumblick
