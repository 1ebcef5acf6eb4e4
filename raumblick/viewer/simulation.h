#pragma once
// The ride through the 3D view: StartSimulation saves the camera, hides bars and start points and
// lays the driver's cab over the view; the ride loops then run frame by frame on a timer (no
// loop of their own), paced by the clock, until End or Esc; then all is as it was.

#include "raumblick/scene/ride.h"
#include "raumblick/scene/viewer_settings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace raumblick {

class CRaumblickDoc;
class CRaumblickView;
class CFuehrerstandDlg;

class Simulation : public QObject {
public:
    struct Host {
        CRaumblickView* view = nullptr;
        std::shared_ptr<CRaumblickDoc> doc;
        ViewerSettings settings;
        std::filesystem::path cabFolder; // the cab pictures and sounds
        std::function<void(bool)> showBars;
        std::function<void(const QString&)> showPane; // the second status pane
        std::function<void()> clearFirstPane;
    };
    explicit Simulation(Host host, QObject* parent = nullptr);
    ~Simulation() override;

    // False (nothing happens) without such a start point or while a ride runs.
    bool StartSimulation(int startPoint);
    // Ends the ride at once and restores camera, bars and start points.
    void EndSimulation();
    bool Running() const { return m_panel != nullptr; }
    // 0 none, 1 rail, 2 road, 3 free flight (while a loop moves).
    int Mode() const { return m_mode; }
    int CabRow() const { return m_row; }
    float DetailThresholdUsed() const { return m_detail; }
    CFuehrerstandDlg* Panel() const { return m_panel; }
    SimulationState& State() { return m_state; }
    // Where the cab pictures and sounds are read from (the shipped data's "cab" folder).
    void SetCabFolder(std::filesystem::path folder) { m_host.cabFolder = std::move(folder); }

    // The three loops: singleFrame places the camera for the first frame and returns; else the
    // ride moves frame by frame until the end request.
    void RideLoop(bool singleFrame);
    void SteeringRideLoop(bool singleFrame);
    void FlightLoop(bool singleFrame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin(int mode, bool singleFrame);
    void Tick();
    bool DrawFrame();
    void Finish();

    Host m_host;
    SimulationState m_state;
    CFuehrerstandDlg* m_panel = nullptr;
    int m_row = -1, m_mode = 0;
    float m_detail = 0;
    std::optional<RailRide> m_rail;
    std::optional<RoadRide> m_road;
    std::optional<FlightRide> m_flight;
    FramePacer m_pacer{25};
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_reference = 0;
    bool m_advance = false;
};

} // namespace raumblick
