// The program's own icon on its windows, in place of Tk's.
#pragma once

#include "tk/interp.h"

namespace app {

// Gives the main window and every window opened after it the program's icon: on Windows the one
// the executable carries, elsewhere the PNG icon built into the program. A failure leaves Tk's.
void usar_icone_do_programa(tk::Interp& interp);

}  // namespace app
