// Area records to and from the model file: defaults, refusals and a byte-exact round trip.
#include "store/area_json.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ambiente_teste.h"
#include "logica/falhas_texto.h"
#include "store/json_texto.h"
#include "store/models.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using engine::Ancora;
using engine::TipoArea;
using models::area_de_json;
using models::area_para_json;

// The stored text of one area, as the library file writes it.
std::string texto(const Json& a) {
  // Comparing this indented text instead of the Json values makes member order and number spelling
  // (0 against 0.0) count in every equality check below.
  return models::detalhe::json_indentado(a);
}

// Only tipo and the four coordinates are given, so the expectations pin what the reader fills in
// for the rest: name "Area", no path, larg 0.95, anchor topo, and angle and realism 0.
TEST(AreaJson, LeituraComPadroesETipos) {
  const engine::Area a = area_de_json(Json::parse(
      R"({"tipo": "fixo", "x0": 0, "y0": 0.25, "x1": 1, "y1": 0.5, "por_mockup": {"b": "/b.png", "a": ""}})"));
  EXPECT_EQ(a.nome, "Area");
  EXPECT_EQ(a.tipo, TipoArea::fixo);
  EXPECT_FALSE(a.caminho);
  EXPECT_EQ(a.y0, 0.25);
  EXPECT_EQ(a.larg, 0.95);
  EXPECT_EQ(a.ancora, Ancora::topo);
  EXPECT_EQ(a.angulo, 0);
  EXPECT_EQ(a.realismo, 0);
  EXPECT_EQ(a.por_mockup, (engine::LogosPorMockup{{"b", "/b.png"}, {"a", ""}}));  // file order

  // Type names match exactly and case-sensitively. "Texto" and the empty string both become
  // TipoArea::outro instead of making the read throw.
  const std::pair<const char*, TipoArea> tipos[] = {{"arte", TipoArea::arte},
                                                    {"fixo", TipoArea::fixo},
                                                    {"texto", TipoArea::texto},
                                                    {"Texto", TipoArea::outro},
                                                    {"", TipoArea::outro}};
  for (const auto& [t, tipo] : tipos) {
    // Every record carries all four coordinates so that only tipo varies; the refusal test shows a
    // missing coordinate throws.
    Json j = {{"tipo", t}, {"x0", 0}, {"y0", 0}, {"x1", 1}, {"y1", 1}};
    EXPECT_EQ(area_de_json(j).tipo, tipo) << t;
  }
  // Anchors follow the same rule: any text other than exactly "topo" or "centro", including
  // "Topo", reads as Ancora::outra.
  const std::pair<const char*, Ancora> ancoras[] = {{"topo", Ancora::topo},
                                                    {"centro", Ancora::centro},
                                                    {"meio", Ancora::outra},
                                                    {"Topo", Ancora::outra}};
  for (const auto& [t, ancora] : ancoras) {
    Json j = {{"tipo", "arte"}, {"x0", 0}, {"y0", 0}, {"x1", 1}, {"y1", 1}, {"ancora", t}};
    EXPECT_EQ(area_de_json(j).ancora, ancora) << t;
  }
}

TEST(AreaJson, TipoErradoRecusaAAreaComMotivo) {
  // Each record must throw models::AreaInvalida whose text contains the given reason. The check is
  // by substring, so the message may hold more words around it.
  const std::pair<const char*, const char*> casos[] = {
      {R"([])", "nao e um registro"},
      {R"({"x0": 0, "y0": 0, "x1": 1, "y1": 1})", "nao tem o campo 'tipo'"},
      {R"({"tipo": "arte", "x0": 0, "y0": 0, "x1": 1})", "nao tem o campo 'y1'"},
      {R"({"tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "nome": null})",
       "'nome' nao e um texto"},
      {R"({"tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "larg": "1"})",
       "'larg' nao e um numero"},
      {R"({"tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "realismo": "alto"})",
       "'realismo' nao e um numero"},
      {R"({"tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "por_mockup": {"m": 2}})",
       "o logo de 'm'"},
      {R"({"tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "camada_psd": 3})",
       "'camada_psd' nao e um texto"},
  };
  for (const auto& [json, motivo] : casos) {
    // A record that is accepted fails through ADD_FAILURE. Any other exception type escapes the
    // catch and fails the test through gtest.
    try {
      area_de_json(Json::parse(json));
      ADD_FAILURE() << "accepted " << json;
    } catch (const models::AreaInvalida& e) {
      EXPECT_NE(logica::texto_erro(e).find(motivo), std::string::npos) << e.what();
    }
  }
}

