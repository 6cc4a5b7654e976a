// One run of marvessa-lote: reads the model, prints the confirmation text, runs the batch.
#include "cli/execucao.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <sstream>
#include <vector>

#include "cli/resumo.h"
#include "engine/lote.h"
#include "engine/nomes.h"
#include "engine/nomes_lote.h"
#include "engine/preflight.h"
#include "logica/eventos_texto.h"
#include "logica/falhas_texto.h"
#include "logica/progresso_texto.h"
#include "logica/textos_lote.h"
#include "plataforma/pastas.h"
#include "plataforma/plataforma.h"
#include "store/arquivo_seguro.h"
#include "store/config.h"
#include "store/json_leitura.h"
#include "store/models.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

// The stored snapshot of a library model, by exact name.
nlohmann::ordered_json snapshot_da_biblioteca(const std::string& nome, std::ostream& err) {
  models::Biblioteca bib;
  std::string arquivo;
  try {
    arquivo = models::ARQ_MODELOS(models::abrir_pasta_dados());
    bib = models::carregar_biblioteca(arquivo, models::AoLerIlegivel::deixar);
  } catch (const std::exception& e) {
    throw ErroModelo("Nao deu pra abrir a pasta de dados: " + logica::texto_erro(e));
  }
  if (bib.aviso) err << logica::texto_falha(*bib.aviso);
  if (bib.modelos.is_object() && bib.modelos.contains(nome)) return bib.modelos.at(nome);

  std::string msg = "Modelo '" + nome + "' nao encontrado.";
  std::vector<std::string> nomes;
  if (bib.modelos.is_object()) {
    for (const auto& [n, _] : bib.modelos.items()) nomes.push_back(n);
  }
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
nlohmann::ordered_json snapshot_do_arquivo(const std::string& arquivo) {
  std::string texto;
  try {
    texto = models::detalhe::ler_arquivo(plataforma::caminho_fs(arquivo));
  } catch (const models::detalhe::ErroAoAbrir& e) {
    throw ErroModelo("Nao deu pra abrir o arquivo de modelo '" + arquivo + "' (" +
                     logica::texto_causa(e.falha().sistema) + ").");
  }
  try {
    return models::ler_json(texto, models::Topo::objeto);
  } catch (const models::ErroJson& e) {
    throw ErroModelo("O arquivo '" + arquivo + "' nao e um modelo: " + logica::texto_erro(e) + ".");
  }
}

int listar_modelos(std::ostream& out, std::ostream& err) {
  models::Biblioteca bib;
  std::string arquivo;
  try {
    arquivo = models::ARQ_MODELOS(models::abrir_pasta_dados());
    bib = models::carregar_biblioteca(arquivo, models::AoLerIlegivel::deixar);
  } catch (const std::exception& e) {
    err << "Nao deu pra abrir a pasta de dados: " << logica::texto_erro(e) << "\n";
    return SAIDA_USO;
  }
  if (bib.aviso) err << logica::texto_falha(*bib.aviso);
  std::vector<std::string> nomes;
  for (const auto& [n, _] : bib.modelos.items()) nomes.push_back(n);
  std::sort(nomes.begin(), nomes.end());
  if (nomes.empty() && !bib.aviso) err << "Nenhum modelo salvo em " << arquivo << "\n";
  for (const auto& n : nomes) out << n << "\n";
  // An empty list from a library that could not be read is no answer.
  return bib.aviso ? SAIDA_USO : SAIDA_PRONTO;
}

}  // namespace

