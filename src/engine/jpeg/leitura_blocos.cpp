// Reading a photo's DCT coefficients once, with its scan's bits when outputs can copy them, and
// the photo's quality as its tables say it.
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

// IJG's base luminance table (natural order), which jpeg_set_quality scales.
constexpr std::uint16_t LUMINANCIA_PADRAO[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// False when the photo carries a profile other than sRGB; an sRGB one is kept in `d->icc`.
bool ler_perfil(BlocosJpeg::Dados* d) {
  JOCTET* icc = nullptr;
  unsigned int n = 0;
  if (!jpeg_read_icc_profile(&d->dec, &icc, &n)) return true;
  const std::unique_ptr<JOCTET, decltype(&std::free)> dono(icc, &std::free);
  // By content: a profile called sRGB that is not (a linear one, say) would make the normal path
  // convert the pixels, which copied blocks cannot follow.
  if (!perfil_e_srgb(icc, n)) return false;
  d->icc.assign(icc, icc + n);
  return true;
}

// The kinds of file whose blocks the encoder could have made from our RGB rows: three 8-bit YCbCr
// components, whole-number sampling ratios (the only ones the encoder downsamples), one table per
// slot.
bool cabecalho_aceito(const jpeg_decompress_struct& dec) {
  if (dec.num_components != 3 || dec.jpeg_color_space != JCS_YCbCr || dec.data_precision != 8 ||
      dec.CCIR601_sampling || dec.image_width == 0 || dec.image_height == 0) {
    return false;
  }
  for (int c = 0; c < 3; ++c) {
    const jpeg_component_info& comp = dec.comp_info[c];
    if (dec.max_h_samp_factor % comp.h_samp_factor != 0 ||
        dec.max_v_samp_factor % comp.v_samp_factor != 0 || !dec.quant_tbl_ptrs[comp.quant_tbl_no]) {
      return false;
    }
  }
  return true;
}

// After reading: each component's latched table must still be the one in its slot, or the
// transcoder refuses to copy the tables.
bool tabelas_estaveis(const jpeg_decompress_struct& dec) {
  for (int c = 0; c < 3; ++c) {
    const JQUANT_TBL* latida = dec.comp_info[c].quant_table;
    const JQUANT_TBL* slot = dec.quant_tbl_ptrs[dec.comp_info[c].quant_tbl_no];
    if (!latida || !slot || std::memcmp(latida->quantval, slot->quantval, sizeof slot->quantval)) {
      return false;
    }
  }
  return true;
}

// Called by the library before each step of its input (one MCU row of one scan): a file with more
// scans than any photo has is given up, and so is the read once the batch is cancelled, so that
// neither keeps the batch waiting.
void vigiar_leitura(j_common_ptr cinfo) {
  const auto* d = static_cast<const BlocosJpeg::Dados*>(cinfo->client_data);
  const bool demais = d->dec.input_scan_number > MAX_VARREDURAS_JPEG;
  if (demais || (*d->cancelar && (*d->cancelar)())) {
    auto* e = reinterpret_cast<ErroJpeg*>(cinfo->err);
    std::snprintf(e->mensagem, sizeof e->mensagem, "%s", demais ? "too many scans" : "cancelled");
    std::longjmp(e->volta, 1);
  }
}

// False when libjpeg failed or the photo does not qualify. Plain C style on purpose (see ErroJpeg):
// only `d`'s members, on the heap, change after setjmp.
bool ler_coeficientes(BlocosJpeg::Dados* d, const std::vector<unsigned char>* arquivo,
                      int qualidade) {
  if (setjmp(d->erro.volta)) return false;
  jpeg_create_decompress(&d->dec);
  d->dec.client_data = d;
  d->progresso.progress_monitor = vigiar_leitura;
  d->dec.progress = &d->progresso;
  jpeg_mem_src(&d->dec, arquivo->data(), static_cast<unsigned long>(arquivo->size()));
  jpeg_save_markers(&d->dec, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&d->dec, TRUE);
  if (!cabecalho_aceito(d->dec)) return false;
  d->qualidade =
      estimar_qualidade(d->dec.quant_tbl_ptrs[d->dec.comp_info[0].quant_tbl_no]->quantval);
  if (d->qualidade < qualidade || !ler_perfil(d)) return false;
  if (croma_cheia(qualidade) && (d->dec.max_h_samp_factor > 1 || d->dec.max_v_samp_factor > 1)) {
    return false;
  }
  d->coefs = jpeg_read_coefficients(&d->dec);
  // A damaged stream decodes with grey blocks the normal path shows as they are; not worth copying.
  if (!d->coefs || d->erro.avisos > 0 || !tabelas_estaveis(d->dec)) return false;
  d->linhas.resize(3);
  for (int c = 0; c < 3; ++c) {
    const JDIMENSION v = static_cast<JDIMENSION>(d->dec.comp_info[c].v_samp_factor);
    for (JDIMENSION r = 0; r < d->dec.total_iMCU_rows; ++r) {
      const JBLOCKARRAY b = (*d->dec.mem->access_virt_barray)(
          reinterpret_cast<j_common_ptr>(&d->dec), d->coefs[c], r * v, v, FALSE);
      d->linhas[c].insert(d->linhas[c].end(), b, b + v);
    }
  }
  return true;
}

// The photo's scan as bits, with where each MCU starts, when the photo is one whose bits outputs
// can copy. The starts come from the coefficients: each block's codes are as long as coding it
// again with the photo's tables makes them, which the scan's length confirms.
std::unique_ptr<const VarreduraJpeg> ler_varredura(const BlocosJpeg::Dados& d,
                                                   const std::vector<unsigned char>& arquivo) {
  const jpeg_decompress_struct& dec = d.dec;
  if (dec.progressive_mode || dec.arith_code || dec.restart_interval != 0) return nullptr;
  const int ids[3] = {dec.comp_info[0].component_id, dec.comp_info[1].component_id,
                      dec.comp_info[2].component_id};
  PartesJpeg partes;
  auto v = std::make_unique<VarreduraJpeg>();
  if (!localizar_varredura(arquivo, ids, partes) ||
      !extrair_varredura(arquivo, partes.fim_cabecalho, v->bits)) {
    return nullptr;
  }
  v->cabecalho = cabecalho_das_saidas(arquivo, partes.fim_cabecalho);
  for (int c = 0; c < 3; ++c) {
    const JHUFF_TBL* dc = dec.dc_huff_tbl_ptrs[partes.tabela_dc[c]];
    const JHUFF_TBL* ac = dec.ac_huff_tbl_ptrs[partes.tabela_ac[c]];
    if (!dc || !ac) return nullptr;
    v->dc[c] = codigos_huffman(dc->bits, dc->huffval);
    v->ac[c] = codigos_huffman(ac->bits, ac->huffval);
  }
  const int mcus = static_cast<int>((dec.image_width + 8 * dec.max_h_samp_factor - 1) /
                                    (8 * dec.max_h_samp_factor));
  const int linhas = static_cast<int>(dec.total_iMCU_rows);
  v->inicio_mcu.reserve(static_cast<std::size_t>(mcus) * linhas + 1);
  ContadorBits contador;
  int dc[3] = {};
  try {
    for (int r = 0; r < linhas; ++r) {
      for (int m = 0; m < mcus; ++m) {
        v->inicio_mcu.push_back(contador.total);
        cada_bloco_do_mcu(dec, r, m, [&](int c, int by, int bx) {
          codificar_bloco(d.linhas[c][by][bx], dc[c], v->dc[c], v->ac[c], contador);
        });
      }
    }
  } catch (const SimboloSemCodigo&) {
    return nullptr;  // the photo's blocks are not what its scan coded
  }
  v->inicio_mcu.push_back(contador.total);
  if ((contador.total + 7) / 8 != v->bits.size() - 8) return nullptr;
  return v;
}

}  // namespace

