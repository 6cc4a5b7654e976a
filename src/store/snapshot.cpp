// Taking a model snapshot from the window's state and reading one back with the load rules.
#include "store/snapshot.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "plataforma/plataforma.h"
#include "store/config.h"

namespace models {

using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void recusar(const std::string& detalhe) {
  throw SnapshotInvalido("O modelo tem dados num formato inesperado e nao foi carregado: " + detalhe + ".");
}

// The member, or nullptr when it is missing or null (both mean "use the default").
const Json* membro(const Json& c, const char* chave) {
  const auto it = c.find(chave);
  if (it == c.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string texto_ou(const Json& c, const char* chave, const std::string& padrao) {
  const Json* v = membro(c, chave);
  if (!v) return padrao;
  if (!v->is_string()) recusar(std::string("'") + chave + "' nao e um texto");
  return v->get<std::string>();
}

// The blanks Python's str.strip() removes, as UTF-8: a path pasted from a web page or a document
// often carries a no-break or ideographic space that the user cannot see.
constexpr std::string_view BRANCOS[] = {
    "\t", "\n", "\v", "\f", "\r", "\x1c", "\x1d", "\x1e", "\x1f", " ",
    "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f",
    "\u3000"};

// Python's str.strip() for the blanks a typed path can carry.
std::string aparar(std::string_view s) {
  const auto tira = [&s](bool no_inicio) {
    for (const auto b : BRANCOS) {
      if (no_inicio ? s.starts_with(b) : s.ends_with(b)) {
        no_inicio ? s.remove_prefix(b.size()) : s.remove_suffix(b.size());
        return true;
      }
    }
    return false;
  };
  while (tira(true)) {
  }
  while (tira(false)) {
  }
  return std::string(s);
}

std::vector<std::string> ler_mockups(const Json& c, const ListarImagens& listar) {
  const Json* v = membro(c, "mockups");
  if (!v) return {};
  if (v->is_string()) {
    // A folder stands for whatever images it holds right now.
    const auto pasta = v->get<std::string>();
    try {
      return listar(pasta);
    } catch (const std::exception& e) {
      throw SnapshotInvalido("Nao foi possivel listar a pasta de mockups do modelo (" + pasta +
                             "): " + e.what());
    }
  }
  if (!v->is_array()) recusar("'mockups' nao e uma lista");
  std::vector<std::string> mockups;
  for (const auto& m : *v) {
    if (!m.is_string()) recusar("'mockups' tem um item que nao e texto");
    mockups.push_back(m.get<std::string>());
  }
  return mockups;
}

std::string ler_saida(const Json& c) {
  const std::string saida = aparar(texto_ou(c, "saida", ""));
  if (!saida.empty() && plataforma::caminho_fs(saida).is_absolute()) return saida;
  try {
    return config::pasta_saida_padrao();
  } catch (const std::exception& e) {
    throw SnapshotInvalido(std::string("Nao foi possivel achar a pasta de saida padrao: ") + e.what());
  }
}

int ler_qualidade(const Json& c) {
  const Json* v = membro(c, "qualidade");
  if (!v) return 92;
  if (v->is_number_integer()) {
    // Signed and unsigned both land in a 64-bit value that is range-checked below.
    const auto q = v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                       ? INT64_MAX
                       : v->get<std::int64_t>();
    if (q >= std::numeric_limits<int>::min() && q <= std::numeric_limits<int>::max()) {
      return static_cast<int>(q);
    }
  } else if (v->is_number_float()) {
    // The quality field reads a fractional entry as its integer part.
    const double q = std::trunc(v->get<double>());
    if (q >= std::numeric_limits<int>::min() && q <= std::numeric_limits<int>::max()) {
      return static_cast<int>(q);
    }
  } else {
    recusar("'qualidade' nao e um numero");
  }
  recusar("'qualidade' esta fora dos limites");
}

// Every field the area list, the editor and the engine read without a default must be there with
// its type; optional ones, when present, must have theirs.
void conferir_area(const Json& a, std::size_t n) {
  const std::string qual = "a area " + std::to_string(n);
  if (!a.is_object()) recusar(qual + " nao e um registro");
  const auto exigir = [&](const char* chave, bool numero) {
    const auto it = a.find(chave);
    if (it == a.end()) recusar(qual + " nao tem o campo '" + chave + "'");
    if (numero ? !it->is_number() : !it->is_string()) {
      recusar(qual + ": o campo '" + chave + "' nao e " + (numero ? "um numero" : "um texto"));
    }
  };
  const auto opcional = [&](const char* chave, bool numero) {
    if (a.contains(chave)) exigir(chave, numero);
  };
  exigir("nome", false);
  exigir("tipo", false);
  for (const char* chave : {"x0", "y0", "x1", "y1", "larg"}) exigir(chave, true);
  exigir("ancora", false);
  opcional("caminho", false);
  opcional("angulo", true);
  if (const auto pm = a.find("por_mockup"); pm != a.end()) {
    if (!pm->is_object()) recusar(qual + ": o campo 'por_mockup' nao e um mapa");
    for (const auto& [chave, logo] : pm->items()) {
      if (!logo.is_string()) recusar(qual + ": o logo de '" + chave + "' nao e um texto");
    }
  }
}

std::vector<Json> ler_areas(const Json& c) {
  const Json* v = membro(c, "areas");
  if (!v) return {};
  if (!v->is_array()) recusar("'areas' nao e uma lista");
  std::vector<Json> areas;
  for (const auto& a : *v) {
    conferir_area(a, areas.size() + 1);
    areas.push_back(a);  // a json copy is deep: later edits never reach the stored model
  }
  return areas;
}

}  // namespace

std::string rotulo_nomeacao(std::string_view valor) {
  for (const auto rotulo : ROTULOS_NOMEACAO) {
    if (valor == rotulo) return std::string(valor);
  }
  std::string minusculo(valor);
  for (char& ch : minusculo) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return std::string(minusculo.find("mockup") != std::string::npos ? ROTULOS_NOMEACAO[2]
                                                                   : ROTULOS_NOMEACAO[0]);
}

Json montar_snapshot(const Snapshot& s) {
  Json c = Json::object();
  c["mockups"] = s.mockups;
  c["saida"] = s.saida;
  c["formato"] = s.formato;
  c["qualidade"] = s.qualidade;
  c["nomeacao"] = s.nomeacao;
  c["template"] = s.template_atual;
  c["areas"] = Json::array();
  for (const auto& a : s.areas) c["areas"].push_back(a);
  return c;
}

Snapshot ler_snapshot(const Json& c, const ListarImagens& listar) {
  if (!c.is_object()) recusar("o modelo nao e um registro");
  Snapshot s;
  // Every member is checked first and the folder listed last, so a bad model costs no disk access.
  s.saida = ler_saida(c);
  s.formato = texto_ou(c, "formato", "jpg");
  s.qualidade = ler_qualidade(c);
  s.nomeacao = rotulo_nomeacao(texto_ou(c, "nomeacao", std::string(ROTULOS_NOMEACAO[0])));
  s.template_atual = texto_ou(c, "template", "");
  s.areas = ler_areas(c);
  s.mockups = ler_mockups(c, listar);
  return s;
}

}  // namespace models
