// The batch generator: plan, names, and every image of every mockup, sequential or on a worker
// pool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "engine/imagem.h"
#include "engine/planilha.h"
#include "engine/regras_saida.h"
#include "plataforma/falha.h"

namespace engine {

// What a batch will use, worked out from the area list alone.
struct Plano {
  std::vector<Area> fixos;  // tipo "fixo", in list order
  std::vector<Area> artes;  // tipo "arte", in list order
  // Each distinct art folder (exact text, order of first appearance) with its listing.
  std::vector<std::pair<std::string, std::vector<std::string>>> arts_por_pasta;
  int N = 1;  // images per mockup

  const std::vector<std::string>& listagem(const std::string& pasta) const;

  // A batch with a spreadsheet: one image per row (N is the row count, or less when a folder of
  // artworks holds fewer). Text areas take their words from the row; an art area takes the file its
  // column names in its folder, or its single file, or its folder's listing by row.
  std::vector<Area> textos;  // tipo "texto", in list order
  const Planilha* planilha = nullptr;
  std::size_t coluna_nome = 0;  // the column that names the images

  // The artwork art area `area` places in image i.
  std::string arte_da_linha(const Area& area, int i) const;
  // The words text area `area` shows in image i ("" for none).
  std::string texto_da_linha(const Area& area, int i) const;
  // The row's name for the images of row i: its cell in the name column.
  std::string nome_da_linha(int i) const;
};

// The batch plan. Throws when an art area has no "caminho" or an art folder cannot be read. With a
// spreadsheet (kept by the caller while the plan lives), its rows are the images; `coluna_nome`
// names them ("" for the first column).
Plano _preparar(const std::vector<Area>& slots, const Planilha* planilha = nullptr,
                std::string_view coluna_nome = {});

// What must hold before a batch with text areas or a spreadsheet starts: every text area has a
// spreadsheet, every column named (text areas, art columns, the name column) is in it, and every
// font file can be read. Throws plataforma::ErroFalha with the first that fails.
void verificar_planilha(const std::vector<Area>& slots, const Planilha* planilha,
                        std::string_view coluna_nome);

// What a batch can report.
enum class TipoEvento {
  gravada,            // an image was written
  ja_existia,         // an image was skipped: its file exists and skipping is on
  falhou,             // an image failed; the batch goes on
  mockup_ausente,     // nothing exists at a mockup's path
  mockup_defeituoso,  // a mockup photo cannot be read
  cancelado,          // the run stops at the user's request
  progresso,          // one more image counted
  blocos_copiados,    // a mockup's outputs copy the JPEG photo's blocks outside the areas
  recodificada,       // a mockup's outputs are encoded whole
  arquivo_cortado,    // an artwork or logo is cut short: used with its missing rows transparent
  logo_ausente,       // a fixed logo's path names no regular file: the images go without it
  fonte_usada,        // a text area's font resolves to this family (`arquivo`), once per family
  linhas_curtas,      // `feito` rows of the spreadsheet had missing cells, the first at `total`
};

// One thing that happened in a batch, as a value; the texts for the user are made elsewhere.
struct EventoLote {
  TipoEvento tipo = TipoEvento::progresso;
  // The output file name; the mockup's file name for the mockup events; the artwork's file name
  // (arquivo_cortado); the logo's path as the model has it (logo_ausente).
  std::string arquivo;
  // Why it failed (falhou, mockup_defeituoso); how much is missing (arquivo_cortado).
  plataforma::Falha motivo;
  int feito = 0;   // progresso: images counted so far (made, skipped or failed)
  int total = 0;   // progresso: mockups x images per mockup
  int numero = 0;  // gravada, ja_existia, falhou: k when the name got " (k)" to stay apart, else 0

  bool operator==(const EventoLote&) const = default;
};

// A share of one batch, for machines that split it: part k (1 to n) makes the images whose
// position in the whole plan (mockup by mockup, image by image, counted from 0) leaves k - 1 when
// divided by n. Interleaved rather than in blocks so that every part gets a like mix of photos.
struct Parte {
  int k = 1;
  int n = 1;

  bool inteira() const { return n <= 1; }
  bool contem(long long posicao) const { return inteira() || posicao % n == k - 1; }
  // How many of `mockups` x `por_mockup` images fall to this part.
  long long imagens(long long mockups, long long por_mockup) const {
    const long long total = mockups * por_mockup;
    if (inteira()) return total;
    return total / n + (total % n >= k ? 1 : 0);
  }
  bool operator==(const Parte&) const = default;
};

// Optional parameters of gerar_lote, with their defaults.
struct OpcoesLote {
  FormatoSaida fmt = FormatoSaida::jpeg;
  int qual = QUALIDADE_PADRAO;  // JPEG quality, from QUALIDADE_MIN to QUALIDADE_MAX
  Nomeacao nomeacao = Nomeacao::numero;
  std::function<void(const EventoLote&)> evento{};  // called on the generation thread
  // Read from the generation thread, the pool's threads and a photo's coefficient reader.
  std::function<bool()> cancelar{};
  std::function<bool()> pausar{};  // read from the generation thread
  std::optional<int> limite{};     // when given, the sequential path is used
  bool pular_existentes = false;
  bool agrupar_por_arte = false;
  bool paralelo = true;
  std::int64_t max_saida_mp = MAX_SAIDA_MP;  // 0 = no cap
  // Off: every output is encoded whole, even where the photo's JPEG blocks could be copied (the
  // benchmark compares both ways).
  bool copiar_blocos_jpeg = true;
  // Only this part of the batch is made; names, numbering and the plan stay those of the whole.
  Parte parte{};
  // The spreadsheet whose rows are the images, and its column that names them ("" for the first).
  std::shared_ptr<const Planilha> planilha{};
  std::string coluna_nome{};
};

// A failure and the file it befell: an image's output name or a mockup's file name.
struct FalhaDeArquivo {
  std::string arquivo;
  plataforma::Falha falha;

  bool operator==(const FalhaDeArquivo&) const = default;
};

// What a run made of its images.
struct ContagemLote {
  int gravadas = 0;    // written
  int puladas = 0;     // skipped because the file was already there
  int falhas = 0;      // failed in their own job
  int sem_mockup = 0;  // never made: their mockup is missing or could not be read
  int avisos = 0;      // things said that did not stop an image: artworks cut short, missing logos
  int renomeadas = 0;  // counted images whose name got a number to stay apart from another's
  // The first failure (an image's or a mockup's); none when every image was made.
  std::optional<FalhaDeArquivo> primeira_falha;
  // The run's counter: every image counted, whatever became of it.
  int contadas() const { return gravadas + puladas + falhas; }
  // True when every image was written or skipped as existing.
  bool tudo_certo() const { return falhas == 0 && sem_mockup == 0; }
};

// Makes every image of the batch and returns what became of them. Runs on the generation thread.
// Throws when the run as a whole fails: plataforma::ErroFalha with the reason (output folder, empty
// or unreadable art folder, unreadable fixed logo), or a callback's own error.
ContagemLote gerar_lote(const std::vector<std::string>& mockups, const std::vector<Area>& slots,
                        const std::string& saida, const OpcoesLote& opcoes = {});

// Creates the output folder with its parents and proves that a file can be written in it (a probe
// file created exclusively and removed at once). Throws plataforma::ErroFalha with the reason.
void verificar_pasta_de_saida(const std::string& saida);

// Worker count of the parallel path: the logical processors, between 1 and 8 (2 when unknown).
int numero_de_workers();

}  // namespace engine