BlocosJpeg::BlocosJpeg(std::unique_ptr<Dados> dados) : dados_(std::move(dados)) {}
BlocosJpeg::~BlocosJpeg() = default;

int BlocosJpeg::largura() const {
  return static_cast<int>(dados_->dec.image_width);
}
int BlocosJpeg::altura() const {
  return static_cast<int>(dados_->dec.image_height);
}
int BlocosJpeg::qualidade() const {
  return dados_->qualidade;
}
const std::int16_t* BlocosJpeg::bloco(int c, int bx, int by) const {
  return dados_->linhas[c][by][bx];
}
int BlocosJpeg::blocos_na_largura(int c) const {
  return static_cast<int>(dados_->dec.comp_info[c].width_in_blocks);
}
int BlocosJpeg::blocos_na_altura(int c) const {
  return static_cast<int>(dados_->dec.comp_info[c].height_in_blocks);
}
int BlocosJpeg::amostragem_h(int c) const {
  return dados_->dec.comp_info[c].h_samp_factor;
}
int BlocosJpeg::amostragem_v(int c) const {
  return dados_->dec.comp_info[c].v_samp_factor;
}
int BlocosJpeg::largura_mcu() const {
  return 8 * dados_->dec.max_h_samp_factor;
}
int BlocosJpeg::altura_mcu() const {
  return 8 * dados_->dec.max_v_samp_factor;
}
bool BlocosJpeg::copia_bits() const {
  return dados_->varredura != nullptr;
}

