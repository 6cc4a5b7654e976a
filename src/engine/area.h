// The area record and the small operations on it: folder listing, logo choice, representative image.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/imagem.h"

namespace engine {

// One placement on the mockups, exactly as models store it; keys are read with the defaults below.
using Area = nlohmann::ordered_json;

// Name endings (lower case) that make a file an image.
inline constexpr std::array<std::string_view, 4> EXT_IMG = {".jpg", ".jpeg", ".png", ".webp"};

// True when the lower-cased name ends in one of EXT_IMG.
bool eh_imagem(std::string_view nome);

// Images directly inside `pasta`, sorted by code point, names starting with "_" left out; empty when
// the folder is empty or missing. Throws std::filesystem::filesystem_error when it cannot be read.
std::vector<std::string> listar_imagens(const std::string& pasta);

// File name without folder ("camiseta.jpg").
std::string nome_arquivo(std::string_view caminho);

// File name without folder and last extension; leading dots do not start an extension.
std::string nome_curto(std::string_view caminho);

// Typed reads of an area record.
std::string area_texto(const Area& area, const char* chave, const std::string& padrao = "");
double area_real(const Area& area, const char* chave);  // required: throws std::runtime_error
double area_real(const Area& area, const char* chave, double padrao);

// The logo of a fixed area for one mockup: its per-mockup entry when set, else `caminho`, else "".
std::string _logo_para_mockup(const Area& area, std::string_view mockup_nome = {});

// The image that stands for an area on the preview, opened (header only); nothing when there is none.
// Throws when the chosen file cannot be opened or the folder cannot be listed.
std::optional<ImagemAberta> primeira_imagem(const Area& area, std::string_view mockup_nome = {});

}  // namespace engine
