// The results tools without a display: listing and order, the gallery's names, the CSV bytes, and
// the pictures decoded off the UI thread.
#include "logica/resultados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "logica/miniaturas.h"
#include "tests/engine/fixtures.h"

namespace {

TEST(ImagensDaPasta, ArquivosDaPastaAntesDasSubpastasEOrdemPorNome) {
  teste::PastaTemp p;
  // Of these six files only four are listed. The .txt and .gif files are left out, and the
  // extension check ignores case, since b.JPG and B.jpeg are kept.
  for (const char* n : {"b.JPG", "_a.png", "x.txt", "grupo/a.webp", "grupo/fundo/B.jpeg", "c.gif"})
    teste::escrever_texto(p / n, "x");
  auto lista = logica::_imagens_da_pasta(p.caminho().string());
  ASSERT_EQ(lista.size(), 4u);
  // The top folder's files come first, in the order the system lists them.
  EXPECT_EQ(std::set<std::string>(lista.begin(), lista.begin() + 2),
            (std::set<std::string>{p / "b.JPG", p / "_a.png"}));
  // After the top folder's own files, each subfolder's files follow its parent's, so grupo comes
  // before grupo/fundo.
  EXPECT_EQ(lista[2], p / "grupo/a.webp");
  EXPECT_EQ(lista[3], p / "grupo/fundo/B.jpeg");

  // The sorted list orders by the file name alone, ignoring the folder and the letter case. So
  // a.webp comes before B.jpeg, and the top folder's b.JPG ends up last.
  EXPECT_EQ(logica::lista_resultados(p.caminho().string()),
            (std::vector<std::string>{p / "_a.png", p / "grupo/a.webp", p / "grupo/fundo/B.jpeg",
                                      p / "b.JPG"}));
  // A folder that does not exist, or an empty path, gives an empty list rather than an error.
  EXPECT_TRUE(logica::_imagens_da_pasta(p / "nada").empty());
  EXPECT_TRUE(logica::_imagens_da_pasta("").empty());
}

// Z.png and sub/z.png differ only in case, so they tie and keep the walk's order, top folder
// first. The accented names sort after both.
TEST(ImagensDaPasta, NomesIguaisEmSubpastasFicamNaOrdemDoPasseio) {
  teste::PastaTemp p;
  teste::escrever_texto(p / "Z.png", "x");
  teste::escrever_texto(p / "sub/z.png", "x");
  teste::escrever_texto(p / "\u00c9.png", "x");
  teste::escrever_texto(p / "\u00e9a.png", "x");
  EXPECT_EQ(logica::lista_resultados(p.caminho().string()),
            (std::vector<std::string>{p / "Z.png", p / "sub/z.png", p / "\u00c9.png",
                                      p / "\u00e9a.png"}));
}

TEST(PastaDosResultados, CampoVazioUsaOPadraoEBrancosNaoSaoPasta) {
  // The field is trimmed before use; an empty field takes the default, itself trimmed.
  EXPECT_EQ(logica::pasta_dos_resultados("", " /padrao "), "/padrao");
  // The no-break space U+00A0 is trimmed like an ordinary blank.
  EXPECT_EQ(logica::pasta_dos_resultados(" /x\u00a0", "/padrao"), "/x");
  // A field of blanks only gives an empty folder, not the default.
  EXPECT_EQ(logica::pasta_dos_resultados("   ", "/padrao"), "");
}

// Names of up to 26 characters are shown whole. Longer names keep their first 24 characters and
// gain "...", so the 27-character case keeps "xabcdefghijklmnopqrstuv." and adds three dots.
TEST(NomeNaGaleria, CortaDepoisDe26Caracteres) {
  const std::string c26 = "abcdefghijklmnopqrstuv.jpg";
  ASSERT_EQ(c26.size(), 26u);
  EXPECT_EQ(logica::nome_na_galeria(c26), c26);
  EXPECT_EQ(logica::nome_na_galeria("x" + c26), "xabcdefghijklmnopqrstuv....");
  // Characters, not bytes.
  const std::string acentos =
      "\u00e7\u00e3o-\u00e7\u00e3o-\u00e7\u00e3o-\u00e7\u00e3o-\u00e7\u00e3o-\u00e7\u00e3o-12.png";
  // The accented name is 30 characters but more bytes. The cut still falls after 24 characters
  // ("ção-" six times), counted as characters, not bytes.
  EXPECT_EQ(logica::nome_na_galeria(acentos), acentos.substr(0, acentos.find("12")) + "...");
}

TEST(SepararArteNumero, UltimoBrancoEDigitosDeQualquerEscrita) {
  // The number is what follows the last blank before the extension, and only when it is all
  // digits, in any script. If there is no blank, or no digit, or nothing after the blank, the
  // whole stem is the art. Only the last dot starts the extension, and a name of dots alone has
  // none.
  const std::vector<std::pair<std::string, logica::ArteNumero>> casos = {
      {"Camiseta Azul 12.jpg", {"Camiseta Azul", "12"}},
      {"Camiseta Azul 07.png", {"Camiseta Azul", "07"}},
      {"Camiseta Azul.jpg", {"Camiseta Azul", ""}},
      {"12.png", {"12", ""}},
      {"Logo 3b.webp", {"Logo 3b", ""}},
      {"Logo  3.png", {"Logo ", "3"}},  // two blanks: the extra one stays with the art
      {"Arte \u0663\u0664.jpg", {"Arte", "\u0663\u0664"}},  // Arabic-Indic digits
      {"Arte \u00b2.jpg", {"Arte", "\u00b2"}},
      {"Arte .jpg", {"Arte ", ""}},
      {"a.b 5.tar.png", {"a.b 5.tar", ""}},
      {".oculta 3.png", {".oculta", "3"}},
      {"..jpg", {"..jpg", ""}},  // only dots before the last one: no extension
      {"sem extensao 4", {"sem extensao", "4"}},
  };
  for (const auto& [nome, esperado] : casos)
    EXPECT_EQ(logica::separar_arte_numero(nome), esperado) << nome;
}

// The expected bytes are a UTF-8 BOM, CRLF line ends, then a header, then one row per path. Each
// row holds the file name without its folder, the art and the number. A field is quoted only when
// it holds the separator, a quote or a line break, and inner quotes are doubled. A name with no
// number ends its row with an empty field.
TEST(TextoCsv, BomCrlfEAspasSoOndePrecisa) {
  const std::string csv = logica::texto_csv({"/s/Camiseta Azul 12.jpg", "/s/g/a,b 3.png",
                                             "/s/diz \"oi\".jpg", "/s/linha\nquebrada 2.png"});
  EXPECT_EQ(csv,
            "\xEF\xBB\xBF"
            "arquivo,arte,numero\r\n"
            "Camiseta Azul 12.jpg,Camiseta Azul,12\r\n"
            "\"a,b 3.png\",\"a,b\",3\r\n"
            "\"diz \"\"oi\"\".jpg\",\"diz \"\"oi\"\"\",\r\n"
            "\"linha\nquebrada 2.png\",\"linha\nquebrada\",2\r\n");
  // An empty list still gives the BOM and the header.
  EXPECT_EQ(logica::texto_csv({}),
            "\xEF\xBB\xBF"
            "arquivo,arte,numero\r\n");
}

// With ';' as separator, commas no longer force quotes, but semicolons and quotes do.
TEST(TextoCsv, PontoEVirgulaAspaOQueTemPontoEVirgula) {
  const std::string csv =
      logica::texto_csv({"/s/a,b 3.png", "/s/c;d 4.jpg", "/s/diz \"oi\".jpg"}, ';');
  EXPECT_EQ(csv,
            "\xEF\xBB\xBF"
            "arquivo;arte;numero\r\n"
            "a,b 3.png;a,b;3\r\n"
            "\"c;d 4.jpg\";\"c;d\";4\r\n"
            "\"diz \"\"oi\"\".jpg\";\"diz \"\"oi\"\"\";\r\n");
}

TEST(SeparadorCsv, ODaListaDoSistemaQuandoEUmSeparador) {
  // The system's list separator is used only when it is exactly one of comma, semicolon or tab. No
  // value, an empty one, a longer one or another character falls back to comma.
  const std::pair<std::optional<std::string>, char> casos[] = {
      {std::nullopt, ','},  // not Windows
      {";", ';'},           // Portuguese (Brazil), most of Europe
      {",", ','},           // English (United States)
      {"\t", '\t'},        {"", ','}, {"; ", ','}, {"a", ','},
  };
  for (const auto& [lista, esperado] : casos)
    EXPECT_EQ(logica::separador_csv(lista), esperado) << lista.value_or("(nenhuma)");
}

TEST(CargaMiniaturas, ReduzidasNaCaixaEFalhasVazias) {
  teste::PastaTemp p;
  const std::vector<std::string> caminhos = {
      teste::salvar_cor(p / "larga.png", 400, 100, {1, 2, 3, 255}), p / "sumiu.png",
      teste::salvar_cor(p / "pequena.jpg", 50, 60, {200, 0, 0, 255})};
  // Each thumbnail fits in a 180-pixel box. The pictures are decoded off the calling thread and
  // handed over through tirar.
  logica::CargaMiniaturas carga(caminhos, 180, 2);
  std::vector<logica::Miniatura> todas;
  // Polls at most 2000 times, 2 ms apart, so a stuck load ends the loop instead of hanging the
  // test.
  for (int i = 0; i < 2000 && !carga.terminada(); ++i) {
    for (auto& m : carga.tirar()) todas.push_back(std::move(m));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The missing file still yields one entry, so three paths give three thumbnails.
  ASSERT_EQ(todas.size(), 3u);
  // Thumbnails can arrive in any order; indice ties each one back to its path's position.
  std::sort(todas.begin(), todas.end(),
            [](const auto& a, const auto& b) { return a.indice < b.indice; });
  ASSERT_TRUE(todas[0].imagem);
  EXPECT_EQ(todas[0].imagem->largura(), 180);
  // 400x100 scaled into a 180 box keeps the 4:1 ratio: 180 wide, 180 / 4 = 45 high.
  EXPECT_EQ(todas[0].imagem->altura(), 45);
  // A file that cannot be read gives an entry with no image, not a missing entry.
  EXPECT_FALSE(todas[1].imagem);
  ASSERT_TRUE(todas[2].imagem);
  EXPECT_EQ(todas[2].imagem->largura(), 50);  // never enlarged
}

}  // namespace
