// Tests of the checks before a run and of the confirmation text built from the preflight report.
#include "logica/textos_lote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Area;

// An empty path is still a set path; the "Manga" and "Outro" cases below show it counts as missing
// for areas that need an image or folder.
Area area(const char* nome, engine::TipoArea tipo, const char* caminho) {
  Area a;
  a.nome = nome;
  a.tipo = tipo;
  a.caminho = caminho;
  return a;
}

// A text area reading column `coluna`.
Area com_coluna(Area a, const std::string& coluna) {
  // A fresh TextoArea replaces any earlier one before the column is set.
  a.texto = engine::TextoArea{};
  a.texto->coluna = coluna;
  return a;
}

constexpr auto FIXO = engine::TipoArea::fixo;
constexpr auto ARTE = engine::TipoArea::arte;

TEST(ValidarGeracao, PrimeiroMotivoNaOrdem) {
  Area fixo_por_mockup = area("Logo", FIXO, "");
  fixo_por_mockup.por_mockup = engine::LogosPorMockup{{"camiseta", "/l/a.png"}};
  Area fixo_mapa_vazio = area("Costas", FIXO, "");
  // emplace gives an empty per-mockup map, which counts as no logo at all.
  fixo_mapa_vazio.por_mockup.emplace();
  Area fixo_sem_caminho = area("Peito", FIXO, "");
  // reset leaves the fixed area with no path, unlike an empty one; the outcome is the same no-logo
  // reason.
  fixo_sem_caminho.caminho.reset();
  const std::vector<std::string> m = {"/m/a.jpg"};

  struct Caso {
    std::vector<std::string> mockups;
    std::vector<Area> slots;
    const char* motivo;
  };
  const std::vector<Caso> casos = {
      {{}, {}, "Selecione mockups (Pasta ou Arquivos)."},
      {m, {}, "Desenhe pelo menos uma area."},
      {m,
       {area("Frente", ARTE, "/a"), fixo_mapa_vazio},
       "A area 'Costas' nao tem logo (nem padrao nem por mockup)."},
      {m, {area("Manga", ARTE, "")}, "A area 'Manga' nao tem imagem/pasta."},
      {m, {area("Outro", engine::TipoArea::outro, "")}, "A area 'Outro' nao tem imagem/pasta."},
      {m, {fixo_sem_caminho}, "A area 'Peito' nao tem logo (nem padrao nem por mockup)."},
      {m, {fixo_por_mockup, area("Frente", ARTE, "/a")}, ""},
      {m,
       {area("Nome", engine::TipoArea::texto, "")},
       "A area de texto 'Nome' nao tem coluna da planilha."},
      {m, {com_coluna(area("Nome", engine::TipoArea::texto, ""), "nome")}, ""},
  };
  // The first failing check wins: mockups, then at least one area, then each area in list order.
  // That is why "Frente" passing lets "Costas" be named. An empty reason means the inputs pass. A
  // fixed area passes through a non-empty per-mockup map alone, and a text area needs only a
  // column.
  for (const Caso& c : casos) EXPECT_EQ(logica::validar_geracao(c.mockups, c.slots), c.motivo);
}

// The counts agree, 3 mockups x 7 arts = 21. Both sizes are 12 MP, under the 24 MP high-resolution
// threshold checked below, and equal, so the report raises no warning.
engine::RelatorioLote relatorio() {
  engine::RelatorioLote r;
  r.total = 21;
  r.mockups_ok = 3;
  r.n_por_arte = 7;
  r.maior_mp = 12'000'000;
  r.saida_mp = 12'000'000;
  return r;
}

TEST(MontarConfirmacao, ResumoSemAvisos) {
  const auto c = logica::montar_confirmacao(relatorio(), "/saida/lote", "jpg", 92);
  EXPECT_EQ(c.resumo,
            "Vou gerar 21 imagem(ns).\n3 mockup(s) x 7 arte(s) por mockup.\nPasta: /saida/lote\n"
            "Formato: JPG (qualidade 92)");
  EXPECT_TRUE(c.avisos.empty());
  // With no warnings, the text without the question is the summary itself, and the full message
  // only adds the question.
  EXPECT_EQ(c.sem_pergunta(), c.resumo);
  EXPECT_EQ(c.mensagem(), c.resumo + "\n\nContinuar?");
}

TEST(MontarConfirmacao, WebpSemPerdasETamanho) {
  const struct {
    const char* formato;
    int qualidade, lado;
    const char* linhas;
  } casos[] = {
      {"webp", 100, 0, "Formato: WEBP (qualidade 100, sem perdas)"},
      {"webp", 90, 0, "Formato: WEBP (qualidade 90)"},
      {"jpg", 92, 1080,
       "Formato: JPG (qualidade 92)\nTamanho: 1080 px no lado maior (fotos menores ficam como "
       "sao)"},
  };
  // WEBP at quality 100 adds "sem perdas"; other qualities and JPG do not. A side of 0 adds no
  // size line, and a positive side adds one.
  for (const auto& c : casos) {
    const auto conf = logica::montar_confirmacao(relatorio(), "/s", c.formato, c.qualidade, c.lado);
    EXPECT_EQ(conf.resumo,
              "Vou gerar 21 imagem(ns).\n3 mockup(s) x 7 arte(s) por mockup.\nPasta: /s\n" +
                  std::string(c.linhas));
  }
}

