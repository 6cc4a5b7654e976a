// Telling a file that is merely cut short from one whose data is corrupt, before it is decoded.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What the chunk structure of a PNG file says about it.
struct EstadoPng {
  enum Tipo {
    inteiro,     // every chunk whole, up to IEND: decode strictly, any error is corruption
    cortado,     // ends early, what is there is sound: the rows that are there may be used
    corrompido,  // a chunk whose checksum or length is wrong, or no pixel data at all
  } tipo = inteiro;
  std::string motivo;  // Portuguese, for corrompido
};

// Walks the chunks of the PNG at `caminho`, checking each one's length and checksum (a damaged byte
// the decoder would not notice, in a file cut short or not). Throws std::runtime_error when it
// cannot be read.
EstadoPng examinar_png(const std::filesystem::path& caminho);

}  // namespace engine
