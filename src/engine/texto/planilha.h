// A spreadsheet saved as CSV: its column names and rows, read the way spreadsheet programs write
// them, held compactly so that a list of a hundred thousand names costs little more than its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How the file's bytes were taken.
enum class CodificacaoPlanilha { utf8, windows_1252, utf16le, utf16be };

// The header and the rows of one CSV file. Cells are UTF-8 whatever the file was.
class Planilha {
 public:
  // The column names (the file's first row), blanks at either end removed.
  const std::vector<std::string>& colunas() const { return colunas_; }
  // Rows after the header, blank rows left out.
  std::size_t linhas() const { return colunas_.empty() ? 0 : fins_.size() / colunas_.size(); }
  // The cell of row `linha` (from 0) in column `coluna` (from 0); "" outside the table.
  std::string_view celula(std::size_t linha, std::size_t coluna) const;
  // The column called `nome` (exact text), or nothing.
  std::optional<std::size_t> coluna(std::string_view nome) const;

  std::string caminho;  // the file it came from, as given
  char separador = ',';
  CodificacaoPlanilha codificacao = CodificacaoPlanilha::utf8;
  // Rows that had fewer cells than the header (read with the missing cells empty), and the first
  // of them counted from 1 after the header: said once, not once per row.
  int linhas_curtas = 0;
  std::size_t primeira_linha_curta = 0;

 private:
  friend Planilha planilha_de_bytes(std::string bytes, const std::string& caminho);
  std::vector<std::string> colunas_;
  // Every cell of every row, one after the other, and where each ends in it: one offset of 4
  // bytes per cell instead of a string of 32.
  std::string dados_;
  std::vector<std::uint32_t> fins_;
};

// Reads the CSV file at `caminho`. Throws plataforma::ErroFalha: planilha_ilegivel (the file cannot
// be read: `sistema` says why), planilha_vazia (no header row), planilha_invalida (a quote left
// open: `numero` is the row where it opened, counted from 1 after the header).
Planilha ler_planilha(const std::string& caminho);

// The same for the file's bytes already read; `caminho` only names it in failures.
Planilha planilha_de_bytes(std::string bytes, const std::string& caminho = {});

// The separator a header line uses: the most frequent of ';', ',' and tab outside quotes; ';' wins
// a tie (spreadsheet programs in comma-decimal locales write it); ',' when there is none.
char detectar_separador(std::string_view primeira_linha);

// `bytes` turned from Windows-1252 into UTF-8.
std::string de_windows_1252(std::string_view bytes);

// `bytes` turned from UTF-16 (after its byte order mark) into UTF-8; a lone surrogate and a last
// odd byte become U+FFFD.
std::string de_utf16(std::string_view bytes, bool big_endian);

}  // namespace engine
