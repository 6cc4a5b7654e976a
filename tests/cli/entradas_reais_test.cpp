// Real inputs through marvessa-lote: no file the batch reads is replaced, every spreadsheet row and
// every area is accounted for, cut-out photos land on white, UTF-16 spreadsheets are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <vips/vips8>

#include "engine/area.h"
#include "store/models.h"
#include "store/snapshot.h"
#include "tests/cli/filho.h"
#include "tests/engine/fixtures.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using teste::Filho;

// Each test gets a fresh folder under the system temp directory, and the environment handed to
// every child points HOME, APPDATA and USERPROFILE into it instead of the ones the test inherited.
class EntradasReais : public ::testing::Test {
 protected:
  // Runs once for the suite, before any helper builds or saves an image; if libvips cannot start,
  // the suite's setup fails.
  static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("entradas_reais_test"), 0); }

  void SetUp() override {
    // The process id in the name keeps two runs of this binary apart, and remove_all clears what a
    // run that died before TearDown left behind.
    raiz_ = fs::temp_directory_path() / ("marvessa_entradas_" + std::to_string(getpid()));
    fs::remove_all(raiz_);
    fs::create_directories(raiz_ / "home");
    fs::create_directories(raiz_ / "appdata");
    env_ = {{"HOME", (raiz_ / "home").string()},
            {"APPDATA", (raiz_ / "appdata").string()},
            {"USERPROFILE", (raiz_ / "home").string()}};
  }
  void TearDown() override { fs::remove_all(raiz_); }

  fs::path raiz_;
  // Passed to each Filho: these names replace the inherited variables of the same name, and all
  // the others go through unchanged.
  std::map<std::string, std::string> env_;
};

// A design of 16 x 16 in one colour, `alfa` its opacity.
void arte(const fs::path& caminho, int alfa = 230) {
  // The design is RGBA; with alfa 0 every pixel is fully transparent, which is what the 'Vazia'
  // case relies on.
  teste::salvar(teste::cor_lisa(16, 16, {200, 40, 40, alfa}), caminho.string());
}

// The model of one case: the photo fotos/camisa.jpg, designs artes/a.png, b.png and c.png in the
// area "Frente", written into saida.
nlohmann::ordered_json modelo_base(const fs::path& dir) {
  teste::salvar_jpeg(teste::detalhe(48, 64), (dir / "fotos" / "camisa.jpg").string());
  for (const char* nome : {"a.png", "b.png", "c.png"}) arte(dir / "artes" / nome);
  models::Snapshot s;
  s.mockups = {(dir / "fotos" / "camisa.jpg").string()};
  s.saida = (dir / "saida").string();
  s.qualidade = 85;
  // The coordinates are fractions of the photo, so 0.2 to 0.8 across lies inside it and the 'Fora'
  // case's 1.2 to 1.6 lies past its right edge.
  engine::Area frente =
      teste::nova_area(engine::TipoArea::arte, (dir / "artes").string(), 0.2, 0.2, 0.8, 0.7);
  frente.nome = "Frente";
  s.areas = {frente};
  // Returned as JSON so each case can edit fields directly before it is written to modelo.json.
  return models::montar_snapshot(s);
}

// A second area, a copy of the first with `mudar` applied.
void outra_area(nlohmann::ordered_json& m, const char* nome,
                const std::function<void(nlohmann::ordered_json&)>& mudar) {
  // A copy of the first area, so its folder and coordinates carry over unless `mudar` changes
  // them; it is appended, so 'Frente' stays first.
  nlohmann::ordered_json a = m["areas"][0];
  a["nome"] = nome;
  mudar(a);
  m["areas"].push_back(a);
}

// `texto` as UTF-16 with its byte order mark, low byte first: how spreadsheet programs save
// "Unicode text".
void escrever_utf16le(const fs::path& caminho, const std::u16string& texto) {
  // FF FE is the byte order mark for low byte first; 'ã' (U+00E3) is then written as E3 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : texto) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  // Binary mode keeps the CRLF line ends exactly as written, with no newline translation.
  std::ofstream(caminho, std::ios::binary) << bytes;
}