// Each case appends one member to a record that is otherwise valid, so the only defect is in
// cantos or curvatura.
TEST(AreaJson, CantosECurvaturaErradosRecusamAArea) {
  const std::string base = R"({"tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "y1": 1, )";
  const char* const lista = "nao e uma lista de quatro pares de numeros";
  const char* const dobra = "os cantos nao formam um quadrilatero convexo";
  const char* const perto = "dois cantos estao perto demais";
  const char* const estreito = "tem menos de 10 ou mais de 170 graus";
  // Only cases with four numeric pairs reach the geometry checks. In the last one, the edges
  // leaving (0,0) go to (0.5,0.4999) and (0.5,0.5001), which is about 0.01 degrees apart and well
  // under the 10-degree floor.
  const std::pair<std::string, const char*> casos[] = {
      {R"("cantos": [[0, 0], [1, 0], [1, 1]])", lista},                  // three pairs
      {R"("cantos": "0 0 1 0 1 1 0 1")", lista},                         // a string
      {R"("cantos": [[0, 0], [1, 0], [1, 1], [0, "NaN"]])", lista},      // NaN as text
      {R"("cantos": [[0, 0], [1, 0], [1, 1], [0, 1, 2]])", lista},       // a triple
      {R"("cantos": [[0, 0], [1, 1], [1, 0], [0, 1]])", dobra},          // crossed
      {R"("cantos": [[0, 0], [0.5, 0], [1, 0], [0, 1]])", dobra},        // three in a line
      {R"("cantos": [[0.2, 0.2], [0.2, 0.2], [1, 1], [0, 1]])", perto},  // two in one place
      {R"("cantos": [[0, 0], [0.5, 0.4999], [1, 1], [0.5, 0.5001]])", estreito},  // a line
      {R"("curvatura": 1.5)", "'curvatura' nao esta entre -1 e 1"},
      {R"("curvatura": "0.5")", "'curvatura' nao e um numero"},
  };
  for (const auto& [json, motivo] : casos) {
    try {
      area_de_json(Json::parse(base + json + "}"));
      ADD_FAILURE() << "accepted " << json;
    } catch (const models::AreaInvalida& e) {
      EXPECT_NE(logica::texto_erro(e).find(motivo), std::string::npos) << e.what();
    }
  }
}

