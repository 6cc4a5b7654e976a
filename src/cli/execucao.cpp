// One run of marvessa-lote: reads the model, then runs it through the shared run
// (logica/rodar_lote) with the command's way of showing it.
#include "cli/execucao.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <variant>
#include <vector>

#include "cli/resumo.h"
#include "engine/area.h"
#include "engine/lote/lote.h"
#include "engine/nomes.h"
#include "engine/texto/planilha.h"
#include "logica/eventos_texto.h"
#include "logica/falhas_texto.h"
#include "logica/folha_prova.h"
#include "logica/progresso_texto.h"
#include "logica/rodar_lote.h"
#include "logica/textos_lote.h"
#include "plataforma/plataforma.h"
#include "store/catalogo.h"
#include "store/config.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

// The library of the user's data folder, read without changing it; its note goes to `err`. The one
// place the command opens it. Throws ErroModelo when the data folder cannot be opened.
models::CatalogoLido biblioteca_do_usuario(std::string& arquivo, std::ostream& err) {
  models::CatalogoLido bib;
  try {
    bib = models::ler_catalogo_do_usuario(arquivo);
  } catch (const std::exception& e) {
    throw ErroModelo("Nao deu pra abrir a pasta de dados: " + logica::texto_erro(e));
  }
  if (bib.aviso) err << logica::texto_falha(*bib.aviso);
  return bib;
}

// The stored snapshot of a library model, by exact name.
models::ModeloGuardado modelo_da_biblioteca(const std::string& nome, std::ostream& err) {
  std::string arquivo;
  const models::CatalogoLido bib = biblioteca_do_usuario(arquivo, err);
  if (const auto* m = bib.modelos.achar(nome)) return *m;

  std::string msg = "Modelo '" + nome + "' nao encontrado.";
  std::vector<std::string> nomes = bib.modelos.nomes();
  std::sort(nomes.begin(), nomes.end());
  if (nomes.empty()) {
    if (!bib.aviso) msg += "\nNenhum modelo salvo em " + arquivo;
  } else {
    msg += "\nModelos salvos:";
    for (const auto& n : nomes) msg += "\n  " + n;
  }
  throw ErroModelo(msg);
}

// The snapshot held by a JSON file of its own.
models::ModeloGuardado modelo_do_arquivo(const std::string& arquivo) {
  using Tipo = models::ModeloAvulsoIlegivel::Tipo;
  try {
    return models::ler_modelo_avulso(arquivo);
  } catch (const models::ModeloAvulsoIlegivel& e) {
    if (e.tipo() == Tipo::nao_abre) {
      throw ErroModelo("Nao deu pra abrir o arquivo de modelo '" + arquivo + "' (" +
                       logica::texto_causa(e.falha().sistema) + ").");
    }
    throw ErroModelo("O arquivo '" + arquivo +
                     "' nao e um modelo: " + logica::texto_falha(e.falha()) + ".");
  }
}

int listar_modelos(std::ostream& out, std::ostream& err) {
  std::string arquivo;
  models::CatalogoLido bib;
  try {
    bib = biblioteca_do_usuario(arquivo, err);
  } catch (const ErroModelo& e) {
    err << e.what() << "\n";
    return SAIDA_USO;
  }
  std::vector<std::string> nomes = bib.modelos.nomes();
  std::sort(nomes.begin(), nomes.end());
  if (nomes.empty() && !bib.aviso) err << "Nenhum modelo salvo em " << arquivo << "\n";
  for (const auto& n : nomes) out << n << "\n";
  // An empty list from a library that could not be read is no answer.
  return bib.aviso ? SAIDA_USO : SAIDA_PRONTO;
}

// The run the model and the command line ask for.
logica::EntradasRodada entradas(const models::Snapshot& s, const Argumentos& a) {
  logica::EntradasRodada e = logica::entradas_do_modelo(s);
  e.pular_existentes = a.pular_existentes;
  e.agrupar_arte = a.agrupar_por_arte;
  e.parte = a.parte;
  return e;
}

