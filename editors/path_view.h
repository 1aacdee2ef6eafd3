#pragma once
// F7 in the macro editor: a macro's path drawn over the dialog that is open, as large as
// the terminal allows, with its legend beside it; Esc closes it. It changes nothing.

#include "editors/macro_path_source.h"

void showPathView(const MacroPathSource& source);