TEST(MontarConfirmacao, LinhasDaPlanilha) {
  auto r = relatorio();
  // Planning by sheet rows swaps "arte(s)" for "linha(s) da planilha". Rows with empty cells bring
  // their own warning.
  r.por_linhas = true;
  r.linhas_com_vazias = 2;
  const auto c = logica::montar_confirmacao(r, "/saida/lote", "jpg", 92);
  EXPECT_EQ(c.resumo,
            "Vou gerar 21 imagem(ns).\n3 mockup(s) x 7 linha(s) da planilha por mockup.\n"
            "Pasta: /saida/lote\nFormato: JPG (qualidade 92)");
  EXPECT_EQ(c.avisos, (std::vector<std::string>{
                          "- 2 linha(s) da planilha tem celulas vazias nas colunas usadas:\n"
                          "  nessas imagens o texto fica vazio."}));
}

TEST(MontarConfirmacao, AvisosNaOrdem) {
  auto r = relatorio();
  // The missing count is the list's size, 6 with a.jpg twice, while only the first four names are
  // shown.
  r.mockups_faltando = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "a.jpg"};
  r.desiguais = {{"dez", 10}, {"oito", 8}};
  r.maior_mp = 50'000'000;
  r.saida_mp = 40'000'000;
  // With the output reduced, the reduction warning appears and the high-resolution one does not,
  // though 50 MP is over 24 MP. That is why there are three warnings, in this order.
  r.reduz_saida = true;
  const auto c = logica::montar_confirmacao(r, "/s", "png", 80);
  ASSERT_EQ(c.avisos.size(), 3u);
  EXPECT_EQ(c.avisos[0], "- 6 mockup(s) nao encontrado(s), pulando: a.jpg, b.jpg, c.jpg, d.jpg");
  EXPECT_EQ(c.avisos[1],
            "- Pastas de arte com quantidades diferentes (dez tem 10, oito tem 8).\n"
            "  So 7 de cada serao usadas; as artes extras ficam de FORA.");
  EXPECT_EQ(c.avisos[2],
            "- Mockup muito grande (50 MP). Pra nao estourar a memoria, a saida\n"
            "  sera reduzida pra ~40 MP (a qualidade continua otima pra mockup).");
  // Warnings sit under "ATENCAO:" between the summary and the question, one per line.
  EXPECT_EQ(c.mensagem(), c.resumo + "\n\nATENCAO:\n" + c.avisos[0] + "\n" + c.avisos[1] + "\n" +
                              c.avisos[2] + "\n\nContinuar?");
}

// The planned names that already exist are counted, never every image in the folder: replaced
// (the first warning) or skipped (said in the summary); none, nothing said.
TEST(MontarConfirmacao, NomesPlanejadosQueJaExistem) {
  struct Caso {
    int ja_existem;
    bool pular;
    const char* resumo_a_mais;
    const char* primeiro_aviso;  // "" for none
  };
  const Caso casos[] = {
      {0, false, "", ""},
      {0, true, "", ""},
      {3, false, "",
       "- 3 imagem(ns) deste lote ja existem na pasta com o mesmo nome e serao trocadas.\n"
       "  (marque 'Pular arquivos que ja existem' pra continuar um lote)"},
      {3, true, "\nJa existem: 3 imagem(ns) serao puladas.", ""},
  };
  for (const Caso& c : casos) {
    auto r = relatorio();
    // One unequal-folders warning is always present, so the name warning's position at the front
    // can be checked.
    r.desiguais = {{"dez", 10}};
    auto conf = logica::montar_confirmacao(r, "/s", "jpg", 92);
    const std::string resumo = conf.resumo;
    engine::PrevisaoNomes p;
    p.ja_existem = c.ja_existem;
    // Existing names with skipping off add a warning at the front. With skipping on, a summary
    // line is added instead; with none existing, nothing changes.
    logica::acrescentar_nomes(conf, p, c.pular);
    EXPECT_EQ(conf.resumo, resumo + c.resumo_a_mais) << c.ja_existem << c.pular;
    ASSERT_EQ(conf.avisos.size(), *c.primeiro_aviso ? 2u : 1u) << c.ja_existem << c.pular;
    if (*c.primeiro_aviso) {
      EXPECT_EQ(conf.avisos[0], c.primeiro_aviso);
    }
  }
}

