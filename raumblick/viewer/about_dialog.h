#pragma once
// "Inf&o about 3D-view...": the program's name, what it does, its version and an OK button.

#include <memory>

class QDialog;
class QWidget;

namespace raumblick {

inline constexpr const char* kAboutCaption = "Info about 3D-view";

// The dialog, not yet shown (the command runs it modally).
std::unique_ptr<QDialog> MakeAboutDialog(QWidget* parent);

} // namespace raumblick
