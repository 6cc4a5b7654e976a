// Safe file names and design names.
#include "engine/nomes.h"

#include <algorithm>

#include "engine/lote.h"
#include "engine/texto.h"

namespace engine {

std::string primeiros_caracteres(std::string_view texto, std::size_t n) {
  std::size_t contados = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // A byte 10xxxxxx continues the character before it.
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
      if (contados == n) return std::string(texto.substr(0, i));
      ++contados;
    }
  }
  return std::string(texto);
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
  const std::string cortado = primeiros_caracteres(s, static_cast<std::size_t>(std::max(0, maxlen)));
  if (cortado.size() < s.size()) s = sem_brancos_e_pontos_no_fim(cortado);
  return s.empty() ? "arte" : s;
}

std::string limpar_nome_design(std::string_view bruto) {
  std::string nome = sem_brancos_e_pontos_no_fim(primeiros_caracteres(aparar(bruto), 60));
  return nome.empty() ? "arte" : nome;
}

}  // namespace engine
