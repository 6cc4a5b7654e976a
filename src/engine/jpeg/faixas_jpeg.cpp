// Outputs put together from rows of MCUs: the rows a job must code are coded as one smaller image
// with the same markers, its file cut at the markers, and the pieces laid in among the kept ones.
#include "engine/jpeg/faixas_jpeg.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "plataforma/falha.h"

namespace engine {

namespace {

// The encoder's own file did not have the shape it is always given; never expected.
[[noreturn]] void arquivo_inesperado() {
  throw plataforma::ErroFalha(plataforma::TipoFalha::gravar_jpeg, "",
                              "unexpected layout of the encoder's own file");
}

// Where the scan's coded bytes start: just after the SOS segment. `sof` gets the position of the
// frame header's height.
std::size_t fim_do_cabecalho(const std::uint8_t* b, std::size_t n, std::size_t& sof) {
  std::size_t i = 2;  // after SOI
  sof = 0;
  while (i + 4 <= n) {
    if (b[i] != 0xFF) arquivo_inesperado();
    const std::uint8_t marcador = b[i + 1];
    const std::size_t tamanho = std::size_t{b[i + 2]} << 8 | b[i + 3];
    if (marcador == 0xC0 && tamanho >= 7) sof = i + 5;
    i += 2 + tamanho;
    if (marcador == 0xDA) {
      if (sof == 0 || i > n) arquivo_inesperado();
      return i;
    }
  }
  arquivo_inesperado();
}

// The coded bytes of each row of MCUs in b[inicio, n): the pieces between restart markers, up to
// the end-of-image marker. (Inside coded bytes a 0xFF is followed by a stuffed zero or by a
// marker.)
std::vector<std::string_view> pedacos(const std::uint8_t* b, std::size_t inicio, std::size_t n) {
  std::vector<std::string_view> saida;
  std::size_t comeco = inicio, i = inicio;
  const auto* texto = reinterpret_cast<const char*>(b);
  while (true) {
    const void* ff = i < n ? std::memchr(b + i, 0xFF, n - i) : nullptr;
    if (!ff || static_cast<const std::uint8_t*>(ff) + 1 >= b + n) arquivo_inesperado();
    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - b);
    const std::uint8_t m = b[i + 1];
    if (m == 0x00) {
      i += 2;
      continue;
    }
    if ((m & 0xF8) != 0xD0 && m != 0xD9) arquivo_inesperado();
    saida.emplace_back(texto + comeco, i - comeco);
    if (m == 0xD9) return saida;
    i += 2;
    comeco = i;
  }
}

}  // namespace

FaixasJpeg::FaixasJpeg(int largura, int altura, int qualidade)
    : largura_(largura),
      altura_(altura),
      qualidade_(qualidade),
      altura_mcu_(altura_mcu(qualidade)),
      linhas_mcu_((altura + altura_mcu_ - 1) / altura_mcu_),
      faixas_(static_cast<std::size_t>(linhas_mcu_)) {}

void FaixasJpeg::gravar(std::FILE* arquivo, const FaixasDeLinhas& tocadas,
                        const FonteLinhas& fonte) const {
  std::vector<bool> tocada(static_cast<std::size_t>(linhas_mcu_));
  for (const auto& [y0, y1] : tocadas) {
    const int a = std::max(0, y0), b = std::min(altura_, y1);
    for (int r = a / altura_mcu_; a < b && r <= (b - 1) / altura_mcu_; ++r) tocada[r] = true;
  }
  // The rows of MCUs this output codes: the touched ones and those no output has coded yet.
  std::vector<int> codificar;
  std::vector<const std::string*> guardadas(static_cast<std::size_t>(linhas_mcu_));
  bool tem_cabecalho;
  {
    std::lock_guard trava(mutex_);
    for (int r = 0; r < linhas_mcu_; ++r) {
      if (!tocada[r] && !faixas_[r].empty()) {
        guardadas[r] = &faixas_[r];
      } else {
        codificar.push_back(r);
      }
    }
    tem_cabecalho = !cabecalho_.empty();
  }

  // Those rows as one image: the last row of MCUs, when it is among them, keeps its own height, so
  // the encoder pads it as it pads the whole image's.
  thread_local std::vector<std::uint8_t> bytes;
  std::vector<std::string_view> novos;
  std::string cabecalho_novo;
  if (!codificar.empty()) {
    std::vector<int> linha_real;
    for (int r : codificar) {
      for (int y = r * altura_mcu_; y < std::min(altura_, (r + 1) * altura_mcu_); ++y) {
        linha_real.push_back(y);
      }
    }
    const std::size_t n = codificar_jpeg_em_faixas(
        bytes, largura_, static_cast<int>(linha_real.size()),
        [&](int y) { return fonte(linha_real[static_cast<std::size_t>(y)]); }, qualidade_);
    std::size_t sof = 0;
    const std::size_t inicio = fim_do_cabecalho(bytes.data(), n, sof);
    novos = pedacos(bytes.data(), inicio, n);
    if (novos.size() != codificar.size()) arquivo_inesperado();
    if (!tem_cabecalho) {
      cabecalho_novo.assign(reinterpret_cast<const char*>(bytes.data()), inicio);
      cabecalho_novo[sof] = static_cast<char>(altura_ >> 8);
      cabecalho_novo[sof + 1] = static_cast<char>(altura_ & 0xFF);
    }
    std::lock_guard trava(mutex_);
    if (cabecalho_.empty()) cabecalho_ = cabecalho_novo;
    for (std::size_t k = 0; k < codificar.size(); ++k) {
      const int r = codificar[k];
      if (!tocada[r] && faixas_[r].empty()) faixas_[r].assign(novos[k]);
    }
  }

  // Every row of MCUs in order, each but the last followed by its restart marker (numbered 0 to 7
  // over and over), then the end of the image.
  std::size_t k = 0;
  auto escrever = [arquivo](const void* p, std::size_t n) { std::fwrite(p, 1, n, arquivo); };
  escrever(cabecalho_.data(), cabecalho_.size());
  for (int r = 0; r < linhas_mcu_; ++r) {
    if (guardadas[r]) {
      escrever(guardadas[r]->data(), guardadas[r]->size());
    } else {
      escrever(novos[k].data(), novos[k].size());
      ++k;
    }
    const std::uint8_t marcador[2] = {
        0xFF, static_cast<std::uint8_t>(r + 1 < linhas_mcu_ ? 0xD0 + r % 8 : 0xD9)};
    escrever(marcador, 2);
  }
}

}  // namespace engine
