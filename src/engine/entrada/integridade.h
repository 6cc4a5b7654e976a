// Telling a file that is merely cut short from one whose data is corrupt, and bounding what a
// decoder may be asked to do, before the pixels are used.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plataforma/falha.h"

namespace engine {

// Most scans a JPEG may hold. A real photo has one (baseline) or about ten (progressive); each scan
// is a pass over the whole image, so a file with thousands of them would keep a decoder busy for
// minutes.
inline constexpr int MAX_VARREDURAS_JPEG = 300;

// What the structure or a trial decode says about an image file.
struct EstadoImagem {
  enum Tipo {
    inteiro,     // every part there and sound: decode strictly, any error is corruption
    cortado,     // ends early, what is there is sound: the rows that are there may be used
    corrompido,  // damaged data, or nothing usable at all
  } tipo = inteiro;
  plataforma::Falha falha;  // for corrompido: what is wrong
  int linhas = -1;          // cortado, when known: the rows decoded whole before the data ends
};

// Walks the chunks of the PNG at `caminho`, checking each one's length and checksum (a damaged byte
// the decoder would not notice, in a file cut short or not). Throws plataforma::ErroFalha when it
// cannot be read.
EstadoImagem examinar_png(const std::filesystem::path& caminho);

// The rows of a PNG cut short that decode whole before its data ends (0 for an interlaced one,
// whose every row waits for the last pass). Throws plataforma::ErroFalha when it cannot be read.
int linhas_png_cortado(const std::filesystem::path& caminho);

// Scans (SOS markers) in a JPEG's bytes, walking its markers without decoding; stops counting past
// `limite`.
int contar_varreduras_jpeg(const std::uint8_t* dados, std::size_t n,
                           int limite = MAX_VARREDURAS_JPEG);

// Decodes a JPEG's bytes at an eighth of its size (every coefficient read, almost no pixel work)
// and sorts its warnings: corrupt data (bad codes, extraneous bytes, a broken scan order) makes it
// corrompido at the first such warning, the data ending early makes it cortado with the rows the
// interrupted scan had reached. More than MAX_VARREDURAS_JPEG scans make it corrompido.
EstadoImagem examinar_jpeg(const std::vector<std::uint8_t>& dados);

// True when `caminho` is a whole output of ours, told cheaply from its ends without decoding: a
// JPEG from its start (SOI) to its end marker (EOI), a PNG from its signature to its IEND chunk, a
// WebP as long as its RIFF header says. An empty file, one cut short by a crash, or anything else
// is not.
bool saida_inteira(const std::filesystem::path& caminho);

}  // namespace engine
