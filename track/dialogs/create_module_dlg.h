#pragma once
// "Create module": the left and right transition profiles, the module's length, bend angle and
// shape. It hands back plain values; the document builds the module.

#include "platform/ui/dialog.h"
#include "track/document/edit_prompts.h"

namespace platform {
class QtModalRunner;
}

class CCreateModuleDlg : public platform::Dialog {
public:
    static constexpr int kId = 382;
    static constexpr int kLeft = 669, kRight = 313, kShapes = 668, kLength = 409, kBend = 170;
    static constexpr int kModifyLeft = 5, kModifyRight = 4;
    static constexpr int kMinLength = 50, kMaxLength = 10000;
    static constexpr float kMaxBend = 180.0f;
    static constexpr int kShapeCount = 6;

    explicit CCreateModuleDlg(const CreateModuleValues& values) : Dialog(kId), m_values(values) {}
    int Run() { return DoModal(); }
    CreateModuleValues Values() const { return m_values; }
    const CreateModuleValues& Start() const { return m_values; }
    // Values out of their ranges are refused with a message and the dialog stays.
    void DoDataExchange(platform::DataExchange& dx) override;
    // Modify: the transition dialog in choose mode picks one side's profile. The profile list
    // as edited there is kept however it ends; the other side keeps its profile (none when it
    // was deleted). True when a profile was chosen.
    bool Modify(bool right);

private:
    CreateModuleValues m_values;
};

// The profile's description as the lists show it.
std::string ProfileDescription(const std::string& profile);
// The six shape names.
std::vector<std::string> ModuleShapeNames();

void RegisterCreateModuleForm(platform::QtModalRunner& runner);
