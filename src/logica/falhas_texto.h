// The failure reasons of the engine, the store and the platform worded for the user: the batch's
// log lines, the window's boxes and the batch command's messages all take their words from here.
#pragma once

#include <exception>
#include <string>

#include "plataforma/falha.h"

namespace logica {

// The system's cause in a few words ("sem permissao", "disco cheio"); the system's own text for a
// cause we have no words for; "" for none.
std::string texto_causa(const plataforma::CausaSistema& causa);

// The failure as the user reads it, e.g. "arquivo cortado: falta a parte de baixo da imagem, 45%
// das linhas: /fotos/a.jpg".
std::string texto_falha(const plataforma::Falha& falha);

// The text of any exception: the words for its reason when it carries one, else its own text.
std::string texto_erro(const std::exception& e);

// "falta a parte de baixo da imagem, N% das linhas": N is the share of `altura` rows past `linhas`,
// rounded up, so that a single missing row never reads 0%, and at most 99%; "nenhuma linha da
// imagem esta inteira" when no row is whole.
std::string linhas_faltando(long long linhas, long long altura);

}  // namespace logica
