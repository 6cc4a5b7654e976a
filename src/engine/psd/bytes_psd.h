// Reading the file's big-endian numbers inside a window of its bytes: every read checks the window,
// so a length that runs past what holds it is a typed failure, never a read outside the buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "plataforma/falha.h"

namespace engine::psd {

// A layered file the reader refuses, with its reason.
class ErroPsd : public plataforma::ErroFalha {
 public:
  using plataforma::ErroFalha::ErroFalha;
};

// Throws the failure of kind `tipo` with `numero` (a byte offset or a count) and `limite`.
[[noreturn]] void recusar(plataforma::TipoFalha tipo, std::int64_t numero = 0,
                          std::int64_t limite = 0);

class Bytes {
 public:
  // The window [inicio, fim) of `dados`; offsets are counted from the start of `dados`.
  Bytes(std::span<const std::uint8_t> dados, std::size_t inicio, std::size_t fim)
      : dados_(dados), pos_(inicio), fim_(fim) {}
  explicit Bytes(std::span<const std::uint8_t> dados) : Bytes(dados, 0, dados.size()) {}

  std::size_t pos() const { return pos_; }
  std::size_t resta() const { return fim_ - pos_; }
  bool fim() const { return pos_ >= fim_; }

  std::uint8_t u8() { return *pedir(1); }
  std::uint16_t u16() {
    const auto* p = pedir(2);
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
  }
  std::uint32_t u32() {
    const auto* p = pedir(4);
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  }
  std::uint64_t u64() {
    const std::uint64_t alto = u32();
    return alto << 32 | u32();
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  double f64() {
    const std::uint64_t b = u64();
    double d;
    std::memcpy(&d, &b, 8);
    return d;
  }
  // A length of 4 bytes, or of 8 in the large-document variant.
  std::uint64_t tamanho(bool largo) { return largo ? u64() : u32(); }
  // Four characters, as the file's keys and signatures are.
  std::string chave() {
    const auto* p = pedir(4);
    return std::string(reinterpret_cast<const char*>(p), 4);
  }
  std::span<const std::uint8_t> ler(std::uint64_t n) {
    const auto* p = pedir(n);
    return {p, static_cast<std::size_t>(n)};
  }
  void pular(std::uint64_t n) { pedir(n); }
  // The next `n` bytes as a window of their own; this one moves past them.
  Bytes sub(std::uint64_t n) {
    const std::size_t inicio = pos_;
    pedir(n);
    return Bytes(dados_, inicio, pos_);
  }

 private:
  const std::uint8_t* pedir(std::uint64_t n) {
    if (n > resta()) recusar(plataforma::TipoFalha::psd_cortado, static_cast<std::int64_t>(pos_));
    const auto* p = dados_.data() + pos_;
    pos_ += static_cast<std::size_t>(n);
    return p;
  }

  std::span<const std::uint8_t> dados_;
  std::size_t pos_;
  std::size_t fim_;
};

}  // namespace engine::psd
