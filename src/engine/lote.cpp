// The batch generator: set-up, the sequential and parallel paths, one image's job and its counting.
#include "engine/lote.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/colocados.h"
#include "engine/desenho_texto.h"
#include "engine/encaixe.h"
#include "engine/integridade.h"
#include "engine/jpeg/faixas_jpeg.h"
#include "engine/jpeg/gravacao.h"
#include "engine/jpeg/jpeg_blocos.h"
#include "engine/lote_planilha.h"
#include "engine/nomes.h"
#include "engine/nomes_lote.h"
#include "engine/pool.h"
#include "engine/realismo.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Throws the batch's failure of kind `tipo` about `pasta`, for the system's error `erro`.
[[noreturn]] void throw_sobre(plataforma::TipoFalha tipo, const std::string& pasta,
                              std::error_code erro) {
  plataforma::Falha falha{tipo, pasta};
  falha.sistema = plataforma::causa_do_erro(erro);
  throw plataforma::ErroFalha(std::move(falha));
}

// How much of a file cut short is missing: the rows it holds whole, out of its height.
plataforma::Falha linhas_faltando(const ImagemAberta& img) {
  plataforma::Falha falta{plataforma::TipoFalha::linhas_faltando};
  falta.numero = img.linhas_inteiras();
  falta.limite = img.altura();
  return falta;
}

}  // namespace

const std::vector<std::string>& Plano::listagem(const std::string& pasta) const {
  for (const auto& [p, lista] : arts_por_pasta) {
    if (p == pasta) return lista;
  }
  throw std::out_of_range("folder not in the plan: " + pasta);
}

