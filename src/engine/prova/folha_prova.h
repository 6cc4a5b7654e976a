// Proof sheets: a run's images on A4 pages, each with its file name under it, the shop's name and
// contact and the date in the header and the page count at the foot, as a PDF for printing or
// e-mail and as JPEG pages for a chat. The PDF carries a JPEG output as it is, never re-encoded:
// the customer approves the very bytes that will be printed from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plataforma/falha.h"

namespace engine {

// An A4 page in PostScript points, and the grid the images sit in.
inline constexpr double PAGINA_LARGURA = 595.276;
inline constexpr double PAGINA_ALTURA = 841.89;
inline constexpr int PROVA_COLUNAS = 3;
inline constexpr int PROVA_LINHAS = 4;
inline constexpr int PROVA_POR_PAGINA = PROVA_COLUNAS * PROVA_LINHAS;
// JPEG pages are drawn at this many pixels per inch (an A4 page is 1240 x 1754).
inline constexpr double PROVA_DPI_JPEG = 150;

// A box on the page, in points from its top-left corner.
struct CaixaProva {
  double x = 0, y = 0, largura = 0, altura = 0;
};

// How many pages `imagens` images take (a sheet of none is one page that says so).
int paginas_da_prova(int imagens);

// Where the picture of the `k`-th image of a page goes (row by row), its caption below it.
CaixaProva caixa_da_imagem(int k);
CaixaProva caixa_da_legenda(int k);

// A picture of largura x altura pixels fitted inside `caixa` with its proportions kept, centred.
CaixaProva encaixar_na_caixa(const CaixaProva& caixa, int largura, int altura);

// What the header says.
struct CabecalhoProva {
  std::string loja;     // the shop's name
  std::string contato;  // its site and phone, as they should read; may be empty
  std::string data;     // already written out ("17/12/2026")
};

// What a sheet came to: its pages, and the images that could not be read (left out, each with why).
struct ResultadoProva {
  int paginas = 0;
  int imagens = 0;
  std::vector<plataforma::Falha> ilegiveis;
};

// The sheet of `imagens` (full paths, in order) as one PDF at `destino`, whole or not at all.
// Throws plataforma::ErroFalha (prova_sem_imagens, prova_pdf_falhou, or the write's reason).
ResultadoProva gravar_prova_pdf(const std::vector<std::string>& imagens,
                                const CabecalhoProva& cabecalho,
                                const std::filesystem::path& destino);

// The same sheet as JPEG pages `pasta`/<nome>-1.jpg, -2.jpg ... Throws like gravar_prova_pdf.
ResultadoProva gravar_prova_jpeg(const std::vector<std::string>& imagens,
                                 const CabecalhoProva& cabecalho,
                                 const std::filesystem::path& pasta, const std::string& nome);

}  // namespace engine
