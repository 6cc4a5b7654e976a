// Reading a stored model back into the window's values, and refusing content of unexpected types.
#include "store/snapshot.h"

#include <gtest/gtest.h>

#include "ambiente_teste.h"
#include "logica/falhas_texto.h"
#include "store/config.h"

namespace {

using Json = nlohmann::ordered_json;
using models::ler_snapshot;
using models::Snapshot;

// listar returns two fixed image paths under whatever folder it receives and records that folder
// in listadas_. Tests can then check whether, and how often, ler_snapshot listed a folder.
class SnapshotTeste : public teste::AmbienteIsolado {
 protected:
  // Stands in for engine::listar_imagens, and remembers what it was asked.
  models::ListarImagens listar = [this](const std::string& pasta) {
    listadas_.push_back(pasta);
    return std::vector<std::string>{pasta + "/a.jpg", pasta + "/b.png"};
  };
  // Every folder passed to listar, in call order.
  std::vector<std::string> listadas_;
};

// Each case is a stored model and the values ler_snapshot must produce from it. Missing or null
// members fall back to the config output folder, jpg, quality 92, numbered naming and no template.
// The output folder is trimmed of blanks, and a blank or relative folder falls back to the
// default.
TEST_F(SnapshotTeste, RegrasDeLeitura) {
  const std::string padrao = config::pasta_saida_padrao();
  struct Caso {
    const char* json;
    std::vector<std::string> mockups;
    std::string saida;
    std::string formato;
    int qualidade;
    std::string nomeacao;
    std::string template_atual;
  };
  // The three naming labels as rotulo_de writes them; the read naming is compared through
  // rotulo_de.
  const std::string NUM = "Arte + numero (1, 2, 3)", ARTE = "Arte + nome do mockup",
                    MOCK = "Mockup + nome da arte";
  // A "mockups" string is a folder to list, while an array is taken as given. Qualities truncate,
  // so 87.9 gives 87 and 100.9 gives 100. Naming texts are mapped loosely: "numero", "arte +
  // numero" and "" give numbered names, while "mockup", "arte_mockup" and "Nome do MOCKUP" give
  // the mockup naming. This differs from nomeacao_do_rotulo, which accepts only exact labels.
  const Caso casos[] = {
      {"{}", {}, padrao, "jpg", 92, NUM, ""},
      {R"({"mockups": null, "saida": null, "formato": null, "qualidade": null, "nomeacao": null,
           "template": null, "areas": null})",
       {},
       padrao,
       "jpg",
       92,
       NUM,
       ""},
      {R"({"mockups": ["/f/1.jpg", "/f/2.jpg"], "saida": "  /saida/x \t", "formato": "png",
           "qualidade": 100, "nomeacao": "Arte + nome do mockup", "template": "2.jpg"})",
       {"/f/1.jpg", "/f/2.jpg"},
       "/saida/x",
       "png",
       100,
       ARTE,
       "2.jpg"},
      {R"({"mockups": "/pasta", "saida": "relativa/x"})",
       {"/pasta/a.jpg", "/pasta/b.png"},
       padrao,
       "jpg",
       92,
       NUM,
       ""},
      {R"({"saida": "   ", "formato": "webp", "qualidade": 1})", {}, padrao, "webp", 1, NUM, ""},
      // Blanks a pasted path brings along: no-break, ideographic and separator spaces.
      {R"({"saida": "\u00a0/saida/x\u00a0\u2003\u001f"})", {}, "/saida/x", "jpg", 92, NUM, ""},
      {R"({"saida": "\u3000/saida/y\u3000"})", {}, "/saida/y", "jpg", 92, NUM, ""},
      {R"({"saida": "\u00a0\u3000\u0085"})", {}, padrao, "jpg", 92, NUM, ""},
      // "\u00e0" ends in the byte that also ends a no-break space: only whole blanks go.
      {R"({"saida": "/sa\u00edda/\u00e9 x\u00e0"})",
       {},
       "/sa\u00edda/\u00e9 x\u00e0",
       "jpg",
       92,
       NUM,
       ""},
      {R"({"qualidade": 87.9, "nomeacao": "numero"})", {}, padrao, "jpg", 87, NUM, ""},
      {R"({"qualidade": 100.9, "nomeacao": "mockup"})", {}, padrao, "jpg", 100, MOCK, ""},
      {R"({"nomeacao": "arte_mockup"})", {}, padrao, "jpg", 92, MOCK, ""},
      {R"({"nomeacao": "Nome do MOCKUP"})", {}, padrao, "jpg", 92, MOCK, ""},
      {R"({"nomeacao": "arte + numero"})", {}, padrao, "jpg", 92, NUM, ""},
      {R"({"nomeacao": "Mockup + nome da arte"})", {}, padrao, "jpg", 92, MOCK, ""},
      {R"({"nomeacao": ""})", {}, padrao, "jpg", 92, NUM, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.json);
    // j may be rewritten on Windows before it is read, so it is parsed per case and kept mutable.
    Json j = Json::parse(c.json);
    std::string saida = c.saida;
