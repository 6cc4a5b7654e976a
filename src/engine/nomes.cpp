// Safe file names and design names.
#include "engine/nomes.h"

#include <algorithm>

#include "engine/caracteres.h"
#include "plataforma/arquivos.h"

namespace engine {

// A byte that starts no well-formed sequence counts as one character (proximo_caractere steps
// over it), so a name that is not UTF-8 is still cut without throwing.
std::string primeiros_caracteres(std::string_view texto, std::size_t n) {
  // pos ends at the byte after the n-th character, or at the text's end when it has fewer.
  std::size_t pos = 0;
  for (std::size_t contados = 0; contados < n && pos < texto.size(); ++contados)
    proximo_caractere(texto, pos);
  return std::string(texto.substr(0, pos));
}

// Whole characters are added while their end stays within n. For example, "aé" with n = 2 keeps
// "a", because é ends at byte 3.
std::string primeiros_bytes(std::string_view texto, std::size_t n) {
  if (texto.size() <= n) return std::string(texto);
  std::size_t pos = 0;
  while (pos < texto.size()) {
    std::size_t proximo = pos;
    proximo_caractere(texto, proximo);
    if (proximo > n) break;
    pos = proximo;
  }
  return std::string(texto.substr(0, pos));
}

std::string para_log(std::string_view texto) {
  std::string s;
  s.reserve(texto.size());
  for (char c : texto) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable; only controls and 0x7F are
    // escaped.
    if (u >= 0x20 && u != 0x7F) {
      s += c;
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\t') {
      s += "\\t";
    } else {
      // Any other control byte becomes \x and two lowercase hex digits, for example 0x1B becomes
      // \x1b.
      static constexpr char HEX[] = "0123456789abcdef";
      s += "\\x";
      s += HEX[u >> 4];
      s += HEX[u & 0xF];
    }
  }
  return s;
}

std::string sem_brancos_e_pontos_no_fim(std::string texto) {
  while (!texto.empty() && (texto.back() == ' ' || texto.back() == '.')) texto.pop_back();
  return texto;
}

std::string nome_seguro(std::string_view texto, int maxlen) {
  constexpr std::string_view proibidos = "<>:\"/\\|?*";
  std::string s;
  s.reserve(texto.size());
  for (char c : texto) {
    // Control bytes below 32 and the listed characters are dropped; 0x7F is kept.
    if (static_cast<unsigned char>(c) < 32 || proibidos.find(c) != std::string_view::npos) continue;
    s += c;
  }
  s = sem_brancos_e_pontos_no_fim(std::move(s));
  // A negative maxlen counts as 0, which cuts the name to nothing and gives "arte".
  const std::string cortado = primeiros_bytes(
      primeiros_caracteres(s, static_cast<std::size_t>(std::max(0, maxlen))), MAX_BYTES_NOME);
  // The cut can end on a blank or a dot, so those are trimmed again. For example, "ab. c" cut to 3
  // characters becomes "ab.", then "ab".
  if (cortado.size() < s.size()) s = sem_brancos_e_pontos_no_fim(cortado);
  return s.empty() ? "arte" : plataforma::sem_nome_de_dispositivo(std::move(s));
}

std::string limpar_nome_design(std::string_view bruto) {
  // Trims before cutting, so leading blanks do not use up the 60 characters. Forbidden characters
  // are kept here.
  std::string nome = sem_brancos_e_pontos_no_fim(
      primeiros_bytes(primeiros_caracteres(aparar(bruto), 60), MAX_BYTES_NOME));
  return nome.empty() ? "arte" : nome;
}

}  // namespace engine
