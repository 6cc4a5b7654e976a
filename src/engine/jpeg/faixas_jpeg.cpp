// Outputs put together from pieces between restart markers: the pieces a job must code are coded
// as smaller images with the same markers (one per run of rows of MCUs, as wide as the columns of
// pieces they need), those files cut at the markers, and the pieces laid in among the kept ones.
#include "engine/jpeg/faixas_jpeg.h"

#include <algorithm>
#include <cstdlib>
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

// MCUs of a piece: small enough that an output codes little more than the columns its areas'
// ink reaches, large enough that the markers (2 bytes, up to a byte of padding and the DC values
// coded whole, each) stay near 1% of the file: at 10 MCUs a piece they cost 1.9% of the benchmark's
// 20 MP photos at quality 90, at 20 MCUs 1%, for the same speed.
constexpr int PEDACO_MINIMO = 8;
constexpr int PEDACO_IDEAL = 16;
constexpr int PEDACO_MAXIMO = 24;

// Pieces an output may code beyond those it needs rather than start one more image: about what
// setting up the encoder for an image and cutting its file costs.
constexpr long long SOBRA_POR_IMAGEM = 6;

// Rows of MCUs in each band of a photo's first coding (see FaixasJpeg::gravar).
constexpr int LINHAS_POR_FAIXA = 32;

void por_16_bits(std::string& s, std::size_t i, int v) {
  s[i] = static_cast<char>(v >> 8);
  s[i + 1] = static_cast<char>(v & 0xFF);
}

}  // namespace