std::unique_ptr<const BlocosJpeg> ler_blocos_jpeg(const std::string& caminho, int qualidade,
                                                  const std::function<bool()>& cancelar) {
  // The whole file in memory for the read; dropped once the coefficients are out of it.
  std::vector<unsigned char> arquivo;
  auto d = std::make_unique<BlocosJpeg::Dados>();
  d->dec.err = preparar_erro_jpeg(d->erro);
  d->cancelar = &cancelar;
  bool ok = false;
  try {
    std::ifstream entrada(plataforma::caminho_fs(caminho), std::ios::binary);
    arquivo.assign(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
    ok = entrada.good() || entrada.eof();
    // Walking the markers first costs little and spares the library a file it would give up on.
    ok = ok && contar_varreduras_jpeg(arquivo.data(), arquivo.size()) <= MAX_VARREDURAS_JPEG;
    ok = ok && ler_coeficientes(d.get(), &arquivo, qualidade);
    if (ok) d->varredura = ler_varredura(*d, arquivo);
  } catch (const std::bad_alloc&) {
    ok = false;  // too big to keep beside the decoded photo: the normal path needs less
  }
  if (!ok) return nullptr;
  // The read is over: nothing may call back into this run's cancel query any more.
  d->dec.progress = nullptr;
  d->cancelar = nullptr;
  return std::make_unique<const BlocosJpeg>(std::move(d));
}

// IJG's jpeg_quality_scaling turns quality q into a percentage s (5000 / q below 50, 200 - 2q from
// 50 up) and each entry into (base x s + 50) / 100, between 1 and 255. Inverting it entry by entry
// breaks where entries clamp at 1, so instead every quality is tried and the one whose table is
// nearest (sum of absolute differences) wins; among equals, the lowest, so that a photo is never
// taken as finer than it is. A camera's own tables land on the IJG quality they look like.
int estimar_qualidade(const std::uint16_t* tabela) {
  int melhor = 1;
  long menor_erro = -1;
  for (int q = 1; q <= 100; ++q) {
    const long escala = q < 50 ? 5000 / q : 200 - 2 * q;
    long erro = 0;
    for (int k = 0; k < 64; ++k) {
      const long valor = std::clamp((LUMINANCIA_PADRAO[k] * escala + 50) / 100, 1L, 255L);
      erro += std::labs(valor - static_cast<long>(tabela[k]));
    }
    if (menor_erro < 0 || erro < menor_erro) {
      menor_erro = erro;
      melhor = q;
    }
  }
  return melhor;
}

}  // namespace engine
