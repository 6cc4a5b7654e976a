// The output settings record: the quality field's text, the fingerprint of an edit, and the
// snapshot's members in and out.
#include "logica/config_saida.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The field keeps the typed text. qualidade_valida yields a number only for a whole number from 1
// to 100, with spaces around it allowed. So " 60 " gives 60, while "0", "101", "87.9", "abc" and
// "" give nothing.
TEST(ConfigSaida, QualidadeGuardaOTextoDoCampo) {
  const struct {
    const char* texto;
    std::optional<int> q;
  } casos[] = {
      {"92", 92}, {" 60 ", 60}, {"100", 100}, {"abc", {}},  {"", {}},
      {"59", 59}, {"0", {}},    {"101", {}},  {"87.9", {}},
  };
  for (const auto& c : casos) {
    logica::ConfigSaida cfg;
    cfg.qualidade = c.texto;
    EXPECT_EQ(cfg.qualidade_valida(), c.q) << c.texto;
    models::Snapshot s;
    // A quality that reads is the one qualidade_ou_erro returns and para_snapshot writes; one that
    // does not makes para_snapshot throw QualidadeInvalida and write nothing we check.
    if (c.q) {
      EXPECT_EQ(cfg.qualidade_ou_erro(), *c.q);
      cfg.para_snapshot(s);
      EXPECT_EQ(s.qualidade, *c.q);
    } else {
      EXPECT_THROW(cfg.para_snapshot(s), logica::QualidadeInvalida) << c.texto;
    }
  }
  logica::ConfigSaida cfg;
  cfg.qualidade = "abc";
  try {
    cfg.qualidade_ou_erro();
    ADD_FAILURE() << "a quality that is no number was taken";
  } catch (const logica::QualidadeInvalida& e) {
    // The message names the field and the tab it sits on, then quotes the field's text exactly as
    // typed, so the user sees what to change.
    EXPECT_STREQ(e.what(),
                 "O campo \"Qual\" da aba \"2. Gerar\" (qualidade do JPG) aceita so numeros "
                 "inteiros de 1 a 100.\n"
                 "Agora ele tem 'abc'.");
  }
}

TEST(ConfigSaida, ImpressaoMudaComCadaCampo) {
  logica::ConfigSaida cfg;
  cfg.pasta = "/s";
  // impressao puts one item per line: folder, format text, quality text, naming label and size
  // label. A fresh record gives jpg, 92, the art-plus-number naming and "Original".
  EXPECT_EQ(cfg.impressao(), "/s\njpg\n92\nArte + numero (1, 2, 3)\nOriginal");
  // An edit to a text that is no quality is still an edit, and differs from every other.
  auto abc = cfg;
  abc.qualidade = "abc";
  auto vazio = cfg;
  vazio.qualidade = "";
  EXPECT_EQ(abc.impressao(), "/s\njpg\nabc\nArte + numero (1, 2, 3)\nOriginal");
  // The quality goes into the fingerprint as raw text, so two texts that are both invalid still
  // tell two edits apart.
  EXPECT_NE(abc.impressao(), vazio.impressao());
  auto webp = cfg;
  webp.formato = models::Formato::de_texto("webp");
  webp.nomeacao = engine::Nomeacao::mockup;
  webp.tamanho = "1080 px (Instagram, WhatsApp)";
  EXPECT_EQ(webp.impressao(), "/s\nwebp\n92\nMockup + nome da arte\n1080 px (Instagram, WhatsApp)");
}

TEST(ConfigSaida, SnapshotIdaEVolta) {
  models::Snapshot s;
  s.saida = "/saida";
  s.formato = models::Formato::de_texto("gif");  // unknown texts come back as they went
  s.qualidade = 80;
  s.nomeacao = engine::Nomeacao::arte_mockup;
  s.lado_maior = 1200;
  logica::ConfigSaida cfg;
  // de_snapshot writes lado_maior 1200 as the size text "1200 px", and para_snapshot reads that
  // text back to 1200.
  cfg.de_snapshot(s);
  EXPECT_EQ(cfg.pasta, "/saida");
  // An unknown format gets no tipo, yet it keeps its text for the way back.
  EXPECT_EQ(cfg.formato.tipo, std::nullopt);
  EXPECT_EQ(cfg.qualidade, "80");
  EXPECT_EQ(cfg.nomeacao, engine::Nomeacao::arte_mockup);
  EXPECT_EQ(cfg.tamanho, "1200 px");
  models::Snapshot volta;
  cfg.para_snapshot(volta);
  EXPECT_EQ(volta.saida, s.saida);
  EXPECT_EQ(volta.formato.texto(), "gif");
  EXPECT_EQ(volta.qualidade, 80);
  EXPECT_EQ(volta.lado_maior, 1200);
  EXPECT_EQ(volta.nomeacao, s.nomeacao);
}

TEST(ConfigSaida, MudouAvisaQuemMostra) {
  logica::ConfigSaida cfg;
  int vezes = 0;
  cfg.mudou.ouvir([&] { ++vezes; });
  cfg.de_snapshot(models::Snapshot{});
  EXPECT_EQ(vezes, 0);  // the one who applies tells, once
  cfg.mudou.avisar();
  EXPECT_EQ(vezes, 1);
}

}  // namespace
