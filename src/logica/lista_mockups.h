// The mockup list the window shows and the batch uses: full paths in list order.
#pragma once

#include <string>
#include <vector>

#include "logica/avisos.h"

namespace logica {

// The mockup list, shared by reference by the panels that show or use it. Whoever changes
// `caminhos` calls `mudou.avisar()` once the change is whole.
struct ListaMockups {
  std::vector<std::string> caminhos;
  Avisos mudou;
};

}  // namespace logica