// Read, optionally edit, write, and compare texts. An untouched record must come back with the
// same text, and an edit may move only the members it touched.
TEST(AreaJson, IdaEVoltaGuardaOQueNinguemMudou) {
  const std::string base = R"("tipo": "arte", "x0": 0, "y0": 0.2, "x1": 1, "y1": 0.65)";
  struct Caso {
    const char* nome;
    std::string lido;
    // Null means the case writes back exactly what it read.
    void (*editar)(engine::Area&);
    std::string escrito;  // "" for the same as read
  };
  const Caso casos[] = {
      {"nada mudou: inteiros, membros estranhos e faltantes como estavam",
       R"({"extra": [1, {"a": 2}], )" + base + R"(, "ancora": "meio", "angulo": 0})", nullptr, ""},
      {"tipo desconhecido fica como estava",
       R"({"tipo": "texto", "x0": 0, "y0": 0, "x1": 1, "y1": 1})", nullptr, ""},
      {"numero editado e escrito de novo, os outros nao", "{" + base + "}",
       [](engine::Area& a) { a.x1 = 0.5; },
       R"({"tipo": "arte", "x0": 0, "y0": 0.2, "x1": 0.5, "y1": 0.65})"},
      {"padrao mudado entra no fim", "{" + base + "}",
       [](engine::Area& a) {
         // Neither member was in the input, so both are expected after y1, as nome then ancora.
         a.nome = "Frente";
         a.ancora = Ancora::centro;
       },
       "{" + base + R"(, "nome": "Frente", "ancora": "centro"})"},
      {"membros opcionais somem quando tirados",
       R"({"caminho": "/a", )" + base + R"(, "por_mockup": {}})",
       [](engine::Area& a) {
         // Both were present in the input and must vanish from the output, while the base members
         // keep their places.
         a.caminho.reset();
         a.por_mockup.reset();
       },
       "{" + base + "}"},
      {"realismo lido fica", "{" + base + R"(, "realismo": 0.6})", nullptr, ""},
      {"realismo posto entra no fim", "{" + base + "}", [](engine::Area& a) { a.realismo = 0.35; },
       "{" + base + R"(, "realismo": 0.35})"},
      {"realismo zerado sai do arquivo", "{" + base + R"(, "realismo": 0.6})",
       [](engine::Area& a) { a.realismo = 0; }, "{" + base + "}"},
      {"perspectiva lida fica",
       "{" + base +
           R"(, "cantos": [[0.1, 0.2], [0.9, 0.25], [0.85, 0.7], [0.15, 0.6]], "curvatura": -0.5})",
       nullptr, ""},
      {"perspectiva posta entra no fim", "{" + base + "}",
       [](engine::Area& a) {
         // A convex quadrilateral, so it passes the checks of the refusal test. curvatura 0.8 is
         // expected after cantos.
         a.cantos = engine::Cantos{{{0.1, 0.2}, {0.9, 0.25}, {0.85, 0.7}, {0.15, 0.6}}};
         a.curvatura = 0.8;
       },
       "{" + base +
           R"(, "cantos": [[0.1, 0.2], [0.9, 0.25], [0.85, 0.7], [0.15, 0.6]], "curvatura": 0.8})"},
      {"perspectiva tirada sai do arquivo",
       "{" + base + R"(, "cantos": [[0, 0], [1, 0], [1, 1], [0, 1]], "curvatura": 0.3})",
       [](engine::Area& a) {
         // Clearing cantos and setting curvature to 0 removes both members.
         a.cantos.reset();
         a.curvatura = 0;
       },
       "{" + base + "}"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const Json lido = Json::parse(c.lido);
    engine::Area a = area_de_json(lido);
    // area_para_json gets only the Area, so everything kept on the way (order, unknown members,
    // number spelling) has to travel inside the Area itself.
    if (c.editar) c.editar(a);
    EXPECT_EQ(texto(area_para_json(a)), texto(c.escrito.empty() ? lido : Json::parse(c.escrito)));
  }
}

// An Area built in code writes every usual member in a fixed order. Reals are spelled 0.0 and the
// angle stays an integer 0.
TEST(AreaJson, AreaNovaComTodosOsMembrosNaOrdemDeSempre) {
  engine::Area a;
  a.nome = "Area 1";
  // A path set to "" is still written, unlike an unset path, which the round trip drops.
  a.caminho = "";
  a.x1 = 0.5;
  a.y1 = 1;
  EXPECT_EQ(
      texto(area_para_json(a)),
      texto(Json::parse(R"({"nome": "Area 1", "tipo": "arte", "caminho": "", "x0": 0.0, "y0": 0.0,
                                 "x1": 0.5, "y1": 1.0, "larg": 0.95, "ancora": "topo", "angulo": 0})")));
}

// The example library goes through a read, a decode and re-encode of each area, and a write, and
// must match the file byte for byte.
TEST(AreaJson, ArquivoDeExemploVoltaByteAByte) {
  const fs::path exemplo = fs::path(DADOS_TESTE_STORE) / "modelos_exemplo.json";
  auto lida = models::carregar_biblioteca(exemplo.string());
  ASSERT_FALSE(lida.aviso);
  int areas = 0;
  for (auto& [nome, modelo] : lida.modelos.items()) {
    if (!modelo.contains("areas")) continue;
    // The reference binding replaces each area in lida.modelos itself, so the later write sees the
    // re-encoded records.
    for (auto& a : modelo["areas"]) {
      a = area_para_json(area_de_json(a));
      ++areas;
    }
  }
  // The count guards against a loop that found no areas and so tested nothing.
  EXPECT_EQ(areas, 2);
  EXPECT_EQ(models::texto_biblioteca(lida.modelos, lida.ultimo), teste::ler(exemplo));
}

TEST(AreaJson, AreaDeTextoGuardaSeusMembrosSoQuandoDefinidos) {
  const std::string lido_texto =
      R"({"nome": "Nome", "tipo": "texto", "x0": 0.1, "y0": 0.2, "x1": 0.9, "y1": 0.3,
          "coluna": "nome", "fonte": "/f/DejaVuSans-Bold.ttf", "cor": "#ffffff", "contorno": 0.05,
          "cor_contorno": "#102030", "alinhamento": "esquerda", "maiusculas": true})";
  const Json lido = Json::parse(lido_texto);
  engine::Area a = area_de_json(lido);
  ASSERT_EQ(a.tipo, TipoArea::texto);
  ASSERT_TRUE(a.texto);
  EXPECT_EQ(a.texto->coluna, "nome");
  EXPECT_EQ(a.texto->fonte, "/f/DejaVuSans-Bold.ttf");
  EXPECT_EQ(a.texto->cor, "#ffffff");
  EXPECT_EQ(a.texto->contorno, 0.05);
  EXPECT_EQ(a.texto->cor_contorno, "#102030");
  EXPECT_EQ(a.texto->alinhamento, engine::Alinhamento::esquerda);
  EXPECT_TRUE(a.texto->maiusculas);
  // A text area read without coluna_arte leaves it unset.
  EXPECT_FALSE(a.coluna_arte);
  // Unedited: the same bytes; edited: only the changed member moves.
  EXPECT_EQ(texto(area_para_json(a)), texto(lido));
  // After an edit the new value is what gets written for that member.
  a.texto->cor = "#000000";
  EXPECT_EQ(area_para_json(a)["cor"], "#000000");

  // An art area with a column for its files keeps it; one without writes nothing new.
  engine::Area arte = area_de_json(Json::parse(
      R"({"tipo": "arte", "caminho": "/a", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "coluna_arte": "foto"})"));
  EXPECT_EQ(arte.coluna_arte, "foto");
  EXPECT_FALSE(arte.texto);
  // coluna_arte set on an art area is written back.
  EXPECT_EQ(area_para_json(arte)["coluna_arte"], "foto");
  engine::Area nova;
  // A default Area writes neither coluna nor coluna_arte.
  EXPECT_FALSE(area_para_json(nova).contains("coluna"));
  EXPECT_FALSE(area_para_json(nova).contains("coluna_arte"));

  // A new text area writes its members after the usual ones.
  engine::Area t;
  t.nome = "N";
  t.tipo = TipoArea::texto;
  // A default TextoArea gives the values seen in the expected text: empty font, black colour,
  // outline 0.0 with a white outline colour, centre alignment and no capitals. They follow angulo.
  t.texto = engine::TextoArea{};
  t.texto->coluna = "numero";
  EXPECT_EQ(texto(area_para_json(t)),
            texto(Json::parse(R"({"nome": "N", "tipo": "texto", "x0": 0.0, "y0": 0.0, "x1": 0.0,
                "y1": 0.0, "larg": 0.95, "ancora": "topo", "angulo": 0, "coluna": "numero",
                "fonte": "", "cor": "#000000", "contorno": 0.0, "cor_contorno": "#ffffff",
                "alinhamento": "centro", "maiusculas": false})")));
}

}  // namespace

