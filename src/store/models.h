// The per-user data folder, the model library file and the theme preference file.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "plataforma/falha.h"

namespace models {

// The in-memory library: an ordered object from model name to model snapshot, in the file's order.
using Modelos = nlohmann::ordered_json;

// The data folder ($APPDATA, or home when APPDATA is unset or empty, joined with PASTA_DADOS) as a
// UTF-8 path. Creates it with its parents on every call; throws std::filesystem::filesystem_error
// when it cannot (plataforma::ErroFalha when it is not a folder or the system names no home
// folder).
std::string pasta_config();

// Opens the data folder for a run of a program: pasta_config(), with the temporary files a killed
// run of ours left there removed. Called once by each program at start; the paths it gives are then
// handed down (the window's services, the batch command). Throws like pasta_config.
std::string abrir_pasta_dados();

// Full path of the model library in the data folder `pasta_dados`.
std::string ARQ_MODELOS(const std::string& pasta_dados);

// What carregar_biblioteca found in the library file.
struct Biblioteca {
  Modelos modelos = Modelos::object();  // name -> snapshot, file order kept
  std::string ultimo;                   // model saved or loaded last, "" when none
  // Why the file could not be read or opened and what became of it, for the log; none when read.
  std::optional<plataforma::Falha> aviso;
};

// What carregar_biblioteca does with a file whose content is not a library.
enum class AoLerIlegivel {
  guardar_de_lado,  // the window: rename it aside so the next save cannot destroy it
  deixar,           // a command that only reads: touch nothing
};

// Reads the library file `arquivo`. Never throws: a missing file gives an empty library; a file
// that exists but is not a readable library (not JSON, not UTF-8, too deep, wrong types) is renamed
// aside (modelos.json.ilegivel-<data-hora>) when asked, and reported in `aviso`. A file that cannot
// be opened at all is left where it is and reported. Snapshots themselves are not checked here:
// ler_snapshot does that when one is applied.
Biblioteca carregar_biblioteca(const std::string& arquivo,
                               AoLerIlegivel ilegivel = AoLerIlegivel::guardar_de_lado);

// Replaces the library file `arquivo` whole with {"modelos": ..., "ultimo": ...} through a
// temporary file renamed over it, so a failure leaves the old file intact. An unreadable file found
// there is set aside first (the returned reason reports it, else none); one that cannot be opened
// is never replaced. Throws on any failure (std::exception with the reason).
std::optional<plataforma::Falha> salvar_biblioteca(const std::string& arquivo,
                                                   const Modelos& modelos,
                                                   const std::string& ultimo = "");

// The library file's text exactly as it is written: 2-blank indent, UTF-8 as itself, shortest
// round-trip numbers, no final line break.
std::string texto_biblioteca(const Modelos& modelos, const std::string& ultimo);

// pasta_config() (created again if it has gone) joined with "prefs.json".
std::string _pref_path();

// The stored theme name, or "escuro" when the file is missing, unreadable or holds no text `tema`.
// Without `arquivo`, the data folder's _pref_path().
std::string carregar_tema();
std::string carregar_tema(const std::string& arquivo);

// Stores `nome` as the theme name (one ASCII line, replaced whole, the file's other members kept).
// Never throws, reports nothing.
void salvar_tema(const std::string& nome);
void salvar_tema(const std::string& arquivo, const std::string& nome);

// The main window's place as it was left: its inside's size and its frame's top-left corner in
// screen pixels (Tk's `wm geometry`), and whether it was maximised (the place is then the one it
// had before).
struct JanelaSalva {
  int x = 0, y = 0, largura = 0, altura = 0;
  bool maximizada = false;
  bool operator==(const JanelaSalva&) const = default;
};

// The `janela` member of the preferences file; nothing when it is missing or not four whole numbers
// (a file written before the window was remembered has none).
std::optional<JanelaSalva> carregar_janela(const std::string& arquivo);

// Stores the window's place in the preferences file, its other members kept; written only when
// called, so a file of a program that never closed its window keeps its one line. Never throws.
void salvar_janela(const std::string& arquivo, const JanelaSalva& janela);

}  // namespace models
