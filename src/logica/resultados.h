// What the results tools know without a display: the images of an output folder, their order, the
// gallery's names and the bytes of the CSV list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logica {

// How many pictures the gallery shows, and in how many columns.
inline constexpr int GALERIA_MAX = 80;
inline constexpr int GALERIA_COLUNAS = 4;
// The box a gallery picture is shrunk into.
inline constexpr int GALERIA_LADO = 180;

// The CSV list's file name, in the output folder itself.
inline constexpr std::string_view NOME_CSV = "lista_mockups.csv";

// The sub-folder of an output folder that holds its proof sheet (the sheet's files are named after
// it too).
inline constexpr std::string_view PASTA_DA_PROVA = "folha_de_prova";

// Every image file (by name, any letter case) in `pasta` and its sub-folders, as full paths in the
// order of the walk: a folder's files first, then each sub-folder in turn. Links to folders are not
// followed, unreadable sub-folders and the folder's own proof sheet (PASTA_DA_PROVA) are passed
// over. Empty when `pasta` is not an existing folder.
std::vector<std::string> _imagens_da_pasta(const std::string& pasta);

// The output folder the results tools look at: the field's text, or `padrao` when it is empty,
// trimmed of blanks (a field of blanks only is no folder).
std::string pasta_dos_resultados(const std::string& campo, const std::string& padrao);

// The images of `pasta` ordered by file name in lower case; equal names keep the walk's order.
std::vector<std::string> lista_resultados(const std::string& pasta);

// The newest of `imagens` by modification time (the first of equals); nothing when none can be
// read.
std::optional<std::string> mais_recente(const std::vector<std::string>& imagens);

// A file name as the gallery shows it: whole up to 26 characters, else its first 24 and "...".
std::string nome_na_galeria(std::string_view nome);

// The two last columns of a CSV row, from a file name.
struct ArteNumero {
  std::string arte;
  std::string numero;  // "" when the name ends in no number
  bool operator==(const ArteNumero&) const = default;
};

// Splits the name without its extension at its last blank when what follows is all digits (of any
// script); otherwise the whole name is the artwork and the number is empty.
ArteNumero separar_arte_numero(std::string_view arquivo);

// The whole CSV file for `imagens` (full paths): UTF-8 with a byte-order mark, the header row, one
// row per image, CR LF after every row, fields apart by `separador` and quoted only when they hold
// it, a quote or a line break.
std::string texto_csv(const std::vector<std::string>& imagens, char separador = ',');

// The separator the CSV list is written with: the system's list separator when it names one
// (`lista_do_sistema`: Windows' for the user's locale, ";" in Brazil, where a spreadsheet program
// opens a comma-separated file as one column), else the comma.
char separador_csv(const std::optional<std::string>& lista_do_sistema);

}  // namespace logica
