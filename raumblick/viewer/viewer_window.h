#pragma once
// The 3D view's window while the view itself is not built: it names the plan and says so.

#include <QWidget>

class QLabel;

namespace raumblick {

struct ViewerStart;

class ViewerWindow : public QWidget {
public:
    explicit ViewerWindow(const ViewerStart& start, QWidget* parent = nullptr);

    static constexpr const char* kNotice =
        "The 3D view is not built yet: this window only shows which plan it "
        "was started for.";
};

} // namespace raumblick