std::vector<std::string> arquivos_em(const fs::path& pasta) {
  std::vector<std::string> nomes;
  // A folder that was never created yields an empty list, which is what the cases where every
  // image fails expect.
  if (!fs::is_directory(pasta)) return nomes;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    // Only file names are kept, from every subfolder; texto_utf8 lets non-ASCII names compare with
    // the UTF-8 literals in the cases.
    if (e.is_regular_file()) nomes.push_back(plataforma::texto_utf8(e.path().filename()));
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

std::size_t vezes(const std::string& texto, const std::string& trecho) {
  std::size_t n = 0;
  // The search resumes one character past each match, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (auto p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

TEST_F(EntradasReais, NadaSePerdeNemESobrescrito) {
  struct Caso {
    const char* nome;
    // Makes the case's inputs in `dir`, changes the model; returns the command's extra words.
    std::function<std::vector<std::string>(const fs::path& dir, nlohmann::ordered_json& m)>
        preparar;
    // In these cases 0 means every image was made and 1 means at least one failed.
    int codigo;
    std::vector<std::string> linhas;    // each said exactly once (output and errors together)
    std::string pasta;                  // the output folder under the case's folder
    std::vector<std::string> arquivos;  // the files there afterwards, sorted
    std::function<void(const fs::path& dir)> conferir = {};
  };
  // Appended to an 'ok' line when the output's first name belonged to a file the batch reads, so
  // the output took the ' (2)' name instead.
  const std::string nao_troca = "  (o nome e de um arquivo que o lote le: ganhou (2))\n";
  const std::vector<Caso> casos = {
      {"saida na pasta das fotos, uma foto com o nome de uma saida",
       [](const fs::path& dir, auto& m) {
         fs::remove_all(dir / "artes");
         arte(dir / "artes" / "sol.png");
         // With the naming "Arte + nome do mockup", design 'sol' on photo 'camisa.jpg' would
         // produce 'sol camisa.jpg', the name of this second input photo.
         fs::copy_file(dir / "fotos" / "camisa.jpg", dir / "fotos" / "sol camisa.jpg");
         m["mockups"].push_back((dir / "fotos" / "sol camisa.jpg").string());
         m["nomeacao"] = "Arte + nome do mockup";
         m["saida"] = (dir / "fotos").string();
         return std::vector<std::string>{};
       },
       0,
       {"os mockups prontos vao ficar junto das fotos.", "  ok -> sol camisa (2).jpg" + nao_troca,
        "  ok -> sol sol camisa.jpg\n"},
       "fotos",
       {"camisa.jpg", "sol camisa (2).jpg", "sol camisa.jpg", "sol sol camisa.jpg"},
       [](const fs::path& dir) {
         // The input photo whose name clashed must still hold the original photo's bytes.
         EXPECT_EQ(teste::ler_bytes(dir / "fotos" / "sol camisa.jpg"),
                   teste::ler_bytes(dir / "fotos" / "camisa.jpg"));
       }},
      {"saida com outro nome para a mesma foto (link fisico)",
       [](const fs::path& dir, auto& m) {
         fs::remove_all(dir / "artes");
         arte(dir / "artes" / "sol.png");
         fs::create_directories(dir / "saida");
         fs::create_hard_link(dir / "fotos" / "camisa.jpg", dir / "saida" / "sol camisa.jpg");
         m["nomeacao"] = "Arte + nome do mockup";
         return std::vector<std::string>{};
       },
       0,
       {"  ok -> sol camisa (2).jpg" + nao_troca},
       "saida",
       {"sol camisa (2).jpg", "sol camisa.jpg"},
       [](const fs::path& dir) {
         EXPECT_TRUE(
             fs::equivalent(dir / "saida" / "sol camisa.jpg", dir / "fotos" / "camisa.jpg"));
       }},
      {"planilha com mais linhas que artes",
       [](const fs::path& dir, auto&) {
         // Five data rows but only three designs: Dani and Edu get no image, count as failures and
         // make the exit code 1.
         std::ofstream(dir / "nomes.csv") << "nome\nAna\nBia\nCaio\nDani\nEdu\n";
         return std::vector<std::string>{"--planilha", (dir / "nomes.csv").string()};
       },
       1,
       {"- 2 linha(s) da planilha NAO vao virar imagem (da linha 4 em diante: Dani, Edu):\n"
        "  a pasta de artes 'artes' so tem 3 arte(s). Elas contam como nao feitas.\n",
        "Resumo: 3 gravada(s), 0 pulada(s) por ja existir, 2 com falha (2 de linhas da planilha "
        "sem arte)\n"},
       "saida",
       {"Ana 1.jpg", "Bia 1.jpg", "Caio 1.jpg"}},
      {"area toda fora da foto",
       [](const fs::path&, auto& m) {
         // The comma operator sets both edges; the whole area lies past the right edge, so each of
         // the three images of that photo fails.
         outra_area(m, "Fora", [](auto& a) { a["x0"] = 1.2, a["x1"] = 1.6; });
         return std::vector<std::string>{};
       },
       1,
       {"- A area 'Fora' fica toda fora da foto 'camisa.jpg': as imagens dessa foto nao serao "
        "feitas.\n",
        "  !! FALHOU (pulei) -> a 1.jpg  (a area 'Fora' fica toda fora da foto: nada dela aparece "
        "na imagem)\n",
        "Resumo: 0 gravada(s), 0 pulada(s) por ja existir, 3 com falha\n"},
       "saida",
       {}},
      {"area cuja arte nao tem nenhum pixel visivel",
       [](const fs::path& dir, auto& m) {
         // A fully transparent design in a folder of its own; the summary expects exactly one
         // failure.
         arte(dir / "invisivel" / "nada.png", 0);
         outra_area(m, "Vazia", [&](auto& a) { a["caminho"] = (dir / "invisivel").string(); });
         return std::vector<std::string>{};
       },
       1,
       {"  !! FALHOU (pulei) -> a 1.jpg  (a area 'Vazia' nao pos nenhum pixel visivel na foto)\n",
        "Resumo: 0 gravada(s), 0 pulada(s) por ja existir, 1 com falha\n"},
       "saida",
       {}},
      {"foto PNG recortada vira JPEG sobre branco",
       [](const fs::path& dir, auto& m) {
         // Transparent black on the left half, opaque grey on the right.
         const vips::VImage esquerda = teste::cor_lisa(24, 64, {0, 0, 0, 0});
         // 24 plus 24 columns give a 48-pixel-wide photo that replaces the first mockup.
         const vips::VImage direita = teste::cor_lisa(24, 64, {90, 90, 90, 255});
         teste::salvar(esquerda.join(direita, VIPS_DIRECTION_HORIZONTAL),
                       (dir / "fotos" / "recorte.png").string());
         m["mockups"][0] = (dir / "fotos" / "recorte.png").string();
         return std::vector<std::string>{};
       },
       0,
       {"Resumo: 3 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n"},
       "saida",
       {"a 1.jpg", "b 1.jpg", "c 1.jpg"},
       [](const fs::path& dir) {
         const auto img = vips::VImage::new_from_file((dir / "saida" / "a 1.jpg").string().c_str());
         // Pixel (2,2) is in the transparent left half and outside the area, so it must come out
         // white, not black.
         EXPECT_GT(img.getpoint(2, 2)[0], 245);   // outside the area: the background, white
         EXPECT_LT(img.getpoint(45, 2)[0], 100);  // the photo's own grey stays
       }},
      {"planilha em texto Unicode (UTF-16) com tabulacao",
       [](const fs::path& dir, auto&) {
         // Tab-separated with CRLF line ends; the names with accents must reach the output file
         // names intact.
         escrever_utf16le(dir / "nomes.txt", u"nome\tnumero\r\nJoão\t1\r\nZoë\t2\r\n");
         return std::vector<std::string>{"--planilha", (dir / "nomes.txt").string()};
       },
       0,
       {"Resumo: 2 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n"},
       "saida",
       {"João 1.jpg", "Zoë 1.jpg"}},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.nome);
    // Each case works in its own folder, so its files cannot affect the cases that follow.
    const fs::path dir = raiz_ / ("caso" + std::to_string(i));
    fs::create_directories(dir);
    nlohmann::ordered_json modelo = modelo_base(dir);
    std::vector<std::string> args = c.preparar(dir, modelo);
    std::ofstream(dir / "modelo.json") << modelo.dump(2);
    // --arquivo goes first; the case's extra words follow it.
    args.insert(args.begin(), {"--arquivo", (dir / "modelo.json").string()});

    Filho f(args, env_);
    // terminar reads both outputs to their end before it collects the exit status.
    const int codigo = f.terminar();
    // Joined so a line counts whichever output it went to; each expected line must appear exactly
    // once.
    const std::string tudo = f.out() + f.err();
    EXPECT_EQ(codigo, c.codigo) << tudo;
    for (const std::string& l : c.linhas) EXPECT_EQ(vezes(tudo, l), 1u) << l << "\n" << tudo;
    EXPECT_EQ(arquivos_em(dir / c.pasta), c.arquivos) << tudo;
    // `conferir` is optional; an empty function skips the extra checks.
    if (c.conferir) c.conferir(dir);
  }
}

}  // namespace
