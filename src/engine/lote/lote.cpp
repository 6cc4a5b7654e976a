// The batch: a plan's images photo by photo, each photo's jobs on the pool, counted as they end.
#include "engine/lote/lote.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "engine/colocacao/realismo.h"
#include "engine/entrada/integridade.h"
#include "engine/lote/areas_do_lote.h"
#include "engine/lote/escrita.h"
#include "engine/lote/nomes_lote.h"
#include "engine/lote/pasta_saida.h"
#include "engine/lote/pool.h"
#include "engine/nomes.h"
#include "engine/psd/foto_psd.h"
#include "engine/texto/desenho_texto.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace fs = std::filesystem;

Plano planejar(const std::vector<std::string>& mockups, const std::vector<Area>& slots,
               const OpcoesLote& opcoes) {
  Plano plano = planejar_areas(slots, opcoes.planilha, opcoes.coluna_nome);
  plano.mockups = mockups;
  plano.formato = opcoes.fmt;
  plano.lado_maior = opcoes.lado_maior;
  // An empty art folder gives a plan of nothing to make, which the preflight says; the batch
  // refuses it.
  plano.nomes = nomes_do_lote(mockups, plano, opcoes.fmt, opcoes.nomeacao, opcoes.agrupar_por_arte);
  afastar_das_entradas(plano, opcoes.saida);
  plano.a_fazer.resize(static_cast<std::size_t>(plano.total()));
  for (std::size_t p = 0; p < plano.a_fazer.size(); ++p) {
    plano.a_fazer[p] = static_cast<long long>(p);
  }
  plano.so_a_parte(opcoes.parte);
  return plano;
}

int numero_de_workers() {
  const int p = plataforma::processadores_logicos();
  return std::max(1, std::min(p > 0 ? p : 2, 8));
}

namespace {

using namespace std::chrono_literals;

// How often a paused batch looks at its queries again.
constexpr auto ESPERA_PAUSA = 150ms;

enum class Status { feita, pulada, falhou, cancelada };

// An RGBA image flattened onto white, its alpha then opaque.
vips::VImage sobre_branco(const vips::VImage& rgba) {
  const vips::VImage plana =
      rgba.flatten(vips::VImage::option()->set("background", std::vector<double>{255, 255, 255}))
          .cast(VIPS_FORMAT_UCHAR);
  return plana.bandjoin_const({255});
}

// True when the placed image's whole box lies off the base, not only its visible pixels.
bool area_fora(const Colocado& c, const Imagem& base) {
  return c.x() + c.largura() <= 0 || c.y() + c.altura() <= 0 || c.x() >= base.largura() ||
         c.y() >= base.altura();
}

struct Resultado {
  Status status = Status::feita;
  std::string arquivo;
  plataforma::Falha motivo;     // falhou only
  int numero = 0;               // the number its name got to stay apart from another image's, or 0
  std::vector<Corte> cortes{};  // artworks of this image first found cut short; its own faults
  bool sobre_entrada = false;   // the number keeps it off a file the batch reads
};

// A mockup's photo as its jobs share it: the decoded pixels, the way its outputs are written, and
// the realism fields read from it.
struct Mockup {
  Imagem base;
  std::unique_ptr<const Escritor> escritor;
  mutable CamposRealismo campos;  // made on first use; thread-safe
  FotoDoLote foto;
};

// One image to make: where it goes.
struct Destino {
  fs::path caminho;
  fs::path pasta_grupo;
  std::string arquivo;
  int numero = 0;
  bool sobre_entrada = false;
};

// One run of a plan. Everything here is read-only while jobs run, except the counter and the
// finished-jobs list.
class Lote {
 public:
  Lote(const Plano& plano, const std::string& saida, const OpcoesLote& opcoes);
  ContagemLote rodar();

 private:
  void avisar_planilha() const;
  void aviso(TipoEvento tipo, std::string arquivo, plataforma::Falha motivo);
  std::shared_ptr<const Mockup> carregar_mockup(int m, int imagens);
  Destino destino(long long posicao) const;
  Resultado fazer_um(const Mockup& mockup, int i, const Destino& destino) const;
  void contar(const Resultado& r);
  void submeter(Pool& pool, std::shared_ptr<const Mockup> mockup, long long posicao);
  void contar_prontos(std::vector<Resultado>& prontos, int& em_voo);
  // Makes `posicoes` (images of mockup m); false when the run was cancelled.
  bool fazer_mockup(Pool& pool, int teto, int m, const std::vector<long long>& posicoes);

