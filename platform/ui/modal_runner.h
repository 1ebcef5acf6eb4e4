#pragma once
// The one place that runs modal dialogs. The window program installs the Qt runner at start-up;
// a test installs a scripted runner for its scope. Without any runner a dialog is cancelled.

#include "platform/ui/dialog.h"

namespace platform {

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int RunModal(Dialog& dialog) = 0;
};

// The runner that Dialog::DoModal uses, or nullptr.
ModalRunner* CurrentModalRunner();

// Installs a runner for the lifetime of this object and puts the previous one back afterwards.
class ScopedModalRunner {
public:
    explicit ScopedModalRunner(ModalRunner& runner);
    ~ScopedModalRunner();
    ScopedModalRunner(const ScopedModalRunner&) = delete;
    ScopedModalRunner& operator=(const ScopedModalRunner&) = delete;

private:
    ModalRunner* m_previous;
};

} // namespace platform
