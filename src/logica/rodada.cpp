// The generation thread's body: the batch's events become worker messages, in the order they
// happen.
#include "logica/rodada.h"

#include <exception>

#include "engine/nomes.h"
#include "logica/eventos_texto.h"
#include "logica/falhas_texto.h"
#include "logica/resultados.h"

namespace logica {

std::string linha_do_fim(bool parado, const engine::ContagemLote& contagem,
                         const std::string& saida) {
  // A run where images failed must not read like a clean one: the same summary the batch command
  // prints comes first, and the familiar last line keeps its words.
  const std::string resumo =
      contagem.tudo_certo() && contagem.avisos == 0 ? std::string() : linha_resumo(contagem);
  return resumo + linha_final(parado, contagem.contadas(), saida);
}

AvisoFim aviso_do_fim(const engine::ContagemLote& c, const std::string& erro) {
  using Tipo = AvisoFim::Tipo;
  const std::string falhas = std::to_string(c.falhas + c.sem_mockup);
  const std::string primeira =
      c.primeira_falha ? "\nPrimeira falha: " + texto_primeira_falha(c) : "";
  if (!erro.empty()) {
    return {Tipo::erro, "Erro",
            "O lote parou com erro:\n" + engine::para_log(erro) + "\n\n" +
                (c.gravadas > 0 ? std::to_string(c.gravadas) + " imagem(ns) gravada(s) antes."
                                : "Nenhuma imagem foi gravada."),
            false};
  }
  if (c.tudo_certo()) return {Tipo::pronto, "Pronto", "Mockups gerados! Abrir a pasta?", true};
  if (c.gravadas == 0) {
    std::string texto = "Nenhuma imagem foi gravada: " + falhas + " com falha";
    if (c.puladas > 0) texto += ", " + std::to_string(c.puladas) + " pulada(s) por ja existir";
    return {Tipo::erro, "Nada foi gravado", texto + "." + primeira, false};
  }
  return {Tipo::aviso, "Lote com falhas",
          std::to_string(c.gravadas) + " imagem(ns) gravada(s), " + falhas + " com falha." +
              primeira + "\n\nAbrir a pasta?",
          true};
}

void _worker(const EntradasRodada& e, Gerador& g, const FuncaoLote& lote) {
  FilaMensagens& fila = g.fila();
  try {
    fila.por(MsgLog{linha_inicio(e.teste)});
    engine::OpcoesLote op;
    op.fmt = e.formato;
    op.qual = e.qualidade;
    op.nomeacao = e.nomeacao;
    op.pular_existentes = e.pular_existentes;
    op.agrupar_por_arte = e.agrupar_arte;
    op.limite = e.limite;
    // Runs on the generation thread.
    op.evento = [&fila](const engine::EventoLote& ev) {
      if (ev.tipo == engine::TipoEvento::progresso) {
        fila.por(MsgProgresso{ev.feito, ev.total});
      } else {
        fila.por(MsgLog{texto_evento(ev)});
      }
    };
    // Read on the generation thread and the pool's workers.
    op.cancelar = [&g] { return g.cancelado(); };
    op.pausar = [&g] { return g.pausado(); };
    const engine::ContagemLote contagem = lote(e.mockups, e.slots, e.saida, op);
    // A test that wrote nothing has nothing to preview: it ends like a failed run.
    if (e.teste && (contagem.gravadas > 0 || contagem.puladas > 0)) {
      // The newest image stands for the test's; it may be another one when the folder holds newer
      // files.
      const auto imagem = mais_recente(_imagens_da_pasta(e.saida));
      fila.por(MsgLog{"\nTeste gerado. Abrindo pra conferir...\n"});
      fila.por(MsgFimTeste{imagem});
      return;
    }
    fila.por(MsgLog{linha_do_fim(g.cancelado(), contagem, e.saida)});
    fila.por(MsgFim{e.saida, contagem});
  } catch (const std::exception& erro) {
    fila.por(MsgLog{std::string(CABECALHO_ERRO) + engine::para_log(texto_erro(erro)) + "\n"});
    fila.por(MsgFim{std::nullopt, {}, texto_erro(erro)});
  } catch (...) {
    fila.por(MsgLog{std::string(CABECALHO_ERRO) + "erro desconhecido\n"});
    fila.por(MsgFim{std::nullopt, {}, "erro desconhecido"});
  }
}

}  // namespace logica
