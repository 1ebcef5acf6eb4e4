#include "platform/ui/modal_runner.h"

namespace platform {

namespace {
// The installed runner; only ScopedModalRunner changes it.
ModalRunner*& InstalledRunner() {
    static ModalRunner* runner = nullptr;
    return runner;
}
} // namespace

ModalRunner* CurrentModalRunner() {
    return InstalledRunner();
}

ScopedModalRunner::ScopedModalRunner(ModalRunner& runner) : m_previous(InstalledRunner()) {
    InstalledRunner() = &runner;
}

ScopedModalRunner::~ScopedModalRunner() {
    InstalledRunner() = m_previous;
}

int Dialog::DoModal() {
    ModalRunner* runner = CurrentModalRunner();
    return runner ? runner->RunModal(*this) : IDCANCEL;
}

} // namespace platform
