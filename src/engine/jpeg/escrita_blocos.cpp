// Writing outputs that reuse a photo's DCT coefficients: the photo's own coded bits where nothing
// changed (baseline photos), or else libjpeg-turbo's transcoder fed, MCU row by MCU row, the
// photo's own rows or a small window of remade ones.
// clang-format off
#include "engine/jpeg/jpeg_blocos.h"  // first: jpeglib.h needs its <cstdio>

#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "engine/entrada/erro_jpeg.h"
#include "engine/entrada/integridade.h"
#include "engine/entrada/perfil_icc.h"
#include "engine/jpeg/blocos_dct.h"
#include "engine/jpeg/dados_blocos.h"
#include "engine/jpeg/jpeg_bits.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

// One output being written: what the transcoder's row requests are answered from. Reached through
// the compressor's client_data; lives in gravar_jpeg_blocos's frame.
struct Escrita {
  const BlocosJpeg::Dados* foto = nullptr;
  const Imagem* base = nullptr;
  const std::vector<Retangulo>* tocados = nullptr;
  const FonteLinhas* fonte = nullptr;
  ErroJpeg* erro = nullptr;
  std::optional<plataforma::Falha> falha_da_fonte;  // what the composited rows threw
  JBLOCKARRAY(*acesso_original)
  (j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean) = nullptr;
  int linha_janela = -1;  // the MCU row held in `janela`
  int largura_blocos[3] = {};
  std::vector<Divisores> divisores;           // each component's table, ready for use
  std::vector<JCOEF> janela[3];               // v_samp_factor block rows of each component
  std::vector<JBLOCKROW> linhas_janela[3];    // their row pointers
  std::vector<std::uint8_t> pixels;           // the composited rows of the MCU row (RGBA)
  std::vector<std::uint8_t> mosaico, planos;  // one MCU's pixels, and their Y, Cb, Cr planes
  std::vector<char> colunas;                  // which MCUs of the row a rectangle touches
  std::vector<char> refeitos;  // which MCUs of the window's row differ from the photo's
};

// Marks the MCU columns of row r that a rectangle touches; false when none is.
bool marcar_colunas(Escrita& e, int r) {
  const jpeg_decompress_struct& dec = e.foto->dec;
  const int lm = 8 * dec.max_h_samp_factor;
  const int am = 8 * dec.max_v_samp_factor;
  const int w = static_cast<int>(dec.image_width);
  const int y0 = r * am;
  e.colunas.assign(static_cast<std::size_t>((w + lm - 1) / lm), 0);
  bool alguma = false;
  for (const Retangulo& t : *e.tocados) {
    if (t.vazio() || t.y0 >= y0 + am || t.y1 <= y0) continue;
    const int x0 = std::max(0, t.x0);
    const int x1 = std::min(w, t.x1);
    if (x0 >= x1) continue;
    std::fill(e.colunas.begin() + x0 / lm, e.colunas.begin() + (x1 - 1) / lm + 1, 1);
    alguma = true;
  }
  return alguma;
}

// Remakes MCU m of the window's row from the composited pixels (rows y0 to y1 - 1 of the image).
void refazer_mcu(Escrita& e, int m, int y0, int y1) {
  const jpeg_decompress_struct& dec = e.foto->dec;
  const int H = dec.max_h_samp_factor;
  const int V = dec.max_v_samp_factor;
  const int lm = 8 * H;
  const int am = 8 * V;
  const int w = static_cast<int>(dec.image_width);
  // The encoder widens the last columns and rows by repeating the edge pixel.
  e.mosaico.resize(static_cast<std::size_t>(lm) * am * 4);
  for (int ty = 0; ty < am; ++ty) {
    const std::uint8_t* linha =
        e.pixels.data() + static_cast<std::size_t>(std::min(ty, y1 - y0 - 1)) * w * 4;
    std::uint8_t* destino = &e.mosaico[static_cast<std::size_t>(ty) * lm * 4];
    const int dentro = std::min(lm, w - m * lm);
    std::memcpy(destino, linha + static_cast<std::size_t>(m) * lm * 4,
                static_cast<std::size_t>(dentro) * 4);
    for (int tx = dentro; tx < lm; ++tx)
      std::memcpy(destino + tx * 4, destino + (dentro - 1) * 4, 4);
  }
  const std::size_t n = static_cast<std::size_t>(lm) * am;
  e.planos.resize(3 * n);
  rgb_para_ycc(e.mosaico.data(), static_cast<int>(n), &e.planos[0], &e.planos[n], &e.planos[2 * n]);
  // Rows past the image's last full group of V rows are the encoder's copies of the last
  // downsampled row, not averages of repeated pixels.
  const int grupos = (y1 - y0 + V - 1) / V;
  for (int c = 0; c < 3; ++c) {
    const jpeg_component_info& comp = dec.comp_info[c];
    const int fh = H / comp.h_samp_factor;
    const int fv = V / comp.v_samp_factor;
    const int amostras = grupos * comp.v_samp_factor;  // real sample rows in this MCU row
    for (int j = 0; j < comp.v_samp_factor; ++j) {
      for (int i = 0; i < comp.h_samp_factor; ++i) {
        const int bx = m * comp.h_samp_factor + i;
        if (bx >= static_cast<int>(comp.width_in_blocks)) continue;  // padding: never encoded
        const int linhas = std::clamp(amostras - 8 * j, 1, 8);
        bloco_quantizado(&e.planos[c * n], lm, i * 8 * fh, j * 8 * fv, fh, fv, linhas,
                         e.divisores[c], e.linhas_janela[c][j][bx]);
      }
    }
  }
}

