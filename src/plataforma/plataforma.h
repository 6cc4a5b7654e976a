// What differs between Windows and the Linux we build on, kept in one place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// A UTF-8 text as a file-system path (on Windows the wide form, so accents survive).
std::filesystem::path caminho_fs(std::string_view utf8);

// A path back as UTF-8 text.
std::string texto_utf8(const std::filesystem::path& caminho);

// Renames `de` over `para`, replacing a file already there in one step; throws
// std::filesystem::filesystem_error.
void substituir_arquivo(const std::filesystem::path& de, const std::filesystem::path& para);

// Pushes what was written to `arquivo` through to the disk (fflush, then fsync or _commit), so a
// power cut after the rename that follows cannot leave an empty file behind. False on failure.
bool gravar_em_disco(std::FILE* arquivo);

// This process's id, for names of temporary files.
long id_processo();

// The command-line words as UTF-8 (on Windows argv is in the ANSI code page and would lose
// accents).
std::vector<std::string> argumentos_utf8(int argc, char** argv);

// The list separator of the user's locale (Windows' LOCALE_SLIST: ";" in Brazil), as UTF-8;
// nothing where the system names none.
std::optional<std::string> separador_de_lista();

// Number of logical processors, or 0 when it cannot be found.
int processadores_logicos();

// Physical memory of the machine in bytes, or 0 when it cannot be found.
std::uint64_t memoria_fisica();

// Keeps blocks of memory the program frees (large ones too) for its next ones instead
// of handing them back to the system: a batch takes and frees blocks of the same sizes image after
// image, and memory fresh from the system costs a page fault every 4 KB on first touch. Nothing
// where the C library has no such setting.
void reter_memoria_liberada();

}  // namespace plataforma
