/*
 * Keeps one handler for the whole program and passes it context ids while it is set.
 */
#include "track/dialogs/help_link.h"

namespace {

HelpHandler& Handler() {
    static HelpHandler handler;
    return handler;
}

} // namespace

void SetHelpHandler(HelpHandler handler) {
    Handler() = std::move(handler);
}

void ShowHelpContext(unsigned context) {
    if (Handler())
        Handler()(context);
}
