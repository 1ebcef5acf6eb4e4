#pragma once
// The panel that shows one symbol in the embedded 3D view (the symbol bar's 3D panel, the
// catenary dialog's preview): the view's host window, and static 745 with a status text while
// no view runs. The panel's own native window is the host; the view's window is sized to the
// panel once the view has answered (see track/document/preview3d.h).

#include "track/document/preview3d.h"

#include <QWidget>
#include <cstdint>
#include <string>

class CGleisDef;
class QLabel;
class QTimer;

class CPreview3dPanel : public QWidget {
public:
    static constexpr int kStatusId = 745;

    explicit CPreview3dPanel(QWidget* parent = nullptr);
    ~CPreview3dPanel() override;

    struct Switches {
        bool textures = false;
        bool focusBack = false; // digit 8: the view gives the keyboard back to the host
        bool catenaryVariant = false;
    };
    // Closes the running view and starts one on def: without def text 94, without 3D data
    // text 26, without a program message 118 and text 26; an export that cannot be written
    // leaves the panel empty.
    void ShowDefinition(const CGleisDef* def, const Switches& switches);
    // Closes the running view and empties the panel.
    void Stop();

    QLabel* StatusText() const { return m_status; }
    CPreview3d& Preview() { return m_preview; }
    // Reads the view's answer now (the timer does it while a view starts).
    void PollReport();
    // The text shown when the view cannot live in the panel (no X11 display).
    static const char* NoEmbeddingText();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetStatus(const std::string& text);
    void PlaceView();

    CPreview3d m_preview;
    QLabel* m_status = nullptr;
    QTimer* m_poll = nullptr;
};