Plano _preparar(const std::vector<Area>& slots, const Planilha* planilha,
                std::string_view coluna_nome) {
  Plano plano;
  for (const auto& area : slots) {
    if (area.tipo == TipoArea::fixo) plano.fixos.push_back(area);
    if (area.tipo == TipoArea::arte) plano.artes.push_back(area);
    if (area.tipo == TipoArea::texto) plano.textos.push_back(area);
  }
  for (const auto& area : plano.artes) {
    if (!area.caminho) throw plataforma::ErroFalha(plataforma::TipoFalha::area_sem_pasta);
    if (planilha && !lista_por_linha(area)) continue;
    const std::string& pasta = *area.caminho;
    const bool nova = std::none_of(plano.arts_por_pasta.begin(), plano.arts_por_pasta.end(),
                                   [&](const auto& par) { return par.first == pasta; });
    if (!nova) continue;
    try {
      plano.arts_por_pasta.emplace_back(pasta, listar_imagens(pasta));
    } catch (const fs::filesystem_error& e) {
      throw_sobre(plataforma::TipoFalha::pasta_de_artes_ilegivel, pasta, e.code());
    }
  }
  if (!plano.arts_por_pasta.empty()) {
    std::size_t menor = plano.arts_por_pasta.front().second.size();
    for (const auto& [pasta, lista] : plano.arts_por_pasta) menor = std::min(menor, lista.size());
    plano.N = static_cast<int>(menor);
  }
  if (planilha) por_linhas(plano, *planilha, coluna_nome);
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

enum class Status { ok, skip, erro, cancel };

// An artwork cut short, said once per run: its file name and how much is missing.
struct Corte {
  std::string arquivo;
  plataforma::Falha falta;
};

struct Resultado {
  Status status;
  std::string arquivo;
  plataforma::Falha motivo;     // erro only
  int numero = 0;               // the number its name got to stay apart from another image's, or 0
  std::vector<Corte> cortes{};  // artworks of this image first found cut short
};

// A mockup's photo as its jobs share it: the decoded pixels, the photo's JPEG blocks when the
// outputs can copy them (null: every output is encoded whole), and the realism fields read from it.
struct Mockup {
  Imagem base;
  std::unique_ptr<const BlocosJpeg> blocos;
  // JPEG outputs encoded whole keep what no placed image reaches for the next output.
  std::unique_ptr<const FaixasJpeg> faixas;
  mutable CamposRealismo campos;  // made on first use; thread-safe
  // The batch's last photo: what is placed for it is never asked for again, so it is not kept
  // (its memory goes straight to the next image's placement instead).
  bool ultimo = false;
};

// A placed image on its way into an output, with its area's realism field when it has one.
struct Posto {
  std::shared_ptr<const Colocado> colocado;
  std::shared_ptr<const CampoRealismo> campo;
};
using Postos = std::vector<Posto>;

struct NomeSaida {
  fs::path caminho;
  fs::path pasta_grupo;
  std::string arquivo;
  int numero = 0;
};

// One run of gerar_lote. Everything here is read-only while jobs run, except the counter and the
// finished-jobs list.
class Lote {
 public:
  Lote(const std::vector<std::string>& mockups, const std::vector<Area>& slots,
       const std::string& saida, const OpcoesLote& opcoes);
  ContagemLote rodar();

 private:
  void carregar_logos();
  void avisar_planilha() const;
  bool primeira_vez_cortada(const std::string& caminho);
  void avisar_corte(const std::string& caminho, const ImagemAberta& img);
  // `imagens`: the mockup's images in this run's part; `so_uma`: a run with a limit makes only
  // one of them.
  std::shared_ptr<const Mockup> carregar_mockup(const std::string& caminho, int imagens,
                                                bool so_uma = false);
  // Position of image i of mockup m in the whole plan, and whether it falls to this run's part.
  long long posicao(std::size_t m, int i) const { return static_cast<long long>(m) * plano_.N + i; }
  bool na_parte(std::size_t m, int i) const { return op_.parte.contem(posicao(m, i)); }
  // Images of mockup m that fall to this run's part.
  int imagens_do_mockup(std::size_t m) const {
    return static_cast<int>(op_.parte.imagens(static_cast<long long>(m) + 1, plano_.N) -
                            op_.parte.imagens(static_cast<long long>(m), plano_.N));
  }
  void avisar_caminho(const Mockup& mockup, const std::string& caminho) const;
  NomeSaida _nome_para(std::size_t m, int i) const;
  const std::uint8_t* linha_composta(const Imagem& base, const Postos& postos, int y,
                                     std::vector<std::uint8_t>& linha) const;
  Resultado _fazer_um(const Mockup& mockup, int i, const NomeSaida& nome,
                      const std::string& mockup_nome);
  Posto posto_de(const Mockup& mockup, int indice, const Area& area,
                 std::shared_ptr<const Colocado> colocado) const;
  void _contabiliza(const Resultado& r);
  void _submeter(Pool& pool, std::shared_ptr<const Mockup> mockup, std::size_t m, int i,
                 const std::string& mockup_nome);
  void contar_prontos(std::vector<Resultado>& prontos, int& em_voo);
  void caminho_sequencial();
  void caminho_paralelo();

  bool cancelado() const { return op_.cancelar && op_.cancelar(); }
  void esperar_pausa() const {
    while (op_.pausar && op_.pausar() && !cancelado()) std::this_thread::sleep_for(ESPERA_PAUSA);
  }
  void avisar(TipoEvento tipo, std::string arquivo = {}, plataforma::Falha motivo = {}) const {
    if (op_.evento) op_.evento({tipo, std::move(arquivo), std::move(motivo)});
  }

  const std::vector<std::string>& mockups_;
  const OpcoesLote& op_;
  const fs::path saida_;
  FormatoSaida formato_ = FormatoSaida::jpeg;
  Plano plano_;
  std::vector<NomePlanejado> nomes_;  // every planned image's name, position m * N + i
  std::map<std::string, std::shared_ptr<const Imagem>> imgs_logos_;
  // Memory kept for placed images between mockups. Together with one decoded base photo (and, when
  // its blocks are copied, its JPEG coefficients: 6 bytes a pixel at 4:4:4, 3 at 4:2:0) this is
  // what a batch holds at its peak; each worker adds a row buffer, the encoder's state and the
  // scratch pixels of placing (at most 64 MB).
  CacheColocados colocados_{orcamento_colocados(plataforma::memoria_fisica())};
  ContagemLote contagem_;
  int total_ = 0;

  // Artworks and logos already said to be cut short.
  std::mutex mutex_cortes_;
  std::set<std::string> cortes_ditos_;

  // Jobs of the parallel path that have finished and wait to be counted.
  std::mutex mutex_concluidos_;
  std::condition_variable ha_concluido_;
  std::vector<Resultado> concluidos_;
};

// Creates the output folder, and clears the temporaries that a killed run left in it and in its
// group folders. Throws plataforma::ErroFalha with the reason.
void preparar_pasta_de_saida(const fs::path& saida) {
  try {
    fs::create_directories(saida);
  } catch (const fs::filesystem_error& e) {
    throw_sobre(plataforma::TipoFalha::saida_nao_criada, plataforma::texto_utf8(saida), e.code());
  }
  if (!fs::is_directory(saida)) {
    throw plataforma::ErroFalha(plataforma::TipoFalha::saida_nao_e_pasta,
                                plataforma::texto_utf8(saida));
  }
  // A folder that cannot take a file would fail every image after compositing it: found out here
  // with one file created and removed. The probe is named like our temporaries, so a kill between
  // the two steps leaves nothing the next run does not clear.
  try {
    const plataforma::ArquivoTemporario sonda =
        plataforma::criar_temporario(saida, PREFIXO_TEMPORARIO, SUFIXO_TEMPORARIO);
    std::fclose(sonda.arquivo);
    std::error_code ec;
    fs::remove(sonda.caminho, ec);
  } catch (const plataforma::ErroFalha& e) {
    plataforma::Falha falha{plataforma::TipoFalha::saida_sem_gravacao,
                            plataforma::texto_utf8(saida)};
    falha.sistema = e.falha().sistema;
    throw plataforma::ErroFalha(std::move(falha));
  }
  const auto inicio = fs::file_time_type::clock::now();
  plataforma::remover_temporarios_orfaos(saida, PREFIXO_TEMPORARIO, SUFIXO_TEMPORARIO, inicio);
  std::error_code ec;
  for (fs::directory_iterator it(saida, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2) && !it->is_symlink(e2)) {
      plataforma::remover_temporarios_orfaos(it->path(), PREFIXO_TEMPORARIO, SUFIXO_TEMPORARIO,
                                             inicio);
    }
  }
}

