// Our own JSON writer: nlohmann's dump differs from the files users already have (number digits,
// escapes), and every byte of those files is kept stable across versions.
#include "store/json_texto.h"

#include <utf8.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "engine/caracteres.h"

namespace models::detalhe {

namespace {

// Decodes one UTF-8 sequence at `i`; an ill-formed one yields U+FFFD and one byte consumed, so a
// stray byte costs one character instead of making the whole file unreadable.
char32_t proximo_ponto(std::string_view s, std::size_t& i) {
  return engine::proximo_caractere(s, i).value_or(U'\uFFFD');
}

// Every value written here is a UTF-16 unit.
void escape_u(std::string& saida, std::uint16_t valor) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", valor);
  saida += buf;
}

void acrescentar_utf8(std::string& saida, char32_t cp) {
  utf8::append(cp, std::back_inserter(saida));
}

enum class Ascii { sim, nao };

// Every `continue` in the switch moves on to the next character of the string, skipping the
// branches below. Because ill-formed bytes come back as U+FFFD, the output is built from code
// points rather than from the input bytes.
void escrever_texto(std::string& saida, std::string_view s, Ascii ascii) {
  saida += '"';
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = proximo_ponto(s, i);
    switch (cp) {
      case '"':
        saida += "\\\"";
        continue;
      case '\\':
        saida += "\\\\";
        continue;
      case '\n':
        saida += "\\n";
        continue;
      case '\r':
        saida += "\\r";
        continue;
      case '\t':
        saida += "\\t";
        continue;
      case '\b':
        saida += "\\b";
        continue;
      case '\f':
        saida += "\\f";
        continue;
      default:
        break;
    }
    if (cp < 0x20) {
      escape_u(saida, cp);
    } else if (ascii == Ascii::sim && cp > 0x7E) {
      if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        escape_u(saida, 0xD800 | (v >> 10));
        escape_u(saida, 0xDC00 | (v & 0x3FF));
      } else {
        escape_u(saida, cp);
      }
    } else {
      acrescentar_utf8(saida, cp);
    }
  }
  saida += '"';
}

struct Formato {
  int indent;        // 0: one line
  const char* item;  // between members and elements
  Ascii ascii;
};

// `nivel` is the depth of `v`; quebra starts a line with nivel*indent blanks, and does nothing
// when indent is 0. The separator comes before the break, so lines end in "," with no blank.
// Example {"a":[1,2]}: indented gives "{", "  \"a\": [", "    1,", "    2", "  ]", "}" on separate
// lines; the one-line form gives {"a": [1, 2]}.
void escrever(std::string& saida, const nlohmann::ordered_json& v, const Formato& f, int nivel) {
  using T = nlohmann::ordered_json::value_t;
  const auto quebra = [&](int n) {
    if (f.indent == 0) return;
    saida += '\n';
    saida.append(static_cast<std::size_t>(n * f.indent), ' ');
  };
  switch (v.type()) {
    case T::null:
    case T::discarded:
      saida += "null";
      return;
    case T::boolean:
      saida += v.get<bool>() ? "true" : "false";
      return;
    // Integers go through to_string, so every digit is written exactly, with no float rounding.
    case T::number_integer:
      saida += std::to_string(v.get<std::int64_t>());
      return;
    case T::number_unsigned:
      saida += std::to_string(v.get<std::uint64_t>());
      return;
    case T::number_float:
      saida += real_curto(v.get<double>());
      return;
    case T::string:
      escrever_texto(saida, v.get_ref<const std::string&>(), f.ascii);
      return;
    case T::binary:
      saida += "null";
      return;  // never produced by the parser or by us
    case T::array: {
      // Empty containers are written without any line break, at every depth.
      if (v.empty()) {
        saida += "[]";
        return;
      }
      saida += '[';
      bool primeiro = true;
      for (const auto& e : v) {
        if (!primeiro) saida += f.item;
        primeiro = false;
        quebra(nivel + 1);
        escrever(saida, e, f, nivel + 1);
      }
      quebra(nivel);
      saida += ']';
      return;
    }
    case T::object: {
      if (v.empty()) {
        saida += "{}";
        return;
      }
      saida += '{';
      bool primeiro = true;
      // items() follows the ordered object's insertion order, so members come out in the order
      // they were read or stored.
      for (const auto& [chave, e] : v.items()) {
        if (!primeiro) saida += f.item;
        primeiro = false;
        quebra(nivel + 1);
        escrever_texto(saida, chave, f.ascii);
        saida += ": ";
        escrever(saida, e, f, nivel + 1);
      }
      quebra(nivel);
      saida += '}';
      return;
    }
  }
}

}  // namespace

// to_chars in scientific form with no precision gives the shortest digits that read back to the
// same double; these digits are then placed. Examples: 92.0 is "9.2e+01", digits "92", ponto 2,
// giving "92.0"; 0.001 gives ponto -2, giving "0.001"; 1.5 gives "1.5"; 0.0 is "0e+00", giving
// "0.0".
std::string real_curto(double valor) {
  // Non-finite values cannot come from a parsed file; "null" keeps the file readable if one slips
  // in.
  if (!std::isfinite(valor)) return "null";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  std::string saida;
  if (sci.front() == '-') {
    saida += '-';
    sci.remove_prefix(1);
  }
  const auto pos_e = sci.find('e');
  std::string digitos;
  for (char c : sci.substr(0, pos_e)) {
    if (c != '.') digitos += c;
  }
  int expoente = 0;
  // from_chars does not accept a leading '+', so it is removed first.
  std::string_view txt_exp = sci.substr(pos_e + 1);
  if (!txt_exp.empty() && txt_exp.front() == '+') txt_exp.remove_prefix(1);
  std::from_chars(txt_exp.data(), txt_exp.data() + txt_exp.size(), expoente);
  const int ponto = expoente + 1;  // digits before the decimal point
  const int n = static_cast<int>(digitos.size());
  // Exponent form is used from 1e-05 (ponto -4) downward and from 1e+16 (ponto 17) upward.
  if (ponto <= -4 || ponto > 16) {
    saida += digitos[0];
    if (n > 1) {
      saida += '.';
      saida.append(digitos, 1);
    }
    char e[16];
    // %02d pads to at least two digits: e-05, e+16, while e+308 keeps three.
    std::snprintf(e, sizeof e, "e%c%02d", expoente < 0 ? '-' : '+', std::abs(expoente));
    saida += e;
  } else if (ponto <= 0) {
    saida += "0.";
    saida.append(static_cast<std::size_t>(-ponto), '0');
    saida += digitos;
  } else if (ponto >= n) {
    saida += digitos;
    saida.append(static_cast<std::size_t>(ponto - n), '0');
    saida += ".0";
  } else {
    saida.append(digitos, 0, static_cast<std::size_t>(ponto));
    saida += '.';
    saida.append(digitos, static_cast<std::size_t>(ponto));
  }
  return saida;
}

std::string json_indentado(const nlohmann::ordered_json& valor) {
  std::string saida;
  // The library file's form: two-blank indent, "," between items, non-ASCII written as UTF-8.
  escrever(saida, valor, Formato{2, ",", Ascii::nao}, 0);
  return saida;
}

std::string json_linha_ascii(const nlohmann::ordered_json& valor) {
  std::string saida;
  escrever(saida, valor, Formato{0, ", ", Ascii::sim}, 0);
  return saida;
}

}  // namespace models::detalhe
