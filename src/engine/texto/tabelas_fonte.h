// The table directory of a font file (the sfnt layout TrueType and OpenType share): big-endian
// reads that are checked against the data before they are made, since a font file is outside
// input, and where a table of the first face starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class LeitorFonte {
 public:
  explicit LeitorFonte(std::string_view d) : d_(d) {}
  // Whether n bytes from pos are in the data; every read below must be asked about first.
  bool cabe(std::size_t pos, std::size_t n) const {
    return pos <= d_.size() && n <= d_.size() - pos;
  }
  std::uint16_t u16(std::size_t pos) const {
    return static_cast<std::uint16_t>(byte(pos) << 8 | byte(pos + 1));
  }
  std::uint32_t u32(std::size_t pos) const {
    return static_cast<std::uint32_t>(u16(pos)) << 16 | u16(pos + 2);
  }
  std::string_view trecho(std::size_t pos, std::size_t n) const { return d_.substr(pos, n); }

 private:
  unsigned byte(std::size_t pos) const { return static_cast<unsigned char>(d_[pos]); }
  std::string_view d_;
};

// Where table `etiqueta` ("name", "cmap") of the first face starts (of a collection, its first
// font); nothing when the data is not such a font or the face has no such table.
std::optional<std::size_t> tabela_da_fonte(const LeitorFonte& l, std::string_view etiqueta);

}  // namespace engine
