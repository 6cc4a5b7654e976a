// Outputs put together from pieces between restart markers: the pieces a job must code are coded
// as smaller images with the same markers (one per run of rows of MCUs, as wide as the columns of
// pieces they need), those files cut at the markers, and the pieces laid in among the kept ones.
#include "engine/jpeg/faixas_jpeg.h"

#include <algorithm>
#include <cstring>

#include "plataforma/falha.h"

namespace engine {

namespace {

// The encoder's own file did not have the shape it is always given; never expected.
[[noreturn]] void arquivo_inesperado() {
  throw plataforma::ErroFalha(plataforma::TipoFalha::gravar_jpeg, "",
                              "unexpected layout of the encoder's own file");
}

// Where the scan's coded bytes start: just after the SOS segment. `sof` gets the position of the
// frame header's height (its width follows).
std::size_t fim_do_cabecalho(const std::uint8_t* b, std::size_t n, std::size_t& sof) {
  std::size_t i = 2;  // after SOI
  sof = 0;
  while (i + 4 <= n) {
    if (b[i] != 0xFF) arquivo_inesperado();
    const std::uint8_t marcador = b[i + 1];
    const std::size_t tamanho = std::size_t{b[i + 2]} << 8 | b[i + 3];
    if (marcador == 0xC0 && tamanho >= 9) sof = i + 5;
    i += 2 + tamanho;
    if (marcador == 0xDA) {
      if (sof == 0 || i > n) arquivo_inesperado();
      return i;
    }
  }
  arquivo_inesperado();
}

// Bytes [de, de + n) of the buffer a file was coded into: positions, not pointers, as the buffer
// may move while the next file is coded after it.
struct Trecho {
  std::size_t de = 0, n = 0;
};

// The coded bytes between the restart markers of the scan in b[inicio, fim), up to the
// end-of-image marker, appended to `saida`. (Inside coded bytes a 0xFF is followed by a stuffed
// zero or by a marker.)
void pedacos(const std::uint8_t* b, std::size_t inicio, std::size_t fim,
             std::vector<Trecho>& saida) {
  std::size_t comeco = inicio, i = inicio;
  while (true) {
    const void* ff = i < fim ? std::memchr(b + i, 0xFF, fim - i) : nullptr;
    if (!ff || static_cast<const std::uint8_t*>(ff) + 1 >= b + fim) arquivo_inesperado();
    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - b);
    const std::uint8_t m = b[i + 1];
    if (m == 0x00) {
      i += 2;
      continue;
    }
    if ((m & 0xF8) != 0xD0 && m != 0xD9) arquivo_inesperado();
    saida.push_back({comeco, i - comeco});
    if (m == 0xD9) return;
    i += 2;
    comeco = i;
  }
}

void por_16_bits(std::string& s, std::size_t i, int v) {
  s[i] = static_cast<char>(v >> 8);
  s[i + 1] = static_cast<char>(v & 0xFF);
}

}  // namespace

int mcus_por_reinicio(int largura, int qualidade) {
  const int lado = lado_mcu(qualidade);
  const int mcus = std::max(1, (largura + lado - 1) / lado);
  int d = (mcus + 7) / 8;
  while (mcus % d != 0) ++d;
  return d;
}

FaixasJpeg::FaixasJpeg(int largura, int altura, int qualidade)
    : largura_(largura),
      altura_(altura),
      qualidade_(qualidade),
      lado_mcu_(lado_mcu(qualidade)),
      linhas_mcu_((altura + lado_mcu_ - 1) / lado_mcu_),
      largura_pedaco_(mcus_por_reinicio(largura, qualidade) * lado_mcu_),
      pedacos_na_linha_((largura + largura_pedaco_ - 1) / largura_pedaco_),
      pedacos_(static_cast<std::size_t>(linhas_mcu_) * pedacos_na_linha_) {}

