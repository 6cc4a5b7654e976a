// What a batch reports as it runs, and what it made of its images: values only, the texts for the
// user are made elsewhere.
#pragma once

#include <optional>
#include <string>

#include "engine/psd/documento_psd.h"
#include "plataforma/falha.h"

namespace engine {

// What a batch can report.
enum class TipoEvento {
  gravada,            // an image was written
  gravada_sem_fonte,  // an image was written with boxes: `motivo` (caracteres_sem_fonte) says where
  ja_existia,         // an image was skipped: its file exists and skipping is on
  falhou,             // an image failed; the batch goes on
  mockup_ausente,     // nothing exists at a mockup's path
  mockup_defeituoso,  // a mockup photo cannot be read
  cancelado,          // the run stops at the user's request
  progresso,          // one more image counted
  blocos_copiados,    // a mockup's outputs copy the JPEG photo's blocks outside the areas
  recodificada,       // a mockup's outputs are encoded whole (`escrita` says why)
  arquivo_cortado,    // an artwork or logo is cut short: used with its missing rows transparent
  logo_ausente,       // a fixed logo's path names no regular file: the images go without it
  fonte_usada,        // a text area's font resolves to this family (`arquivo`), once per family
  linhas_curtas,      // `feito` rows of the spreadsheet had missing cells, the first at `total`
  coluna_repetida,    // the sheet's header has `total` columns named `arquivo`: the one at `feito`
                      // (from 1) is used
  aviso_psd,          // a layered mockup (`arquivo`) uses what is not drawn: `aviso` says what
};

// Why a photo's outputs are encoded whole rather than made of the photo's own JPEG blocks.
enum class MotivoEscrita {
  nenhum,        // they are not: the blocks are copied
  saida_png,     // the outputs are PNG
  reduzida,      // the outputs are smaller than the photo (the size cap)
  uma_imagem,    // one image of the photo is made: reading every block would cost more
  desligado,     // copying was turned off
  orientada,     // the photo is stored turned (its EXIF orientation): its blocks are not upright
  foto_propria,  // the photo itself does not allow it (not a JPEG, coarser than the output, ...)
  saida_webp,    // the outputs are WebP
  // The outputs are made at the model's size, smaller than the photo: copied blocks and pieces
  // coded once per photo serve outputs of the photo's own size only.
  lado_maior,
};

// One thing that happened in a batch, as a value.
struct EventoLote {
  TipoEvento tipo = TipoEvento::progresso;
  // The output file name; the mockup's file name for the mockup events; the artwork's file name
  // (arquivo_cortado); the logo's path as the model has it (logo_ausente).
  std::string arquivo;
  // Why it failed (falhou, mockup_defeituoso); how much is missing (arquivo_cortado).
  plataforma::Falha motivo;
  int feito = 0;   // progresso: images counted so far (made, skipped or failed)
  int total = 0;   // progresso: the images this run makes
  int numero = 0;  // gravada, ja_existia, falhou: k when the name got " (k)" to stay apart, else 0
  MotivoEscrita escrita = MotivoEscrita::nenhum;  // recodificada
  bool sobre_entrada = false;  // gravada, ja_existia, falhou: the plain name is a file it reads
  std::optional<psd::Aviso> aviso = std::nullopt;  // aviso_psd

  bool operator==(const EventoLote&) const = default;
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
  // Never made: the spreadsheet's rows past the shortest art folder, one image per photo each.
  // Counted by a whole run or the first part of a split one, never by the one-image test.
  int linhas_fora = 0;
  int avisos = 0;      // things said that did not stop an image: artworks cut short, missing logos
  int renomeadas = 0;  // counted images whose name got a number to stay apart from another's
  // The first failure (an image's or a mockup's); none when every image was made.
  std::optional<FalhaDeArquivo> primeira_falha;
  // The run's counter: every image counted, whatever became of it.
  int contadas() const { return gravadas + puladas + falhas; }
  // Images that were not made: failed, without their mockup, or of rows left out.
  int nao_feitas() const { return falhas + sem_mockup + linhas_fora; }
  // True when every image was written or skipped as existing.
  bool tudo_certo() const { return nao_feitas() == 0; }
};

}  // namespace engine
