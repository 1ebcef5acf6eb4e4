#pragma once
// The arguments that start the 3D view on an export.

#include "track/document/track_doc_app.h"

#include <cstdint>
#include <string>

// The 3D view's second argument: the texture switch ('1' when on and variant <= 2), the menu
// and picture-build switches ('1' or '-'), the digit of the landscape type (0 for one outside
// 0-3, which only a damaged plan holds) and "/%08X" with the window id.
std::string View3dSwitchArgument(const CTrackDocApp::View3dSetting& setting, int variant, int landscapeType,
                                 uint32_t windowId);

// The variant of a View/3D view entry (-1 for "Show", which starts the remembered one, and for
// ids that are none of them).
int View3dVariantOfCommand(unsigned commandId);