void FaixasJpeg::gravar(std::FILE* arquivo, const std::vector<Retangulo>& tocados,
                        const FonteLinhas& fonte) const {
  const int P = pedacos_na_linha_;
  const std::size_t total = pedacos_.size();
  std::vector<char> tocado(total);
  for (const Retangulo& t : tocados) {
    const Retangulo r{std::max(0, t.x0), std::max(0, t.y0), std::min(largura_, t.x1),
                      std::min(altura_, t.y1)};
    if (r.vazio()) continue;
    for (int l = r.y0 / lado_mcu_; l <= (r.y1 - 1) / lado_mcu_; ++l) {
      for (int p = r.x0 / largura_pedaco_; p <= (r.x1 - 1) / largura_pedaco_; ++p) {
        tocado[static_cast<std::size_t>(l) * P + p] = 1;
      }
    }
  }
  // The pieces this output codes: the touched ones and those no output has coded yet.
  std::vector<const std::string*> guardados(total);
  bool tem_cabecalho;
  {
    std::lock_guard trava(mutex_);
    for (std::size_t k = 0; k < total; ++k) {
      if (!tocado[k] && !pedacos_[k].empty()) guardados[k] = &pedacos_[k];
    }
    tem_cabecalho = !cabecalho_.empty();
  }

  // Each run of rows of MCUs with a piece to code is coded as one image over the columns of pieces
  // it needs, one after the other into the worker's buffer. The last row of MCUs and the last
  // column of pieces keep their own size, so the encoder pads them as it pads the whole image's.
  thread_local std::vector<std::uint8_t> bytes;
  std::size_t fim = 0;
  std::vector<Trecho> novos(total);
  std::string cabecalho_novo;
  std::vector<Trecho> cortados;
  for (int l0 = 0; l0 < linhas_mcu_;) {
    auto precisa = [&](int l, int p) { return !guardados[static_cast<std::size_t>(l) * P + p]; };
    auto alguma = [&](int l) {
      for (int p = 0; p < P; ++p) {
        if (precisa(l, p)) return true;
      }
      return false;
    };
    if (!alguma(l0)) {
      ++l0;
      continue;
    }
    int l1 = l0, pa = P, pb = 0;
    for (; l1 < linhas_mcu_ && alguma(l1); ++l1) {
      for (int p = 0; p < P; ++p) {
        if (precisa(l1, p)) pa = std::min(pa, p), pb = std::max(pb, p + 1);
      }
    }
    const int x0 = pa * largura_pedaco_;
    const int largura = std::min(largura_, pb * largura_pedaco_) - x0;
    const int y0 = l0 * lado_mcu_;
    const int altura = std::min(altura_, l1 * lado_mcu_) - y0;
    const std::size_t comeco = fim;
    fim = codificar_jpeg_com_reinicios(
        bytes, comeco, largura, altura, [&](int y) { return fonte(y0 + y) + std::size_t{4} * x0; },
        qualidade_, largura_pedaco_ / lado_mcu_);
    std::size_t sof = 0;
    const std::size_t inicio = comeco + fim_do_cabecalho(bytes.data() + comeco, fim - comeco, sof);
    cortados.clear();
    pedacos(bytes.data(), inicio, fim, cortados);
    if (cortados.size() != static_cast<std::size_t>(l1 - l0) * (pb - pa)) arquivo_inesperado();
    for (int l = l0; l < l1; ++l) {
      for (int p = pa; p < pb; ++p) {
        novos[static_cast<std::size_t>(l) * P + p] =
            cortados[static_cast<std::size_t>(l - l0) * (pb - pa) + (p - pa)];
      }
    }
    if (!tem_cabecalho && cabecalho_novo.empty()) {
      cabecalho_novo.assign(reinterpret_cast<const char*>(bytes.data()) + comeco, inicio - comeco);
      por_16_bits(cabecalho_novo, sof, altura_);
      por_16_bits(cabecalho_novo, sof + 2, largura_);
    }
    l0 = l1;
  }
  const auto* codificados = reinterpret_cast<const char*>(bytes.data());
  if (fim > 0) {
    std::lock_guard trava(mutex_);
    if (cabecalho_.empty()) cabecalho_ = cabecalho_novo;
    for (std::size_t k = 0; k < total; ++k) {
      if (!guardados[k] && !tocado[k] && pedacos_[k].empty()) {
        pedacos_[k].assign(codificados + novos[k].de, novos[k].n);
      }
    }
  }

  // Every piece in order, each but the last followed by its restart marker (numbered 0 to 7 over
  // and over), then the end of the image.
  auto escrever = [arquivo](const void* p, std::size_t n) { std::fwrite(p, 1, n, arquivo); };
  escrever(cabecalho_.data(), cabecalho_.size());
  for (std::size_t k = 0; k < total; ++k) {
    if (guardados[k]) {
      escrever(guardados[k]->data(), guardados[k]->size());
    } else {
      escrever(codificados + novos[k].de, novos[k].n);
    }
    const std::uint8_t marcador[2] = {
        0xFF, static_cast<std::uint8_t>(k + 1 < total ? 0xD0 + k % 8 : 0xD9)};
    escrever(marcador, 2);
  }
}

}  // namespace engine
