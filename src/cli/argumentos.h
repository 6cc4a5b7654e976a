// The command line of marvessa-lote: its options, their parsing and the help text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/lote/lote.h"
#include "engine/regras_saida.h"

namespace cli {

// What the command line asks for.
struct Argumentos {
  bool ajuda = false;                         // --ajuda: print the help and stop
  bool versao = false;                        // --versao: print the program's version and stop
  bool listar = false;                        // --listar: print the library's model names and stop
  std::optional<std::string> folha_de_prova;  // --folha-de-prova PASTA: make that sheet and stop
  std::string modelo;                         // name of a model of the library
  std::string arquivo;                        // or a file holding one model snapshot
  std::optional<std::string> saida;           // output folder instead of the model's
  std::optional<engine::FormatoSaida> formato;  // instead of the model's
  std::optional<int> qualidade;   // instead of the model's: as the window's field reads it
  std::optional<int> lado_maior;  // --lado-maior: instead of the model's, as the window reads it
  bool pular_existentes = false;
  bool agrupar_por_arte = false;
  engine::Parte parte{};                // --parte K/N: only this share of the batch
  std::optional<std::string> planilha;  // spreadsheet (CSV) instead of the model's
};

// Reads the arguments after the program name (--parte auto/N reads the process environment).
// Throws std::invalid_argument with a Portuguese message for an unknown option, a missing or bad
// value, or a model named twice or not at all.
Argumentos ler_argumentos(const std::vector<std::string>& args);

// The --ajuda text, ending in a line break.
std::string texto_ajuda();

// What the command is and how to use it, for a user who opened it with a double click, ending in
// the request to press Enter.
std::string texto_sem_prompt();

}  // namespace cli