#ifdef _WIN32
    // On Windows a path from "/" hangs on the current drive: the absolute examples get one.
    if (saida.starts_with('/')) {
      std::string t = j["saida"].get<std::string>();
      // "C:" goes before the first slash in the stored text, so "  /saida/x \t" becomes "
      // C:/saida/x \t" and the leading blanks are still trimmed.
      j["saida"] = t.insert(t.find('/'), "C:");
      saida = "C:" + saida;
    }
#endif
    const Snapshot s = ler_snapshot(j, listar);
    EXPECT_EQ(s.mockups, c.mockups);
    EXPECT_EQ(s.saida, saida);
    EXPECT_EQ(s.formato.texto(), c.formato);
    EXPECT_EQ(s.qualidade, c.qualidade);
    EXPECT_EQ(models::rotulo_de(s.nomeacao), c.nomeacao);
    EXPECT_EQ(s.template_atual, c.template_atual);
    // None of these cases holds areas, and "areas": null also reads as empty.
    EXPECT_TRUE(s.areas.empty());
  }
  // Only the case whose "mockups" was a string caused a listing.
  EXPECT_EQ(listadas_, std::vector<std::string>{"/pasta"}) << "a folder is listed, an array is not";
}

// Each area keeps its stored record, so montar_snapshot gives back the exact array. That includes
// the unknown "extra" key, an x1 of 1.2 and the second area's missing angulo and caminho. Typed
// fields such as angulo and tipo are read out alongside.
TEST_F(SnapshotTeste, AreasLidasComoRegistrosEMontadasDeVoltaIguais) {
  Json c = Json::parse(R"({"areas": [
      {"nome": "Frente", "tipo": "arte", "caminho": "/artes", "x0": 0.1, "y0": 0.2, "x1": 1.2,
       "y1": 0.9, "larg": 0.95, "ancora": "topo", "angulo": 10.5, "extra": [1, 2]},
      {"nome": "Logo", "tipo": "outro", "x0": 0, "y0": 0, "x1": 0, "y1": 0, "larg": 1,
       "ancora": "centro", "por_mockup": {"camiseta": "/l.png"}}]})");
  Snapshot s = ler_snapshot(c, listar);
  ASSERT_EQ(s.areas.size(), 2u);
  EXPECT_EQ(s.areas[0].angulo, 10.5);
  EXPECT_EQ(s.areas[1].tipo, engine::TipoArea::outro);
  EXPECT_EQ(models::montar_snapshot(s)["areas"], c["areas"]);
}

