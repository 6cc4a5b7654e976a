// The generation thread's body: the batch's events become worker messages, in the order they
// happen.
#include "logica/rodada.h"

#include <variant>

#include "engine/nomes.h"
#include "logica/eventos_texto.h"
#include "logica/falhas_texto.h"
#include "logica/resultados.h"

namespace logica {

AvisoFim aviso_do_fim(const engine::ContagemLote& c, const std::string& erro) {
  using Tipo = AvisoFim::Tipo;
  const std::string falhas = std::to_string(c.nao_feitas());
  std::string primeira = c.primeira_falha ? "\nPrimeira falha: " + texto_primeira_falha(c) : "";
  if (c.linhas_fora > 0) primeira += "\n" + texto_linhas_fora(c.linhas_fora);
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

DestinoRodada destino_da_janela(Gerador& g) {
  DestinoRodada d;
  // Runs on the generation thread.
  d.evento = [&g](const EventoRodada& ev) {
    FilaMensagens& fila = g.fila();
    if (const auto* i = std::get_if<Inicio>(&ev)) {
      fila.por(MsgLog{linha_inicio(i->teste)});
    } else if (const auto* l = std::get_if<engine::EventoLote>(&ev)) {
      if (l->tipo == engine::TipoEvento::progresso) {
        fila.por(MsgProgresso{l->feito, l->total});
      } else {
        fila.por(MsgLog{texto_evento(*l)});
      }
    } else if (const auto* pr = std::get_if<PastaRecusada>(&ev)) {
      fila.por(MsgPastaRecusada{pr->motivo});
    } else if (const auto* f = std::get_if<FalhaDoLote>(&ev)) {
      fila.por(MsgLog{texto_falha_do_lote(f->motivo)});
      fila.por(MsgFim{std::nullopt, {}, f->motivo});
    } else if (const auto* fim = std::get_if<FimDoLote>(&ev)) {
      // A test that wrote nothing has nothing to preview: it ends like a failed run.
      if (fim->teste && (fim->contagem.gravadas > 0 || fim->contagem.puladas > 0)) {
        // The newest image stands for the test's; it may be another one when the folder holds
        // newer files.
        const auto imagem = mais_recente(_imagens_da_pasta(fim->saida));
        fila.por(MsgLog{"\nTeste gerado. Abrindo pra conferir...\n"});
        fila.por(MsgFimTeste{imagem});
        return;
      }
      fila.por(MsgLog{linhas_do_fim(fim->parado, fim->contagem, fim->saida)});
      fila.por(MsgFim{fim->saida, fim->contagem});
    }
  };
  // Read on the generation thread and the pool's workers.
  d.cancelado = [&g] { return g.cancelado(); };
  d.pausado = [&g] { return g.pausado(); };
  return d;
}

void _worker(const EntradasRodada& e, const PlanoRodada& plano, Gerador& g,
             const FuncaoLote& lote) {
  continuar_rodada(e, plano, destino_da_janela(g), lote);
}

}  // namespace logica
