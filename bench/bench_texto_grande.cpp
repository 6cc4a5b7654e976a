// Benchmark of text areas larger than the photo: peak memory (getrusage's ru_maxrss) and time of a
// batch of names on a 20 MP photo whose text box is three times the photo each way (x0 = y0 = -1,
// x1 = y1 = 2), flat and turned 12.5 degrees, against the same names in a box inside the photo;
// and how soon a box ten times the photo (-5 to 5) is refused; and the placing alone of the
// three-times box by two threads, drawn whole and placed as before, against placed where it lands.
// Each in a fresh child process, best of the given number of rounds. The target: at most 1 GB for
// the flat three-times box.
//
//   bench_texto_grande [pasta-de-dados] [repeticoes]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/comum.h"
#include "engine/entrada/imagem.h"
#include "engine/lote/lote.h"
#include "engine/texto/desenho_texto.h"
#include "engine/texto/planilha.h"

namespace {

using namespace bench;

const int LARGURA = tamanho(5000, 500);
const int ALTURA = tamanho(4000, 400);
const char* const FONTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const NOMES = "nome\nANA\nJOAO PEDRO\nMARIA\n10\nSEBASTIAO\nBIA\n";
constexpr int LINHAS = 6;
constexpr long PICO_ALVO_MB = 1024;

struct Caso {
  const char* modo;
  const char* nome;
  double x0, y0, x1, y1, angulo;
  bool recusado;  // every image refused: counted as failed
};

const Caso CASOS[] = {
    {"--normal", "caixa dentro da foto", 0.1, 0.3, 0.9, 0.5, 0, false},
    {"--tres", "caixa 3x a foto", -1, -1, 2, 2, 0, false},
    {"--tres-girada", "caixa 3x girada 12,5", -1, -1, 2, 2, 12.5, false},
    // As wide as ten 5000-pixel photos: the tiny run's photo is a tenth as wide.
    {"--dez", "caixa 10x (recusada)", 1.0 * tamanho(-5, -50), 1.0 * tamanho(-5, -50),
     1.0 * tamanho(5, 50), 1.0 * tamanho(5, 50), 0, true},
};

fs::path foto_em(const fs::path& pasta) {
  return pasta / "foto-20mp.jpg";
}

engine::Area area_do(const Caso& c) {
  engine::Area a;
  a.nome = "Nome";
  a.tipo = engine::TipoArea::texto;
  a.x0 = c.x0, a.y0 = c.y0, a.x1 = c.x1, a.y1 = c.y1;
  a.larg = 1.0;
  // Centred, the names cross the photo's middle: an output none of whose text lands on the photo
  // fails, and a long name at the top of a box three times the photo would end above it.
  a.ancora = engine::Ancora::centro;
  a.angulo = c.angulo;
  a.texto = engine::TextoArea{};
  a.texto->coluna = "nome";
  a.texto->fonte = FONTE;
  a.texto->cor = "#ffffff";
  a.texto->contorno = 0.05;
  a.texto->cor_contorno = "#101010";
  return a;
}

// Child: the batch of one case; prints the images made (or refused), seconds, peak.
int medir(const Caso& c, const fs::path& pasta) {
  const fs::path saida = pasta / (std::string("saida") + c.modo);
  fs::remove_all(saida);
  const engine::Area a = area_do(c);
  engine::OpcoesLote op;
  op.planilha = std::make_shared<const engine::Planilha>(engine::planilha_de_bytes(NOMES));
  op.coluna_nome = "nome";
  const auto t0 = Relogio::now();
  const engine::ContagemLote r =
      engine::gerar_lote({foto_em(pasta).string()}, {a}, saida.string(), op);
  const double s = segundos_desde(t0);
  if (c.recusado) {
    if (r.gravadas != 0) falhar(std::string(c.nome) + ": imagens gravadas");
    std::printf("%d %.4f %ld\n", r.falhas, s, pico_kb());
    return 0;
  }
  conferir(c.nome, r.gravadas, LINHAS, saida);
  std::printf("%d %.4f %ld\n", r.gravadas, s, pico_kb());
  return 0;
}

// Child: the names of the three-times box placed on the decoded photo by two threads, as a batch's
// two workers place them, either the way a text was placed before it was coloured only where it
// lands (drawn whole, then placed like any design) or the way colocar_texto places it now.
int medir_colocacao(const fs::path& pasta, bool inteiro) {
  const engine::Imagem base =
      engine::abrir_imagem(foto_em(pasta).string(), engine::Acesso::sequencial, engine::Uso::foto)
          .decodificar();
  const engine::Area a = area_do(CASOS[1]);
  const engine::Planilha p = engine::planilha_de_bytes(NOMES);
  const auto t0 = Relogio::now();
  std::vector<std::thread> trabalhadores;
  for (int t = 0; t < 2; ++t) {
    trabalhadores.emplace_back([&, t] {
      for (int i = t; i < LINHAS; i += 2) {
        const std::string nome(p.celula(static_cast<std::size_t>(i), 0));
        const auto c =
            inteiro
                ? engine::colocar(*engine::desenhar_texto(a, nome, base.largura(), base.altura()),
                                  a, base.largura(), base.altura())
                : *engine::colocar_texto(a, nome, base.largura(), base.altura());
        if (c.largura() <= 0) falhar("texto sem largura");
      }
      engine::fim_de_thread();
    });
  }
  for (auto& t : trabalhadores) t.join();
  std::printf("%d %.4f %ld\n", LINHAS, segundos_desde(t0), pico_kb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::iniciar();
  for (const Caso& c : CASOS) {
    if (argc == 3 && std::strcmp(argv[1], c.modo) == 0) return medir(c, argv[2]);
  }
  if (argc == 3 && std::strcmp(argv[1], "--colocar-inteiro") == 0) {
    return medir_colocacao(argv[2], true);
  }
  if (argc == 3 && std::strcmp(argv[1], "--colocar-onde-cai") == 0) {
    return medir_colocacao(argv[2], false);
  }
  const fs::path pasta =
      argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench-texto-grande";
  const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  fs::create_directories(pasta);
  if (!fs::exists(foto_em(pasta))) fazer_mockup(foto_em(pasta), 0, LARGURA, ALTURA);
  const std::string eu = fs::canonical("/proc/self/exe").string();
  std::printf("%d nomes numa foto de %d x %d, contorno 0,05\n", LINHAS, LARGURA, ALTURA);
  for (const Caso& c : CASOS) {
    Medida melhor;
    melhor.segundos = 1e9;
    for (int r = 0; r < repeticoes; ++r) {
      const Medida m = rodar_filho(eu.c_str(), c.modo, pasta, LINHAS);
      if (m.segundos < melhor.segundos) melhor = m;
    }
    std::printf("  %-24s %.2f s, pico %ld MB\n", c.nome, melhor.segundos, melhor.pico_kb / 1024);
    if (std::strcmp(c.modo, "--tres") == 0) {
      // The placing alone, the old way and this way, on the same threads and photo.
      for (const bool inteiro : {true, false}) {
        Medida melhor_c;
        melhor_c.segundos = 1e9;
        for (int r = 0; r < repeticoes; ++r) {
          const Medida m = rodar_filho(
              eu.c_str(), inteiro ? "--colocar-inteiro" : "--colocar-onde-cai", pasta, LINHAS);
          if (m.segundos < melhor_c.segundos) melhor_c = m;
        }
        std::printf("  %-24s %.2f s, pico %ld MB\n",
                    inteiro ? "  so colocar, inteiro:" : "  so colocar, onde cai:",
                    melhor_c.segundos, melhor_c.pico_kb / 1024);
      }
    }
    if (std::strcmp(c.modo, "--tres") == 0 && !pequeno()) {
      std::printf("  %-24s pico %s de %ld MB\n",
                  "alvo da caixa 3x:", melhor.pico_kb / 1024 <= PICO_ALVO_MB ? "dentro" : "ACIMA",
                  PICO_ALVO_MB);
    }
  }
  return 0;
}