TEST_F(SnapshotTeste, ConteudoInesperadoRecusaOModeloInteiro) {
  const std::string area_ok =
      R"("nome": "A", "tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "larg": 1, "ancora": "topo")";
  const std::string casos[] = {
      "[]",
      R"("texto")",
      R"({"mockups": {"a": 1}})",
      R"({"mockups": ["/a.jpg", 3]})",
      R"({"saida": 5})",
      R"({"formato": ["jpg"]})",
      R"({"qualidade": "92"})",
      R"({"qualidade": true})",
      R"({"qualidade": 1e300})",
      R"({"qualidade": 99999999999})",
      // Outside the batch's qualities: the encoder would make 0 and -5 into 1 and 1000 into 100.
      R"({"qualidade": -5})",
      R"({"qualidade": 0})",
      R"({"qualidade": 0.9})",
      R"({"qualidade": -3.7})",
      R"({"qualidade": 101})",
      R"({"qualidade": 1000})",
      R"({"nomeacao": 1})",
      R"({"nomeacao": {"rotulo": "x"}})",
      R"({"template": false})",
      R"({"areas": {}})",
      R"({"areas": [1]})",
      R"({"areas": [{}]})",
      R"({"areas": [{"nome": "A", "tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "larg": 1, "ancora": "topo"}]})",
      R"({"areas": [{"nome": "A", "tipo": "arte", "x0": "0", "y0": 0, "x1": 1, "y1": 1, "larg": 1, "ancora": "topo"}]})",
      R"({"areas": [{"nome": 2, "tipo": "arte", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "larg": 1, "ancora": "topo"}]})",
      R"({"areas": [{)" + area_ok + R"(, "caminho": null}]})",
      R"({"areas": [{)" + area_ok + R"(, "angulo": "10"}]})",
      R"({"areas": [{)" + area_ok + R"(, "por_mockup": ["x"]}]})",
      R"({"areas": [{)" + area_ok + R"(, "por_mockup": {"m": 1}}]})",
      // One good area before a bad one: nothing of the model may come through.
      R"({"mockups": "/pasta", "areas": [{)" + area_ok + R"(}, {"nome": "B"}]})",
  };
  for (const auto& json : casos) {
    SCOPED_TRACE(json);
    try {
      ler_snapshot(Json::parse(json), listar);
      ADD_FAILURE() << "accepted";
    } catch (const models::SnapshotInvalido& e) {
      // The text logica::texto_erro builds from the refusal must name the model.
      EXPECT_NE(logica::texto_erro(e).find("O modelo"), std::string::npos) << e.what();
    }
  }
  // Validation must come before listing. The last case pairs the "/pasta" folder with a bad area,
  // and even it must not reach listar.
  EXPECT_TRUE(listadas_.empty()) << "the folder is listed only once everything else is sound";
}

// A lister that throws is turned into SnapshotInvalido, whose text carries both the folder and the
// lister's own message.
TEST_F(SnapshotTeste, PastaDeMockupsIlegivelViraErroDoModelo) {
  const models::ListarImagens falha = [](const std::string&) -> std::vector<std::string> {
    throw std::runtime_error("sem permissao");
  };
  try {
    ler_snapshot(Json::parse(R"({"mockups": "/proibida"})"), falha);
    ADD_FAILURE() << "accepted";
  } catch (const models::SnapshotInvalido& e) {
    EXPECT_NE(logica::texto_erro(e).find("/proibida"), std::string::npos);
    EXPECT_NE(logica::texto_erro(e).find("sem permissao"), std::string::npos);
  }
}

// montar_snapshot writes seven members in fixed order and keeps saida exactly as typed: blanks and
// a relative path stay, unlike in reading. Format and naming go out as their texts. A default Area
// comes out with larg 0.95, ancora "topo" and angulo 0.
TEST_F(SnapshotTeste, MontarGuardaOsSeteMembrosNaOrdemEASaidaComoDigitada) {
  Snapshot s;
  s.mockups = {"/f/1.jpg"};
  s.saida = "  relativa ";
  s.formato = models::Formato{engine::FormatoSaida::png, ""};
  s.qualidade = 90;
  s.nomeacao = engine::Nomeacao::arte_mockup;
  s.template_atual = "1.jpg";
  s.areas = {engine::Area{}};
  s.areas[0].nome = "A";
  const Json c = models::montar_snapshot(s);
  std::vector<std::string> chaves;
  for (const auto& [k, _] : c.items()) chaves.push_back(k);
  EXPECT_EQ(chaves, (std::vector<std::string>{"mockups", "saida", "formato", "qualidade",
                                              "nomeacao", "template", "areas"}));
  EXPECT_EQ(c["saida"], "  relativa ");
  EXPECT_EQ(c["formato"], "png");
  EXPECT_EQ(c["qualidade"], 90);
  EXPECT_EQ(c["nomeacao"], "Arte + nome do mockup");
  EXPECT_EQ(c["areas"],
            Json::parse(R"([{"nome": "A", "tipo": "arte", "x0": 0.0, "y0": 0.0, "x1": 0.0,
                                          "y1": 0.0, "larg": 0.95, "ancora": "topo", "angulo": 0}])"));
  // An empty Snapshot still writes empty arrays rather than leaving the keys out.
  EXPECT_EQ(models::montar_snapshot(Snapshot{})["areas"], Json::array());
  EXPECT_EQ(models::montar_snapshot(Snapshot{})["mockups"], Json::array());
}

