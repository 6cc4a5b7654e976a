// One run of marvessa-lote: reads the model, prints the confirmation text, runs the batch.
#include "cli/execucao.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/confirmacao.h"
#include "cli/progresso.h"
#include "cli/resumo.h"
#include "engine/lote.h"
#include "engine/nomes.h"
#include "engine/preflight.h"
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
  try {
    models::ARQ_MODELOS();  // fixes the library path, as the window does at start
    bib = models::carregar_biblioteca(models::AoLerIlegivel::deixar);
  } catch (const std::exception& e) {
    throw ErroModelo(std::string("Nao deu pra abrir a pasta de dados: ") + e.what());
  }
  if (!bib.aviso.empty()) err << bib.aviso << (bib.aviso.back() == '\n' ? "" : "\n");
  if (bib.modelos.is_object() && bib.modelos.contains(nome)) return bib.modelos.at(nome);

  std::string msg = "Modelo '" + nome + "' nao encontrado.";
  std::vector<std::string> nomes;
  if (bib.modelos.is_object()) {
    for (const auto& [n, _] : bib.modelos.items()) nomes.push_back(n);
  }
  std::sort(nomes.begin(), nomes.end());
  if (nomes.empty()) {
    if (bib.aviso.empty()) msg += "\nNenhum modelo salvo em " + models::ARQ_MODELOS();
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
    throw ErroModelo("Nao deu pra abrir o arquivo de modelo '" + arquivo + "' (" + e.motivo() + ").");
  }
  try {
    return models::ler_json(texto, models::Topo::objeto);
  } catch (const models::ErroJson& e) {
    throw ErroModelo("O arquivo '" + arquivo + "' nao e um modelo: " + e.what() + ".");
  }
}

// Milliseconds to wait after each counted image, from MARVESSA_LOTE_ATRASO_MS: lets the tests and
// the benchmarks cancel a small batch while it is surely still running. 0 when unset or not a number.
int atraso_de_teste() {
  const auto v = plataforma::variavel_ambiente("MARVESSA_LOTE_ATRASO_MS");
  if (!v) return 0;
  try {
    return std::clamp(std::stoi(*v), 0, 60'000);
  } catch (const std::exception&) {
    return 0;
  }
}

// The run's last line: "\nParado. %d gerado(s) em '%s'\n" after a cancel, else
// "\nPronto! %d em '%s'\n".
std::string linha_final(bool parado, int n, const std::string& saida) {
  return (parado ? "\nParado. " + std::to_string(n) + " gerado(s) em '"
                 : "\nPronto! " + std::to_string(n) + " em '") +
         saida + "'\n";
}

int listar_modelos(std::ostream& out, std::ostream& err) {
  models::Biblioteca bib;
  try {
    models::ARQ_MODELOS();
    bib = models::carregar_biblioteca(models::AoLerIlegivel::deixar);
  } catch (const std::exception& e) {
    err << "Nao deu pra abrir a pasta de dados: " << e.what() << "\n";
    return SAIDA_USO;
  }
  if (!bib.aviso.empty()) err << bib.aviso << (bib.aviso.back() == '\n' ? "" : "\n");
  std::vector<std::string> nomes;
  for (const auto& [n, _] : bib.modelos.items()) nomes.push_back(n);
  std::sort(nomes.begin(), nomes.end());
  if (nomes.empty() && bib.aviso.empty()) err << "Nenhum modelo salvo em " << models::ARQ_MODELOS() << "\n";
  for (const auto& n : nomes) out << n << "\n";
  // An empty list from a library that could not be read is no answer.
  return bib.aviso.empty() ? SAIDA_PRONTO : SAIDA_USO;
}

}  // namespace