  bool cancelado() const { return op_.cancelar && op_.cancelar(); }
  void esperar_pausa() const {
    while (op_.pausar && op_.pausar() && !cancelado()) std::this_thread::sleep_for(ESPERA_PAUSA);
  }
  void avisar(TipoEvento tipo, std::string arquivo = {}, plataforma::Falha motivo = {}) const {
    if (op_.evento) op_.evento({tipo, std::move(arquivo), std::move(motivo)});
  }

  const Plano& plano_;
  const OpcoesLote& op_;
  const fs::path saida_;
  // Memory kept for placed images between mockups. Together with one decoded base photo (and, when
  // its blocks are copied, its JPEG coefficients: 6 bytes a pixel at 4:4:4, 3 at 4:2:0) this is
  // what a batch holds at its peak; each worker adds a row buffer, the encoder's state and the
  // scratch pixels of placing (at most 64 MB).
  CacheColocados colocados_{orcamento_colocados(plataforma::memoria_fisica())};
  CortesDitos cortes_;
  ContagemLote contagem_;
  int total_ = 0;
  std::unique_ptr<LogosDoLote> logos_;
  std::vector<std::unique_ptr<AreaDoLote>> areas_;  // in drawing order

  // Jobs that have finished and wait to be counted.
  std::mutex mutex_concluidos_;
  std::condition_variable ha_concluido_;
  std::vector<Resultado> concluidos_;
};

Lote::Lote(const Plano& plano, const std::string& saida, const OpcoesLote& opcoes)
    : plano_(plano), op_(opcoes), saida_(plataforma::caminho_fs(saida)) {
  verificar_planilha(plano_.areas, plano_.planilha.get(), plano_.coluna_nome_pedida);
  avisar_planilha();
  for (const auto& [pasta, lista] : plano_.arts_por_pasta) {
    if (lista.empty()) {
      throw plataforma::ErroFalha(plataforma::TipoFalha::pasta_de_artes_vazia, pasta);
    }
  }
  total_ = static_cast<int>(plano_.a_fazer.size());
  // The rows left out are the whole plan's: said by one part only, so the parts add up.
  if (!plano_.teste_de_uma && opcoes.parte.k == 1) {
    contagem_.linhas_fora = plano_.linhas_fora() * static_cast<int>(plano_.mockups.size());
  }
  logos_ = std::make_unique<LogosDoLote>(
      plano_.fixos, cortes_,
      [this](TipoEvento tipo, std::string arquivo, plataforma::Falha motivo) {
        aviso(tipo, std::move(arquivo), std::move(motivo));
      });
  areas_ = areas_do_lote(*logos_, {plano_, colocados_, cortes_});
}

// Runs on the generation thread: a warning that does not stop an image, counted.
void Lote::aviso(TipoEvento tipo, std::string arquivo, plataforma::Falha motivo) {
  ++contagem_.avisos;
  avisar(tipo, std::move(arquivo), std::move(motivo));
}

// Said once per run: rows read with missing cells, and the family each text area's font came to.
void Lote::avisar_planilha() const {
  if (!op_.evento) return;
  if (plano_.planilha && plano_.planilha->linhas_curtas > 0) {
    EventoLote e{TipoEvento::linhas_curtas, {}, {}};
    e.feito = plano_.planilha->linhas_curtas;
    e.total = static_cast<int>(plano_.planilha->primeira_linha_curta);
    op_.evento(e);
  }
  if (plano_.planilha) {
    // A name the header repeats reads the first such column; said once per name.
    const std::vector<std::string>& colunas = plano_.planilha->colunas();
    for (std::size_t c = 0; c < colunas.size(); ++c) {
      const auto primeira = plano_.planilha->coluna(colunas[c]);
      if (primeira != c) continue;
      const auto vezes = std::count(colunas.begin(), colunas.end(), colunas[c]);
      if (vezes < 2) continue;
      EventoLote e{TipoEvento::coluna_repetida, colunas[c], {}};
      e.feito = static_cast<int>(c) + 1;
      e.total = static_cast<int>(vezes);
      op_.evento(e);
    }
  }
  std::set<std::string> ditas;
  for (const auto& area : plano_.textos) {
    if (!area.texto) continue;
    std::string familia = familia_da_fonte(*area.texto);
    if (ditas.insert(familia).second) avisar(TipoEvento::fonte_usada, std::move(familia));
  }
}

// Runs on the generation thread. Null when the photo is missing or broken (and said in the log);
// its `imagens` are then counted as never made.
std::shared_ptr<const Mockup> Lote::carregar_mockup(int m, int imagens) {
  const std::string& caminho = plano_.mockups[static_cast<std::size_t>(m)];
  auto nunca_feitas = [&](plataforma::Falha falha) {
    contagem_.sem_mockup += imagens;
    // The progress counts towards the images that can still be made: a bar that ends full.
    total_ -= imagens;
    if (op_.evento && imagens > 0) {
      op_.evento({TipoEvento::progresso, {}, {}, contagem_.contadas(), total_});
    }
    if (!contagem_.primeira_falha && imagens > 0) {
      contagem_.primeira_falha = {nome_arquivo(caminho), std::move(falha)};
    }
  };
  if (plataforma::examinar_arquivo(plataforma::caminho_fs(caminho)).tipo ==
      plataforma::TipoArquivo::ausente) {
    avisar(TipoEvento::mockup_ausente, nome_arquivo(caminho));
    nunca_feitas({plataforma::TipoFalha::mockup_nao_encontrado});
    return nullptr;
  }
  try {
    // A layered mockup file is its stack composited; a photo is decoded as it streams.
    std::optional<ImagemAberta> foto;
    Imagem composta;
    std::vector<psd::Aviso> avisos;
    std::shared_ptr<const psd::DocumentoPsd> documento;
    if (psd::eh_psd(caminho)) {
      // Its layers are kept only for areas that take a smart object's place.
      const bool com_objetos = std::any_of(plano_.areas.begin(), plano_.areas.end(),
                                           [](const Area& a) { return a.camada_psd.has_value(); });
      composta = psd::foto_psd(caminho, &avisos, com_objetos ? &documento : nullptr);
    } else {
      foto.emplace(abrir_imagem(caminho, Acesso::sequencial, Uso::foto));
    }
    const int largura = foto ? foto->largura() : composta.largura();
    const int altura = foto ? foto->altura() : composta.altura();
    auto mockup = std::make_shared<Mockup>();
    const TamanhoSaida alvo = tamanho_saida(largura, altura, plano_.lado_maior);
    const bool no_lado_maior = alvo.largura != largura || alvo.altura != altura;
    PedidoEscrita pedido{
        plano_.formato, op_.qual, op_.copiar_blocos_jpeg,
        op_.max_saida_mp > 0 && std::int64_t{alvo.largura} * alvo.altura > op_.max_saida_mp,
        plano_.teste_de_uma};
    pedido.orientada = foto && foto->orientacao() != 1;
    pedido.no_lado_maior = no_lado_maior;
    EscolhaEscrita escolha(caminho, pedido, op_.cancelar);
    // Reduced as it is decoded, then to the exact size with the filter designs are placed with;
    // designs and logos are then placed at the output's own scale.
    if (foto && no_lado_maior)
      *foto = foto->reduzida_na_leitura(caminho, alvo.largura, alvo.altura);
    vips::VImage rgba = foto ? foto->rgba() : composta.como_vips();
    // A JPEG keeps no transparency: a cut-out photo's background becomes white, as on paper,
    // rather than the black its transparent pixels hold.
    if (plano_.formato == FormatoSaida::jpeg && (foto ? foto->tem_alfa() : true)) {
      rgba = sobre_branco(rgba);
    }
    if (rgba.width() != alvo.largura || rgba.height() != alvo.altura) {
      rgba = redimensionar(rgba, alvo.largura, alvo.altura);
    }
    mockup->base = materializar(limitar_saida(rgba, op_.max_saida_mp));
    mockup->escritor = escolha.escolher(mockup->base);
    // What is placed on the run's last photo is never asked for again: not kept, its memory goes
    // straight to the next image's placement instead.
    mockup->foto = {mockup->base.largura(), mockup->base.altura(), nome_curto(caminho),
                    m != plano_.mockup_de(plano_.a_fazer.back()), std::move(documento)};
    colocados_.novo_mockup();
    EventoLote e{escolha.motivo() == MotivoEscrita::nenhum ? TipoEvento::blocos_copiados
                                                           : TipoEvento::recodificada,
                 nome_arquivo(caminho),
                 {}};
    e.escrita = escolha.motivo();
    if (op_.evento) op_.evento(e);
    // What a layered file uses that is not drawn is said once, as its photo is read.
    for (psd::Aviso& aviso : avisos) {
      EventoLote a{TipoEvento::aviso_psd, nome_arquivo(caminho), {}};
      a.aviso = std::move(aviso);
      if (op_.evento) op_.evento(a);
    }
    return mockup;
  } catch (const std::exception& e) {
    avisar(TipoEvento::mockup_defeituoso, nome_arquivo(caminho), plataforma::falha_de(e));
    nunca_feitas(plataforma::falha_de(e));
    return nullptr;
  }
}

Destino Lote::destino(long long posicao) const {
  const NomePlanejado& planejado = plano_.nome(posicao);
  Destino d;
  d.arquivo = planejado.arquivo;
  d.numero = planejado.numero;
  d.sobre_entrada = planejado.sobre_entrada;
  d.pasta_grupo =
      planejado.grupo.empty() ? saida_ : saida_ / plataforma::caminho_fs(planejado.grupo);
  d.caminho = d.pasta_grupo / plataforma::caminho_fs(d.arquivo);
  return d;
}

// Runs on a pool worker (on the generation thread without one).
Resultado Lote::fazer_um(const Mockup& mockup, int i, const Destino& d) const {
  if (cancelado()) return {Status::cancelada, d.arquivo, {}, d.numero};
  // An output cut short by a crash (or left empty) is not done: it is made again.
  if (op_.pular_existentes && saida_inteira(d.caminho)) {
    return {Status::pulada, d.arquivo, {}, d.numero};
  }
  std::vector<Corte> cortes;
  try {
    if (op_.agrupar_por_arte) fs::create_directories(d.pasta_grupo);
    const Imagem& base = mockup.base;
    Postos postos;
    for (std::size_t a = 0; a < areas_.size(); ++a) {
      auto colocado = areas_[a]->colocar(mockup.foto, i, cortes);
      if (!colocado) continue;
      // An output without one of its areas would pass for a finished mockup: it is not written.
      if (!colocado->aparece_em(base.largura(), base.altura())) {
        throw plataforma::ErroFalha(plataforma::Falha{area_fora(*colocado, base)
                                                          ? plataforma::TipoFalha::area_fora_da_foto
                                                          : plataforma::TipoFalha::area_sem_pixels,
                                                      areas_[a]->area().nome});
      }
      Posto p{std::move(colocado), nullptr};
      // The field is read from the clean photo, once per mockup and area (its place in the
      // drawing order names it), and grown when a design lands outside it.
      const Area& area = areas_[a]->area();
      if (realismo_de(area) > 0 && areas_[a]->com_realismo(mockup.foto)) {
        p.campo =
            mockup.campos.obter(base, static_cast<int>(a) + 1, area,
                                regiao_do_campo(*p.colocado, area, base.largura(), base.altura()));
      }
      postos.push_back(std::move(p));
    }
    std::vector<std::uint8_t> linha(static_cast<std::size_t>(base.largura()) * 4);
    mockup.escritor->gravar(d.caminho, postos,
                            [&](int y) { return linha_composta(base, postos, y, linha); });
  } catch (const std::exception& e) {
    return {Status::falhou, d.arquivo, plataforma::falha_de(e), d.numero, std::move(cortes)};
  }
  return {Status::feita, d.arquivo, {}, d.numero, std::move(cortes)};
}

// Runs on the generation thread.
void Lote::contar(const Resultado& r) {
  if (r.status == Status::cancelada) return;
  EventoLote e{TipoEvento::gravada, r.arquivo, {}};
  for (const Corte& c : r.cortes) {
    if (!c.arquivo.empty()) {
      aviso(TipoEvento::arquivo_cortado, c.arquivo, c.falta);
    } else if (r.status == Status::feita && e.tipo == TipoEvento::gravada) {
      // Its own line says it instead of "ok"; counted once however many areas lack glyphs.
      ++contagem_.avisos;
      e.tipo = TipoEvento::gravada_sem_fonte;
      e.motivo = c.falta;
    }
  }
  if (r.numero > 0) ++contagem_.renomeadas;
  e.numero = r.numero;
  e.sobre_entrada = r.sobre_entrada;
  switch (r.status) {
    case Status::falhou:
      ++contagem_.falhas;
      if (!contagem_.primeira_falha) contagem_.primeira_falha = {r.arquivo, r.motivo};
      e.tipo = TipoEvento::falhou;
      e.motivo = r.motivo;
      break;
    case Status::pulada:
      ++contagem_.puladas;
      e.tipo = TipoEvento::ja_existia;
      break;
    default:
      ++contagem_.gravadas;
      break;
  }
  if (op_.evento) op_.evento(e);
  if (op_.evento) op_.evento({TipoEvento::progresso, {}, {}, contagem_.contadas(), total_});
}

// Runs on the generation thread: the name is worked out here, the image on a pool worker.
void Lote::submeter(Pool& pool, std::shared_ptr<const Mockup> mockup, long long posicao) {
  pool.submeter([this, base = std::move(mockup), i = plano_.indice_de(posicao),
                 d = destino(posicao)]() mutable {
    Resultado r;
    try {
      r = fazer_um(*base, i, d);
    } catch (const std::exception& e) {  // a query's own failure
      r = {Status::falhou, d.arquivo, plataforma::falha_de(e), d.numero};
    } catch (...) {  // anything else would end the program from a pool thread
      r = {Status::falhou, d.arquivo, {plataforma::TipoFalha::desconhecida}, d.numero};
    }
    r.sobre_entrada = d.sobre_entrada;
    // Let go of the photo before saying we are done, so the next one is never loaded beside it.
    base.reset();
    {
      std::lock_guard trava(mutex_concluidos_);
      concluidos_.push_back(std::move(r));
    }
    ha_concluido_.notify_one();
  });
}

// Runs on the generation thread.
void Lote::contar_prontos(std::vector<Resultado>& prontos, int& em_voo) {
  em_voo -= static_cast<int>(prontos.size());
  for (const auto& r : prontos) contar(r);
  prontos.clear();
}

bool Lote::fazer_mockup(Pool& pool, int teto, int m, const std::vector<long long>& posicoes) {
  auto base = carregar_mockup(m, static_cast<int>(posicoes.size()));
  if (!base) return true;
  std::size_t proximo = 0;
  int em_voo = 0;
  auto completar = [&] {
    for (; em_voo < teto && proximo < posicoes.size(); ++proximo) {
      submeter(pool, base, posicoes[proximo]);
      ++em_voo;
    }
  };
  completar();
  // After a cancel nothing more is submitted, but the jobs in flight are waited for and counted:
  // every image written into place is in the log and the count.
  while (em_voo > 0) {
    std::vector<Resultado> prontos;
    {
      std::unique_lock trava(mutex_concluidos_);
      ha_concluido_.wait(trava, [this] { return !concluidos_.empty(); });
      prontos.swap(concluidos_);
    }
    contar_prontos(prontos, em_voo);
    // A pause holds back new jobs only: the ones in flight finish and are counted as they do, so
    // the counter of a paused run says what is really done.
    while (em_voo > 0 && op_.pausar && op_.pausar() && !cancelado()) {
      {
        std::unique_lock trava(mutex_concluidos_);
        ha_concluido_.wait_for(trava, ESPERA_PAUSA, [this] { return !concluidos_.empty(); });
        prontos.swap(concluidos_);
      }
      contar_prontos(prontos, em_voo);
    }
    // A mockup whose images are all done takes the pause at the next mockup's start instead.
    if (proximo < posicoes.size()) esperar_pausa();
    if (!cancelado()) completar();
  }
  return !cancelado();
}

ContagemLote Lote::rodar() {
  // Without the pool every job runs on this thread as it is submitted, one in flight at a time, so
  // the pause and the cancel are seen between any two images.
  const int workers = op_.paralelo ? numero_de_workers() : 0;
  const int teto = op_.paralelo ? workers + 2 : 1;
  // Declared after everything its jobs read, so it is destroyed (waiting for them) first.
  Pool pool(workers);
  // The plan's images to make, mockup by mockup (positions increase with the mockup).
  const auto& a_fazer = plano_.a_fazer;
  for (std::size_t inicio = 0; inicio < a_fazer.size();) {
    const int m = plano_.mockup_de(a_fazer[inicio]);
    std::size_t fim = inicio;
    while (fim < a_fazer.size() && plano_.mockup_de(a_fazer[fim]) == m) ++fim;
    const std::vector<long long> posicoes(a_fazer.begin() + static_cast<std::ptrdiff_t>(inicio),
                                          a_fazer.begin() + static_cast<std::ptrdiff_t>(fim));
    inicio = fim;
    esperar_pausa();
    if (cancelado() || !fazer_mockup(pool, teto, m, posicoes)) {
      avisar(TipoEvento::cancelado);
      break;
    }
  }
  return contagem_;
}

}  // namespace

void verificar_pasta_de_saida(const std::string& saida) {
  preparar_pasta_de_saida(plataforma::caminho_fs(saida));
}

ContagemLote gerar_lote(const Plano& plano, const std::string& saida, const OpcoesLote& opcoes) {
  // The output folder comes first: it exists even when the run fails in any later step.
  preparar_pasta_de_saida(plataforma::caminho_fs(saida));
  Lote lote(plano, saida, opcoes);
  return lote.rodar();
}

ContagemLote gerar_lote(const std::vector<std::string>& mockups, const std::vector<Area>& slots,
                        const std::string& saida, const OpcoesLote& opcoes) {
  preparar_pasta_de_saida(plataforma::caminho_fs(saida));
  OpcoesLote no_destino = opcoes;
  no_destino.saida = saida;
  const Plano plano = planejar(mockups, slots, no_destino);
  Lote lote(plano, saida, opcoes);
  return lote.rodar();
}

}  // namespace engine
