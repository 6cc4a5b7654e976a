// One batch from start to end: checks, preflight, the batch and its ending, as typed events.
#include "logica/rodar_lote.h"

#include <exception>

#include "engine/lote/nomes_lote.h"
#include "logica/falhas_texto.h"
#include "plataforma/falha.h"

namespace logica {

namespace {

void avisar(const DestinoRodada& d, const EventoRodada& ev) {
  if (d.evento) d.evento(ev);
}

bool cancelado(const DestinoRodada& d) {
  return d.cancelado && d.cancelado();
}

// The format the batch writes; a model's unknown format fails the run here, with the reason the
// batch has always given for it.
engine::FormatoSaida formato_do_lote(const models::Formato& f) {
  if (!f.tipo) throw plataforma::ErroFalha(plataforma::TipoFalha::formato_de_saida, "", f.outro);
  return *f.tipo;
}

}  // namespace

EntradasRodada entradas_do_modelo(const models::Snapshot& s) {
  EntradasRodada e;
  e.mockups = s.mockups;
  e.slots = s.areas;
  e.saida = s.saida;
  e.formato = s.formato;
  e.qualidade = s.qualidade;
  e.nomeacao = s.nomeacao;
  e.lado_maior = s.lado_maior;
  e.coluna_nome = s.coluna_nome;
  return e;
}

engine::ContagemLote lote_do_plano(const engine::Plano& plano, const std::string& saida,
                                   const engine::OpcoesLote& opcoes) {
  return engine::gerar_lote(plano, saida, opcoes);
}

engine::OpcoesLote opcoes_da_rodada(const EntradasRodada& e) {
  engine::OpcoesLote op;
  op.fmt = formato_do_lote(e.formato);
  op.qual = e.qualidade;
  op.nomeacao = e.nomeacao;
  op.lado_maior = e.lado_maior;
  op.pular_existentes = e.pular_existentes;
  op.agrupar_por_arte = e.agrupar_arte;
  op.parte = e.parte;
  op.planilha = e.planilha;
  op.coluna_nome = e.coluna_nome;
  op.saida = e.saida;
  return op;
}

PlanoRodada planejar_rodada(const EntradasRodada& e) {
  PlanoRodada p;
  try {
    auto plano =
        std::make_shared<engine::Plano>(engine::planejar(e.mockups, e.slots, opcoes_da_rodada(e)));
    if (e.teste) plano->so_a_primeira();
    p.plano = std::move(plano);
  } catch (...) {
    p.falha = std::current_exception();
  }
  return p;
}

std::optional<Desfecho> preparar_rodada(const EntradasRodada& e, const PlanoRodada& plano,
                                        const DestinoRodada& d) {
  if (std::string motivo = validar_geracao(e.mockups, e.slots); !motivo.empty()) {
    avisar(d, Recusada{std::move(motivo)});
    return Desfecho::recusada;
  }
  // A column the spreadsheet lacks or a font that cannot be read would fail every image.
  try {
    engine::verificar_planilha(e.slots, e.planilha.get(), e.coluna_nome);
  } catch (const std::exception& erro) {
    avisar(d, Recusada{texto_erro(erro)});
    return Desfecho::recusada;
  }
  // A one-image test is shown at once: there is nothing to count or confirm.
  if (e.teste) return std::nullopt;
  // A plan that cannot be made is the batch's to report.
  if (!plano.plano) return std::nullopt;
  engine::RelatorioLote r;
  try {
    r = engine::analisar_lote(*plano.plano, e.saida);
  } catch (const std::exception&) {
    // The analysis only informs; the batch itself reports what is wrong.
    return std::nullopt;
  }
  if (r.total <= 0) {
    avisar(d, NadaPraGerar{r});
    return Desfecho::nada_pra_gerar;
  }
  Previa p{montar_confirmacao(r, e.saida, e.formato.texto(), e.qualidade, e.lado_maior), {}};
  try {
    acrescentar_nomes(p.confirmacao, engine::prever_nomes(*plano.plano, e.saida),
                      e.pular_existentes);
  } catch (const std::exception&) {
    // As above: the batch itself says what is wrong.
  }
  if (!e.parte.inteira()) {
    p.parte = texto_parte(e.parte, static_cast<long long>(e.mockups.size()), r.n_por_arte);
  }
  avisar(d, p);
  if (d.confirmar && !d.confirmar(p)) return Desfecho::desistiu;
  return std::nullopt;
}

ResultadoRodada executar_rodada(const EntradasRodada& e, const PlanoRodada& plano,
                                const DestinoRodada& d, const FuncaoLote& lote) {
  ResultadoRodada res;
  try {
    avisar(d, Inicio{e.teste});
    if (!plano.plano) {
      // The output folder exists even when the run fails before its first image.
      engine::verificar_pasta_de_saida(e.saida);
      std::rethrow_exception(plano.falha);
    }
    engine::OpcoesLote op = opcoes_da_rodada(e);
    // Runs on the generation thread.
    op.evento = [&d](const engine::EventoLote& ev) { avisar(d, ev); };
    // Read on the generation thread and the pool's workers.
    op.cancelar = [&d] { return cancelado(d); };
    op.pausar = [&d] { return d.pausado && d.pausado(); };
    res.contagem = lote(*plano.plano, e.saida, op);
    res.parado = cancelado(d);
    // Inside the try: a starter that fails to take the ending hears of it as a failed run.
    avisar(d, FimDoLote{res.parado, res.contagem, e.saida, e.teste});
  } catch (const std::exception& erro) {
    res.desfecho = Desfecho::falhou;
    avisar(d, FalhaDoLote{texto_erro(erro)});
    return res;
  } catch (...) {
    res.desfecho = Desfecho::falhou;
    avisar(d, FalhaDoLote{"erro desconhecido"});
    return res;
  }
  return res;
}

ResultadoRodada continuar_rodada(const EntradasRodada& e, const PlanoRodada& plano,
                                 const DestinoRodada& d, const FuncaoLote& lote) {
  if (cancelado(d)) {
    avisar(d, FimDoLote{true, {}, e.saida, e.teste});
    return {Desfecho::parada_antes, true};
  }
  // A folder that cannot take a file stops the run here, before any image is made.
  try {
    engine::verificar_pasta_de_saida(e.saida);
  } catch (const std::exception& erro) {
    avisar(d, PastaRecusada{texto_erro(erro)});
    return {Desfecho::pasta_recusada};
  }
  return executar_rodada(e, plano, d, lote);
}

ResultadoRodada rodar_lote(const EntradasRodada& e, const DestinoRodada& d,
                           const FuncaoLote& lote) {
  const PlanoRodada plano = planejar_rodada(e);
  if (const auto fim = preparar_rodada(e, plano, d)) return {*fim};
  return continuar_rodada(e, plano, d, lote);
}

}  // namespace logica