// The rectangles of an output that its placed images can change.
std::vector<Retangulo> tocados_por(const Postos& postos) {
  std::vector<Retangulo> tocados;
  for (const auto& [c, campo] : postos) {
    // Folds can move ink out of the placed rectangle by up to their reach.
    const int a = campo ? campo->alcance() : 0;
    tocados.push_back(
        {c->x() - a, c->y() - a, c->x() + c->largura() + a, c->y() + c->altura() + a});
  }
  return tocados;
}

// Writes the output from the photo's blocks, remaking those under the placed images. False when
// that failed: the caller then encodes the whole image, so that trying the shortcut never costs an
// image (a failure of the disk shows again there, with its own message).
bool gravar_por_blocos(const fs::path& destino, const Mockup& mockup, const Postos& postos,
                       const FonteLinhas& fonte) {
  const std::vector<Retangulo> tocados = tocados_por(postos);
  try {
    gravar_imagem(destino, [&](std::FILE* arquivo) {
      gravar_jpeg_blocos(arquivo, *mockup.blocos, mockup.base, tocados, fonte);
    });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Lote::Lote(const std::vector<std::string>& mockups, const std::vector<Area>& slots,
           const std::string& saida, const OpcoesLote& opcoes)
    : mockups_(mockups), op_(opcoes), saida_(plataforma::caminho_fs(saida)) {
  // The output folder comes first: it exists even when the run fails in any later step.
  preparar_pasta_de_saida(saida_);
  formato_ = opcoes.fmt;
  verificar_planilha(slots, op_.planilha.get(), op_.coluna_nome);
  plano_ = _preparar(slots, op_.planilha.get(), op_.coluna_nome);
  avisar_planilha();
  for (const auto& [pasta, lista] : plano_.arts_por_pasta) {
    if (lista.empty()) {
      throw plataforma::ErroFalha(plataforma::TipoFalha::pasta_de_artes_vazia, pasta);
    }
  }
  // The whole plan is named before any image, so clashing names are numbered the same way however
  // much of it this run (or this part of a split batch) makes.
  nomes_ = nomes_do_lote(mockups_, plano_, op_.fmt, op_.nomeacao, op_.agrupar_por_arte);
  total_ = static_cast<int>(op_.parte.imagens(static_cast<long long>(mockups_.size()), plano_.N));
  carregar_logos();
  for (auto& [pasta, lista] : plano_.arts_por_pasta) lista.resize(plano_.N);
}

// Runs on the generation thread or a pool worker: true the first time a file is found cut short.
bool Lote::primeira_vez_cortada(const std::string& caminho) {
  std::lock_guard trava(mutex_cortes_);
  return cortes_ditos_.insert(caminho).second;
}

// Runs on the generation thread.
void Lote::avisar_corte(const std::string& caminho, const ImagemAberta& img) {
  if (!img.cortada() || !primeira_vez_cortada(caminho)) return;
  ++contagem_.avisos;
  avisar(TipoEvento::arquivo_cortado, nome_arquivo(caminho), linhas_faltando(img));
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
  std::set<std::string> ditas;
  for (const auto& area : plano_.textos) {
    if (!area.texto) continue;
    std::string familia = familia_da_fonte(*area.texto);
    if (ditas.insert(familia).second) avisar(TipoEvento::fonte_usada, std::move(familia));
  }
}

void Lote::carregar_logos() {
  std::set<std::string> ausentes;
  auto carregar = [&](const std::string& caminho) {
    std::error_code ec;
    if (caminho.empty() || imgs_logos_.contains(caminho)) return;
    if (!fs::is_regular_file(plataforma::caminho_fs(caminho), ec)) {
      // Made without it, but never silently.
      if (ausentes.insert(caminho).second) {
        ++contagem_.avisos;
        avisar(TipoEvento::logo_ausente, caminho);
      }
      return;
    }
    // A logo that exists but cannot be decoded fails the whole run here, before any image.
    try {
      const ImagemAberta aberta = abrir_imagem(caminho, Acesso::aleatorio, Uso::arte);
      imgs_logos_[caminho] = std::make_shared<const Imagem>(aberta.decodificar());
      avisar_corte(caminho, aberta);
    } catch (const std::exception& e) {
      throw ErroImagem(plataforma::Falha{plataforma::TipoFalha::logo_ilegivel, caminho}.com_causa(
          plataforma::falha_de(e)));
    }
  };
  for (const auto& area : plano_.fixos) {
    carregar(area.fonte());
    if (area.por_mockup) {
      for (const auto& [mockup, logo] : *area.por_mockup) carregar(logo);
    }
  }
}

ContagemLote Lote::rodar() {
  const bool sequencial = op_.limite.has_value() || !op_.paralelo;
  if (sequencial) {
    caminho_sequencial();
  } else {
    caminho_paralelo();
  }
  return contagem_;
}

// Runs on the generation thread. Null when the photo is missing or broken (and said in the log);
// its `imagens` are then counted as never made.
std::shared_ptr<const Mockup> Lote::carregar_mockup(const std::string& caminho, int imagens,
                                                    bool so_uma) {
  if (plataforma::examinar_arquivo(plataforma::caminho_fs(caminho)).tipo ==
      plataforma::TipoArquivo::ausente) {
    avisar(TipoEvento::mockup_ausente, nome_arquivo(caminho));
    contagem_.sem_mockup += imagens;
    if (!contagem_.primeira_falha && imagens > 0) {
      contagem_.primeira_falha = {nome_arquivo(caminho),
                                  {plataforma::TipoFalha::mockup_nao_encontrado}};
    }
    return nullptr;
  }
  try {
    const ImagemAberta foto = abrir_imagem(caminho, Acesso::sequencial, Uso::foto);
    auto mockup = std::make_shared<Mockup>();
    mockup->ultimo = caminho == mockups_.back();
    // Copying the photo's blocks stands in for encoding only when the output has the photo's own
    // pixels (not shrunk by the cap) as JPEG, and the photo is at least as fine as asked for.
    // The coefficients are read on a thread of their own while the pixels are decoded here: the
    // workers wait for both. Reading every coefficient of the photo costs more than encoding one
    // image whole, so a run that stops after one image of it (the one-image test) encodes whole.
    const bool sem_corte = op_.max_saida_mp <= 0 || foto.pixels() <= op_.max_saida_mp;
    std::future<std::unique_ptr<const BlocosJpeg>> blocos;
    if (op_.copiar_blocos_jpeg && formato_ == FormatoSaida::jpeg && sem_corte && !so_uma) {
      blocos = std::async(std::launch::async, [this, caminho] {
        return ler_blocos_jpeg(caminho, op_.qual, op_.cancelar);
      });
    }
    mockup->base = materializar(limitar_saida(foto.rgba(), op_.max_saida_mp));
    if (blocos.valid()) mockup->blocos = blocos.get();
    if (mockup->blocos && (mockup->blocos->largura() != mockup->base.largura() ||
                           mockup->blocos->altura() != mockup->base.altura())) {
      mockup->blocos.reset();
    }
    if (formato_ == FormatoSaida::jpeg) {
      mockup->faixas =
          std::make_unique<FaixasJpeg>(mockup->base.largura(), mockup->base.altura(), op_.qual);
    }
    colocados_.novo_mockup();
    return mockup;
  } catch (const std::exception& e) {
    avisar(TipoEvento::mockup_defeituoso, nome_arquivo(caminho), plataforma::falha_de(e));
    contagem_.sem_mockup += imagens;
    if (!contagem_.primeira_falha && imagens > 0) {
      contagem_.primeira_falha = {nome_arquivo(caminho), plataforma::falha_de(e)};
    }
    return nullptr;
  }
}

// Runs on the generation thread, once per mockup before its first image.
void Lote::avisar_caminho(const Mockup& mockup, const std::string& caminho) const {
  avisar(mockup.blocos ? TipoEvento::blocos_copiados : TipoEvento::recodificada,
         nome_arquivo(caminho));
}

NomeSaida Lote::_nome_para(std::size_t m, int i) const {
  const NomePlanejado& planejado =
      nomes_[m * static_cast<std::size_t>(plano_.N) + static_cast<std::size_t>(i)];
  NomeSaida nome;
  nome.arquivo = planejado.arquivo;
  nome.numero = planejado.numero;
  nome.pasta_grupo =
      planejado.grupo.empty() ? saida_ : saida_ / plataforma::caminho_fs(planejado.grupo);
  nome.caminho = nome.pasta_grupo / plataforma::caminho_fs(nome.arquivo);
  return nome;
}

// Output row y: straight from the shared base where no placed image touches it, else the base's
// row in `linha` with the placed images blended in, in drawing order. Both ways of writing an
// output take their rows from here. Runs on a pool worker or on the generation thread.
const std::uint8_t* Lote::linha_composta(const Imagem& base, const Postos& postos, int y,
                                         std::vector<std::uint8_t>& linha) const {
  const int w = base.largura();
  bool tocada = false;
  for (const auto& [c, campo] : postos) {
    const auto [y0, y1] = c->linhas(base.altura(), campo.get());
    if (y < y0 || y >= y1) continue;
    if (!tocada) std::memcpy(linha.data(), base.linha(y), linha.size());
    tocada = true;
    if (campo) {
      c->compor_linha(linha.data(), y, w, *campo);
    } else {
      c->compor_linha(linha.data(), y, w);
    }
  }
  return tocada ? linha.data() : base.linha(y);
}

// Runs on a pool worker (parallel path) or on the generation thread (sequential path).
Resultado Lote::_fazer_um(const Mockup& mockup, int i, const NomeSaida& nome,
                          const std::string& mockup_nome) {
  const Imagem& base = mockup.base;
  if (cancelado()) return {Status::cancel, nome.arquivo, {}, nome.numero};
  std::error_code ec;
  if (op_.pular_existentes && fs::exists(nome.caminho, ec))
    return {Status::skip, nome.arquivo, {}, nome.numero};
  std::vector<Corte> cortes;
  try {
    if (op_.agrupar_por_arte) fs::create_directories(nome.pasta_grupo);
    const int w = base.largura();
    const int h = base.altura();
    Postos postos;
    int indice = 0;  // the area's place in the plan, which names its realism field
    for (const auto& area : plano_.fixos) {
      ++indice;
      const std::string logo = _logo_para_mockup(area, mockup_nome);
      const auto it = imgs_logos_.find(logo);
      if (it == imgs_logos_.end()) continue;  // a logo that names no file is left out
      postos.push_back(posto_de(
          mockup, indice, area,
          colocados_.obter(
              chave_colocado(logo, area, w, h),
              [&] { return colocar(it->second->como_vips(), area, w, h); }, !mockup.ultimo)));
    }
    for (const auto& area : plano_.artes) {
      ++indice;
      const std::string arte = plano_.arte_da_linha(area, i);
      postos.push_back(posto_de(
          mockup, indice, area,
          colocados_.obter(
              chave_colocado(arte, area, w, h),
              [&] {
                const ImagemAberta aberta = abrir_imagem(arte, Acesso::sequencial, Uso::arte);
                if (aberta.cortada() && primeira_vez_cortada(arte)) {
                  cortes.push_back({nome_arquivo(arte), linhas_faltando(aberta)});
                }
                return colocar(aberta.rgba(), area, w, h);
              },
              !mockup.ultimo)));
    }
    // A row's words are kept like an artwork: the next mockup of the same size places them again,
    // and numbers repeat within a team.
    for (const auto& area : plano_.textos) {
      ++indice;
      const std::string texto = plano_.texto_da_linha(area, i);
      if (texto.empty()) continue;
      const std::string chave = "\ntexto " + std::to_string(indice) + "\n" + texto;
      postos.push_back(posto_de(
          mockup, indice, area,
          colocados_.obter(
              chave_colocado(chave, area, w, h),
              [&] { return colocar_texto(plano_, area, i, w, h).value(); }, !mockup.ultimo)));
    }
    std::vector<std::uint8_t> linha(static_cast<std::size_t>(w) * 4);
    const FonteLinhas fonte = [&](int y) { return linha_composta(base, postos, y, linha); };
    if (!mockup.blocos || !gravar_por_blocos(nome.caminho, mockup, postos, fonte)) {
      if (mockup.faixas) {
        const std::vector<Retangulo> tocados = tocados_por(postos);
        gravar_imagem(nome.caminho,
                      [&](std::FILE* arquivo) { mockup.faixas->gravar(arquivo, tocados, fonte); });
      } else {
        gravar_imagem(nome.caminho, formato_, w, h, fonte, op_.qual);
      }
    }
  } catch (const std::exception& e) {
    return {Status::erro, nome.arquivo, plataforma::falha_de(e), nome.numero, std::move(cortes)};
  }
  return {Status::ok, nome.arquivo, {}, nome.numero, std::move(cortes)};
}

// The field is read from the clean photo, once per mockup and area, and grown when a design lands
// outside it.
Posto Lote::posto_de(const Mockup& mockup, int indice, const Area& area,
                     std::shared_ptr<const Colocado> colocado) const {
  Posto p{std::move(colocado), nullptr};
  if (realismo_de(area) <= 0) return p;
  const Imagem& foto = mockup.base;
  p.campo = mockup.campos.obter(foto, indice, area,
                                regiao_do_campo(*p.colocado, area, foto.largura(), foto.altura()));
  return p;
}

// Runs on the generation thread.
void Lote::_contabiliza(const Resultado& r) {
  if (r.status == Status::cancel) return;
  for (const Corte& c : r.cortes) {
    ++contagem_.avisos;
    avisar(TipoEvento::arquivo_cortado, c.arquivo, c.falta);
  }
  if (r.numero > 0) ++contagem_.renomeadas;
  EventoLote e{TipoEvento::gravada, r.arquivo, {}};
  e.numero = r.numero;
  switch (r.status) {
    case Status::erro:
      ++contagem_.falhas;
      if (!contagem_.primeira_falha) contagem_.primeira_falha = {r.arquivo, r.motivo};
      e.tipo = TipoEvento::falhou;
      e.motivo = r.motivo;
      break;
    case Status::skip:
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
void Lote::_submeter(Pool& pool, std::shared_ptr<const Mockup> mockup, std::size_t m, int i,
                     const std::string& mockup_nome) {
  pool.submeter(
      [this, base = std::move(mockup), i, nome = _nome_para(m, i), mockup_nome]() mutable {
        Resultado r;
        try {
          r = _fazer_um(*base, i, nome, mockup_nome);
        } catch (const std::exception& e) {  // a query's own failure
          r = {Status::erro, nome.arquivo, plataforma::falha_de(e), nome.numero};
        } catch (...) {  // anything else would end the program from a pool thread
          r = {Status::erro, nome.arquivo, {plataforma::TipoFalha::desconhecida}, nome.numero};
        }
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
  for (const auto& r : prontos) _contabiliza(r);
  prontos.clear();
}

void Lote::caminho_sequencial() {
  for (std::size_t m = 0; m < mockups_.size(); ++m) {
    // A part that has no image of this photo does not decode it.
    if (imagens_do_mockup(m) == 0) continue;
    const bool so_uma = op_.limite && *op_.limite > 0 &&
                        std::min(imagens_do_mockup(m), *op_.limite - contagem_.contadas()) == 1;
    const auto base = carregar_mockup(mockups_[m], imagens_do_mockup(m), so_uma);
    if (!base) continue;
    const std::string mockup_nome = nome_curto(mockups_[m]);
    bool primeira = true;
    for (int i = 0; i < plano_.N; ++i) {
      if (!na_parte(m, i)) continue;
      esperar_pausa();
      if (cancelado()) {
        avisar(TipoEvento::cancelado);
        return;
      }
      if (primeira) avisar_caminho(*base, mockups_[m]);
      primeira = false;
      _contabiliza(_fazer_um(*base, i, _nome_para(m, i), mockup_nome));
      if (op_.limite && *op_.limite != 0 && contagem_.contadas() >= *op_.limite) return;
    }
  }
}

void Lote::caminho_paralelo() {
  const int workers = numero_de_workers();
  const int teto = workers + 2;
  // Declared after everything its jobs read, so it is destroyed (waiting for them) first.
  Pool pool(workers);
  for (std::size_t m = 0; m < mockups_.size(); ++m) {
    if (cancelado()) break;
    if (imagens_do_mockup(m) == 0) continue;
    esperar_pausa();
    if (cancelado()) break;
    auto base = carregar_mockup(mockups_[m], imagens_do_mockup(m));
    if (!base) continue;
    if (plano_.N > 0) avisar_caminho(*base, mockups_[m]);
    const std::string mockup_nome = nome_curto(mockups_[m]);
    int proximo = 0;
    int em_voo = 0;
    auto completar = [&] {
      for (; em_voo < teto && proximo < plano_.N; ++proximo) {
        if (!na_parte(m, proximo)) continue;
        _submeter(pool, base, m, proximo, mockup_nome);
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
      if (proximo < plano_.N) esperar_pausa();
      if (!cancelado()) completar();
    }
    base.reset();
    if (cancelado()) {
      avisar(TipoEvento::cancelado);
      break;
    }
  }
}

}  // namespace

void verificar_pasta_de_saida(const std::string& saida) {
  preparar_pasta_de_saida(plataforma::caminho_fs(saida));
}

ContagemLote gerar_lote(const std::vector<std::string>& mockups, const std::vector<Area>& slots,
                        const std::string& saida, const OpcoesLote& opcoes) {
  Lote lote(mockups, slots, saida, opcoes);
  return lote.rodar();
}

}  // namespace engine
