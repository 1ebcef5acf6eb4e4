#pragma once
// CFuehrerstandDlg: the driver's cab over the 3D view during a ride. A child of the view, as
// large as it, painting the cab's picture with the cab's windows cut out of its mask so that the
// scene shows through them. Its controls and keys only set SimulationState; the first driving
// action asks the ride (through the hooks) to start moving.

#include "raumblick/scene/cab_types.h"
#include "raumblick/scene/ride.h"
#include "raumblick/viewer/picture_dialog.h"

#include <QRegion>
#include <filesystem>
#include <functional>
#include <memory>

class QPushButton;
class QSlider;
class QSoundEffect;
class QWidget;

namespace raumblick {

class CFuehrerstandDlg : public PictureDialog {
public:
    // What the panel asks of the ride it belongs to.
    struct Hooks {
        std::function<void()> startRide; // the first driving action: move continuously
        std::function<void()> end;       // End or Esc: the ride is over
    };
    CFuehrerstandDlg(SimulationState& state, const CabType& cab, float modelScale, bool beep,
                     std::filesystem::path cabFolder, Hooks hooks, QWidget* view);
    ~CFuehrerstandDlg() override;

    // Modes by the row: free flight (name id 1), steering (a wheel), the cab otherwise.
    bool FlightMode() const { return m_cab.nameId == 1; }
    bool SteeringMode() const { return m_cab.wheel != nullptr; }

    // Lays the panel over the whole view, loads the picture and cuts the windows (again after a
    // resize of the view).
    void Place();
    QRegion CabRegion() const { return m_region; }
    // The lowest point of the window outlines in panel pixels.
    int LowestWindowPoint() const { return m_lowest; }

    void OnThrottle();
    void OnReverse();
    void OnChangeEnds();
    void OnEnd();
    void OnHorn();
    void ApplyTurnout();
    void Stop();
    void ResetFlight();
    void ChangeGradient(int delta);
    void ReturnWheel(float amount);
    void ApplySteering();
    // Redraws the flight instruments; the climb warning sounds while climbing or sinking.
    void DrawFahrpult();
    // The mouse wheel over the view or the panel.
    void Wheel(int delta);

    QSlider* Throttle() const { return m_throttle; }
    QPushButton* Button(const char* name) const;
    int TurnoutRadio() const { return m_turnout; }
    float Steering() const { return m_steering; }
    bool Started() const { return m_started; }
    bool BeepSounding() const { return m_beepSounding; }
    // The speedometer's text ("%i km/h").
    QString SpeedText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeCabRegion();
    void DrawSpeedometer(QPainter& painter);
    void DrawInstruments(QPainter& painter);
    void DrawWheel(QPainter& painter);
    void StartOnce();
    void StepThrottle(int delta);
    void UpdateBeep();
    void Play(const char* file, bool loop);
    void StopSound();

    SimulationState& m_state;
    CabType m_cab;
    float m_kmhFactor = 1;
    bool m_beep = true;
    std::filesystem::path m_folder;
    Hooks m_hooks;
    bool m_started = false;
    int m_turnout = 1;
    float m_steering = 0, m_steeringDrawn = 1e9f, m_steeringAtPress = 0;
    int m_anchorX = 0, m_anchorY = 0;
    bool m_captured = false;
    QSize m_pictureSize{100, 100};
    QRegion m_region;
    int m_lowest = 0;
    QRect m_speedArea, m_instruments, m_endRect;
    int m_wheelX = 0, m_wheelY = 0, m_wheelRadius = 0, m_wheelRim = 0;
    QWidget* m_controls = nullptr;
    QSlider* m_throttle = nullptr;
    QPushButton *m_reverse = nullptr, *m_changeEnds = nullptr, *m_stop = nullptr, *m_end = nullptr;
    QPushButton *m_horn = nullptr, *m_sound2 = nullptr;
    QPushButton* m_turnouts[3] = {};
    std::unique_ptr<QSoundEffect> m_sound;
    bool m_beepSounding = false;
};

} // namespace raumblick