// Whether the window's MCU m (of MCU row r) still holds the photo's coefficients.
bool mcu_igual_ao_da_foto(const Escrita& e, int r, int m) {
  for (int c = 0; c < 3; ++c) {
    const int h = e.foto->dec.comp_info[c].h_samp_factor;
    const int v = e.foto->dec.comp_info[c].v_samp_factor;
    for (int j = 0; j < v; ++j) {
      const JBLOCKROW foto = e.foto->linhas[c][static_cast<std::size_t>(r) * v + j];
      if (std::memcmp(e.linhas_janela[c][j] + m * h, foto + m * h, sizeof(JBLOCK) * h) != 0) {
        return false;
      }
    }
  }
  return true;
}

// Fills the window with MCU row r: the photo's blocks, then the touched MCUs whose pixels changed.
void preparar_janela(Escrita& e, int r) {
  const jpeg_decompress_struct& dec = e.foto->dec;
  e.refeitos.assign(e.colunas.size(), 0);
  for (int c = 0; c < 3; ++c) {
    const int v = dec.comp_info[c].v_samp_factor;
    for (int j = 0; j < v; ++j) {
      std::memcpy(e.linhas_janela[c][j], e.foto->linhas[c][static_cast<std::size_t>(r) * v + j],
                  sizeof(JBLOCK) * e.largura_blocos[c]);
    }
  }
  e.linha_janela = r;
  const int lm = 8 * dec.max_h_samp_factor;
  const int am = 8 * dec.max_v_samp_factor;
  const int w = static_cast<int>(dec.image_width);
  const int y0 = r * am;
  const int y1 = std::min(static_cast<int>(dec.image_height), y0 + am);
  // Only the columns of the touched MCUs are kept, at their place in a full row.
  const std::size_t bytes_linha = static_cast<std::size_t>(w) * 4;
  const auto primeira = std::find(e.colunas.begin(), e.colunas.end(), 1) - e.colunas.begin();
  const auto ultima = e.colunas.rend() - std::find(e.colunas.rbegin(), e.colunas.rend(), 1);
  const std::size_t xa = static_cast<std::size_t>(primeira) * lm * 4;
  const std::size_t xb = std::min(bytes_linha, static_cast<std::size_t>(ultima) * lm * 4);
  e.pixels.resize(bytes_linha * am);
  for (int y = y0; y < y1; ++y) {
    std::memcpy(&e.pixels[(y - y0) * bytes_linha + xa], (*e.fonte)(y) + xa, xb - xa);
  }
  for (int m = 0; m < static_cast<int>(e.colunas.size()); ++m) {
    if (!e.colunas[m]) continue;
    const int x0 = m * lm;
    const std::size_t bytes = static_cast<std::size_t>(std::min(w - x0, lm)) * 4;
    bool igual = true;
    for (int y = y0; y < y1 && igual; ++y) {
      igual = std::memcmp(&e.pixels[(y - y0) * bytes_linha + x0 * 4], e.base->linha(y) + x0 * 4,
                          bytes) == 0;
    }
    if (!igual) refazer_mcu(e, m, y0, y1);
    e.refeitos[m] = !igual && !mcu_igual_ao_da_foto(e, r, m);
  }
}

