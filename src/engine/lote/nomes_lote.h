// The output names of a whole batch, worked out before its first image so that no two images of
// one run share a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/lote/plano.h"
#include "engine/regras_saida.h"

namespace engine {

// The names of every planned image: position m * N + i is image i of mockup m of the list (missing
// and unreadable mockups keep their positions). Names that clash within one folder (the same text,
// or texts that differ only in case, which Windows and macOS file systems ignore) keep the first
// one in that order; the later ones get " (2)", " (3)"... before the extension, the lowest number
// that no planned name uses. The whole plan is named at once, before any subset of it runs, so
// every run of the same plan agrees on every name.
std::vector<NomePlanejado> nomes_do_lote(const std::vector<std::string>& mockups,
                                         const Plano& plano, FormatoSaida fmt, Nomeacao nomeacao,
                                         bool agrupar_por_arte);

// Numbers the planned names of `plano` whose file under `saida` is one the batch reads (the same
// file as the system tells files apart, not the same text): " (k)" as for a clash, k the lowest
// that no planned name uses and that names no input either; `sobre_entrada` tells such a name.
// Nothing when `saida` is "". Asks the file system about the inputs and names; writes nothing.
void afastar_das_entradas(Plano& plano, const std::string& saida);

// What the names of a planned batch mean for the user before it runs.
struct PrevisaoNomes {
  int renomeados = 0;  // images whose name gets a number
  int ja_existem = 0;  // images of existing mockups whose output file is already there
};

// The names of `plano` into `saida` looked at before the run: asks whether files exist, writes
// nothing.
PrevisaoNomes prever_nomes(const Plano& plano, const std::string& saida);

// How many of `nomes` got a number.
int renomeados(const std::vector<NomePlanejado>& nomes);

// A name as a case-ignoring file system compares it: ASCII and Latin-1 letters in lower case.
std::string chave_sem_caixa(std::string_view nome);

}  // namespace engine
