// Spreadsheet benchmarks: a batch whose rows fill a name and a number area, against the same batch
// with two fixed logos in their place (text drawing must not dominate an image); the times to draw
// and to place one name and one number; reading a CSV of 100,000 rows (time and peak memory).
//
//   bench_planilha [pasta-de-dados] [repeticoes] [linhas]
//
// Builds a deterministic data set once (2 mockups of about 20 MP as JPEG, a crest, two logos that
// are a name and a number drawn once in the text boxes, a CSV of `linhas` rows, default 500), then
// runs each batch in a fresh child process (so each peak memory is that run's own), best of
// `repeticoes`. The logos cover what the texts cover, so the two batches composite and encode the
// same pixels and differ by the drawing of each row's words.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/comum.h"
#include "engine/colocacao/encaixe.h"
#include "engine/entrada/imagem.h"
#include "engine/lote/lote.h"
#include "engine/texto/desenho_texto.h"
#include "engine/texto/planilha.h"

namespace {

using namespace bench;

const int LARGURA = tamanho(5472, 547);
const int ALTURA = tamanho(3648, 365);
const int LINHAS_CSV_GRANDE = tamanho(100000, 1000);
const std::string FONTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

engine::Area caixa(const std::string& nome, engine::TipoArea tipo, double y0, double y1) {
  engine::Area a;
  a.nome = nome;
  a.tipo = tipo;
  a.x0 = 0.36, a.x1 = 0.64, a.y0 = y0, a.y1 = y1, a.larg = 1.0;
  a.ancora = engine::Ancora::centro;
  return a;
}

engine::Area texto(const std::string& nome, const std::string& coluna, double y0, double y1) {
  engine::Area a = caixa(nome, engine::TipoArea::texto, y0, y1);
  a.texto = engine::TextoArea{};
  a.texto->coluna = coluna;
  a.texto->fonte = FONTE;
  a.texto->cor = "#ffffff";
  a.texto->contorno = 0.05;
  a.texto->cor_contorno = "#101010";
  a.texto->maiusculas = true;
  return a;
}

engine::Area logo(const std::string& nome, const std::string& arquivo, double y0, double y1) {
  engine::Area a = caixa(nome, engine::TipoArea::fixo, y0, y1);
  a.caminho = arquivo;
  return a;
}

const char* PRENOMES[] = {"João",      "Maria", "José",   "Ana",    "Antônio",
                          "Francisca", "Luís",  "Márcia", "Sérgio", "Lúcia",
                          "André",     "Inês",  "Fábio",  "Thaís",  "Conceição"};
const char* SOBRENOMES[] = {"Silva",  "Gonçalves", "Araújo", "Souza",   "Pereira",
                            "Simões", "Magalhães", "Lima",   "Almeida", "Brandão"};

void escrever_csv(const fs::path& arquivo, int linhas) {
  std::ofstream f(arquivo, std::ios::binary);
  f << "nome;numero;posicao\n";
  for (int i = 0; i < linhas; ++i) {
    f << PRENOMES[i % 15] << ' ' << SOBRENOMES[(i / 15) % 10] << ';' << (i % 99) + 1 << ';'
      << (i % 3 == 0 ? "\"meia; armador\"" : "zagueiro") << '\n';
  }
}

struct Dados {
  std::vector<std::string> mockups;
  fs::path pasta;
};

Dados preparar(const fs::path& pasta, int linhas) {
  fs::create_directories(pasta);
  Dados d{{}, pasta};
  for (int i = 0; i < 2; ++i) {
    const fs::path m = pasta / ("mockup-" + std::to_string(i) + ".jpg");
    if (!fs::exists(m)) fazer_mockup(m, i, LARGURA, ALTURA);
    d.mockups.push_back(m.string());
  }
  if (!fs::exists(pasta / "escudo.png")) fazer_arte(pasta / "escudo.png", 1, tamanho(600, 60));
  // A name and a number as logos: drawn once, the size the text areas draw theirs.
  if (!fs::exists(pasta / "marca-nome.png")) {
    engine::desenhar_texto(texto("Nome", "nome", 0.22, 0.3),
                           "MARIA GON\xC3\x87"
                           "ALVES",
                           LARGURA, ALTURA)
        ->pngsave((pasta / "marca-nome.png").c_str());
  }
  if (!fs::exists(pasta / "marca-numero.png")) {
    engine::desenhar_texto(texto("Numero", "numero", 0.33, 0.62), "10", LARGURA, ALTURA)
        ->pngsave((pasta / "marca-numero.png").c_str());
  }
  escrever_csv(pasta / ("times-" + std::to_string(linhas) + ".csv"), linhas);
  if (!fs::exists(pasta / "grande.csv")) escrever_csv(pasta / "grande.csv", LINHAS_CSV_GRANDE);
  return d;
}

// A child run: the batch with text areas or with logos in their place; prints its measure.
int filho(const std::string& modo, const fs::path& pasta, int linhas) {
  engine::iniciar();
  if (modo == "csv") {
    const auto t0 = Relogio::now();
    const engine::Planilha p = engine::ler_planilha((pasta / "grande.csv").string());
    const double s = segundos_desde(t0);
    std::printf("%d %f %ld\n", static_cast<int>(p.linhas()), s, pico_kb());
    return 0;
  }
  const auto planilha = std::make_shared<const engine::Planilha>(
      engine::ler_planilha((pasta / ("times-" + std::to_string(linhas) + ".csv")).string()));
  std::vector<engine::Area> areas = {logo("Escudo", (pasta / "escudo.png").string(), 0.14, 0.2)};
  if (modo == "texto") {
    areas.push_back(texto("Nome", "nome", 0.22, 0.3));
    areas.push_back(texto("Numero", "numero", 0.33, 0.62));
  } else {
    areas.push_back(logo("Nome", (pasta / "marca-nome.png").string(), 0.22, 0.3));
    areas.push_back(logo("Numero", (pasta / "marca-numero.png").string(), 0.33, 0.62));
  }
  std::vector<std::string> mockups;
  for (int i = 0; i < 2; ++i)
    mockups.push_back((pasta / ("mockup-" + std::to_string(i) + ".jpg")).string());
  const fs::path saida = pasta / ("saida-" + modo);
  fs::remove_all(saida);
  engine::OpcoesLote op;
  op.planilha = planilha;
  op.coluna_nome = "nome";
  op.qual = 90;
  const auto t0 = Relogio::now();
  const engine::ContagemLote c = engine::gerar_lote(mockups, areas, saida.string(), op);
  const double s = segundos_desde(t0);
  conferir(modo, c.gravadas, 2 * linhas, saida);
  fs::remove_all(saida);
  std::printf("%d %f %ld\n", c.gravadas, s, pico_kb());
  return 0;
}

// Median times of drawing one text of `area` on the 20 MP photo and of placing it, in this
// process; `texto(i)` gives the i-th text.
std::pair<double, double> um_texto(const engine::Area& a, std::string (*texto)(int)) {
  std::vector<double> desenhos, colocacoes;
  for (int i = 0; i < tamanho(41, 3); ++i) {
    const auto t0 = Relogio::now();
    const auto desenho = engine::desenhar_texto(a, texto(i), LARGURA, ALTURA);
    desenhos.push_back(segundos_desde(t0));
    const auto t1 = Relogio::now();
    const engine::Colocado c = engine::colocar(*desenho, a, LARGURA, ALTURA);
    colocacoes.push_back(segundos_desde(t1));
    if (c.largura() <= 0) falhar("texto sem largura");
  }
  std::sort(desenhos.begin(), desenhos.end());
  std::sort(colocacoes.begin(), colocacoes.end());
  return {desenhos[desenhos.size() / 2], colocacoes[colocacoes.size() / 2]};
}

std::string nome_de(int i) {
  return std::string(PRENOMES[i % 15]) + " " + SOBRENOMES[i % 10];
}
std::string numero_de(int i) {
  return std::to_string(i % 99 + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]).starts_with("filho-")) {
    const std::string resto = argv[1] + 6;
    const auto hifen = resto.find('-');
    return filho(resto.substr(0, hifen), argv[2], std::stoi(resto.substr(hifen + 1)));
  }
  const fs::path pasta =
      argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench-planilha";
  const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const int linhas = argc > 3 ? std::max(1, std::atoi(argv[3])) : tamanho(500, 4);
  engine::iniciar();
  preparar(pasta, linhas);
  auto melhor = [&](const std::string& modo, int planejadas) {
    Medida m;
    for (int r = 0; r < repeticoes; ++r) {
      const std::string arg = "filho-" + modo + "-" + std::to_string(linhas);
      // rodar_filho passes its mode word through; the row count travels inside it.
      const Medida x = rodar_filho(argv[0], arg.c_str(), pasta, planejadas);
      if (r == 0 || x.segundos < m.segundos) m = x;
    }
    return m;
  };
  const Medida texto_m = melhor("texto", 2 * linhas);
  const Medida logos_m = melhor("logos", 2 * linhas);
  const Medida csv = melhor("csv", LINHAS_CSV_GRANDE);
  const auto [nome_d, nome_c] = um_texto(texto("Nome", "nome", 0.22, 0.3), nome_de);
  const auto [numero_d, numero_c] = um_texto(texto("Numero", "numero", 0.33, 0.62), numero_de);
  const double por_texto = texto_m.segundos / texto_m.imagens;
  const double por_logos = logos_m.segundos / logos_m.imagens;
  std::printf("lote %d linhas x 2 mockups de %.1f MP\n", linhas, LARGURA * ALTURA / 1e6);
  std::printf("  nome + numero (texto) + escudo: %.4f s por imagem, pico %ld MB\n", por_texto,
              texto_m.pico_kb / 1024);
  std::printf("  dois logos fixos + escudo:      %.4f s por imagem, pico %ld MB\n", por_logos,
              logos_m.pico_kb / 1024);
  std::printf("  razao texto / logos: %.3f\n", por_texto / por_logos);
  std::printf("um nome (mediana): desenhado %.1f ms, colocado %.1f ms\n", nome_d * 1000,
              nome_c * 1000);
  std::printf("um numero (mediana): desenhado %.1f ms, colocado %.1f ms\n", numero_d * 1000,
              numero_c * 1000);
  std::printf("planilha de %d linhas: %.3f s, pico %ld MB\n", csv.imagens, csv.segundos,
              csv.pico_kb / 1024);
  return 0;
}