// The compressor's access to a coefficient array, replaced: the photo's rows where nothing
// changes, the window's rows where a placed image may have. Called from inside libjpeg; what the
// composited rows throw is carried out by a jump (no C++ object lives here at that point).
JBLOCKARRAY acessar(j_common_ptr cinfo, jvirt_barray_ptr ptr, JDIMENSION inicio, JDIMENSION n,
                    boolean gravavel) {
  auto* e = static_cast<Escrita*>(cinfo->client_data);
  const BlocosJpeg::Dados& foto = *e->foto;
  int c = 0;
  while (c < 3 && foto.coefs[c] != ptr) ++c;
  if (c == 3) return e->acesso_original(cinfo, ptr, inicio, n, gravavel);
  const JDIMENSION v = static_cast<JDIMENSION>(foto.dec.comp_info[c].v_samp_factor);
  const int r = static_cast<int>(inicio / v);
  bool ok = !gravavel && inicio + n <= foto.linhas[c].size() &&
            inicio + n <= static_cast<JDIMENSION>(r + 1) * v;
  if (!ok) std::snprintf(e->erro->mensagem, sizeof e->erro->mensagem, "acesso fora da linha");
  try {
    if (ok && r != e->linha_janela && marcar_colunas(*e, r)) preparar_janela(*e, r);
  } catch (...) {
    // Kept as a value: the jump below leaves no exception in flight.
    e->falha_da_fonte = plataforma::falha_de(std::current_exception());
    ok = false;
  }
  if (!ok) std::longjmp(e->erro->volta, 1);
  if (r == e->linha_janela) return e->linhas_janela[c].data() + (inicio - r * v);
  // The compressor only reads these rows.
  return const_cast<JBLOCKARRAY>(foto.linhas[c].data() + inicio);
}

// False when libjpeg failed (message in e->erro). Plain C style on purpose (see ErroJpeg).
bool transcodificar(jpeg_compress_struct* cinfo, Escrita* e, std::FILE* arquivo) {
  if (setjmp(e->erro->volta)) return false;
  jpeg_create_compress(cinfo);
  cinfo->client_data = e;
  jpeg_stdio_dest(cinfo, arquivo);
  // Only read, as every job does at the same time.
  auto* dec = const_cast<jpeg_decompress_struct*>(&e->foto->dec);
  jpeg_copy_critical_parameters(dec, cinfo);
  // One pass with the standard Huffman tables, as the normal path writes.
  cinfo->optimize_coding = FALSE;
  e->acesso_original = cinfo->mem->access_virt_barray;
  cinfo->mem->access_virt_barray = acessar;
  jpeg_write_coefficients(cinfo, e->foto->coefs);
  if (!e->foto->icc.empty()) {
    jpeg_write_icc_profile(cinfo, e->foto->icc.data(),
                           static_cast<unsigned int>(e->foto->icc.size()));
  }
  jpeg_finish_compress(cinfo);
  return true;
}

// Codes MCU m of row r again: from the window when it was remade (its padding blocks as the
// encoder fills them: no AC, the DC of the block before), else the photo's own blocks.
void codificar_mcu(const Escrita& e, EscritorBits& saida, int dc[3], int r, int m, bool refeito) {
  const jpeg_decompress_struct& dec = e.foto->dec;
  const VarreduraJpeg& v = *e.foto->varredura;
  cada_bloco_do_mcu(dec, r, m, [&](int c, int by, int bx) {
    const jpeg_component_info& comp = dec.comp_info[c];
    if (!refeito) {
      codificar_bloco(e.foto->linhas[c][by][bx], dc[c], v.dc[c], v.ac[c], saida);
    } else if (bx < static_cast<int>(comp.width_in_blocks) &&
               by < static_cast<int>(comp.height_in_blocks)) {
      codificar_bloco(e.linhas_janela[c][by - r * comp.v_samp_factor][bx], dc[c], v.dc[c], v.ac[c],
                      saida);
    } else {
      JBLOCK enchimento{};
      enchimento[0] = static_cast<JCOEF>(dc[c]);
      codificar_bloco(enchimento, dc[c], v.dc[c], v.ac[c], saida);
    }
  });
}

// Writes the scan of an output into `saida`: runs of MCUs that neither changed nor follow one that
// changed are the photo's bits; the rest is coded again (the first unchanged MCU after a changed
// one too, as its DC differences start from the changed one's). Throws SimboloSemCodigo, or what
// the composited rows threw.
void escrever_varredura(Escrita& e, EscritorBits& saida) {
  const jpeg_decompress_struct& dec = e.foto->dec;
  const VarreduraJpeg& v = *e.foto->varredura;
  const int mcus =
      static_cast<int>(v.inicio_mcu.size() - 1) / static_cast<int>(dec.total_iMCU_rows);
  int dc[3] = {};
  std::size_t inicio_copia = 0;  // first MCU of the run not yet copied
  // Copies MCUs [inicio_copia, fim) and leaves the predictors where the photo's were after them.
  auto copiar_ate = [&](std::size_t fim) {
    if (fim == inicio_copia) return;
    saida.copiar(v.bits.data(), v.inicio_mcu[inicio_copia], v.inicio_mcu[fim]);
    const int r = static_cast<int>((fim - 1) / mcus);
    const int m = static_cast<int>((fim - 1) % mcus);
    cada_bloco_do_mcu(dec, r, m,
                      [&](int c, int by, int bx) { dc[c] = e.foto->linhas[c][by][bx][0]; });
  };
  bool anterior_refeito = false;
  for (int r = 0; r < static_cast<int>(dec.total_iMCU_rows); ++r) {
    const bool janela = marcar_colunas(e, r);
    if (janela) preparar_janela(e, r);
    for (int m = 0; m < mcus; ++m) {
      const std::size_t indice = static_cast<std::size_t>(r) * mcus + m;
      const bool refeito = janela && e.refeitos[m];
      if (refeito || anterior_refeito) {
        copiar_ate(indice);
        codificar_mcu(e, saida, dc, r, m, refeito);
        inicio_copia = indice + 1;
      }
      anterior_refeito = refeito;
    }
  }
  copiar_ate(v.inicio_mcu.size() - 1);
  saida.terminar();
}