TEST(MontarConfirmacao, LogosQueFaltamEAreasQueNaoAplicamNada) {
  engine::RelatorioLote r;
  r.total = 2;
  r.mockups_ok = 2;
  // Each missing logo gets its own warning. A line break in the path is shown as the two
  // characters \n, so the warning stays on one line.
  r.logos_faltando = {"/l/a.png", "/l/b\nc.png", "/l/pasta"};
  // A recorded cause changes the wording: a folder path says it is a folder, not a file.
  r.causas_logos["/l/pasta"] = {plataforma::MotivoSistema::e_pasta, ""};
  // After the logos, each inert area gets one warning, with wording chosen by its kind of inertia.
  r.areas_inertes = {{"Frente", engine::Inercia::caixa_invertida},
                     {"Costas", engine::Inercia::caixa_vazia},
                     {"Manga", engine::Inercia::largura},
                     {"X", engine::Inercia::tipo_desconhecido}};
  const auto c = logica::montar_confirmacao(r, "/s", "jpg", 90);
  EXPECT_EQ(c.avisos, (std::vector<std::string>{
                          "- Logo nao encontrado, as imagens saem sem ele: /l/a.png",
                          "- Logo nao encontrado, as imagens saem sem ele: /l/b\\nc.png",
                          "- Logo nao pode ser usado (e uma pasta, nao um arquivo), as imagens "
                          "saem sem ele: /l/pasta",
                          "- a area 'Frente' nao aplica nada: a caixa esta invertida (x0 > x1 ou "
                          "y0 > y1)",
                          "- a area 'Costas' nao aplica nada: a caixa nao tem largura ou altura",
                          "- a area 'Manga' nao aplica nada: a largura (larg) nao e positiva",
                          "- a area 'X' nao aplica nada: o tipo da area e desconhecido",
                      }));
}

TEST(NadaPraGerar, DizOMotivo) {
  engine::RelatorioLote r;
  r.mockups_ok = 0;
  // No mockup found takes precedence over every other cause.
  EXPECT_EQ(logica::texto_nada_pra_gerar(r),
            "Nao deu pra montar nenhuma imagem.\nNenhum mockup foi encontrado: confira os caminhos "
            "dos mockups.");
  r.mockups_ok = 3;
  r.sem_area_util = true;
  EXPECT_EQ(logica::texto_nada_pra_gerar(r),
            "Nao deu pra montar nenhuma imagem.\nNenhuma area aplica nada: confira as caixas, as "
            "larguras e os tipos das areas.");
  r.sem_area_util = false;
  r.n_por_arte = 0;
  // With no mockup problem, no inert areas and no named cause, the shared generic text is
  // returned.
  EXPECT_EQ(logica::texto_nada_pra_gerar(r), logica::TEXTO_NADA_PRA_GERAR);
  // The real cause, named: a folder that is not there, one without images, a sheet of no rows.
  r.pastas_sem_artes = {{"/a/sumiu", {plataforma::MotivoSistema::nao_encontrado, ""}}};
  EXPECT_EQ(logica::texto_nada_pra_gerar(r),
            "Nao deu pra montar nenhuma imagem.\nA pasta de artes '/a/sumiu': nao encontrado.");
  r.pastas_sem_artes = {{"/a/vazia", {}}};
  // An empty cause reads as a folder without images, not as a system reason.
  EXPECT_EQ(logica::texto_nada_pra_gerar(r),
            "Nao deu pra montar nenhuma imagem.\nA pasta de artes '/a/vazia' nao tem imagens.");
  r.planilha_sem_linhas = true;
  // The sheet with no rows wins over the art folder, which is still set from the case above.
  EXPECT_EQ(logica::texto_nada_pra_gerar(r),
            "Nao deu pra montar nenhuma imagem.\nA planilha so tem o cabecalho: nenhuma linha pra "
            "gerar.");
}

TEST(MontarConfirmacao, AltaResolucaoEArredondamento) {
  struct Caso {
    std::int64_t maior;
    const char* aviso;  // "" for none
  };
  // The warning starts at exactly 24,000,000 pixels, one pixel less stays silent. The MP shown is
  // cut, not rounded: 32,500,000 shows as 32.
  const Caso casos[] = {
      {23'999'999, ""},
      {24'000'000,
       "- Mockup em alta resolucao (24 MP): cada imagem gerada pesa bastante\n"
       "  e o lote pode ficar lento. Considere reduzir a resolucao dos mockups."},
      {30'000'000,
       "- Mockup em alta resolucao (30 MP): cada imagem gerada pesa bastante\n"
       "  e o lote pode ficar lento. Considere reduzir a resolucao dos mockups."},
      {32'500'000,
       "- Mockup em alta resolucao (32 MP): cada imagem gerada pesa bastante\n"
       "  e o lote pode ficar lento. Considere reduzir a resolucao dos mockups."},
  };
  for (const Caso& c : casos) {
    auto r = relatorio();
    // Setting both sizes equal keeps the reduction warning away, so only the high-resolution one
    // is checked.
    r.maior_mp = r.saida_mp = c.maior;
    const auto conf = logica::montar_confirmacao(r, "/s", "jpg", 92);
    if (*c.aviso == '\0') {
      EXPECT_TRUE(conf.avisos.empty()) << c.maior;
    } else {
      EXPECT_EQ(conf.avisos, std::vector<std::string>{c.aviso}) << c.maior;
    }
  }
}

}  // namespace
