// View/3D view: writes the 3D export and starts the 3D view program on it.

#include "track/document/view3d_launch.h"

#include "platform/base/message_service.h"
#include "platform/system/child_process.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"

#include <cstdio>

namespace {

// Track systems whose gauge classes the 3D view cannot show.
constexpr int kNo3dGaugeClasses[] = {15, 18};

constexpr int kNoVariant = -1;
constexpr int kLastVariant = 4;
constexpr int kLandscapeTypes = 4;
constexpr int kMinColourDepth = 16;

} // namespace

std::string View3dSwitchArgument(const CTrackDocApp::View3dSetting& setting, int variant, int landscapeType,
                                 uint32_t windowId) {
    std::string s;
    s += setting.textures && variant <= 2 ? '1' : '-';
    s += setting.noMenu ? '1' : '-';
    s += setting.pictureBuild ? '1' : '-';
    s += static_cast<char>('0' + (landscapeType >= 0 && landscapeType < kLandscapeTypes ? landscapeType : 0));
    char window[16];
    std::snprintf(window, sizeof window, "/%08X", static_cast<unsigned>(windowId));
    return s + window;
}

int View3dVariantOfCommand(unsigned commandId) {
    if (commandId >= ID_VIEW_3D_COMPLETE && commandId <= ID_VIEW_3D_QUICK)
        return static_cast<int>(commandId - ID_VIEW_3D_COMPLETE);
    return kNoVariant;
}

std::filesystem::path CTrackDocApp::View3dProgram() const {
    if (!m_view3dProgram.empty())
        return m_view3dProgram;
    return std::filesystem::path(reinterpret_cast<const char8_t*>(GetAppDir().c_str())) / "raumblick";
}

bool CTrackDoc::Start3dView(int variant, bool query) {
    CTrackDocApp& app = TheTrackDocApp();
    if (app.m_p3dViewProcess && app.m_p3dViewProcess->IsRunning()) {
        if (!query)
            platform::ShowMessage(IDS_3D_VIEW_RUNNING, platform::MB_ICONEXCLAMATION);
        return false;
    }
    if (query)
        return true;
    app.m_p3dViewProcess.reset();

    if (app.DisplayColourDepth() < kMinColourDepth)
        platform::ShowMessage(IDS_3D_COLOUR_DEPTH, platform::MB_ICONEXCLAMATION);

    const std::string exportPath = app.GetDataDir() + "track.tr3";
    const CTrackDocApp::View3dSetting setting = app.View3dSettings();
    // Without a remembered camera the 3D view starts at its own default view.
    if (!setting.keepCamera)
        Settings3d().currentViewRecord.fill(0);
    if (!WriteTr3File(variant, exportPath, false))
        return false;

    const std::vector<std::string> args = {
        exportPath, View3dSwitchArgument(setting, variant, Settings3d().startOption, app.MainWindowId())};
    auto process = std::make_shared<platform::ChildProcess>();
    if (process->Start(app.View3dProgram(), args) != 0) {
        platform::ShowMessage(IDS_3D_VIEW_NOT_FOUND, platform::MB_ICONSTOP);
        return true;
    }
    app.m_p3dViewProcess = std::move(process);
    app.m_p3dDoc = this;
    return true;
}

bool CTrackDoc::ImportViewerStatus(std::span<const uint8_t> bytes) {
    // Camera positions are not an edit of the plan: no undo step, but the plan must be saved.
    if (!m_settings3d.ReadViewerStatus(bytes))
        return false;
    SetModifiedFlag(true);
    return true;
}

void CTrackDoc::OnView3d(unsigned commandId) {
    CTrackDocApp& app = TheTrackDocApp();
    int variant = View3dVariantOfCommand(commandId);
    if (variant == kNoVariant) {
        variant = app.View3dSettings().variant;
        // A setting outside the variants (a damaged profile) shows the whole plan.
        if (variant < 0 || variant > kLastVariant)
            variant = 0;
    } else {
        app.SetView3dVariant(variant);
    }
    Start3dView(variant, false);
}

bool CTrackDoc::CanView3d() {
    const int gaugeClass = TheTrackDocApp().GetGaugeClass();
    for (int refused : kNo3dGaugeClasses)
        if (gaugeClass == refused)
            return false;
    return GetElementCount() > 0 && Start3dView(0, true);
}

bool CTrackDoc::IsView3dChecked(unsigned commandId) const {
    const int variant = View3dVariantOfCommand(commandId);
    return variant != kNoVariant && variant == TheTrackDocApp().View3dSettings().variant;
}
