// Safe file names and design names.
#include "engine/nomes.h"

#include <utf8.h>

#include <algorithm>

#include "engine/texto.h"
#include "plataforma/arquivos.h"

namespace engine {

namespace {

// The end of the character that starts at `it`: a byte that starts no well-formed sequence stands
// for itself, so a name that is not UTF-8 is still cut without throwing.
std::string_view::iterator depois_do_caractere(std::string_view::iterator it,
                                               std::string_view::iterator fim) {
  const auto inicio = it;
  try {
    utf8::next(it, fim);
    return it;
  } catch (const utf8::exception&) {
    return inicio + 1;
  }
}

}  // namespace

std::string primeiros_caracteres(std::string_view texto, std::size_t n) {
  auto it = texto.begin();
  for (std::size_t contados = 0; contados < n && it != texto.end(); ++contados)
    it = depois_do_caractere(it, texto.end());
  return std::string(texto.begin(), it);
}

std::string primeiros_bytes(std::string_view texto, std::size_t n) {
  if (texto.size() <= n) return std::string(texto);
  auto it = texto.begin();
  while (it != texto.end()) {
    const auto proximo = depois_do_caractere(it, texto.end());
    if (static_cast<std::size_t>(proximo - texto.begin()) > n) break;
    it = proximo;
  }
  return std::string(texto.begin(), it);
}

std::string para_log(std::string_view texto) {
  std::string s;
  s.reserve(texto.size());
  for (char c : texto) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      s += c;
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\t') {
      s += "\\t";
    } else {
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
    if (static_cast<unsigned char>(c) < 32 || proibidos.find(c) != std::string_view::npos) continue;
    s += c;
  }
  s = sem_brancos_e_pontos_no_fim(std::move(s));
  const std::string cortado = primeiros_bytes(
      primeiros_caracteres(s, static_cast<std::size_t>(std::max(0, maxlen))), MAX_BYTES_NOME);
  if (cortado.size() < s.size()) s = sem_brancos_e_pontos_no_fim(cortado);
  return s.empty() ? "arte" : plataforma::sem_nome_de_dispositivo(std::move(s));
}

std::string limpar_nome_design(std::string_view bruto) {
  std::string nome = sem_brancos_e_pontos_no_fim(
      primeiros_bytes(primeiros_caracteres(aparar(bruto), 60), MAX_BYTES_NOME));
  return nome.empty() ? "arte" : nome;
}

}  // namespace engine
