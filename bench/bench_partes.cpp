// A batch split into parts against the same batch in one process: marvessa-lote run once whole and
// then as N parts one after the other (as N machines would each run one), the CPU seconds of each,
// and the parts' files compared with the whole batch's, byte for byte. The extra work of the parts
// is each photo decoded again by every part that has images of it.
//
//   bench_partes [pasta-de-dados] [repeticoes] [partes]
//
// The data: 6 photos of 4000 x 5000 and 24 designs of mixed proportions (the representative data
// of the batch benchmark), the art area turned and a fixed logo, JPEG at quality 90.
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/comum.h"
#include "bench/dados_reais.h"
#include "engine/entrada/imagem.h"
#include "store/snapshot.h"

namespace {

using namespace bench;

const int FOTOS = tamanho(6, 2);
const int DESIGNS = tamanho(24, 4);
const int LARGURA = tamanho(4000, 400);
const int ALTURA = tamanho(5000, 500);

// Writes the data once and the model that runs it into `saida`; returns the model file.
fs::path preparar(const fs::path& pasta) {
  models::Snapshot s;
  fs::create_directories(pasta / "designs");
  for (int i = 0; i < FOTOS; ++i) {
    const fs::path foto = pasta / ("foto-" + std::to_string(i) + ".jpg");
    if (!fs::exists(foto)) fazer_foto(foto, i, LARGURA, ALTURA, false);
    s.mockups.push_back(foto.string());
  }
  for (int i = 0; i < DESIGNS; ++i) {
    const fs::path d = pasta / "designs" / ("design-" + std::to_string(i) + ".png");
    const auto [w, h] = tamanho_design(i);
    if (!fs::exists(d)) fazer_design(d, i, w * LARGURA / 4000, h * LARGURA / 4000);
  }
  const fs::path logo = pasta / "logo.png";
  if (!fs::exists(logo)) fazer_design(logo, 7, 700 * LARGURA / 4000, 450 * LARGURA / 4000);
  s.areas = areas_representativas(logo.string(), (pasta / "designs").string());
  s.qualidade = 90;
  const fs::path modelo = pasta / "modelo.json";
  std::ofstream(modelo, std::ios::binary) << models::montar_snapshot(s).dump(2);
  return modelo;
}

// CPU seconds (user + system) and wall seconds of one marvessa-lote run; a run that fails fails
// the benchmark.
struct Tempo {
  double cpu = 0;
  double parede = 0;
};

Tempo rodar(const fs::path& lote, const fs::path& modelo, const fs::path& saida,
            const std::string& parte) {
  std::vector<std::string> args = {lote.string(), "--arquivo", modelo.string(), "--saida",
                                   saida.string()};
  if (!parte.empty()) args.insert(args.end(), {"--parte", parte});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto t0 = Relogio::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The command's own lines would drown the figures.
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage uso{};
  wait4(pid, &status, 0, &uso);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    falhar("marvessa-lote" + (parte.empty() ? "" : " --parte " + parte) + " terminou com erro");
  }
  const auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {s(uso.ru_utime) + s(uso.ru_stime), segundos_desde(t0)};
}

std::map<std::string, std::string> bytes_em(const fs::path& pasta) {
  std::map<std::string, std::string> b;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    if (!e.is_regular_file()) continue;
    std::ifstream f(e.path(), std::ios::binary);
    b[fs::relative(e.path(), pasta).string()] = std::string(std::istreambuf_iterator<char>(f), {});
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  engine::iniciar();
  const fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::path("bench-dados-partes");
  const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const int partes = argc > 3 ? std::max(2, std::atoi(argv[3])) : 3;
  const fs::path lote =
      fs::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "cli" / "marvessa-lote";
  const fs::path modelo = preparar(pasta);
  const int planejadas = FOTOS * DESIGNS;

  Tempo melhor_inteiro{1e9, 1e9}, melhor_partes{1e9, 1e9};
  for (int r = 0; r < repeticoes; ++r) {
    const fs::path inteiro = pasta / "saida-inteiro";
    const fs::path divididas = pasta / "saida-partes";
    fs::remove_all(inteiro);
    fs::remove_all(divididas);
    const Tempo t = rodar(lote, modelo, inteiro, "");
    Tempo soma;
    for (int k = 1; k <= partes; ++k) {
      const Tempo p =
          rodar(lote, modelo, divididas, std::to_string(k) + "/" + std::to_string(partes));
      soma.cpu += p.cpu;
      soma.parede += p.parede;
    }
    conferir("lote inteiro", contar_arquivos(inteiro), planejadas, inteiro);
    conferir("partes", contar_arquivos(divididas), planejadas, divididas);
    if (bytes_em(inteiro) != bytes_em(divididas)) falhar("as partes nao somam o lote inteiro");
    std::fprintf(stderr, "  rodada %d: inteiro %.2f s CPU, %d partes %.2f s CPU (%.2f)\n", r + 1,
                 t.cpu, partes, soma.cpu, soma.cpu / t.cpu);
    if (t.cpu < melhor_inteiro.cpu) melhor_inteiro = t;
    if (soma.cpu < melhor_partes.cpu) melhor_partes = soma;
  }
  std::printf("imagens:              %d (%d fotos de %d x %d, %d designs, JPEG 90)\n", planejadas,
              FOTOS, LARGURA, ALTURA, DESIGNS);
  std::printf("um processo:          %.2f s de CPU, %.2f s\n", melhor_inteiro.cpu,
              melhor_inteiro.parede);
  std::printf("%d partes:             %.2f s de CPU somadas, %.2f s uma depois da outra\n", partes,
              melhor_partes.cpu, melhor_partes.parede);
  std::printf("razao de CPU:         %.2f (meta <= 1.1); arquivos iguais byte a byte\n",
              melhor_partes.cpu / melhor_inteiro.cpu);
  return 0;
}