// planilha and coluna_nome are absent from a default Snapshot's output, written once set and read
// back unchanged.
TEST_F(SnapshotTeste, PlanilhaEColunaDoNomeSoQuandoDefinidas) {
  Snapshot s;
  EXPECT_FALSE(models::montar_snapshot(s).contains("planilha"));
  EXPECT_FALSE(models::montar_snapshot(s).contains("coluna_nome"));
  s.planilha = "/p/time.csv";
  s.coluna_nome = "nome";
  const Json c = models::montar_snapshot(s);
  EXPECT_EQ(c["planilha"], "/p/time.csv");
  EXPECT_EQ(c["coluna_nome"], "nome");
  // The built model's mockups are an array, which is not listed, so a lister returning nothing is
  // enough.
  const Snapshot lido =
      models::ler_snapshot(c, [](const std::string&) { return std::vector<std::string>{}; });
  EXPECT_EQ(lido.planilha, "/p/time.csv");
  EXPECT_EQ(lido.coluna_nome, "nome");
}

// An absent or null lado_maior reads as 0, meaning unset, and fractions truncate. A value beyond
// int range also reads as 0. Values under 64, including 0 and negatives, are refused with one
// failure kind, and non-numbers with another.
TEST_F(SnapshotTeste, LadoMaiorSoQuandoDefinidoERecusadoAbaixoDoMinimoOuSemNumero) {
  using T = plataforma::TipoFalha;
  const struct {
    const char* json;
    int lado;  // read, when accepted
    T recusa;  // the refusal's kind, else T::outra
  } casos[] = {
      {"{}", 0, T::outra},
      {R"({"lado_maior": null})", 0, T::outra},
      {R"({"lado_maior": 1080})", 1080, T::outra},
      {R"({"lado_maior": 64})", 64, T::outra},
      {R"({"lado_maior": 2048.7})", 2048, T::outra},
      {R"({"lado_maior": 99999999999})", 0, T::outra},  // beyond any photo: its own size
      {R"({"lado_maior": 63})", 0, T::modelo_lado_maior_pequeno},
      {R"({"lado_maior": 0})", 0, T::modelo_lado_maior_pequeno},
      {R"({"lado_maior": -1080})", 0, T::modelo_lado_maior_pequeno},
      {R"({"lado_maior": "1080"})", 0, T::modelo_lado_maior_nao_numero},
      {R"({"lado_maior": true})", 0, T::modelo_lado_maior_nao_numero},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.json);
    try {
      const Snapshot lido = ler_snapshot(Json::parse(c.json), listar);
      // Reaching here means the model was accepted, which only cases expecting T::outra allow.
      EXPECT_EQ(c.recusa, T::outra) << "accepted";
      EXPECT_EQ(lido.lado_maior, c.lado);
      // Stored only when set: a model without it keeps its bytes.
      EXPECT_EQ(models::montar_snapshot(lido).contains("lado_maior"), c.lado != 0);
      if (c.lado != 0) {
        EXPECT_EQ(models::montar_snapshot(lido)["lado_maior"], c.lado);
      }
    } catch (const models::SnapshotInvalido& e) {
      // A refusal must carry the expected kind, so a case expecting acceptance that throws fails
      // here too.
      EXPECT_EQ(e.falha().tipo, c.recusa);
    }
  }
}

}  // namespace
