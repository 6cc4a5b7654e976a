// The reader: header, layer records, channel data, the merged image. Sizes the file declares are
// checked against what holds them and against the pixel budget before anything is allocated.
#include "engine/psd/leitura_psd.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "engine/entrada/imagem.h"
#include "engine/psd/canais_psd.h"
#include "engine/psd/descritor_psd.h"
#include "plataforma/arquivos.h"
#include "plataforma/plataforma.h"

namespace engine::psd {

using plataforma::Falha;
using plataforma::TipoFalha;

void recusar(TipoFalha tipo, std::int64_t numero, std::int64_t limite) {
  Falha f{tipo};
  f.numero = numero;
  f.limite = limite;
  throw ErroPsd(std::move(f));
}

namespace {

ModoMistura modo_da_chave(const std::string& k) {
  static const std::pair<const char*, ModoMistura> tabela[] = {
      {"pass", ModoMistura::passagem},
      {"norm", ModoMistura::normal},
      {"dark", ModoMistura::escurecer},
      {"mul ", ModoMistura::multiplicacao},
      {"idiv", ModoMistura::superexposicao_de_cores},
      {"lbrn", ModoMistura::superexposicao_linear},
      {"lite", ModoMistura::clarear},
      {"scrn", ModoMistura::tela},
      {"div ", ModoMistura::subexposicao_de_cores},
      {"lddg", ModoMistura::subexposicao_linear},
      {"over", ModoMistura::sobrepor},
      {"sLit", ModoMistura::luz_suave},
      {"hLit", ModoMistura::luz_direta},
      {"diff", ModoMistura::diferenca},
      {"smud", ModoMistura::exclusao},
      {"hue ", ModoMistura::matiz},
      {"sat ", ModoMistura::saturacao},
      {"colr", ModoMistura::cor},
      {"lum ", ModoMistura::luminosidade},
  };
  for (const auto& [chave, modo] : tabela)
    if (k == chave) return modo;
  return ModoMistura::nao_aceito;
}

// Keys of the layers that change the colours under them rather than draw pixels.
bool chave_de_ajuste(const std::string& k) {
  static const std::set<std::string> chaves = {"levl", "curv", "brit", "blnc", "hue ", "hue2",
                                               "selc", "mixr", "grdm", "thrs", "post", "nvrt",
                                               "vibA", "phfl", "expA", "clrL", "blwh", "CgEd"};
  return chaves.contains(k);
}

// In the large-document variant these blocks have 8-byte lengths.
bool bloco_largo(const std::string& k) {
  static const std::set<std::string> chaves = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16",
                                               "Mt32", "Mtrn", "Alph", "FMsk", "lnk2",
                                               "FEid", "FXid", "PxSD"};
  return chaves.contains(k);
}

struct CanalDeclarado {
  std::int16_t id;
  std::uint64_t tamanho;
};

// A layer record as the file lists it, before the tree is built.
struct Registro {
  Camada camada;
  std::vector<CanalDeclarado> canais;
  std::uint32_t divisor = 0;  // 1 or 2: a group's top (its own record); 3: a group's bottom end
  bool descartada = false;    // left out of the tree (an adjustment layer, another fill)
};

std::string latin1_para_utf8(std::span<const std::uint8_t> b) {
  std::string s;
  for (std::uint8_t c : b) {
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else {
      s += static_cast<char>(0xC0 | c >> 6);
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

Retangulo retangulo(Bytes& b) {
  Retangulo r;
  r.y0 = b.i32();
  r.x0 = b.i32();
  r.y1 = b.i32();
  r.x1 = b.i32();
  return r;
}

// A box the layer declares: its pixels are limited as an image's; a box upside down is none.
void conferir_caixa(Retangulo& r) {
  if (r.vazio()) {
    r.x1 = r.x0, r.y1 = r.y0;
    return;
  }
  const std::int64_t px = r.largura() * r.altura();
  if (r.largura() > 2 * GUARDA_PIXELS || r.altura() > 2 * GUARDA_PIXELS || px > 2 * GUARDA_PIXELS)
    recusar(TipoFalha::imagem_grande_demais, px, 2 * GUARDA_PIXELS);
}

void ler_cor_solida(Bytes b, Camada& c) {
  b.u32();  // the descriptor's version
  const ValorDescritor d = ler_descritor(b);
  if (const ValorDescritor* cor = d.membro("Clr ")) {
    c.cor_solida = {cor->numero_de("Rd  ") / 255, cor->numero_de("Grn ") / 255,
                    cor->numero_de("Bl  ") / 255};
  }
  c.tipo = TipoCamada::cor_solida;
}

std::array<Ponto, 4> cantos_de(const std::vector<double>& v) {
  std::array<Ponto, 4> c{};
  for (int i = 0; i < 4 && 2 * i + 1 < static_cast<int>(v.size()); ++i)
    c[i] = {v[2 * i], v[2 * i + 1]};
  return c;
}

std::vector<double> numeros_da_lista(const ValorDescritor* lista) {
  std::vector<double> v;
  if (lista)
    for (const auto& i : lista->itens) v.push_back(i.numero);
  return v;
}

// The warp of a placed layer: a custom mesh, a preset style, or none.
void ler_deformacao(const ValorDescritor& warp, ObjetoInteligente& o) {
  const ValorDescritor* estilo = warp.membro("warpStyle");
  const std::string nome = estilo ? estilo->texto : "warpNone";
  if (nome == "warpNone") return;
  if (nome != "warpCustom") {
    o.deformacao_predefinida = true;
    return;
  }
  const ValorDescritor* env = warp.membro("customEnvelopeWarp");
  const ValorDescritor* pontos = env ? env->membro("meshPoints") : nullptr;
  const ValorDescritor* h = pontos ? pontos->membro("Hrzn") : nullptr;
  const ValorDescritor* v = pontos ? pontos->membro("Vrtc") : nullptr;
  if (!h || !v || h->numeros.size() != 16 || v->numeros.size() != 16) {
    o.deformacao_predefinida = true;  // a finer mesh than 4 x 4: drawn by its corners
    return;
  }
  std::array<Ponto, 16> malha{};
  for (int i = 0; i < 16; ++i) malha[i] = {h->numeros[i], v->numeros[i]};
  // A mesh still at its rest position is no warp.
  const ValorDescritor* limites = warp.membro("bounds");
  bool parado = limites != nullptr;
  if (limites) {
    const double x0 = limites->numero_de("Left"), y0 = limites->numero_de("Top ");
    const double x1 = limites->numero_de("Rght"), y1 = limites->numero_de("Btom");
    for (int i = 0; i < 16 && parado; ++i) {
      const Ponto p{x0 + (x1 - x0) * (i % 4) / 3.0, y0 + (y1 - y0) * (i / 4) / 3.0};
      parado = std::abs(p.x - malha[i].x) < 1e-6 && std::abs(p.y - malha[i].y) < 1e-6;
    }
  }
  if (!parado) o.malha = malha;
}

// 'SoLd': everything in one descriptor.
void ler_objeto(Bytes b, Camada& c) {
  if (b.chave() != "soLD") return;
  b.u32(), b.u32();  // versions
  const ValorDescritor d = ler_descritor(b);
  ObjetoInteligente o;
  if (const ValorDescritor* id = d.membro("Idnt")) o.id_unico = id->texto;
  // The corners in perspective when the file has them; the others are their affine part.
  std::vector<double> cantos = numeros_da_lista(d.membro("nonAffineTransform"));
  if (cantos.size() != 8) cantos = numeros_da_lista(d.membro("Trnf"));
  o.cantos = cantos_de(cantos);
  if (const ValorDescritor* tam = d.membro("Sz  ")) {
    o.largura = tam->numero_de("Wdth");
    o.altura = tam->numero_de("Hght");
  }
  if (const ValorDescritor* w = d.membro("quiltWarp"))
    ler_deformacao(*w, o);
  else if (const ValorDescritor* w2 = d.membro("warp"))
    ler_deformacao(*w2, o);
  c.tipo = TipoCamada::objeto_inteligente;
  c.objeto = std::move(o);
}

// 'PlLd', the older block: the corners, and the size only through the warp's bounds.
void ler_objeto_antigo(Bytes b, Camada& c) {
  if (b.chave() != "plcL") return;
  b.u32();
  const std::uint8_t n = b.u8();
  const auto id = b.ler(n);
  b.u32(), b.u32(), b.u32(), b.u32();  // page, pages, anti-aliasing, kind
  ObjetoInteligente o;
  o.id_unico = latin1_para_utf8(id);
  std::vector<double> v(8);
  for (double& x : v) x = b.f64();
  o.cantos = cantos_de(v);
  b.u32(), b.u32();
  const ValorDescritor warp = ler_descritor(b);
  if (const ValorDescritor* lim = warp.membro("bounds")) {
    o.largura = lim->numero_de("Rght") - lim->numero_de("Left");
    o.altura = lim->numero_de("Btom") - lim->numero_de("Top ");
  }
  ler_deformacao(warp, o);
  c.tipo = TipoCamada::objeto_inteligente;
  c.objeto = std::move(o);
}

struct Contexto {
  bool psb = false;
  int bits = 8;
  std::vector<Aviso>& avisos;
  std::int64_t max_bytes = MAX_BYTES_PSD;
};

Registro ler_registro(Bytes& b, Contexto& ctx) {
  Registro r;
  Camada& c = r.camada;
  c.caixa = retangulo(b);
  conferir_caixa(c.caixa);
  const std::uint16_t ncanais = b.u16();
  if (ncanais > MAX_CANAIS_PSD) recusar(TipoFalha::psd_contagem_demais, ncanais, MAX_CANAIS_PSD);
  for (int i = 0; i < ncanais; ++i) {
    const std::int16_t id = b.i16();
    r.canais.push_back({id, b.tamanho(ctx.psb)});
  }
  if (b.chave() != "8BIM") recusar(TipoFalha::psd_dados_corrompidos, b.pos());
  const std::string chave_modo = b.chave();
  c.modo = modo_da_chave(chave_modo);
  c.opacidade = b.u8();
  c.recortada = b.u8() != 0;
  const std::uint8_t flags = b.u8();
  c.visivel = (flags & 2) == 0;
  b.u8();
  Bytes extra = b.sub(b.u32());
  Bytes mascara = extra.sub(extra.u32());
  if (mascara.resta() >= 18) {
    Mascara m;
    m.caixa = retangulo(mascara);
    conferir_caixa(m.caixa);
    m.cor_padrao = mascara.u8();
    const std::uint8_t f = mascara.u8();
    m.relativa_a_camada = (f & 1) != 0;
    m.desativada = (f & 2) != 0;
    m.invertida = (f & 4) != 0;
    c.mascara = std::move(m);
  }
  extra.pular(extra.u32());  // blending ranges
  const std::uint8_t n = extra.u8();
  c.nome = latin1_para_utf8(extra.ler(n));
  extra.pular((4 - (n + 1) % 4) % 4);
  bool efeitos = false, vetorial = false;
  std::string ajuste, preenchimento;
  while (extra.resta() >= 12) {
    const std::string sig = extra.chave();
    if (sig != "8BIM" && sig != "8B64") break;
    const std::string k = extra.chave();
    Bytes d = extra.sub(ctx.psb && bloco_largo(k) ? extra.u64() : extra.u32());
    if (k == "luni") {
      const std::uint32_t u = d.u32();
      if (u <= d.resta() / 2) c.nome = utf16_para_utf8(d.ler(2 * u));
    } else if (k == "lsct" || k == "lsdk") {
      r.divisor = d.u32();
      if (d.resta() >= 8 && d.chave() == "8BIM") c.modo = modo_da_chave(d.chave());
    } else if (k == "iOpa") {
      c.preenchimento = d.u8();
    } else if (k == "SoCo") {
      ler_cor_solida(d, c);
    } else if (k == "SoLd" || k == "SoLE") {
      ler_objeto(d, c);
    } else if (k == "PlLd" && !c.objeto) {
      ler_objeto_antigo(d, c);
    } else if (chave_de_ajuste(k)) {
      ajuste = k;
    } else if (k == "GdFl" || k == "PtFl") {
      preenchimento = k;
    } else if (k == "lrFX" || k == "lfx2" || k == "lmfx") {
      efeitos = true;
    } else if (k == "vmsk" || k == "vsms") {
      vetorial = true;
    }
  }
  if (r.divisor == 1 || r.divisor == 2) c.tipo = TipoCamada::grupo;
  if (r.divisor == 0 && !ajuste.empty()) {
    ctx.avisos.push_back({TipoAviso::camada_de_ajuste, c.nome, ajuste});
    r.descartada = true;
  } else if (r.divisor == 0 && !preenchimento.empty()) {
    ctx.avisos.push_back({TipoAviso::preenchimento_nao_aceito, c.nome, preenchimento});
    r.descartada = true;
  } else if (r.divisor != 3) {
    if (c.modo == ModoMistura::nao_aceito)
      ctx.avisos.push_back({TipoAviso::modo_nao_aceito, c.nome, chave_modo});
    if (efeitos) ctx.avisos.push_back({TipoAviso::efeitos_de_camada, c.nome, ""});
    if (vetorial) ctx.avisos.push_back({TipoAviso::mascara_vetorial, c.nome, ""});
    if (c.objeto && c.objeto->deformacao_predefinida)
      ctx.avisos.push_back({TipoAviso::deformacao_predefinida, c.nome, ""});
  }
  if (c.modo == ModoMistura::passagem && c.tipo != TipoCamada::grupo) c.modo = ModoMistura::normal;
  return r;
}

// The plane a channel covers: the mask's box for the mask, the layer's for the rest; none for a
// channel we do not draw.
const Retangulo* caixa_do_canal(const Registro& r, std::int16_t id) {
  if (id == -2) return r.camada.mascara ? &r.camada.mascara->caixa : nullptr;
  if (id >= -1 && id <= 2) return &r.camada.caixa;
  return nullptr;
}

// Layers bottom first into the tree: a group's end marker opens a level, its own record closes it.
std::vector<Camada> montar_arvore(std::vector<Registro>& registros) {
  std::vector<std::vector<Camada>> niveis(1);
  for (Registro& r : registros) {
    if (r.divisor == 3) {
      if (static_cast<int>(niveis.size()) > MAX_GRUPOS_PSD)
        recusar(TipoFalha::psd_grupos_fundo_demais, 0, MAX_GRUPOS_PSD);
      niveis.emplace_back();
    } else if (r.divisor == 1 || r.divisor == 2) {
      if (niveis.size() < 2) recusar(TipoFalha::psd_grupos_desencontrados);
      r.camada.filhas = std::move(niveis.back());
      niveis.pop_back();
      niveis.back().push_back(std::move(r.camada));
    } else if (!r.descartada) {
      niveis.back().push_back(std::move(r.camada));
    }
  }
  if (niveis.size() != 1) recusar(TipoFalha::psd_grupos_desencontrados);
  return std::move(niveis.front());
}

std::int64_t bytes_do_plano(const Retangulo& r, int bits) {
  return r.largura() * r.altura() * (bits / 8);
}

// The layer records and their channel data. `gasto`: the budget already spent.
std::vector<Camada> ler_camadas(Bytes b, Contexto& ctx, std::int64_t& gasto,
                                bool& alfa_na_composta) {
  const std::int16_t contagem = b.i16();
  alfa_na_composta = contagem < 0;
  const int n = std::abs(static_cast<int>(contagem));
  if (n > MAX_CAMADAS_PSD) recusar(TipoFalha::psd_contagem_demais, n, MAX_CAMADAS_PSD);
  // The smallest record takes 34 bytes: a count past that cannot be there.
  if (static_cast<std::size_t>(n) > b.resta() / 34)
    recusar(TipoFalha::psd_cortado, static_cast<std::int64_t>(b.pos()));
  std::vector<Registro> registros;
  registros.reserve(n);
  for (int i = 0; i < n; ++i) registros.push_back(ler_registro(b, ctx));
  for (const Registro& r : registros)
    for (const CanalDeclarado& c : r.canais)
      if (const Retangulo* caixa = caixa_do_canal(r, c.id)) {
        gasto += bytes_do_plano(*caixa, ctx.bits);
        if (gasto > ctx.max_bytes) recusar(TipoFalha::psd_pixels_demais, gasto, ctx.max_bytes);
      }
  for (Registro& r : registros) {
    for (const CanalDeclarado& c : r.canais) {
      const std::int64_t inicio = static_cast<std::int64_t>(b.pos());
      Bytes dados = b.sub(c.tamanho);
      const Retangulo* caixa = caixa_do_canal(r, c.id);
      if (!caixa || r.descartada || dados.resta() < 2) continue;
      const auto compressao = static_cast<Compressao>(dados.u16());
      Plano p = decodificar_canal(compressao, dados.ler(dados.resta()),
                                  static_cast<int>(caixa->largura()),
                                  static_cast<int>(caixa->altura()), ctx.bits, ctx.psb, inicio);
      if (c.id == -2)
        r.camada.mascara->pixels = std::move(p);
      else if (c.id == -1)
        r.camada.alfa = std::move(p);
      else
        r.camada.cor[c.id] = std::move(p);
    }
  }
  return montar_arvore(registros);
}

void ler_composta(Bytes& b, DocumentoPsd& doc, int canais_no_arquivo, bool com_alfa,
                  std::int64_t& gasto, std::int64_t max_bytes) {
  const int usados = std::min(canais_no_arquivo, com_alfa ? 4 : 3);
  if (usados < 3) return;
  gasto += static_cast<std::int64_t>(doc.largura) * doc.altura * (doc.bits / 8) * usados;
  if (gasto > max_bytes) recusar(TipoFalha::psd_pixels_demais, gasto, max_bytes);
  if (b.resta() < 2) return;  // a file without its merged image
  const std::int64_t inicio = static_cast<std::int64_t>(b.pos());
  const auto compressao = static_cast<Compressao>(b.u16());
  std::array<Plano, 4> planos;
  if (compressao == Compressao::rle) {
    // The row counts of every channel come first; those past the ones drawn are not decoded.
    decodificar_rle_planar(b, std::span(planos).first(usados), doc.largura, doc.altura, doc.bits,
                           doc.psb, canais_no_arquivo);
  } else {
    // Raw or deflated, the channels follow one another as one plane of their rows stacked.
    // Raw samples past the end are a file cut short; deflated ones say so by not inflating.
    const std::uint64_t brutos =
        static_cast<std::uint64_t>(doc.largura) * doc.altura * (doc.bits / 8) * usados;
    const auto dados = b.ler(compressao == Compressao::nenhuma ? brutos : b.resta());
    const Plano todos = decodificar_canal(compressao, dados, doc.largura, doc.altura * usados,
                                          doc.bits, doc.psb, inicio);
    const std::size_t um = todos.amostras.size() / usados;
    for (int i = 0; i < usados; ++i) {
      planos[i] = {doc.largura, doc.altura, doc.bits, {}};
      planos[i].amostras.assign(todos.amostras.begin() + static_cast<std::ptrdiff_t>(i * um),
                                todos.amostras.begin() + static_cast<std::ptrdiff_t>((i + 1) * um));
    }
  }
  for (int i = 0; i < 3; ++i) doc.composta[i] = std::move(planos[i]);
  if (usados == 4) doc.composta_alfa = std::move(planos[3]);
}

// The header: signature, version, channels, size, depth and colour mode, each checked. Returns the
// channel count.
int ler_cabecalho(Bytes& b, DocumentoPsd& doc) {
  if (b.resta() < 4 || b.chave() != "8BPS") recusar(TipoFalha::psd_nao_e_psd);
  const std::uint16_t versao = b.u16();
  if (versao != 1 && versao != 2) recusar(TipoFalha::psd_nao_e_psd);
  doc.psb = versao == 2;
  b.pular(6);
  const std::uint16_t canais = b.u16();
  const std::uint32_t altura = b.u32();
  const std::uint32_t largura = b.u32();
  doc.bits = b.u16();
  const std::uint16_t modo = b.u16();
  if (canais < 1 || canais > MAX_CANAIS_PSD)
    recusar(TipoFalha::psd_contagem_demais, canais, MAX_CANAIS_PSD);
  if (doc.bits != 8 && doc.bits != 16) recusar(TipoFalha::psd_bits_nao_aceitos, doc.bits);
  if (modo != 3) recusar(TipoFalha::psd_modo_nao_aceito, modo);
  const std::int64_t px = std::int64_t{largura} * altura;
  if (largura == 0 || altura == 0) recusar(TipoFalha::psd_dados_corrompidos, 14);
  if (largura > 2 * GUARDA_PIXELS || altura > 2 * GUARDA_PIXELS || px > 2 * GUARDA_PIXELS)
    recusar(TipoFalha::imagem_grande_demais, px, 2 * GUARDA_PIXELS);
  doc.largura = static_cast<int>(largura);
  doc.altura = static_cast<int>(altura);
  return canais;
}

// The file's first `maximo` bytes (all of it when shorter). Throws ErroPsd
// (arquivo_inacessivel) when it cannot be read.
std::vector<std::uint8_t> bytes_do_arquivo(const std::string& caminho, std::int64_t maximo) {
  const auto fs = plataforma::caminho_fs(caminho);
  const plataforma::EstadoArquivo estado = plataforma::examinar_arquivo(fs);
  Falha falha{TipoFalha::arquivo_inacessivel, caminho};
  if (!estado.legivel()) {
    falha.sistema = estado.causa();
    throw ErroPsd(std::move(falha));
  }
  std::ifstream f(fs, std::ios::binary | std::ios::ate);
  if (!f) throw ErroPsd(std::move(falha));
  const std::streamoff tamanho = std::min<std::streamoff>(f.tellg(), maximo);
  std::vector<std::uint8_t> dados(static_cast<std::size_t>(std::max<std::streamoff>(tamanho, 0)));
  f.seekg(0);
  if (!f.read(reinterpret_cast<char*>(dados.data()), static_cast<std::streamsize>(dados.size())))
    throw ErroPsd(std::move(falha));
  return dados;
}

// Runs `ler` on the file's bytes; a failure carries the path.
template <class F>
DocumentoPsd com_caminho(const std::string& caminho, F ler) {
  try {
    return ler();
  } catch (const ErroPsd& e) {
    Falha f = e.falha();
    if (f.caminho.empty()) f.caminho = caminho;
    throw ErroPsd(std::move(f));
  }
}

}  // namespace

DocumentoPsd ler_psd(std::span<const std::uint8_t> dados, std::int64_t max_bytes) {
  Bytes b(dados);
  DocumentoPsd doc;
  const int canais = ler_cabecalho(b, doc);

  b.pular(b.u32());  // colour mode data
  b.pular(b.u32());  // image resources
  Bytes camadas_e_mascaras = b.sub(b.tamanho(doc.psb));
  Contexto ctx{doc.psb, doc.bits, doc.avisos, max_bytes};
  std::int64_t gasto = 0;
  bool alfa_na_composta = false, lidas = false;
  if (!camadas_e_mascaras.fim()) {
    Bytes info = camadas_e_mascaras.sub(camadas_e_mascaras.tamanho(doc.psb));
    if (info.resta() >= 2) {
      doc.camadas = ler_camadas(info, ctx, gasto, alfa_na_composta);
      lidas = true;
    }
    if (camadas_e_mascaras.resta() >= 4) camadas_e_mascaras.pular(camadas_e_mascaras.u32());
    // At 16 bits the layers are in a block of their own after the global mask, the usual place
    // left empty.
    while (camadas_e_mascaras.resta() >= 12) {
      const std::string sig = camadas_e_mascaras.chave();
      if (sig != "8BIM" && sig != "8B64") break;
      const std::string k = camadas_e_mascaras.chave();
      Bytes d = camadas_e_mascaras.sub(doc.psb && bloco_largo(k) ? camadas_e_mascaras.u64()
                                                                 : camadas_e_mascaras.u32());
      if ((k == "Lr16" || k == "Lr32" || k == "Layr") && doc.camadas.empty() && d.resta() >= 2) {
        bool alfa = false;
        doc.camadas = ler_camadas(d, ctx, gasto, alfa);
        lidas = true;
      }
    }
  }
  // Without layers, a fourth channel of the merged image is its transparency.
  ler_composta(b, doc, canais, alfa_na_composta || (!lidas && canais >= 4), gasto, max_bytes);
  return doc;
}

DocumentoPsd abrir_psd(const std::string& caminho) {
  return com_caminho(caminho, [&] {
    // Compressed or not, a file's bytes never outnumber the pixels it may decode by much.
    const std::vector<std::uint8_t> dados = bytes_do_arquivo(caminho, MAX_BYTES_PSD + 1);
    if (static_cast<std::int64_t>(dados.size()) > MAX_BYTES_PSD)
      recusar(TipoFalha::psd_pixels_demais, static_cast<std::int64_t>(dados.size()), MAX_BYTES_PSD);
    return ler_psd(dados);
  });
}

DocumentoPsd cabecalho_psd(const std::string& caminho) {
  return com_caminho(caminho, [&] {
    const std::vector<std::uint8_t> dados = bytes_do_arquivo(caminho, 26);
    Bytes b(dados);
    DocumentoPsd doc;
    ler_cabecalho(b, doc);
    return doc;
  });
}

}  // namespace engine::psd
