// Taking a model snapshot from the window's state and reading one back with the load rules.
#include "store/snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/caracteres.h"
#include "plataforma/plataforma.h"
#include "store/area_json.h"
#include "store/config.h"
#include "store/nomeacao.h"

namespace models {

using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void recusar(plataforma::Falha falha) {
  throw SnapshotInvalido(std::move(falha));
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
  if (!v->is_string()) recusar({plataforma::TipoFalha::modelo_campo_nao_texto, "", chave});
  return v->get<std::string>();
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
      throw SnapshotInvalido(
          plataforma::Falha{plataforma::TipoFalha::modelo_pasta_de_mockups, pasta}.com_causa(
              plataforma::falha_de(e)));
    }
  }
  if (!v->is_array()) recusar({plataforma::TipoFalha::modelo_mockups_nao_lista});
  std::vector<std::string> mockups;
  for (const auto& m : *v) {
    if (!m.is_string()) recusar({plataforma::TipoFalha::modelo_mockup_nao_texto});
    mockups.push_back(m.get<std::string>());
  }
  return mockups;
}

std::string ler_saida(const Json& c) {
  const std::string saida = engine::aparar(texto_ou(c, "saida", ""));
  if (!saida.empty() && plataforma::caminho_fs(saida).is_absolute()) return saida;
  try {
    return config::pasta_saida_padrao();
  } catch (const std::exception& e) {
    throw SnapshotInvalido(plataforma::Falha{plataforma::TipoFalha::modelo_saida_padrao}.com_causa(
        plataforma::falha_de(e)));
  }
}

// A quality outside the batch's range is refused here, where the model is read, rather than clamped
// by the encoder without a word.
int ler_qualidade(const Json& c) {
  const Json* v = membro(c, "qualidade");
  if (!v) return engine::QUALIDADE_PADRAO;
  double q = 0;
  if (v->is_number_integer()) {
    // Signed and unsigned both land in a value that is range-checked below.
    q = v->is_number_unsigned() ? static_cast<double>(v->get<std::uint64_t>())
                                : static_cast<double>(v->get<std::int64_t>());
  } else if (v->is_number_float()) {
    // The quality field reads a fractional entry as its integer part.
    q = std::trunc(v->get<double>());
  } else {
    recusar({plataforma::TipoFalha::modelo_qualidade_nao_numero});
  }
  if (!(q >= engine::QUALIDADE_MIN && q <= engine::QUALIDADE_MAX)) {
    recusar({plataforma::TipoFalha::modelo_qualidade_fora});
  }
  return static_cast<int>(q);
}

// Whole pixels as the quality reads them: a fractional entry is taken as its integer part. Refused
// here, where the model is read: a size too small to show a mockup, or no number at all.
int ler_lado_maior(const Json& c) {
  const Json* v = membro(c, "lado_maior");
  if (!v) return engine::LADO_MAIOR_ORIGINAL;
  double lado = 0;
  if (v->is_number_integer()) {
    lado = v->is_number_unsigned() ? static_cast<double>(v->get<std::uint64_t>())
                                   : static_cast<double>(v->get<std::int64_t>());
  } else if (v->is_number_float()) {
    lado = std::trunc(v->get<double>());
  } else {
    recusar({plataforma::TipoFalha::modelo_lado_maior_nao_numero});
  }
  if (!(lado >= engine::LADO_MAIOR_MIN &&
        engine::lado_maior_aceito(static_cast<long long>(std::min(lado, 1e15))))) {
    recusar({plataforma::TipoFalha::modelo_lado_maior_pequeno});
  }
  return engine::lado_maior_de(static_cast<long long>(std::min(lado, 1e15)));
}

std::vector<engine::Area> ler_areas(const Json& c) {
  const Json* v = membro(c, "areas");
  if (!v) return {};
  if (!v->is_array()) recusar({plataforma::TipoFalha::modelo_areas_nao_lista});
  std::vector<engine::Area> areas;
  for (const auto& a : *v) {
    try {
      areas.push_back(area_de_json(a));
    } catch (const AreaInvalida& e) {
      plataforma::Falha falha{plataforma::TipoFalha::modelo_area_invalida};
      falha.numero = static_cast<std::int64_t>(areas.size()) + 1;
      recusar(std::move(falha).com_causa(e.falha()));
    }
  }
  return areas;
}

}  // namespace

Json montar_snapshot(const Snapshot& s) {
  Json c = Json::object();
  c["mockups"] = s.mockups;
  c["saida"] = s.saida;
  c["formato"] = s.formato.texto();
  c["qualidade"] = s.qualidade;
  c["nomeacao"] = std::string(rotulo_de(s.nomeacao));
  c["template"] = s.template_atual;
  c["areas"] = Json::array();
  for (const auto& a : s.areas) c["areas"].push_back(area_para_json(a));
  if (!s.planilha.empty()) c["planilha"] = s.planilha;
  if (!s.coluna_nome.empty()) c["coluna_nome"] = s.coluna_nome;
  if (s.lado_maior != engine::LADO_MAIOR_ORIGINAL) c["lado_maior"] = s.lado_maior;
  return c;
}

Snapshot ler_snapshot(const Json& c, const ListarImagens& listar) {
  if (!c.is_object()) recusar({plataforma::TipoFalha::modelo_nao_registro});
  Snapshot s;
  // Every member is checked first and the folder listed last, so a bad model costs no disk access.
  s.saida = ler_saida(c);
  s.formato = Formato::de_texto(texto_ou(c, "formato", Formato{}.texto()));
  s.qualidade = ler_qualidade(c);
  s.lado_maior = ler_lado_maior(c);
  s.nomeacao = nomeacao_do_rotulo(rotulo_nomeacao(texto_ou(c, "nomeacao", "")));
  s.template_atual = texto_ou(c, "template", "");
  s.areas = ler_areas(c);
  s.planilha = texto_ou(c, "planilha", "");
  s.coluna_nome = texto_ou(c, "coluna_nome", "");
  s.mockups = ler_mockups(c, listar);
  return s;
}

}  // namespace models
