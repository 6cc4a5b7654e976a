// Reading CSV spreadsheets as they come from spreadsheet programs: separators, quotes, encodings.
#include "engine/texto/planilha.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plataforma/falha.h"

namespace {

using engine::CodificacaoPlanilha;
using engine::planilha_de_bytes;

// Every row of a spreadsheet as lists of cells, for whole-table comparisons.
std::vector<std::vector<std::string>> tabela(const engine::Planilha& p) {
  // Each row is read out to the header's width, so a short row shows its missing cells as empty
  // strings.
  std::vector<std::vector<std::string>> t;
  for (std::size_t l = 0; l < p.linhas(); ++l) {
    t.emplace_back();
    for (std::size_t c = 0; c < p.colunas().size(); ++c) t.back().emplace_back(p.celula(l, c));
  }
  return t;
}

TEST(Planilha, Dialetos) {
  using Linhas = std::vector<std::vector<std::string>>;
  // The cases cover decoding to UTF-8, CRLF and LF line ends, quoted fields that keep separators
  // and newlines, doubled quotes, trimmed spaces, a stripped BOM, dropped blank and all-empty
  // rows, extra fields cut off, a last row with no newline, and UTF-16 where a surrogate pair
  // becomes one four-byte UTF-8 character.
  const struct {
    const char* nome;
    // The UTF-16 strings are built with explicit lengths because they hold NUL bytes.
    std::string bytes;
    char separador;
    CodificacaoPlanilha codificacao;
    std::vector<std::string> colunas;
    Linhas linhas;
    // This is how many kept rows had fewer cells than the header; in
    // "a;b;c\n1;2;3\n\n;;\n4\n5;6\n" those are "4" and "5;6", while the blank line and ";;" are
    // dropped.
    int curtas;
  } casos[] = {
      {"ponto e virgula em Windows-1252",
       "nome;numero\r\nJo\xE3o;10\r\nC\xE9sar;7\r\n",
       ';',
       CodificacaoPlanilha::windows_1252,
       {"nome", "numero"},
       Linhas{{"Jo\xC3\xA3o", "10"}, {"C\xC3\xA9sar", "7"}},
       0},
      {"virgula com aspas e quebra dentro",
       "nome,obs\n\"Silva, Ana\",\"linha 1\nlinha 2\"\n",
       ',',
       CodificacaoPlanilha::utf8,
       {"nome", "obs"},
       Linhas{{"Silva, Ana", "linha 1\nlinha 2"}},
       0},
      {"aspas dobradas",
       "a,b\n\"diz \"\"oi\"\"\",2\n",
       ',',
       CodificacaoPlanilha::utf8,
       {"a", "b"},
       Linhas{{"diz \"oi\"", "2"}},
       0},
      {"tabulacao",
       "nome\tnumero\nAna Paula\t 9\n",
       '\t',
       CodificacaoPlanilha::utf8,
       {"nome", "numero"},
       Linhas{{"Ana Paula", "9"}},
       0},
      {"BOM e UTF-8",
       "\xEF\xBB\xBFnome;n\nJos\xC3\xA9;1\n",
       ';',
       CodificacaoPlanilha::utf8,
       {"nome", "n"},
       Linhas{{"Jos\xC3\xA9", "1"}},
       0},
      {"linhas curtas e em branco",
       "a;b;c\n1;2;3\n\n;;\n4\n5;6\n",
       ';',
       CodificacaoPlanilha::utf8,
       {"a", "b", "c"},
       Linhas{{"1", "2", "3"}, {"4", "", ""}, {"5", "6", ""}},
       2},
      {"campos a mais ficam de fora",
       "a,b\n1,2,3\n",
       ',',
       CodificacaoPlanilha::utf8,
       {"a", "b"},
       Linhas{{"1", "2"}},
       0},
      {"uma coluna so, sem quebra no fim",
       "nome\nAna",
       ',',
       CodificacaoPlanilha::utf8,
       {"nome"},
       Linhas{{"Ana"}},
       0},
      {"texto Unicode: UTF-16 LE com tabulacao",
       std::string("\xFF\xFEn\0o\0m\0e\0\t\0n\0\r\0\n\0J\0o\0\xE3\0o\0\t\0"
                   "\x3D\xD8\x00\xDE\n\0",
                   34),
       '\t',
       CodificacaoPlanilha::utf16le,
       {"nome", "n"},
       Linhas{{"Jo\xC3\xA3o", "\xF0\x9F\x98\x80"}},
       0},
      {"texto Unicode: UTF-16 BE",
       std::string("\xFE\xFF\0a\0;\0b\0\n\0\xE9\0;\0"
                   "2",
                   16),
       ';',
       CodificacaoPlanilha::utf16be,
       {"a", "b"},
       Linhas{{"\xC3\xA9", "2"}},
       0},
      {"so cabecalho",
       " nome ; numero \n",
       ';',
       CodificacaoPlanilha::utf8,
       {"nome", "numero"},
       Linhas{},
       0},
  };
  for (const auto& c : casos) {
    // The separator and encoding are not given; they are detected from the bytes.
    const engine::Planilha p = planilha_de_bytes(c.bytes, "x.csv");
    EXPECT_EQ(p.separador, c.separador) << c.nome;
    EXPECT_EQ(p.codificacao, c.codificacao) << c.nome;
    EXPECT_EQ(p.colunas(), c.colunas) << c.nome;
    EXPECT_EQ(tabela(p), c.linhas) << c.nome;
    EXPECT_EQ(p.linhas_curtas, c.curtas) << c.nome;
  }
  // No file name is passed here, and the rows "3" and "4" are both short.
  const engine::Planilha curtas = planilha_de_bytes("a;b\n1;2\n3\n4\n");
  EXPECT_EQ(curtas.primeira_linha_curta, 2u);
  // A column is looked up by header name, and an absent name gives an empty result.
  EXPECT_EQ(curtas.coluna("b"), 1u);
  EXPECT_FALSE(curtas.coluna("c"));
  // A row past the end reads as an empty cell rather than failing.
  EXPECT_EQ(curtas.celula(9, 0), "");
}

// Each refused input must throw an ErroFalha with its kind: no data at all or only blank rows
// means empty, and a quote left open to the end means invalid.
TEST(Planilha, ArquivosRecusadosComMotivo) {
  using T = plataforma::TipoFalha;
  const struct {
    std::string bytes;
    T tipo;
  } casos[] = {
      {"", T::planilha_vazia},
      {"\n\n;;\n", T::planilha_vazia},
      {"a,b\n1,\"aberta\n2,3\n", T::planilha_invalida},
  };
  for (const auto& c : casos) {
    try {
      planilha_de_bytes(c.bytes, "x.csv");
      // This is reached only if nothing was thrown.
      ADD_FAILURE() << c.bytes;
    } catch (const plataforma::ErroFalha& e) {
      EXPECT_EQ(e.falha().tipo, c.tipo) << c.bytes;
    }
  }
  try {
    // A path that cannot be opened is reported as unreadable, not as empty.
    engine::ler_planilha("/nao/existe/x.csv");
    ADD_FAILURE();
  } catch (const plataforma::ErroFalha& e) {
    EXPECT_EQ(e.falha().tipo, T::planilha_ilegivel);
  }
}

TEST(Planilha, LidaDoDisco) {
  // The name holds a space and a non-ASCII letter, so reading from disk must cope with such paths.
  const auto caminho = std::filesystem::temp_directory_path() / "marvessa planilha ç.csv";
  // Binary mode keeps the LF line ends as written.
  std::ofstream(caminho, std::ios::binary) << "nome;numero\nAna;1\nBia;2\n";
  const engine::Planilha p = engine::ler_planilha(caminho.string());
  // The header is not counted, so two rows remain and row 1 is "Bia".
  EXPECT_EQ(p.linhas(), 2u);
  EXPECT_EQ(p.celula(1, 0), "Bia");
  std::filesystem::remove(caminho);
}

}  // namespace
