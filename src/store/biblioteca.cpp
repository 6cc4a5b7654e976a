// The model library file modelos.json: read once at start, replaced whole on every save.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "plataforma/plataforma.h"
#include "store/arquivo_seguro.h"
#include "store/json_leitura.h"
#include "store/json_texto.h"
#include "store/models.h"

namespace models {

namespace fs = std::filesystem;

namespace {

// The library held by the file's text; throws ErroJson when the text is not a library (see
// ler_json; also `modelos` not an object). An `ultimo` that is not text only loses the last name.
Biblioteca interpretar(const std::string& texto) {
  const nlohmann::ordered_json raiz = ler_json(texto, Topo::objeto);
  Biblioteca b;
  if (const auto m = raiz.find("modelos"); m != raiz.end()) {
    if (!m->is_object()) throw ErroJson(plataforma::TipoFalha::modelos_nao_objeto);
    b.modelos = *m;
  }
  if (const auto u = raiz.find("ultimo"); u != raiz.end() && u->is_string()) {
    b.ultimo = u->get<std::string>();
  }
  return b;
}

// True when `arquivo` exists in some form (a dangling link counts too: it would be replaced).
bool existe(const fs::path& arquivo) {
  std::error_code erro;
  return fs::exists(fs::symlink_status(arquivo, erro));
}

std::string data_hora_agora() {
  const std::time_t agora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // std::localtime's shared buffer is fine here: only the UI thread touches the library.
  const std::tm* local = std::localtime(&agora);
  char buf[32] = "sem-data";
  if (local) std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", local);
  return buf;
}

// Renames an unreadable library to a new name beside it, so that the next save cannot destroy what
// the user may still recover by hand. Returns the reason for the log; throws when the rename fails.
plataforma::Falha guardar_ilegivel(const fs::path& arquivo, const plataforma::Falha& motivo) {
  fs::path base = arquivo;
  base += ".ilegivel-" + data_hora_agora();
  fs::path destino = base;
  for (int n = 2; existe(destino); ++n) {
    destino = base;
    destino += "-" + std::to_string(n);
  }
  fs::rename(arquivo, destino);
  return plataforma::Falha{plataforma::TipoFalha::biblioteca_ilegivel_guardada,
                           plataforma::texto_utf8(destino.filename())}
      .com_causa(motivo);
}

}  // namespace

Biblioteca carregar_biblioteca(const std::string& arquivo, AoLerIlegivel ilegivel) {
  const fs::path caminho = plataforma::caminho_fs(arquivo);
  if (!existe(caminho)) return {};
  Biblioteca vazia;
  plataforma::Falha motivo;
  try {
    return interpretar(ler_arquivo(caminho));
  } catch (const ErroAoAbrir& e) {
    // Nothing is known about what it holds: it stays where it is, and saving refuses to replace it.
    vazia.aviso =
        plataforma::Falha{plataforma::TipoFalha::biblioteca_nao_abre}.com_causa(e.falha());
    return vazia;
  } catch (const ErroJson& e) {
    motivo = e.falha();
  }
  if (ilegivel == AoLerIlegivel::deixar) {
    vazia.aviso =
        plataforma::Falha{plataforma::TipoFalha::biblioteca_ilegivel_mantida}.com_causa(motivo);
    return vazia;
  }
  try {
    vazia.aviso = guardar_ilegivel(caminho, motivo);
  } catch (const std::exception& e) {
    // Left in place: salvar_biblioteca tries again and refuses to write over it.
    vazia.aviso =
        plataforma::Falha{plataforma::TipoFalha::biblioteca_ilegivel_presa, "", e.what()}.com_causa(
            motivo);
  }
  return vazia;
}

std::optional<plataforma::Falha> salvar_biblioteca(const std::string& arquivo,
                                                   const Modelos& modelos,
                                                   const std::string& ultimo) {
  const std::string texto = texto_biblioteca(modelos, ultimo);
  const fs::path caminho = plataforma::caminho_fs(arquivo);
  std::optional<plataforma::Falha> aviso;
  // A file broken by hand during the run, or one that could not be set aside at start, is still
  // somebody's data: set it aside before replacing it (or fail, leaving it untouched).
  // One that cannot even be opened is not replaced: ler_arquivo's ErroAoAbrir goes to the caller.
  if (existe(caminho)) {
    std::optional<plataforma::Falha> motivo;
    try {
      interpretar(ler_arquivo(caminho));
    } catch (const ErroJson& e) {
      motivo = e.falha();
    }
    if (motivo) aviso = guardar_ilegivel(caminho, *motivo);
  }
  gravar_substituindo(caminho, texto);
  return aviso;
}

std::string texto_biblioteca(const Modelos& modelos, const std::string& ultimo) {
  if (!modelos.is_object()) throw std::invalid_argument("the model library must be a JSON object");
  nlohmann::ordered_json raiz = nlohmann::ordered_json::object();
  raiz["modelos"] = modelos;
  raiz["ultimo"] = ultimo;
  return detalhe::json_indentado(raiz);
}

}  // namespace models
