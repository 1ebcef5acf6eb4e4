#pragma once
// The page of a help context. The entries of a menu's list (recent plans, layers, saved views,
// the candidates under the pointer, the plan's modules) change with the plan, so they share the
// page of their list's first entry; every other context is its own page.

unsigned CommandHelpPage(unsigned context);
