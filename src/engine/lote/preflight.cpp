// Preflight analysis of a batch: counts, missing mockups, unequal art folders, output already
// there.
#include "engine/lote/preflight.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/caracteres.h"
#include "engine/entrada/imagem.h"
#include "engine/geometria_area.h"
#include "engine/psd/foto_psd.h"
#include "engine/psd/leitura_psd.h"
#include "plataforma/arquivos.h"
#include "plataforma/plataforma.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Something exists at the path (a folder counts); an error while looking counts as nothing there.
bool existe(const std::string& caminho) {
  std::error_code ec;
  return fs::exists(plataforma::caminho_fs(caminho), ec);
}

// A path that names no regular file (missing, a folder, a FIFO, a device, a broken link).
bool sem_arquivo(const std::string& caminho) {
  std::error_code ec;
  return !fs::is_regular_file(plataforma::caminho_fs(caminho), ec);
}

// Width and height from an image file's header; nothing as for pixels_do_cabecalho.
std::optional<std::pair<int, int>> medidas_do_cabecalho(const std::string& caminho) {
  try {
    if (psd::eh_psd(caminho)) {
      const psd::DocumentoPsd doc = psd::cabecalho_psd(caminho);
      return std::pair{doc.largura, doc.altura};
    }
    const ImagemAberta img = abrir_imagem(caminho);
    return std::pair{img.largura(), img.altura()};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// True when nothing of `area` can land on a photo of largura x altura: the quadrilateral it is
// seen on lies wholly beyond one of the photo's edges.
bool fora_da_foto(const Area& area, int largura, int altura) {
  const Quadrilatero q = cantos_na_foto(area, largura, altura);
  double x_min = q[0].x, x_max = q[0].x, y_min = q[0].y, y_max = q[0].y;
  for (const PontoP& p : q) {
    x_min = std::min(x_min, p.x), x_max = std::max(x_max, p.x);
    y_min = std::min(y_min, p.y), y_max = std::max(y_max, p.y);
  }
  return x_max <= 0 || y_max <= 0 || x_min >= largura || y_min >= altura;
}

// The folders the batch reads its photos and designs from.
std::vector<std::string> pastas_de_entrada(const Plano& plano) {
  std::vector<std::string> pastas;
  for (const std::string& m : plano.mockups) {
    pastas.push_back(plataforma::texto_utf8(plataforma::caminho_fs(m).parent_path()));
  }
  for (const Area& a : plano.artes) {
    if (a.fonte().empty()) continue;
    std::error_code ec;
    const auto fonte = plataforma::caminho_fs(a.fonte());
    pastas.push_back(
        plataforma::texto_utf8(fs::is_directory(fonte, ec) ? fonte : fonte.parent_path()));
  }
  return pastas;
}

bool saida_nas_entradas(const Plano& plano, const std::string& saida) {
  if (saida.empty()) return false;
  const auto id_saida = plataforma::identidade_arquivo(plataforma::caminho_fs(saida));
  if (!id_saida) return false;
  for (const std::string& pasta : pastas_de_entrada(plano)) {
    // "" is a file's folder when its path has none: the current folder.
    const auto id =
        plataforma::identidade_arquivo(plataforma::caminho_fs(pasta.empty() ? "." : pasta));
    if (id == id_saida) return true;
  }
  return false;
}

}  // namespace

std::optional<Inercia> inercia_da_area(const Area& a) {
  if (a.tipo == TipoArea::outro) return Inercia::tipo_desconhecido;
  // Written so that a NaN edge or width counts as wrong too.
  if (!(a.x0 <= a.x1) || !(a.y0 <= a.y1)) return Inercia::caixa_invertida;
  if (a.x0 == a.x1 || a.y0 == a.y1) return Inercia::caixa_vazia;
  if (!(a.larg > 0)) return Inercia::largura;
  return std::nullopt;
}

std::string nome_exibicao_pasta(std::string_view pasta) {
  std::string_view t = pasta;
  while (!t.empty() && (t.back() == '/' || t.back() == '\\')) t.remove_suffix(1);
  // Both separators on every platform: a model saved on Windows names its folders with "\".
  std::size_t inicio = t.find_last_of("/\\");
  inicio = inicio == std::string_view::npos ? 0 : inicio + 1;
  // "C:" and "C:foo" as a Windows path: the drive is not a folder name.
  if (inicio == 0 && t.size() >= 2 && t[1] == ':' &&
      ((t[0] >= 'A' && t[0] <= 'Z') || (t[0] >= 'a' && t[0] <= 'z'))) {
    inicio = 2;
  }
  std::string_view nome = t.substr(inicio);
  return std::string(nome.empty() ? pasta : nome);
}

std::int64_t _imagens_em(const std::string& pasta) {
  if (pasta.empty()) return 0;
  std::error_code ec;
  const fs::path raiz = plataforma::caminho_fs(pasta);
  if (!fs::is_directory(raiz, ec)) return 0;

  // Our own stack instead of recursive_directory_iterator: a sub-folder that cannot be opened must
  // be passed over, and that iterator leaves its state unspecified after such an error.
  std::int64_t n = 0;
  std::vector<fs::path> pendentes{raiz};
  while (!pendentes.empty()) {
    const fs::path atual = std::move(pendentes.back());
    pendentes.pop_back();
    fs::directory_iterator it(atual, fs::directory_options::skip_permission_denied, ec);
    if (ec) continue;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const fs::directory_entry& e = *it;
      std::error_code ec_tipo;
      if (e.is_directory(ec_tipo)) {
        // A link to a folder is listed as a folder but not walked into.
        if (!e.is_symlink(ec_tipo)) pendentes.push_back(e.path());
        continue;
      }
      if (eh_imagem(plataforma::texto_utf8(e.path().filename()))) ++n;
    }
  }
  return n;
}

