// The program's icon on its windows: the executable's on Windows, the built-in PNG elsewhere.
#include "app/icone.h"

#include "icone_gerado.h"
#include "tk/obj.h"

namespace app {

void usar_icone_do_programa(tk::Interp& interp) {
#ifdef _WIN32
  // Tk reads the icon out of any file the shell shows one for, the program itself included; with
  // -default every window opened later takes it too, as the taskbar does.
  try {
    const tk::TclObj programa = interp.eval({"info", "nameofexecutable"});
    interp.eval({"wm", "iconbitmap", ".", "-default", programa});
    return;
  } catch (const tk::TclError&) {
    // An executable without resources (a test program): the built-in picture below.
  }
#endif
  try {
    std::vector<tk::TclObj> palavras = {"wm", "iconphoto", ".", "-default"};
    for (const auto& png : ICONES_PNG) {
      palavras.push_back(interp.eval({"image", "create", "photo", "-format", "png", "-data",
                                      tk::TclObj::bytes(png.dados, png.tamanho)}));
    }
    interp.eval(palavras);
  } catch (const tk::TclError&) {
    // Tk's own icon stays: the window works the same.
  }
}

}  // namespace app