// The largest output buffer a worker keeps between images.
constexpr std::size_t MAX_GUARDADO = std::size_t{64} << 20;

// The output as the photo's header and a scan made of its bits; false when a remade block needs a
// code the photo's tables lack (tables made for that photo alone), and then nothing is written.
bool gravar_bits(Escrita& e, std::FILE* arquivo) {
  const VarreduraJpeg& v = *e.foto->varredura;
  // The file is made whole in memory, as large as the photo's: each worker keeps that buffer for
  // its next image. Made afresh, it took new pages from the system for every image on Windows,
  // whose heap hands blocks this large straight back: the batch ran a fifth slower there for it.
  thread_local std::vector<std::uint8_t> guardado;
  EscritorBits saida;
  saida.bytes().swap(guardado);
  struct Devolver {
    std::vector<std::uint8_t>& bytes;
    ~Devolver() {
      if (bytes.capacity() <= MAX_GUARDADO) guardado.swap(bytes);
    }
  } devolver{saida.bytes()};
  saida.bytes().reserve(v.cabecalho.size() + v.bits.size() + v.bits.size() / 8);
  saida.bytes().assign(v.cabecalho.begin(), v.cabecalho.end());
  try {
    escrever_varredura(e, saida);
  } catch (const SimboloSemCodigo&) {
    return false;
  }
  const std::vector<std::uint8_t>& bytes = saida.bytes();
  if (std::fwrite(bytes.data(), 1, bytes.size(), arquivo) != bytes.size()) {
    plataforma::Falha falha{plataforma::TipoFalha::gravar_jpeg};
    falha.sistema = plataforma::causa_do_erro(std::error_code(errno, std::generic_category()));
    throw plataforma::ErroFalha(std::move(falha));
  }
  return true;
}

}  // namespace

void gravar_jpeg_blocos(std::FILE* arquivo, const BlocosJpeg& foto, const Imagem& base,
                        const std::vector<Retangulo>& tocados, const FonteLinhas& fonte,
                        ModoVarredura modo) {
  const jpeg_decompress_struct& dec = foto.dados().dec;
  if (base.largura() != foto.largura() || base.altura() != foto.altura()) {
    throw plataforma::ErroFalha(plataforma::TipoFalha::gravar_jpeg_tamanhos);
  }
  ErroJpeg erro{};
  Escrita e;
  e.foto = &foto.dados();
  e.base = &base;
  e.tocados = &tocados;
  e.fonte = &fonte;
  e.erro = &erro;
  const int mcus = (foto.largura() + foto.largura_mcu() - 1) / foto.largura_mcu();
  for (int c = 0; c < 3; ++c) {
    e.divisores.emplace_back(dec.comp_info[c].quant_table->quantval);
    e.largura_blocos[c] = mcus * dec.comp_info[c].h_samp_factor;
    const int v = dec.comp_info[c].v_samp_factor;
    e.janela[c].resize(static_cast<std::size_t>(v) * e.largura_blocos[c] * DCTSIZE2);
    for (int j = 0; j < v; ++j) {
      e.linhas_janela[c].push_back(reinterpret_cast<JBLOCKROW>(
          &e.janela[c][static_cast<std::size_t>(j) * e.largura_blocos[c] * DCTSIZE2]));
    }
  }
  if (modo == ModoVarredura::copiar_bits && e.foto->varredura && gravar_bits(e, arquivo)) return;
  e.linha_janela = -1;
  jpeg_compress_struct cinfo{};
  cinfo.err = preparar_erro_jpeg(erro);
  const bool ok = transcodificar(&cinfo, &e, arquivo);
  jpeg_destroy_compress(&cinfo);
  if (ok) return;
  plataforma::Falha falha{plataforma::TipoFalha::gravar_jpeg, "", erro.mensagem};
  if (e.falha_da_fonte) falha = std::move(falha).com_causa(std::move(*e.falha_da_fonte));
  throw plataforma::ErroFalha(std::move(falha));
}

}  // namespace engine