models::Snapshot carregar_modelo(const Argumentos& a, std::ostream& err) {
  const nlohmann::ordered_json c =
      a.arquivo.empty() ? snapshot_da_biblioteca(a.modelo, err) : snapshot_do_arquivo(a.arquivo);
  models::Snapshot s;
  try {
    s = models::ler_snapshot(
        c, [](const std::string& pasta) { return engine::listar_imagens(pasta); });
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
  if (a.formato) s.formato = *a.formato;
  if (a.qualidade) s.qualidade = *a.qualidade;
  return s;
}

int executar(const Argumentos& a, std::ostream& out, std::ostream& err,
             const std::atomic<bool>& cancelado, const AoEvento& ao_evento) {
  if (a.ajuda) {
    out << texto_ajuda();
    return SAIDA_PRONTO;
  }
  if (a.listar) return listar_modelos(out, err);

  models::Snapshot s;
  try {
    s = carregar_modelo(a, err);
  } catch (const std::exception& e) {
    err << logica::texto_erro(e) << "\n";
    return SAIDA_USO;
  }

  const std::vector<engine::Area>& slots = s.areas;
  if (const std::string motivo = logica::validar_geracao(s.mockups, slots); !motivo.empty()) {
    err << motivo << "\n";
    return SAIDA_FALHOU;
  }

  // As in the window: a failing analysis does not stop the run, it only goes without its summary.
  try {
    const engine::RelatorioLote r = engine::analisar_lote(s.mockups, slots, s.saida);
    if (r.total <= 0) {
      err << logica::TITULO_NADA_PRA_GERAR << ": " << logica::texto_nada_pra_gerar(r) << "\n";
      return SAIDA_FALHOU;
    }
    auto c = logica::montar_confirmacao(r, s.saida, s.formato, s.qualidade, a.pular_existentes);
    logica::acrescentar_nomes(
        c,
        engine::prever_nomes(s.mockups, slots, s.saida, s.formato,
                             models::chave_nomeacao(s.nomeacao), a.agrupar_por_arte),
        a.pular_existentes);
    out << c.sem_pergunta() << "\n\n";
    if (!a.parte.inteira()) {
      out << logica::texto_parte(a.parte, static_cast<long long>(s.mockups.size()), r.n_por_arte)
          << "\n\n";
    }
    out << std::flush;
  } catch (const std::exception&) {
  }

  if (cancelado.load()) {
    out << logica::linha_final(true, 0, s.saida) << std::flush;
    return SAIDA_CANCELADO;
  }

  // A folder that cannot take a file stops the run here, in one line, before any image is made.
  try {
    engine::verificar_pasta_de_saida(s.saida);
  } catch (const std::exception& e) {
    err << engine::para_log(logica::texto_erro(e)) << "\n" << std::flush;
    return SAIDA_FALHOU;
  }

  const auto t0 = std::chrono::steady_clock::now();
  engine::OpcoesLote op;
  op.fmt = s.formato;
  op.qual = s.qualidade;
  op.nomeacao = models::chave_nomeacao(s.nomeacao);
  op.pular_existentes = a.pular_existentes;
  op.agrupar_por_arte = a.agrupar_por_arte;
  op.parte = a.parte;
  // Runs on the generation thread (this one).
  op.evento = [&](const engine::EventoLote& e) {
    if (e.tipo == engine::TipoEvento::progresso) {
      const std::chrono::duration<double> decorrido = std::chrono::steady_clock::now() - t0;
      err << logica::texto_progresso(e.feito, e.total, decorrido.count()) << "\n" << std::flush;
    } else {
      out << logica::texto_evento(e) << std::flush;
    }
    if (ao_evento) ao_evento(e, cancelado);
  };
  // Runs on the generation thread and on pool workers.
  op.cancelar = [&cancelado] { return cancelado.load(); };

  out << logica::linha_inicio(false) << std::flush;
  engine::ContagemLote contagem;
  try {
    contagem = engine::gerar_lote(s.mockups, slots, s.saida, op);
  } catch (const std::exception& e) {
    out << std::flush;
    err << logica::CABECALHO_ERRO << engine::para_log(logica::texto_erro(e)) << "\n" << std::flush;
    return SAIDA_FALHOU;
  }
  const bool parado = cancelado.load();
  out << logica::linha_final(parado, contagem.contadas(), s.saida) << logica::linha_resumo(contagem)
      << std::flush;
  return codigo_de_saida(contagem, parado);
}

}  // namespace cli
