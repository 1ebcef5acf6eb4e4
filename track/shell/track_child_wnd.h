#pragma once
// The window of one plan inside the main frame: it shows the plan's view and asks to save
// changes before it closes. Closing it closes the plan.

#include "platform/ui/child_frame_base.h"

class CTrackApp;
class CTrackDoc;
class CTrackView;
class CRulerSplitter;

class CTrackChildWnd : public platform::ChildFrameBase {
public:
    CTrackChildWnd(CTrackApp& app, CTrackDoc* doc);
    ~CTrackChildWnd() override;

    CTrackDoc* GetDocument() const { return m_pDoc; }
    CTrackView* GetView() const { return m_pView; }
    // The caption from the plan's title, with the modified mark.
    void UpdateTitle();
    bool CanClose() override;
    // The view's commands first, then the plan's, then this window's.
    void AppendTargets(platform::CommandRoute& route) const override;
    // The corner box and the rulers around the view.
    CRulerSplitter* Rulers() const { return m_pRulers; }

private:
    CTrackApp& m_app;
    CTrackDoc* m_pDoc;
    CTrackView* m_pView;
    CRulerSplitter* m_pRulers;
};