std::optional<std::int64_t> pixels_do_cabecalho(const std::string& caminho) {
  if (psd::eh_psd(caminho)) {
    const auto medidas = medidas_do_cabecalho(caminho);
    if (!medidas) return std::nullopt;
    return static_cast<std::int64_t>(medidas->first) * medidas->second;
  }
  try {
    // The opened image holds its file until it is released, which is at the end of this block.
    const ImagemAberta img = abrir_imagem(caminho);
    return img.pixels();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

RelatorioLote analisar_lote(const Plano& plano, const std::string& saida) {
  RelatorioLote r;
  const std::vector<std::string>& mockups = plano.mockups;
  const std::vector<Area>& slots = plano.areas;
  r.n_por_arte = plano.N;
  if (plano.planilha) {
    r.por_linhas = true;
    r.linhas_com_vazias = linhas_com_celulas_vazias(slots, *plano.planilha, plano.N);
    r.planilha_sem_linhas = plano.planilha->linhas() == 0;
  }
  for (const auto& [pasta, imagens] : plano.arts_por_pasta) {
    if (!imagens.empty()) continue;
    const plataforma::EstadoArquivo estado =
        plataforma::examinar_arquivo(plataforma::caminho_fs(pasta));
    plataforma::CausaSistema causa;
    if (estado.tipo == plataforma::TipoArquivo::regular) {
      causa.motivo = plataforma::MotivoSistema::caminho_sem_pasta;
    } else if (estado.tipo != plataforma::TipoArquivo::pasta) {
      causa = estado.causa();
    }
    r.pastas_sem_artes.emplace_back(pasta, causa);
  }

  if (plano.N != 0) {
    for (const auto& [pasta, imagens] : plano.arts_por_pasta) {
      const int n = static_cast<int>(imagens.size());
      if (n <= plano.N) continue;
      const std::string nome = nome_exibicao_pasta(pasta);
      auto it = std::find_if(r.desiguais.begin(), r.desiguais.end(),
                             [&nome](const auto& par) { return par.first == nome; });
      if (it == r.desiguais.end()) {
        r.desiguais.emplace_back(nome, n);
      } else {
        it->second = n;
      }
    }
  }

  if (const int fora = plano.linhas_fora(); fora > 0) {
    r.linhas_fora = fora;
    r.primeira_linha_fora = plano.N + 1;
    for (int i = plano.N; i < plano.N + std::min(fora, 4); ++i) {
      r.nomes_fora.push_back(plano.nome_da_linha(i));
    }
    r.pasta_curta = nome_exibicao_pasta(plano.pasta_mais_curta());
    r.artes_na_pasta_curta = plano.N;
  }
  r.saida_nas_entradas = saida_nas_entradas(plano, saida);

  for (const std::string& m : mockups) {
    if (!existe(m)) {
      r.mockups_faltando.push_back(nome_arquivo(m));
      continue;
    }
    ++r.mockups_ok;
    const auto medidas = medidas_do_cabecalho(m);
    if (!medidas) continue;
    const auto [largura, altura] = *medidas;
    const TamanhoSaida saida_da_foto = tamanho_saida(largura, altura, plano.lado_maior);
    r.maior_mp = std::max(r.maior_mp,
                          static_cast<std::int64_t>(saida_da_foto.largura) * saida_da_foto.altura);
    for (const Area& a : slots) {
      if (!inercia_da_area(a) && fora_da_foto(a, largura, altura)) {
        r.areas_fora.push_back({a.nome, nome_arquivo(m)});
      }
    }
  }
  bool alguma_util = false;
  for (const Area& a : slots) {
    const auto inercia = inercia_da_area(a);
    if (inercia) {
      r.areas_inertes.push_back({a.nome, *inercia});
    } else {
      alguma_util = true;
    }
    if (a.tipo != TipoArea::fixo) continue;
    auto faltando = [&r](const std::string& logo) {
      if (logo.empty() || !sem_arquivo(logo)) return;
      if (std::find(r.logos_faltando.begin(), r.logos_faltando.end(), logo) ==
          r.logos_faltando.end()) {
        r.logos_faltando.push_back(logo);
        const plataforma::EstadoArquivo estado =
            plataforma::examinar_arquivo(plataforma::caminho_fs(logo));
        if (estado.tipo != plataforma::TipoArquivo::ausente) r.causas_logos[logo] = estado.causa();
      }
    };
    faltando(a.fonte());
    if (a.por_mockup) {
      for (const auto& [mockup, logo] : *a.por_mockup) faltando(logo);
    }
  }
  r.sem_area_util = !alguma_util;
  r.total = r.sem_area_util ? 0 : static_cast<std::int64_t>(r.mockups_ok) * r.n_por_arte;
  r.saida_mp = std::min(r.maior_mp, MAX_SAIDA_MP);
  r.reduz_saida = r.maior_mp > r.saida_mp;
  r.ja_existem = _imagens_em(saida);
  return r;
}

int linhas_com_celulas_vazias(const std::vector<Area>& slots, const Planilha& planilha,
                              int linhas) {
  std::vector<std::size_t> usadas;
  for (const Area& a : slots) {
    std::optional<std::size_t> c;
    if (a.tipo == TipoArea::texto && a.texto) c = planilha.coluna(a.texto->coluna);
    if (a.tipo == TipoArea::arte && a.coluna_arte) c = planilha.coluna(*a.coluna_arte);
    if (c) usadas.push_back(*c);
  }
  int n = 0;
  const auto total =
      std::min<std::size_t>(planilha.linhas(), static_cast<std::size_t>(std::max(0, linhas)));
  for (std::size_t l = 0; l < total; ++l) {
    for (std::size_t c : usadas) {
      if (aparar(planilha.celula(l, c)).empty()) {
        ++n;
        break;
      }
    }
  }
  return n;
}

}  // namespace engine
