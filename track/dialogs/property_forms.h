#pragma once
// The window forms of the property sheet and its pages, registered with the Qt modal runner.

namespace platform {
class QtModalRunner;
}

void RegisterPropertyForms(platform::QtModalRunner& runner);