int mcus_por_reinicio(int largura, int qualidade) {
  const int lado = lado_mcu(qualidade);
  const int mcus = std::max(1, (largura + lado - 1) / lado);
  if (mcus <= PEDACO_MAXIMO) return mcus;
  // The divisor in range nearest the ideal (the larger of two as near: fewer markers); else the
  // smallest piece past the range that still ends where its row does, a whole row at worst (a
  // prime count of MCUs).
  int melhor = 0;
  for (int d = PEDACO_MAXIMO; d >= PEDACO_MINIMO; --d) {
    if (mcus % d == 0 &&
        (melhor == 0 || std::abs(d - PEDACO_IDEAL) < std::abs(melhor - PEDACO_IDEAL)))
      melhor = d;
  }
  if (melhor > 0) return melhor;
  int d = PEDACO_MAXIMO + 1;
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
      faixas_((linhas_mcu_ + LINHAS_POR_FAIXA - 1) / LINHAS_POR_FAIXA),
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

  // Rows [l0, l1) of MCUs, pieces [pa, pb) of each, coded as one image after the others in the
  // worker's buffer, their pieces' places in `novos`. The last row of MCUs and the last column of
  // pieces keep their own size, so the encoder pads them as it pads the whole image's.
  thread_local std::vector<std::uint8_t> bytes;
  std::size_t fim = 0;
  std::vector<Trecho> novos(total);
  std::vector<char> feito(total);  // this output's piece is in `novos`
  std::string cabecalho_novo;
  std::vector<Trecho> cortados;
  auto codificar = [&](int l0, int l1, int pa, int pb) {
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
        const std::size_t k = static_cast<std::size_t>(l) * P + p;
        novos[k] = cortados[static_cast<std::size_t>(l - l0) * (pb - pa) + (p - pa)];
        feito[k] = 1;
      }
    }
    if (cabecalho_novo.empty()) {
      cabecalho_novo.assign(reinterpret_cast<const char*>(bytes.data()) + comeco, inicio - comeco);
      por_16_bits(cabecalho_novo, sof, altura_);
      por_16_bits(cabecalho_novo, sof + 2, largura_);
    }
  };
  // Keeps the pieces of rows [l0, l1) this output coded and no area of it touches, when no other
  // output has kept them yet. Called with mutex_ held.
  auto guardar = [&](int l0, int l1) {
    if (cabecalho_.empty()) cabecalho_ = cabecalho_novo;
    const auto* codificados = reinterpret_cast<const char*>(bytes.data());
    for (std::size_t k = static_cast<std::size_t>(l0) * P; k < static_cast<std::size_t>(l1) * P;
         ++k) {
      if (feito[k] && !tocado[k] && pedacos_[k].empty()) {
        pedacos_[k].assign(codificados + novos[k].de, novos[k].n);
      }
    }
  };

  // The photo's first outputs share coding it whole: each takes the next band of rows no output
  // has taken, codes it with its own pixels and keeps the pieces its areas leave alone, until none
  // is left; then waits for the bands the others are still coding. Two outputs that start together
  // thus code the photo once between them instead of once each. A band whose output failed ends
  // all the same, and its pieces are coded by a later output.
  while (true) {
    int f;
    {
      std::lock_guard trava(mutex_);
      if (faixa_livre_ >= faixas_) break;
      f = faixa_livre_++;
    }
    const int l0 = f * LINHAS_POR_FAIXA, l1 = std::min(linhas_mcu_, l0 + LINHAS_POR_FAIXA);
    try {
      codificar(l0, l1, 0, P);
    } catch (...) {
      std::lock_guard trava(mutex_);
      ++faixas_feitas_;
      faixa_feita_.notify_all();
      throw;
    }
    std::lock_guard trava(mutex_);
    guardar(l0, l1);
    ++faixas_feitas_;
    faixa_feita_.notify_all();
  }

  // The pieces this output still codes: the touched ones and those no output has kept.
  std::vector<const std::string*> guardados(total);
  {
    std::unique_lock trava(mutex_);
    faixa_feita_.wait(trava, [this] { return faixas_feitas_ >= faixas_; });
    for (std::size_t k = 0; k < total; ++k) {
      if (!feito[k] && !tocado[k] && !pedacos_[k].empty()) guardados[k] = &pedacos_[k];
    }
  }
  auto precisa = [&](std::size_t k) { return !feito[k] && !guardados[k]; };

  // The columns of pieces each row of MCUs needs, from its first such piece to its last.
  std::vector<std::pair<int, int>> colunas(static_cast<std::size_t>(linhas_mcu_), {P, 0});
  for (int l = 0; l < linhas_mcu_; ++l) {
    auto& [pa, pb] = colunas[static_cast<std::size_t>(l)];
    for (int p = 0; p < P; ++p) {
      if (precisa(static_cast<std::size_t>(l) * P + p)) pa = std::min(pa, p), pb = p + 1;
    }
  }
  auto vazia = [&](int l) {
    const auto [pa, pb] = colunas[static_cast<std::size_t>(l)];
    return pa >= pb;
  };

  // Rows that need pieces are coded a run of rows at a time, over the columns of pieces the run
  // needs. A run ends where going on would code more pieces nobody needs than an image's own
  // cost: a turned design's rows need columns that move from row to row.
  bool codificou = false;
  for (int l0 = 0; l0 < linhas_mcu_;) {
    if (vazia(l0)) {
      ++l0;
      continue;
    }
    auto [pa, pb] = colunas[static_cast<std::size_t>(l0)];
    long long precisos = pb - pa;  // pieces of the run's rows between their own first and last
    int l1 = l0 + 1;
    for (; l1 < linhas_mcu_ && !vazia(l1); ++l1) {
      const auto [a, b] = colunas[static_cast<std::size_t>(l1)];
      const int na = std::min(pa, a), nb = std::max(pb, b);
      const long long sobra =
          static_cast<long long>(nb - na) * (l1 - l0 + 1) - (precisos + (b - a));
      if (sobra > SOBRA_POR_IMAGEM) break;
      pa = na, pb = nb, precisos += b - a;
    }
    codificar(l0, l1, pa, pb);
    codificou = true;
    l0 = l1;
  }
  if (codificou) {
    std::lock_guard trava(mutex_);
    guardar(0, linhas_mcu_);
  }

  // Every piece in order, each but the last followed by its restart marker (numbered 0 to 7 over
  // and over), then the end of the image.
  const auto* codificados = reinterpret_cast<const char*>(bytes.data());
  auto escrever = [arquivo](const void* p, std::size_t n) { std::fwrite(p, 1, n, arquivo); };
  escrever(cabecalho_.data(), cabecalho_.size());
  for (std::size_t k = 0; k < total; ++k) {
    if (feito[k]) {
      escrever(codificados + novos[k].de, novos[k].n);
    } else {
      escrever(guardados[k]->data(), guardados[k]->size());
    }
    const std::uint8_t marcador[2] = {
        0xFF, static_cast<std::uint8_t>(k + 1 < total ? 0xD0 + k % 8 : 0xD9)};
    escrever(marcador, 2);
  }
}

}  // namespace engine
