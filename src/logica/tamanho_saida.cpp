// Reading the output size field.
#include "logica/tamanho_saida.h"

#include "engine/caracteres.h"
#include "engine/nomes.h"

namespace logica {

namespace {

// Lengths must match first; then only ASCII A to Z are folded to lower case, so "ORIGINAL" matches
// "Original" while any other byte must be equal as it is.
bool igual_sem_caixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (minuscula(a[i]) != minuscula(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<int> ler_tamanho(std::string_view texto) {
  const std::string t = engine::aparar(texto);
  // A field that is blank after trimming means the photo's own size, the same as the "Original"
  // label in any case.
  if (t.empty() || igual_sem_caixa(t, ROTULO_ORIGINAL)) return engine::LADO_MAIOR_ORIGINAL;
  std::size_t i = 0;
  long long lado = 0;
  // Digits stop accumulating once lado passes LADO_MAIOR_MAX, which keeps it below about ten times
  // that however many digits are typed.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    // Past the largest size every number means the same: the photo's own size.
    if (lado <= engine::LADO_MAIOR_MAX) lado = lado * 10 + (t[i] - '0');
  }
  // A text that does not start with a digit, such as "px" or "abc", holds no size.
  if (i == 0) return std::nullopt;
  std::string_view resto = std::string_view(t).substr(i);
  const auto pular_brancos = [&resto] {
    while (!resto.empty() && resto.front() == ' ') resto.remove_prefix(1);
  };
  pular_brancos();
  if (resto.size() >= 2 && igual_sem_caixa(resto.substr(0, 2), "px")) resto.remove_prefix(2);
  pular_brancos();
  // Only the first and last characters of what follows the number and an optional "px" are
  // checked: "2048 px (lojas)" leaves "(lojas)" and passes, while "2048 mm" is refused.
  if (!resto.empty() && !(resto.front() == '(' && resto.back() == ')')) return std::nullopt;
  if (!engine::lado_maior_aceito(lado)) return std::nullopt;
  return engine::lado_maior_de(lado);
}

// Offered sizes give back their label, for example 1080 gives "1080 px (Instagram, WhatsApp)"; any
// other size gives "N px", which ler_tamanho reads back as N.
std::string rotulo_tamanho(int lado) {
  for (const auto& [oferecido, rotulo] : TAMANHOS_OFERECIDOS) {
    if (oferecido == lado) return std::string(rotulo);
  }
  return std::to_string(lado) + " px";
}

std::string texto_tamanho_invalido(std::string_view texto) {
  return "O campo \"Tamanho\" da aba \"3. Gerar\" aceita \"Original\" ou o lado maior da imagem em "
         "pixels, um numero inteiro de " +
         std::to_string(engine::LADO_MAIOR_MIN) + " pra cima.\nAgora ele tem '" +
         engine::para_log(texto) + "'.";
}

}  // namespace logica
