// Window benchmark: a batch started from the window against the same batch called the way the batch
// command calls it, appending 10,000 lines to the log pane, and the gallery of 80 pictures of
// 20-megapixel JPEGs. Needs a display (run under xvfb-run).
//
//   bench_janela [pasta-de-trabalho] [repeticoes] [log|galeria|lote]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <vips/vips8>

#include "app/app.h"
#include "app/painel_geracao.h"
#include "app/painel_mockups.h"
#include "app/painel_resultados.h"
#include "bench/comum.h"
#include "engine/entrada/imagem.h"
#include "engine/lote/lote.h"
#include "engine/lote/preflight.h"
#include "logica/eventos_texto.h"
#include "logica/progresso_texto.h"
#include "store/saida.h"
#include "store/snapshot.h"
#include "tk/interp.h"

namespace {

using namespace bench;

// 4 photos x 12 designs; a tenth of the sides in the tiny run.
const int FOTO_LARGURA = tamanho(4000, 400);
const int FOTO_ALTURA = tamanho(3000, 300);
const int LADO_ARTE = tamanho(1200, 120);
const int GALERIA = tamanho(80, 8);
// 4 photos by 12 designs, fixed in preparar_lote, so this count is the same in the tiny run.
constexpr int IMAGENS_LOTE = 4 * 12;

// Every question answered yes or OK, nothing shown.
class DialogosSim : public tk::Dialogs {
 public:
  // An OK/cancel prompt gets "ok"; any other kind of prompt gets "no".
  std::string message(tk::Icon, tk::Buttons b, const std::string&, const std::string&,
                      const std::string&) override {
    return b == tk::Buttons::okcancel ? "ok" : "no";
  }
  std::vector<std::string> open_files(const std::string&, const std::vector<tk::FileType>&,
                                      const std::string&) override {
    // The file and folder pickers and the text prompt below return empty results, so nothing waits
    // on a person.
    return {};
  }
  std::string open_file(const std::string&, const std::vector<tk::FileType>&,
                        const std::string&) override {
    return "";
  }
  std::string choose_directory(const std::string&, const std::string&,
                               const std::string&) override {
    return "";
  }
  std::optional<std::string> ask_string(const std::string&, const std::string&, const std::string&,
                                        const std::string&) override {
    return std::nullopt;
  }
};

// A photo-like JPEG: a smooth gradient under fine noise (the noise is what makes JPEG work).
void foto(const fs::path& arquivo, int w, int h, double tom) {
  const vips::VImage xy = vips::VImage::xyz(w, h);
  // The gradient rises from tom at the top-left corner by up to 120 across and 60 down; at the
  // centre with tom 60 it is 60 + 60 + 30 = 150.
  const vips::VImage base = (xy[0] * (120.0 / w) + xy[1] * (60.0 / h) + tom);
  const vips::VImage ruido =
      vips::VImage::gaussnoise(w, h, vips::VImage::option()->set("sigma", 6.0));
  // One noise image is shared by the three bands, with green and blue at 0.8 and 0.6 of the
  // gradient.
  std::vector<vips::VImage> bandas = {base + ruido, base * 0.8 + ruido, base * 0.6 + ruido};
  vips::VImage::bandjoin(bandas)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
      .jpegsave(arquivo.c_str(), vips::VImage::option()->set("Q", 90));
}

// A design with transparent surroundings, as PNG.
void arte(const fs::path& arquivo, int lado, int n) {
  const vips::VImage xy = vips::VImage::xyz(lado, lado);
  // d is each pixel's distance from the design's centre.
  const vips::VImage d = ((xy[0] - lado / 2.0).pow(2) + (xy[1] - lado / 2.0).pow(2)).pow(0.5);
  // Opaque only inside a circle of radius 0.45 * lado: for lado 1200 that is 540 px, leaving a 60
  // px transparent margin at the middle of each edge.
  const vips::VImage alfa = (d < lado * 0.45).ifthenelse(255, 0);
  // Red ramps along x and green along y; blue is n * 37 % 255, so design 3 gets 111 and design 7
  // gets 4, which tells the designs apart.
  std::vector<vips::VImage> bandas = {xy[0] * (255.0 / lado), xy[1] * (255.0 / lado) + 0 * n,
                                      vips::VImage::black(lado, lado) + (n * 37 % 255), alfa};
  vips::VImage::bandjoin(bandas)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
      .pngsave(arquivo.c_str());
}

struct Dados {
  std::vector<std::string> mockups;
  std::vector<engine::Area> slots;
};

Dados preparar_lote(const fs::path& raiz) {
  Dados d;
  fs::create_directories(raiz / "fotos");
  fs::create_directories(raiz / "artes");
  // Files are made only when missing, so those left by an earlier run are kept whatever size they
  // were made at.
  for (int i = 0; i < 4; ++i) {
    const fs::path p = raiz / "fotos" / ("m" + std::to_string(i) + ".jpg");
    if (!fs::exists(p)) foto(p, FOTO_LARGURA, FOTO_ALTURA, 60 + 30 * i);
    d.mockups.push_back(p.string());
  }
  for (int i = 0; i < 12; ++i) {
    const fs::path p = raiz / "artes" / ("Arte " + std::to_string(i) + ".png");
    if (!fs::exists(p)) arte(p, LADO_ARTE, i);
  }
  // The slot's path is the designs folder, so the batch takes every design in it: 4 photos by 12
  // designs give IMAGENS_LOTE.
  engine::Area a;
  a.caminho = (raiz / "artes").string();
  a.x0 = 0.3, a.y0 = 0.2, a.x1 = 0.7, a.y1 = 0.7;
  d.slots = {a};
  return d;
}

// Runs the event loop until `pronto` holds; the longest single pass is what the user would feel. A
// window that never gets there fails the benchmark instead of hanging it.
template <typename F>
double rodar_ate(tk::Interp& ip, F pronto, double* pior_passo = nullptr) {
  const auto t0 = Relogio::now();
  double pior = 0;
  while (!pronto()) {
    // The limit is on the whole wait, checked before each pass.
    if (segundos_desde(t0) > 600) falhar("a janela nao terminou em 10 minutos");
    const auto p0 = Relogio::now();
    // Only this pass is counted in the worst step; the 1 ms wait of "after 1" below is left out.
    ip.update();
    pior = std::max(pior, segundos_desde(p0));
    ip.eval({"after", 1});
  }
  // If pronto already holds, no pass runs and the worst step is 0.
  if (pior_passo) *pior_passo = pior;
  return segundos_desde(t0);
}

std::unique_ptr<app::App> abrir_janela(tk::Interp& ip, const fs::path& raiz) {
  fs::create_directories(raiz / "dados");
  app::Servicos s;
  // The window keeps its data under the benchmark's own folder.
  s.usar_pasta_dados((raiz / "dados").string());
  s.dialogos = std::make_shared<DialogosSim>();
  // Opening a file does nothing, so no outside program starts during a measurement.
  s.abrir_arquivo = [](const std::string&) {};
  auto a = std::make_unique<app::App>(ip, std::move(s));
  // Lets the new window finish drawing before any timing starts.
  ip.update();
  return a;
}

void bench_lote(tk::Interp& ip, const fs::path& raiz, int repeticoes, const fs::path& lote_cli) {
  const Dados d = preparar_lote(raiz / "lote");
  const fs::path saida = raiz / "lote" / "saida";
  double melhor_cli = 1e9;
  double melhor_janela = 1e9;
  auto a = abrir_janela(ip, raiz);
  // The same mockups, slot and output folder are loaded into the window, so all three ways write
  // the same 48 files.
  a->lista_mockups.caminhos = d.mockups;
  a->mockups()._atualiza_mockups();
  a->lista_areas.carregar(d.slots);
  a->geracao().pasta_saida.set(saida.string());
  auto& g = a->geracao();
  // The way marvessa-lote calls the batch: the analysis, then events formatted, cancel read.
  auto direto = [&] {
    fs::remove_all(saida);
    engine::OpcoesLote op;
    // The naming is taken from the window's control, so the file names match the other two ways.
    op.nomeacao = models::nomeacao_do_rotulo(g.nomeacao.text());
    std::string texto;
    const auto t0 = Relogio::now();
    // Progress and other events are formatted into a string, so their cost is timed as well.
    op.evento = [&](const engine::EventoLote& e) {
      texto += e.tipo == engine::TipoEvento::progresso
                   ? logica::texto_progresso(e.feito, e.total, segundos_desde(t0))
                   : logica::texto_evento(e);
    };
    op.cancelar = [] { return false; };
    // Planning, then analysis, then generation; t0 is taken before planning, so all three are
    // timed.
    const engine::Plano plano = engine::planejar(d.mockups, d.slots, op);
    engine::analisar_lote(plano, saida.string());
    const auto c = engine::gerar_lote(plano, saida.string(), op);
    conferir("direto", c.gravadas, IMAGENS_LOTE, saida);
    return segundos_desde(t0);
  };
  // From the button to the idle buttons, the final poll included.
  auto pela_janela = [&] {
    fs::remove_all(saida);
    const auto t0 = Relogio::now();
    g._gerar();
    // Done when the button shows its idle label again.
    rodar_ate(ip, [&] { return g.btn_gerar.cget("-text").text() == "GERAR MOCKUPS"; });
    return segundos_desde(t0);
  };
  // The batch command itself, on the same model written to a file.
  models::Snapshot modelo;
  modelo.mockups = d.mockups;
  modelo.saida = saida.string();
  modelo.areas = d.slots;
  const fs::path arq_modelo = raiz / "lote" / "modelo.json";
  // The model is written once and read by the command each round.
  std::ofstream(arq_modelo, std::ios::binary) << models::montar_snapshot(modelo).dump(2);
  const std::string comando =
      "'" + lote_cli.string() + "' --arquivo '" + arq_modelo.string() + "' >/dev/null 2>&1";
  auto pelo_comando = [&] {
    fs::remove_all(saida);
    const auto t0 = Relogio::now();
    // Any nonzero status from the shell fails the benchmark.
    if (std::system(comando.c_str()) != 0) falhar("marvessa-lote terminou com erro");
    return segundos_desde(t0);
  };
  double melhor_comando = 1e9;
  for (int r = 0; r < repeticoes; ++r) {
    // Rotating which goes first evens out the disk cache and the neighbours' load.
    double t[3] = {0, 0, 0};
    int n[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      // Round 0 runs direct, command, window; round 1 command, window, direct; round 2 window,
      // direct, command.
      const int qual = (r + k) % 3;
      t[qual] = qual == 0 ? direto() : qual == 1 ? pelo_comando() : pela_janela();
      // Counted right after each way runs, before the next one empties the folder.
      n[qual] = contar_arquivos(saida);
      const char* nomes[] = {"direto", "marvessa-lote", "pela janela"};
      conferir(nomes[qual], n[qual], IMAGENS_LOTE, saida);
    }
    // melhor_cli holds the direct way's best.
    melhor_cli = std::min(melhor_cli, t[0]);
    melhor_comando = std::min(melhor_comando, t[1]);
    melhor_janela = std::min(melhor_janela, t[2]);
    std::printf(
        "  rodada %d: direto %.2f s (%d), marvessa-lote %.2f s (%d), pela janela %.2f s (%d)\n",
        r + 1, t[0], n[0], t[1], n[1], t[2], n[2]);
  }
  std::printf("lote (melhor de %d): marvessa-lote %.3f s, pela janela / marvessa-lote %.3f\n",
              repeticoes, melhor_comando, melhor_janela / melhor_comando);
  std::printf("lote (melhor de %d): direto %.3f s, pela janela %.3f s, razao %.3f\n", repeticoes,
              melhor_cli, melhor_janela, melhor_janela / melhor_cli);
}

void bench_log(tk::Interp& ip, const fs::path& raiz) {
  auto a = abrir_janela(ip, raiz);
  auto& g = a->geracao();
  const std::string linha = "  ok -> Camiseta estampada numero 1234 modelo azul.jpg\n";
  auto t0 = Relogio::now();
  // 10,000 single-line appends, then one redraw, all timed together.
  for (int i = 0; i < 10000; ++i) g._info(linha);
  ip.update();
  const double uma_a_uma = segundos_desde(t0);
  // Then 10,000 more as the poll appends them: a few per 120 ms round.
  t0 = Relogio::now();
  std::string bloco;
  for (int i = 0; i < 8; ++i) bloco += linha;
  // 1,250 blocks of 8 lines make another 10,000, leaving 20,000 in the pane.
  for (int i = 0; i < 10000 / 8; ++i) g._info(bloco);
  ip.update();
  const double em_blocos = segundos_desde(t0);
  // How the pane answers once it holds 20,000 lines: one more line and one redraw.
  t0 = Relogio::now();
  g._info(linha);
  ip.update();
  const double mais_uma = segundos_desde(t0);
  std::printf(
      "log: 10.000 linhas uma a uma %.3f s (%.1f us/linha); em blocos de 8 %.3f s; "
      "mais uma linha com 20.000 no painel %.2f ms\n",
      uma_a_uma, uma_a_uma * 1e6 / 10000, em_blocos, mais_uma * 1e3);
}

void bench_galeria(tk::Interp& ip, const fs::path& raiz, int repeticoes) {
  const fs::path pasta = raiz / "galeria";
  fs::create_directories(pasta);
  const fs::path modelo = raiz / "modelo_20mp.jpg";
  // 5472 x 3648 is about 20 MP; the single model is made once and copied below.
  if (!fs::exists(modelo)) foto(modelo, tamanho(5472, 547), tamanho(3648, 365), 80);
  for (int i = 0; i < GALERIA; ++i) {
    char nome[32];
    // Two-digit names, "Mockup 00.jpg" up to the gallery's size.
    std::snprintf(nome, sizeof nome, "Mockup %02d.jpg", i);
    if (!fs::exists(pasta / nome)) fs::copy_file(modelo, pasta / nome);
  }
  auto a = abrir_janela(ip, raiz);
  // The gallery shows the output folder, so it is pointed at the copies.
  a->geracao().pasta_saida.set(pasta.string());
  auto& r = a->resultados();
  for (int k = 0; k < repeticoes; ++k) {
    const auto t0 = Relogio::now();
    r._galeria();
    const double abrir = segundos_desde(t0);
    double pior1 = 0;
    double pior2 = 0;
    // Times add up: the first row of four thumbnails includes the opening, and the full count
    // includes the first row.
    const double linha1 = abrir + rodar_ate(
                                      ip, [&] { return r._galeria_thumbs.size() >= 4; }, &pior1);
    const double todas =
        linha1 + rodar_ate(
                     ip, [&] { return r._galeria_thumbs.size() >= std::size_t(GALERIA); }, &pior2);
    std::printf(
        "galeria (%d JPEG de 20 MP): janela aberta em %.0f ms, primeira linha %.0f ms, todas %.2f "
        "s, maior passo do laco de eventos %.0f ms\n",
        GALERIA, abrir * 1e3, linha1 * 1e3, todas, std::max(pior1, pior2) * 1e3);
    // The gallery window is destroyed and the events handled before the next repetition opens it
    // again.
    ip.eval({"destroy", r.galeria});
    ip.update();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering makes each result line appear at once, even through a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const fs::path raiz =
      argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "marvessa-bench-janela";
  const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  fs::create_directories(raiz);
  engine::iniciar();
  auto ip = tk::Interp::start(argv[0]);
  const std::string parte = argc > 3 ? argv[3] : "";
  // With no part named, all three run in the order log, gallery, batch.
  if (parte.empty() || parte == "log") bench_log(*ip, raiz);
  if (parte.empty() || parte == "galeria") bench_galeria(*ip, raiz, repeticoes);
  if (parte.empty() || parte == "lote")
    bench_lote(*ip, raiz, repeticoes,
               fs::absolute(argv[0]).parent_path().parent_path() / "src/cli/marvessa-lote");
  return 0;
}
