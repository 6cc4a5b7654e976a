// Area records to and from the model file, keeping what the file held that the record does not say.
#include "store/area_json.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/colocacao/mapa_cantos.h"

namespace models {

using Json = nlohmann::ordered_json;

namespace {

// The members the record knows, in the order a new record is written.
constexpr std::array<const char*, 14> ORDEM_NOVA = {
    "nome", "tipo",   "caminho", "x0",         "y0",       "x1",     "y1",
    "larg", "ancora", "angulo",  "por_mockup", "realismo", "cantos", "curvatura"};

// The members of a text area, of an art area filled from a spreadsheet and of an area tied to a
// layered mockup's smart object, written after the others and only when set.
constexpr std::array<const char*, 9> ORDEM_PLANILHA = {"coluna",     "fonte",        "cor",
                                                       "contorno",   "cor_contorno", "alinhamento",
                                                       "maiusculas", "coluna_arte",  "camada_psd"};

bool conhecida(const std::string& chave) {
  for (const char* c : ORDEM_NOVA) {
    if (chave == c) return true;
  }
  for (const char* c : ORDEM_PLANILHA) {
    if (chave == c) return true;
  }
  return false;
}

[[noreturn]] void recusar(plataforma::TipoFalha tipo, const std::string& nome = {}) {
  throw AreaInvalida(tipo, "", nome);
}

const Json* membro(const Json& a, const char* chave) {
  const auto it = a.find(chave);
  return it == a.end() ? nullptr : &*it;
}

std::string texto(const Json& a, const char* chave, const char* padrao) {
  const Json* v = membro(a, chave);
  if (!v) {
    if (!padrao) recusar(plataforma::TipoFalha::area_sem_campo, chave);
    return padrao;
  }
  if (!v->is_string()) recusar(plataforma::TipoFalha::area_campo_nao_texto, chave);
  return v->get<std::string>();
}

double numero(const Json& a, const char* chave, const double* padrao) {
  const Json* v = membro(a, chave);
  if (!v) {
    if (!padrao) recusar(plataforma::TipoFalha::area_sem_campo, chave);
    return *padrao;
  }
  if (!v->is_number()) recusar(plataforma::TipoFalha::area_campo_nao_numero, chave);
  return v->get<double>();
}

engine::TipoArea tipo_de(const std::string& t) {
  if (t == "fixo") return engine::TipoArea::fixo;
  if (t == "arte") return engine::TipoArea::arte;
  if (t == "texto") return engine::TipoArea::texto;
  return engine::TipoArea::outro;
}

engine::Ancora ancora_de(const std::string& t) {
  if (t == "topo") return engine::Ancora::topo;
  if (t == "centro") return engine::Ancora::centro;
  return engine::Ancora::outra;
}

// The perspective members, written only when set: a file without them reads flat and stays as it
// was.
Json valor_perspectiva(const engine::Area& a, const std::string& chave) {
  if (chave == "curvatura") return a.curvatura == 0 ? Json() : Json(a.curvatura);
  if (!a.cantos) return Json();
  Json lista = Json::array();
  for (const auto& [x, y] : *a.cantos) lista.push_back(Json::array({x, y}));
  return lista;
}

// Reads `cantos` and `curvatura` into `r`, refusing corners that are not four pairs of numbers or
// that fold the box (crossed, or three in a line), and a bend outside -1..1.
void ler_perspectiva(const Json& a, engine::Area& r) {
  if (const Json* c = membro(a, "cantos")) {
    if (!c->is_array() || c->size() != 4) recusar(plataforma::TipoFalha::area_cantos_invalidos);
    engine::Cantos cantos{};
    for (std::size_t k = 0; k < 4; ++k) {
      const Json& par = (*c)[k];
      if (!par.is_array() || par.size() != 2 || !par[0].is_number() || !par[1].is_number()) {
        recusar(plataforma::TipoFalha::area_cantos_invalidos);
      }
      cantos[k] = {par[0].get<double>(), par[1].get<double>()};
      if (!std::isfinite(cantos[k][0]) || !std::isfinite(cantos[k][1])) {
        recusar(plataforma::TipoFalha::area_cantos_invalidos);
      }
    }
    switch (engine::defeito_cantos(cantos)) {
      case engine::DefeitoCantos::nenhum:
        break;
      case engine::DefeitoCantos::nao_numeros:
        recusar(plataforma::TipoFalha::area_cantos_invalidos);
      case engine::DefeitoCantos::nao_convexos:
        recusar(plataforma::TipoFalha::area_cantos_nao_convexos);
      case engine::DefeitoCantos::angulo_estreito:
        recusar(plataforma::TipoFalha::area_cantos_estreitos);
      case engine::DefeitoCantos::pequenos:
        recusar(plataforma::TipoFalha::area_cantos_pequenos);
    }
    r.cantos = cantos;
  }
  constexpr double PLANA = 0;
  r.curvatura = numero(a, "curvatura", &PLANA);
  if (!(r.curvatura >= -1 && r.curvatura <= 1)) recusar(plataforma::TipoFalha::area_curvatura_fora);
}

const char* texto_alinhamento(engine::Alinhamento a) {
  return a == engine::Alinhamento::esquerda  ? "esquerda"
         : a == engine::Alinhamento::direita ? "direita"
                                             : "centro";
}

engine::Alinhamento alinhamento_de(const std::string& t) {
  if (t == "esquerda") return engine::Alinhamento::esquerda;
  if (t == "direita") return engine::Alinhamento::direita;
  return engine::Alinhamento::centro;
}

// A spreadsheet member's value in `v` (null when it is not stored); false for other keys.
bool valor_planilha(const engine::Area& a, const std::string& chave, Json& v) {
  if (chave == "coluna_arte") {
    if (a.coluna_arte) v = *a.coluna_arte;
    return true;
  }
  if (chave == "camada_psd") {
    if (a.camada_psd) v = *a.camada_psd;
    return true;
  }
  bool nossa = false;
  for (const char* c : ORDEM_PLANILHA) nossa = nossa || chave == c;
  if (!nossa) return false;
  if (!a.texto) return true;
  const engine::TextoArea& t = *a.texto;
  if (chave == "coluna") v = t.coluna;
  if (chave == "fonte") v = t.fonte;
  if (chave == "cor") v = t.cor;
  if (chave == "contorno") v = t.contorno;
  if (chave == "cor_contorno") v = t.cor_contorno;
  if (chave == "alinhamento") v = texto_alinhamento(t.alinhamento);
  if (chave == "maiusculas") v = t.maiusculas;
  return true;
}

// A text area's members; defaults for those missing. Only for tipo texto.
engine::TextoArea texto_de_json(const Json& a) {
  engine::TextoArea t;
  t.coluna = texto(a, "coluna", "");
  t.fonte = texto(a, "fonte", "");
  t.cor = texto(a, "cor", "#000000");
  constexpr double CONTORNO = 0;
  t.contorno = numero(a, "contorno", &CONTORNO);
  t.cor_contorno = texto(a, "cor_contorno", "#ffffff");
  t.alinhamento = alinhamento_de(texto(a, "alinhamento", "centro"));
  if (const Json* m = membro(a, "maiusculas")) {
    if (!m->is_boolean()) recusar(plataforma::TipoFalha::area_campo_nao_texto, "maiusculas");
    t.maiusculas = m->get<bool>();
  }
  return t;
}

// The value of one known member as the record holds it now; null when the member is absent.
Json valor(const engine::Area& a, const std::string& chave) {
  if (chave == "nome") return a.nome;
  if (chave == "tipo") {
    return a.tipo == engine::TipoArea::fixo    ? "fixo"
           : a.tipo == engine::TipoArea::arte  ? "arte"
           : a.tipo == engine::TipoArea::texto ? "texto"
                                               : "";
  }
  if (chave == "caminho") return a.caminho ? Json(*a.caminho) : Json();
  if (chave == "x0") return a.x0;
  if (chave == "y0") return a.y0;
  if (chave == "x1") return a.x1;
  if (chave == "y1") return a.y1;
  if (chave == "larg") return a.larg;
  if (chave == "ancora") return a.ancora == engine::Ancora::topo ? "topo" : "centro";
  // A new area's turn is the whole number 0, as the window has always written it.
  if (chave == "angulo") return a.angulo == 0 && a.origem.empty() ? Json(0) : Json(a.angulo);
  // Written only when set: a file without it reads as 0 and stays as it was.
  if (chave == "realismo") return a.realismo == 0 ? Json() : Json(a.realismo);
  if (chave == "cantos" || chave == "curvatura") return valor_perspectiva(a, chave);
  if (Json v; valor_planilha(a, chave, v)) return v;
  if (!a.por_mockup) return Json();
  Json mapa = Json::object();
  for (const auto& [mockup, logo] : *a.por_mockup) mapa[mockup] = logo;
  return mapa;
}

}  // namespace

engine::Area area_de_json(const Json& a) {
  if (!a.is_object()) recusar(plataforma::TipoFalha::area_nao_registro);
  constexpr double LARG = 0.95;
  engine::Area r;
  r.nome = texto(a, "nome", "Area");
  r.tipo = tipo_de(texto(a, "tipo", nullptr));
  if (membro(a, "caminho")) r.caminho = texto(a, "caminho", nullptr);
  r.x0 = numero(a, "x0", nullptr);
  r.y0 = numero(a, "y0", nullptr);
  r.x1 = numero(a, "x1", nullptr);
  r.y1 = numero(a, "y1", nullptr);
  r.larg = numero(a, "larg", &LARG);
  r.ancora = ancora_de(texto(a, "ancora", "topo"));
  constexpr double ANGULO = 0;
  r.angulo = numero(a, "angulo", &ANGULO);
  constexpr double REALISMO = 0;
  r.realismo = numero(a, "realismo", &REALISMO);
  if (const Json* pm = membro(a, "por_mockup")) {
    if (!pm->is_object()) recusar(plataforma::TipoFalha::area_por_mockup_nao_mapa);
    r.por_mockup.emplace();
    for (const auto& [mockup, logo] : pm->items()) {
      if (!logo.is_string()) recusar(plataforma::TipoFalha::area_logo_nao_texto, mockup);
      r.por_mockup->emplace_back(mockup, logo.get<std::string>());
    }
  }
  ler_perspectiva(a, r);
  if (r.tipo == engine::TipoArea::texto) r.texto = texto_de_json(a);
  if (membro(a, "coluna_arte")) r.coluna_arte = texto(a, "coluna_arte", nullptr);
  if (membro(a, "camada_psd")) r.camada_psd = texto(a, "camada_psd", nullptr);
  r.origem = a.dump();
  return r;
}

Json area_para_json(const engine::Area& area) {
  Json saida = Json::object();
  if (area.origem.empty()) {
    for (const char* chave : ORDEM_NOVA) {
      if (Json v = valor(area, chave); !v.is_null()) saida[chave] = std::move(v);
    }
    for (const char* chave : ORDEM_PLANILHA) {
      if (Json v = valor(area, chave); !v.is_null()) saida[chave] = std::move(v);
    }
    return saida;
  }
  const Json lido = Json::parse(area.origem);
  const engine::Area antes = area_de_json(lido);
  for (const auto& [chave, original] : lido.items()) {
    if (!conhecida(chave)) {
      saida[chave] = original;
    } else if (Json agora = valor(area, chave); !agora.is_null()) {
      // Compared as the record reads them, so an unedited 0 or "centro " keeps its stored form.
      saida[chave] = agora == valor(antes, chave) ? original : std::move(agora);
    }
  }
  for (const char* chave : ORDEM_NOVA) {
    if (saida.contains(chave)) continue;
    Json agora = valor(area, chave);
    if (!agora.is_null() && agora != valor(antes, chave)) saida[chave] = std::move(agora);
  }
  for (const char* chave : ORDEM_PLANILHA) {
    if (saida.contains(chave)) continue;
    Json agora = valor(area, chave);
    if (!agora.is_null() && agora != valor(antes, chave)) saida[chave] = std::move(agora);
  }
  return saida;
}

}  // namespace models