std::string chave_nomeacao(const std::string& rotulo) {
  // The same order as the labels: numero, arte_mockup, mockup.
  static constexpr std::string_view CHAVES[] = {engine::NOMEACAO_NUMERO,
                                                engine::NOMEACAO_ARTE_MOCKUP,
                                                engine::NOMEACAO_MOCKUP};
  for (std::size_t i = 0; i < models::ROTULOS_NOMEACAO.size(); ++i) {
    if (rotulo == models::ROTULOS_NOMEACAO[i]) return std::string(CHAVES[i]);
  }
  return std::string(engine::NOMEACAO_NUMERO);
}

models::Snapshot carregar_modelo(const Argumentos& a, std::ostream& err) {
  const nlohmann::ordered_json c =
      a.arquivo.empty() ? snapshot_da_biblioteca(a.modelo, err) : snapshot_do_arquivo(a.arquivo);
  models::Snapshot s;
  try {
    s = models::ler_snapshot(c, [](const std::string& pasta) {
      return engine::listar_imagens(pasta);
    });
  } catch (const std::exception& e) {
    throw ErroModelo(std::string("O modelo nao pode ser lido: ") + e.what());
  }
  if (a.saida) {
    if (a.saida->empty()) {
      s.saida = config::pasta_saida_padrao();
    } else {
      // A relative folder on the command line means the current one's, as every shell tool reads it.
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
             const std::atomic<bool>& cancelado) {
  if (a.ajuda) {
    out << texto_ajuda();
    return SAIDA_PRONTO;
  }
  if (a.listar) return listar_modelos(out, err);

  models::Snapshot s;
  try {
    s = carregar_modelo(a, err);
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return SAIDA_USO;
  }

  const std::vector<engine::Area> slots(s.areas.begin(), s.areas.end());
  if (const std::string motivo = validar_geracao(s.mockups, slots); !motivo.empty()) {
    err << motivo << "\n";
    return SAIDA_FALHOU;
  }

  // As in the window: a failing analysis does not stop the run, it only goes without its summary.
  try {
    const engine::RelatorioLote r = engine::analisar_lote(s.mockups, slots, s.saida);
    if (r.total <= 0) {
      err << TITULO_NADA_PRA_GERAR << ": " << TEXTO_NADA_PRA_GERAR << "\n";
      return SAIDA_FALHOU;
    }
    out << montar_confirmacao(r, s.saida, s.formato, s.qualidade, a.pular_existentes).sem_pergunta()
        << "\n\n"
        << std::flush;
  } catch (const std::exception&) {
  }

  if (cancelado.load()) {
    out << linha_final(true, 0, s.saida) << std::flush;
    return SAIDA_CANCELADO;
  }

  const int atraso_ms = atraso_de_teste();
  const auto t0 = std::chrono::steady_clock::now();
  engine::OpcoesLote op;
  op.fmt = s.formato;
  op.qual = s.qualidade;
  op.nomeacao = chave_nomeacao(s.nomeacao);
  op.pular_existentes = a.pular_existentes;
  op.agrupar_por_arte = a.agrupar_por_arte;
  // Runs on the generation thread (this one).
  op.log = [&out](const std::string& texto) { out << texto << std::flush; };
  // Runs on the generation thread (this one).
  op.progresso = [&err, t0, atraso_ms](int feito, int total) {
    const std::chrono::duration<double> decorrido = std::chrono::steady_clock::now() - t0;
    err << texto_progresso(feito, total, decorrido.count()) << "\n" << std::flush;
    if (atraso_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(atraso_ms));
  };
  // Runs on the generation thread and on pool workers.
  op.cancelar = [&cancelado] { return cancelado.load(); };

  out << "Gerando...\n" << std::flush;
  engine::ContagemLote contagem;
  try {
    contagem = engine::gerar_lote(s.mockups, slots, s.saida, op);
  } catch (const std::exception& e) {
    out << std::flush;
    err << "\n!!! ERRO !!!\n" << engine::para_log(e.what()) << "\n" << std::flush;
    return SAIDA_FALHOU;
  }
  const bool parado = cancelado.load();
  out << linha_final(parado, contagem.contadas(), s.saida) << linha_resumo(contagem) << std::flush;
  return codigo_de_saida(contagem, parado);
}

}  // namespace cli