// Writes one event of the run where the command shows it: log lines and the ending to `out`,
// progress and problems to `err`. Runs on the generation thread (the caller's).
void escrever(const logica::EventoRodada& ev, std::ostream& out, std::ostream& err,
              std::chrono::steady_clock::time_point t0) {
  if (const auto* r = std::get_if<logica::Recusada>(&ev)) {
    err << r->motivo << "\n";
  } else if (const auto* n = std::get_if<logica::NadaPraGerar>(&ev)) {
    err << logica::TITULO_NADA_PRA_GERAR << ": " << logica::texto_nada_pra_gerar(n->relatorio)
        << "\n";
  } else if (const auto* p = std::get_if<logica::Previa>(&ev)) {
    out << p->confirmacao.sem_pergunta() << "\n\n";
    if (!p->parte.empty()) out << p->parte << "\n\n";
    out << std::flush;
  } else if (const auto* pr = std::get_if<logica::PastaRecusada>(&ev)) {
    err << engine::para_log(pr->motivo) << "\n" << std::flush;
  } else if (const auto* i = std::get_if<logica::Inicio>(&ev)) {
    out << logica::linha_inicio(i->teste) << std::flush;
  } else if (const auto* l = std::get_if<engine::EventoLote>(&ev)) {
    if (l->tipo == engine::TipoEvento::progresso) {
      const std::chrono::duration<double> decorrido = std::chrono::steady_clock::now() - t0;
      err << logica::texto_progresso(l->feito, l->total, decorrido.count()) << "\n" << std::flush;
    } else {
      out << logica::texto_evento(*l) << std::flush;
    }
  } else if (const auto* f = std::get_if<logica::FalhaDoLote>(&ev)) {
    out << std::flush;
    err << logica::texto_falha_do_lote(f->motivo) << std::flush;
  } else if (const auto* fim = std::get_if<logica::FimDoLote>(&ev)) {
    out << logica::linhas_do_fim(fim->parado, fim->contagem, fim->saida) << std::flush;
  }
}

}  // namespace

models::Snapshot carregar_modelo(const Argumentos& a, std::ostream& err) {
  const models::ModeloGuardado m =
      a.arquivo.empty() ? modelo_da_biblioteca(a.modelo, err) : modelo_do_arquivo(a.arquivo);
  models::Snapshot s;
  try {
    s = m.ler([](const std::string& pasta) { return engine::listar_imagens(pasta); });
  } catch (const std::exception& e) {
    throw ErroModelo("O modelo nao pode ser lido: " + logica::texto_erro(e));
  }
  if (a.saida) {
    if (a.saida->empty()) {
      s.saida = config::pasta_saida_padrao();
    } else {
      // A relative folder on the command line means the current one's, as every shell tool reads
      // it.
      std::error_code ec;
      const fs::path p = fs::absolute(plataforma::caminho_fs(*a.saida), ec);
      s.saida = ec ? *a.saida : plataforma::texto_utf8(p);
    }
  }
  if (a.formato) s.formato = models::Formato{*a.formato, ""};
  if (a.qualidade) s.qualidade = *a.qualidade;
  if (a.lado_maior) s.lado_maior = *a.lado_maior;
  if (a.planilha) {
    std::error_code ec;
    const fs::path p = fs::absolute(plataforma::caminho_fs(*a.planilha), ec);
    s.planilha = ec ? *a.planilha : plataforma::texto_utf8(p);
  }
  return s;
}

int executar(const Argumentos& a, std::ostream& out, std::ostream& err,
             const std::atomic<bool>& cancelado, const AoEvento& ao_evento) {
  if (a.ajuda) {
    out << texto_ajuda();
    return SAIDA_PRONTO;
  }
  if (a.versao) {
    out << "marvessa-lote (" << config::NOME_APP << ") " << config::VERSAO << "\n";
    return SAIDA_PRONTO;
  }
  if (a.listar) return listar_modelos(out, err);
  if (a.folha_de_prova) {
    try {
      out << logica::texto_prova_feita(logica::fazer_folha_de_prova(*a.folha_de_prova)) << "\n";
      return SAIDA_PRONTO;
    } catch (const std::exception& e) {
      err << logica::texto_erro(e) << "\n";
      return SAIDA_FALHOU;
    }
  }

  models::Snapshot s;
  try {
    s = carregar_modelo(a, err);
  } catch (const std::exception& e) {
    err << logica::texto_erro(e) << "\n";
    return SAIDA_USO;
  }

  // The spreadsheet is read whole before anything starts: a file that cannot be read is said here.
  std::shared_ptr<const engine::Planilha> planilha;
  if (!s.planilha.empty()) {
    try {
      planilha = std::make_shared<const engine::Planilha>(engine::ler_planilha(s.planilha));
    } catch (const std::exception& e) {
      err << logica::texto_erro(e) << "\n";
      return SAIDA_USO;
    }
  }

  const auto t0 = std::chrono::steady_clock::now();
  logica::DestinoRodada d;
  d.evento = [&](const logica::EventoRodada& ev) {
    escrever(ev, out, err, t0);
    const auto* l = std::get_if<engine::EventoLote>(&ev);
    if (l && ao_evento) ao_evento(*l, cancelado);
  };
  // Read on the generation thread (this one) and on pool workers.
  d.cancelado = [&cancelado] { return cancelado.load(); };
  logica::EntradasRodada e = entradas(s, a);
  e.planilha = std::move(planilha);
  return codigo_de_saida(logica::rodar_lote(e, d));
}

}  // namespace cli
