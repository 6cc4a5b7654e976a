// Writing finished images: JPEG, PNG and WebP encoders fed row by row, and whole-file-or-nothing
// saving.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/regras_saida.h"

namespace engine {

// Hands the encoder row y (RGBA, 4 bytes a pixel), y going 0, 1, 2 ...; the pointer must stay valid
// until the next call. It may point into shared memory: the encoders only read it.
using FonteLinhas = std::function<const std::uint8_t*(int y)>;

// Whether JPEG at `qualidade` keeps full colour resolution (4:4:4) rather than 4:2:0.
constexpr bool croma_cheia(int qualidade) {
  return qualidade >= 90;
}

// JPEG at `qualidade`, alpha dropped (never blended); 4:4:4 chroma when croma_cheia, else 4:2:0.
// Throws plataforma::ErroFalha with the encoder's or the system's message. Runs on a pool worker
// (on the generation thread when the batch runs without one), like everything that writes an
// output.
void gravar_jpeg(std::FILE* arquivo, int largura, int altura, const FonteLinhas& fonte,
                 int qualidade);

// Pixels of a JPEG MCU at `qualidade`, each way.
constexpr int lado_mcu(int qualidade) {
  return croma_cheia(qualidade) ? 8 : 16;
}

// Encodes as gravar_jpeg does, with a restart marker every `mcus_por_reinicio` MCUs, into `saida`
// from byte `inicio` on (grown when needed, never shrunk; the bytes before are kept) and returns
// where the file ends. Each piece between two markers is then coded on its own, so its bytes depend
// on its pixels only. Throws plataforma::ErroFalha with the encoder's message.
std::size_t codificar_jpeg_com_reinicios(std::vector<std::uint8_t>& saida, std::size_t inicio,
                                         int largura, int altura, const FonteLinhas& fonte,
                                         int qualidade, int mcus_por_reinicio);

// PNG with its alpha channel. Runs on a pool worker.
void gravar_png(std::FILE* arquivo, int largura, int altura, const FonteLinhas& fonte);

// WebP at `qualidade` with its alpha channel; lossless at the highest quality (webp_sem_perdas).
// Throws plataforma::ErroFalha with the encoder's or the system's message. Runs on a pool worker.
void gravar_webp(std::FILE* arquivo, int largura, int altura, const FonteLinhas& fonte,
                 int qualidade);

// Names of the temporary files of gravar_imagem: .marvessa-<pid>-<random>.tmp beside the target.
inline constexpr std::string_view PREFIXO_TEMPORARIO = ".marvessa-";
inline constexpr std::string_view SUFIXO_TEMPORARIO = ".tmp";

// Writes the image to a temporary file in the target's folder and renames it over `destino`, so
// the target is either the old file or the whole new one, never a truncated image. Throws
// plataforma::ErroFalha with the reason. Runs on a pool worker.
void gravar_imagem(const std::filesystem::path& destino, FormatoSaida formato, int largura,
                   int altura, const FonteLinhas& fonte, int qualidade);

// Writes whatever `codificar` writes to the open file, the same whole-file-or-nothing way. What it
// throws is passed on, after the temporary file is removed. Runs on a pool worker.
using Codificador = std::function<void(std::FILE* arquivo)>;
void gravar_imagem(const std::filesystem::path& destino, const Codificador& codificar);

}  // namespace engine
