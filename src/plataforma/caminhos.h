// How a path is written and when two paths name the same file, by the rule of each system.
#pragma once

#include <string>
#include <string_view>

namespace plataforma {

// The two ways systems spell and compare paths.
enum class RegraCaminhos {
  windows,  // "\" and "/" both separate, letter case does not count; Explorer shows "\"
  posix,    // only "/" separates, every byte counts
};

// The rule of the system we run on.
#ifdef _WIN32
inline constexpr RegraCaminhos REGRA_DESTE_SISTEMA = RegraCaminhos::windows;
#else
inline constexpr RegraCaminhos REGRA_DESTE_SISTEMA = RegraCaminhos::posix;
#endif

// `caminho` (UTF-8) in the one form the program keeps and shows: on Windows every "/" becomes "\"
// (Tk's choosers answer with "/", a folder walk joins with "\"); elsewhere unchanged.
std::string forma_do_caminho(std::string_view caminho, RegraCaminhos regra = REGRA_DESTE_SISTEMA);

// True when `a` and `b` (UTF-8) name the same file as the file system compares names: on Windows
// whatever the separators and the letter case (accented Latin letters included); elsewhere only
// when the bytes are equal. Neither path is looked up on disk.
bool mesmo_caminho(std::string_view a, std::string_view b,
                   RegraCaminhos regra = REGRA_DESTE_SISTEMA);

}  // namespace plataforma