// The smart object an area takes its place from on a layered mockup: kept as it was read, written
// last and only when set, dropped when cleared; a record without it keeps its bytes.
TEST(AreaJson, CamadaPsdSoQuandoDefinida) {
  // "extra" comes after camada_psd in the input, so an unchanged write must not move camada_psd to
  // the end.
  const Json com = Json::parse(
      R"({"nome": "Peito", "tipo": "arte", "caminho": "/a", "x0": 0, "y0": 0, "x1": 1, "y1": 1,
          "camada_psd": "Sua arte aqui", "extra": 1})");
  engine::Area a = area_de_json(com);
  EXPECT_EQ(a.camada_psd, "Sua arte aqui");
  EXPECT_EQ(texto(area_para_json(a)), texto(com));
  // Clearing it removes the member instead of writing an empty value.
  a.camada_psd.reset();
  EXPECT_FALSE(area_para_json(a).contains("camada_psd"));

  const Json sem = Json::parse(
      R"({"nome": "Peito", "tipo": "fixo", "caminho": "/l.png", "x0": 0.1, "y0": 0, "x1": 1, "y1": 1})");
  engine::Area b = area_de_json(sem);
  EXPECT_FALSE(b.camada_psd);
  EXPECT_EQ(texto(area_para_json(b)), texto(sem));
  // Set on a record read without it, the member is appended last while nome stays first.
  b.camada_psd = "Logo";
  const Json escrita = area_para_json(b);
  EXPECT_EQ(escrita.items().begin().key(), "nome");
  EXPECT_EQ((--escrita.end()).key(), "camada_psd");
  EXPECT_EQ(area_de_json(escrita).camada_psd, "Logo");
}
