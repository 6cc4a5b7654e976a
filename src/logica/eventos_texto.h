// The log lines of a batch, made from its events, for the window's log pane and the batch command.
#pragma once

#include <string>
#include <string_view>

#include "engine/lote/lote.h"

namespace logica {

// The log line for one batch event, line breaks included; "" for a progress event, which the
// progress text shows instead.
std::string texto_evento(const engine::EventoLote& e);

// The run's first line: "Gerando 1 teste...\n" for the one-image test, else "Gerando...\n".
std::string linha_inicio(bool teste);

// What stands before the error's own text when a run fails as a whole.
inline constexpr std::string_view CABECALHO_ERRO = "\n!!! ERRO !!!\n";

// The run's last line, counting the images written only: "\nParado. %d gerado(s) em '%s'\n" after
// a cancel; "\nTerminou com falhas: %d gravada(s), %d com falha, em '%s'\n" when any image failed
// (images of a missing mockup included); else "\nPronto! %d em '%s'\n", with " (%d pulada(s) por ja
// existir)" before the line break when existing files were skipped.
std::string linha_final(bool parado, const engine::ContagemLote& contagem,
                        const std::string& saida);

// "Resumo: %d gravada(s), %d pulada(s) por ja existir, %d com falha\n"; the failures include the
// images of mockups that could not be read, counted apart as " (%d sem mockup)" when there are any;
// the warnings, when there are any, end it as ", %d aviso(s)". Followed by linha_renomeadas when
// any image's name got a number.
std::string linha_resumo(const engine::ContagemLote& contagem);

// "%d imagem(ns) nao feita(s): linhas da planilha alem das artes da pasta mais curta".
std::string texto_linhas_fora(int imagens);

// The run's first failure as "<file>: <reason>", one line; "" when there was none.
std::string texto_primeira_falha(const engine::ContagemLote& contagem);

// "Nomes repetidos: %d imagem(ns) ganharam um numero, (2), (3)..., antes da extensao\n".
std::string linha_renomeadas(int n);

// The ending of every batch that returned, in the window and the batch command alike: the summary
// (linha_resumo), then the last line (linha_final). The last line keeps its place, so a run where
// images failed reads its counts before "Pronto!".
std::string linhas_do_fim(bool parado, const engine::ContagemLote& contagem,
                          const std::string& saida);

// A run that failed as a whole: CABECALHO_ERRO, then the reason on one line.
std::string texto_falha_do_lote(const std::string& motivo);

}  // namespace logica
