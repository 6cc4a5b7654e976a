// The one place where an area record becomes JSON for the model file and comes back from it.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/area.h"
#include "plataforma/falha.h"

namespace models {

// A stored area that cannot be read; falha() says which member is wrong.
class AreaInvalida : public plataforma::ErroFalha {
 public:
  using plataforma::ErroFalha::ErroFalha;
};

// The record held by a stored area. Missing `nome`, `larg` and `ancora` take "Area", 0.95 and
// "topo"; `tipo` and the four edges are required; any member of the wrong type refuses the area
// whole. Throws AreaInvalida.
engine::Area area_de_json(const nlohmann::ordered_json& a);

// The stored form of `area`. A record read from a file goes back with its members in their order,
// the ones this program does not know included, and every value nobody changed exactly as it was
// read (0 stays 0, 0.95 stays 0.95); a member that was missing and still holds its default stays
// missing. A new record gets every member, in the order the window has always written them.
nlohmann::ordered_json area_para_json(const engine::Area& area);

}  // namespace models
