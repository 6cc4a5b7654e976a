// Batches filled from a spreadsheet: text fitted to its box, one image per row, names from a
// column, and the refusals before the run.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/lote/lote.h"
#include "engine/lote/nomes_lote.h"
#include "engine/lote/preflight.h"
#include "engine/texto/desenho_texto.h"
#include "tests/engine/fixtures.h"
#include "tests/engine/preflight_teste.h"

namespace {

using teste::analisar;

namespace fs = std::filesystem;
using engine::Area;
using engine::TipoArea;

// The font the sample scene ships, from Debian's fonts-dejavu-core.
const std::string FONTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Area area_de_texto(const std::string& coluna, double y0, double y1) {
  Area a = teste::nova_area(TipoArea::texto, "", 0.1, y0, 0.9, y1, 1.0);
  a.caminho.reset();
  a.texto = engine::TextoArea{};
  a.texto->coluna = coluna;
  a.texto->fonte = FONTE;
  a.texto->cor = "#ffffff";
  a.texto->contorno = 0.05;
  a.texto->cor_contorno = "#000000";
  return a;
}

// Left, top, width and height of what is not transparent.
std::array<int, 4> tinta(const vips::VImage& rgba) {
  int l = 0, t = 0, w = 0, h = 0;
  l = rgba.extract_band(3).find_trim(
      &t, &w, &h,
      vips::VImage::option()->set("background", std::vector<double>{0})->set("threshold", 0.5));
  return {l, t, w, h};
}

std::vector<std::uint8_t> bytes_de(const vips::VImage& img) {
  std::size_t n = 0;
  void* dados = img.write_to_memory(&n);
  std::vector<std::uint8_t> v(static_cast<std::uint8_t*>(dados),
                              static_cast<std::uint8_t*>(dados) + n);
  g_free(dados);
  return v;
}

TEST(TextoDaArea, NomeCurtoELongoNaMesmaCaixa) {
  // A box of 800 x 100 on a 1000 x 1000 photo.
  const Area a = area_de_texto("nome", 0.4, 0.5);
  const auto curto = engine::desenhar_texto(a, "ANA", 1000, 1000);
  const auto longo = engine::desenhar_texto(a, "MAXIMILIANO DE ALBUQUERQUE", 1000, 1000);
  ASSERT_TRUE(curto && longo);
  EXPECT_EQ(curto->width(), 800);
  EXPECT_EQ(longo->width(), 800);
  const auto [cl, ct, cw, ch] = tinta(*curto);
  const auto [ll, lt, lw, lh] = tinta(*longo);
  EXPECT_LE(ch, 100);      // the short name stops at the box's height...
  EXPECT_LT(cw, 800 / 2);  // ...and does not grow to the width
  EXPECT_LE(lw, 800);      // the long name shrinks to the width...
  EXPECT_GT(lw, 700);
  EXPECT_LT(lh, ch);  // ...so its letters are smaller
  // Centred by default; left and right alignment move the ink to the edges.
  EXPECT_NEAR(cl + cw / 2, 400, 8);
  Area esquerda = a;
  esquerda.texto->alinhamento = engine::Alinhamento::esquerda;
  EXPECT_LT(tinta(*engine::desenhar_texto(esquerda, "ANA", 1000, 1000))[0], 8);
  Area direita = a;
  direita.texto->alinhamento = engine::Alinhamento::direita;
  const auto d = tinta(*engine::desenhar_texto(direita, "ANA", 1000, 1000));
  EXPECT_GT(d[0] + d[2], 792);
  // Nothing for an empty cell; glyphs the font lacks come from another font, never a crash.
  EXPECT_FALSE(engine::desenhar_texto(a, "  ", 1000, 1000));
  EXPECT_TRUE(engine::desenhar_texto(a, "\xE4\xB8\xAD \xF0\x9F\x98\x80 <&>", 1000, 1000));
}

// Pool workers draw names and end when their batch does; the drawing is the same on any of them
// as on one thread, however many threads came and went.
TEST(TextoDaArea, MesmoDesenhoEmThreadsQueAcabam) {
  const Area a = area_de_texto("nome", 0.4, 0.5);
  const std::vector<std::string> nomes = {"ANA", "JO\xC3\x83O PEDRO", "SEBASTI\xC3\x83O", "10"};
  std::vector<std::vector<std::uint8_t>> esperados;
  for (const auto& n : nomes) {
    const auto d = engine::desenhar_texto(a, n, 1000, 1000);
    ASSERT_TRUE(d);
    esperados.push_back(bytes_de(*d));
  }
  for (int rodada = 0; rodada < 8; ++rodada) {
    std::vector<std::thread> workers;
    std::vector<int> diferentes(3, 0);
    for (int w = 0; w < 3; ++w) {
      workers.emplace_back([&, w] {
        for (int k = 0; k <= w; ++k) {
          const std::size_t i = static_cast<std::size_t>(rodada + w + k) % nomes.size();
          const auto d = engine::desenhar_texto(a, nomes[i], 1000, 1000);
          if (!d || bytes_de(*d) != esperados[i]) ++diferentes[static_cast<std::size_t>(w)];
        }
      });
    }
    for (auto& t : workers) t.join();
    EXPECT_EQ(diferentes, std::vector<int>(3, 0)) << "rodada " << rodada;
  }
}

TEST(TextoDaArea, MaiusculasComAcentos) {
  engine::TextoArea t;
  t.maiusculas = true;
  EXPECT_EQ(engine::texto_da_celula(t, " Jo\xC3\xA3o \xC3\xA9rica "), "JO\xC3\x83O \xC3\x89RICA");
  t.maiusculas = false;
  EXPECT_EQ(engine::texto_da_celula(t, "Jo\xC3\xA3o"), "Jo\xC3\xA3o");
}

// A text whose box reaches far past the photo is coloured only where it lands: what lands is what
// the whole drawing placed gave, pixel for pixel. One too large to draw is refused before drawing.
TEST(TextoDaArea, MaiorQueAFotoSoOndeCai) {
  const int w = 160, h = 120;
  const auto caixa = [](double x0, double y0, double x1, double y1, double contorno,
                        engine::Alinhamento alinhamento = engine::Alinhamento::centro,
                        double angulo = 0) {
    Area a = area_de_texto("nome", y0, y1);
    a.x0 = x0;
    a.x1 = x1;
    a.angulo = angulo;
    a.ancora = engine::Ancora::centro;  // the line in the middle of the box, across the photo
    a.texto->contorno = contorno;
    a.texto->alinhamento = alinhamento;
    return a;
  };
  const struct {
    const char* nome;
    Area area;
    bool cai = true;  // some of it lands on the photo
  } casos[] = {
      {"tres vezes a foto", caixa(-1, -1, 2, 2, 0.05)},
      {"sem contorno", caixa(-1, -1, 2, 2, 0)},
      {"contorno fino", caixa(-1, -1, 2, 2, 0.004)},
      {"a esquerda, para baixo", caixa(-0.2, -0.1, 3, 2.4, 0.03, engine::Alinhamento::esquerda)},
      {"a direita, para cima", caixa(-2.5, -1.7, 1.1, 1.2, 0.02, engine::Alinhamento::direita)},
      {"fora da foto", caixa(1.5, 1.5, 5, 4, 0.05), false},
      {"girada", caixa(-1, -1, 2, 2, 0.05, engine::Alinhamento::centro, 12.5)},
      {"girada ao contrario, sem contorno",
       caixa(-0.3, -1.2, 2.2, 1.6, 0, engine::Alinhamento::esquerda, -33)},
      {"um quarto de volta", caixa(-1, -1, 2, 2, 0.02, engine::Alinhamento::centro, 90)},
  };
  const engine::Imagem foto = engine::materializar(teste::cor_lisa(w, h, {90, 120, 150, 255}));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto inteiro = engine::desenhar_texto(c.area, "ANA 10", w, h);
    ASSERT_TRUE(inteiro);
    ASSERT_GT(static_cast<std::int64_t>(inteiro->width()) * inteiro->height(), w * h);
    engine::Imagem antes = engine::materializar(teste::copia_vips(foto));
    engine::compor_colocado(antes, engine::colocar(*inteiro, c.area, w, h), c.area, foto);
    const auto parte = engine::colocar_texto(c.area, "ANA 10", w, h);
    ASSERT_TRUE(parte);
    engine::Imagem agora = engine::materializar(teste::copia_vips(foto));
    engine::compor_colocado(agora, *parte, c.area, foto);
    EXPECT_EQ(std::memcmp(antes.linha(0), agora.linha(0), antes.bytes()), 0);
    EXPECT_EQ(std::memcmp(foto.linha(0), agora.linha(0), foto.bytes()) != 0, c.cai);
  }
  try {
    engine::colocar_texto(caixa(-150, -150, 150, 150, 0.05), "ANA 10", w, h);
    ADD_FAILURE() << "drawn";
  } catch (const plataforma::ErroFalha& e) {
    EXPECT_EQ(e.falha().tipo, plataforma::TipoFalha::area_grande_demais);
  }
}

TEST(TextoDaArea, RecusasAntesDoLote) {
  using T = plataforma::TipoFalha;
  const engine::Planilha p = engine::planilha_de_bytes("nome;numero\nAna;10\n");
  Area sem_coluna = area_de_texto("apelido", 0.1, 0.2);
  Area sem_fonte = area_de_texto("nome", 0.1, 0.2);
  sem_fonte.texto->fonte = "/nao/existe/fonte.ttf";
  Area arte = teste::nova_area(TipoArea::arte, "/a", 0, 0, 1, 1);
  arte.coluna_arte = "foto";
  const struct {
    std::vector<Area> areas;
    const engine::Planilha* planilha;
    std::string coluna_nome;
    T tipo;
    std::string sobre;
  } casos[] = {
      {{sem_coluna}, &p, "", T::planilha_coluna_ausente, "apelido"},
      {{sem_fonte}, &p, "", T::fonte_ilegivel, "/nao/existe/fonte.ttf"},
      {{area_de_texto("nome", 0.1, 0.2)}, nullptr, "", T::texto_sem_planilha, ""},
      {{arte}, &p, "", T::planilha_coluna_ausente, "foto"},
      {{}, &p, "time", T::planilha_coluna_ausente, "time"},
  };
  for (const auto& c : casos) {
    try {
      engine::verificar_planilha(c.areas, c.planilha, c.coluna_nome);
      ADD_FAILURE() << c.sobre;
    } catch (const plataforma::ErroFalha& e) {
      EXPECT_EQ(e.falha().tipo, c.tipo) << c.sobre;
      if (!c.sobre.empty()) {
        EXPECT_TRUE(e.falha().caminho == c.sobre || e.falha().mensagem == c.sobre) << c.sobre;
      }
    }
  }
  EXPECT_NO_THROW(engine::verificar_planilha({area_de_texto("nome", 0.1, 0.2)}, &p, "numero"));
}

TEST(LotePlanilha, UmaImagemPorLinhaComNomesDaColuna) {
  teste::PastaTemp pasta;
  std::vector<std::string> mockups;
  for (const char* m : {"m1.png", "m2.png"}) {
    mockups.push_back(teste::salvar(teste::cor_lisa(200, 150, {200, 30, 30, 255}), pasta / m));
  }
  const auto planilha = std::make_shared<const engine::Planilha>(
      engine::planilha_de_bytes("numero;nome\n10;Ana\n7;Bia\n3;Ana\n;Caio\n", pasta / "time.csv"));
  const std::vector<Area> areas = {area_de_texto("nome", 0.1, 0.3),
                                   area_de_texto("numero", 0.35, 0.9)};
  engine::OpcoesLote op;
  op.fmt = engine::FormatoSaida::png;
  op.nomeacao = engine::Nomeacao::arte_mockup;
  op.planilha = planilha;
  op.coluna_nome = "nome";
  std::vector<engine::EventoLote> eventos;
  op.evento = [&](const engine::EventoLote& e) {
    if (e.tipo != engine::TipoEvento::progresso) eventos.push_back(e);
  };
  const fs::path saida = pasta.caminho() / "saida";
  const engine::ContagemLote c = engine::gerar_lote(mockups, areas, saida.string(), op);
  EXPECT_EQ(c.gravadas, 8);
  std::set<std::string> feitos;
  for (const auto& e : fs::directory_iterator(saida)) feitos.insert(e.path().filename().string());
  EXPECT_EQ(feitos,
            (std::set<std::string>{"Ana m1.png", "Bia m1.png", "Ana m1 (2).png", "Caio m1.png",
                                   "Ana m2.png", "Bia m2.png", "Ana m2 (2).png", "Caio m2.png"}));
  // The name is written in the photo: white letters with a black outline over the red.
  const engine::Imagem ana = engine::abrir_imagem((saida / "Ana m1.png").string(),
                                                  engine::Acesso::aleatorio, engine::Uso::foto)
                                 .decodificar();
  int brancos = 0;
  for (int y = 15; y < 45; ++y) {
    for (int x = 20; x < 180; ++x) brancos += teste::pixel(ana, x, y)[1] > 200 ? 1 : 0;
  }
  EXPECT_GT(brancos, 50);
  int fontes = 0;
  for (const auto& e : eventos) fontes += e.tipo == engine::TipoEvento::fonte_usada ? 1 : 0;
  EXPECT_EQ(fontes, 1);

  // Run again skipping existing files: nothing is overwritten.
  op.pular_existentes = true;
  EXPECT_EQ(engine::gerar_lote(mockups, areas, saida.string(), op).puladas, 8);
}

// U+0378, a code point no script has taken, stands for what no installed font draws: CJK on a
// machine without CJK fonts.
const std::string SEM_FONTE = "\xCD\xB8";

TEST(TextoDaArea, CaracteresQueNenhumaFonteTem) {
  const Area a = area_de_texto("nome", 0.1, 0.3);
  Area familia = a;
  familia.texto->fonte = "DejaVu Sans";
  const struct {
    const Area& area;
    std::string texto;
    std::string faltam;
  } casos[] = {
      {a, "JO\xC3\x83O 10", ""},
      {a, "A" + SEM_FONTE + "B" + SEM_FONTE, SEM_FONTE},  // each once
      {familia, SEM_FONTE + " x", SEM_FONTE},
      // Blanks, joiners and variation selectors draw nothing of their own.
      {a,
       "A\xE2\x80\x8D\xEF\xB8\x8F\xC2\xA0"
       "B\t",
       ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(engine::caracteres_sem_fonte(c.area, c.texto), c.faltam) << c.texto;
  }
}

// A row with characters no font draws is made, and its image's line says which, not "ok".
TEST(LotePlanilha, LinhaSemFonteDitaNaSuaImagem) {
  teste::PastaTemp pasta;
  const std::string mockup =
      teste::salvar(teste::cor_lisa(200, 150, {200, 30, 30, 255}), pasta / "m.png");
  engine::OpcoesLote op;
  op.fmt = engine::FormatoSaida::png;
  op.nomeacao = engine::Nomeacao::arte_mockup;
  op.planilha = std::make_shared<const engine::Planilha>(
      engine::planilha_de_bytes("nome\nAna\nLi" + SEM_FONTE + "\n"));
  op.coluna_nome = "nome";
  std::vector<engine::EventoLote> eventos;
  op.evento = [&](const engine::EventoLote& e) {
    if (e.tipo == engine::TipoEvento::gravada || e.tipo == engine::TipoEvento::gravada_sem_fonte) {
      eventos.push_back(e);
    }
  };
  const fs::path saida = pasta.caminho() / "saida";
  const engine::ContagemLote c =
      engine::gerar_lote({mockup}, {area_de_texto("nome", 0.1, 0.3)}, saida.string(), op);
  EXPECT_EQ(c.gravadas, 2);
  EXPECT_EQ(c.avisos, 1);
  ASSERT_EQ(eventos.size(), 2u);
  // Images finish in any order on the pool.
  if (eventos[0].tipo != engine::TipoEvento::gravada) std::swap(eventos[0], eventos[1]);
  EXPECT_EQ(eventos[0].tipo, engine::TipoEvento::gravada);
  EXPECT_EQ(eventos[0].arquivo, "Ana m.png");
  EXPECT_EQ(eventos[1].tipo, engine::TipoEvento::gravada_sem_fonte);
  EXPECT_EQ(eventos[1].motivo.tipo, plataforma::TipoFalha::caracteres_sem_fonte);
  EXPECT_EQ(eventos[1].motivo.numero, 2);
  EXPECT_EQ(eventos[1].motivo.mensagem, SEM_FONTE);
}

TEST(LotePlanilha, ArteDaColunaAusenteFalhaSoAquelaImagem) {
  teste::PastaTemp pasta;
  const std::string mockup =
      teste::salvar(teste::cor_lisa(60, 60, {90, 90, 90, 255}), pasta / "m.png");
  teste::salvar_cor(pasta / "artes/a.png", 8, 8, {0, 0, 255, 255});
  Area arte = teste::nova_area(TipoArea::arte, pasta / "artes", 0.2, 0.2, 0.8, 0.8);
  arte.coluna_arte = "foto";
  engine::OpcoesLote op;
  op.fmt = engine::FormatoSaida::png;
  op.planilha = std::make_shared<const engine::Planilha>(
      engine::planilha_de_bytes("nome,foto\nAna,a.png\nBia,falta.png\n"));
  std::vector<engine::EventoLote> falhas;
  op.evento = [&](const engine::EventoLote& e) {
    if (e.tipo == engine::TipoEvento::falhou) falhas.push_back(e);
  };
  const auto c = engine::gerar_lote({mockup}, {arte}, (pasta.caminho() / "s").string(), op);
  EXPECT_EQ(c.gravadas, 1);
  ASSERT_EQ(falhas.size(), 1u);
  EXPECT_EQ(falhas[0].arquivo, "Bia 1.png");
  EXPECT_EQ(falhas[0].motivo.tipo, plataforma::TipoFalha::arte_da_linha_ausente);
}

TEST(LotePlanilha, PreflightContaLinhasECelulasVazias) {
  teste::PastaTemp pasta;
  const std::string mockup =
      teste::salvar(teste::cor_lisa(60, 60, {90, 90, 90, 255}), pasta / "m.png");
  const engine::Planilha p = engine::planilha_de_bytes("nome;numero;obs\nAna;10;\nBia;;x\n;3;\n");
  const std::vector<Area> areas = {area_de_texto("nome", 0.1, 0.3),
                                   area_de_texto("numero", 0.4, 0.9)};
  const engine::RelatorioLote r = analisar({mockup}, areas, "", &p, "nome");
  EXPECT_TRUE(r.por_linhas);
  EXPECT_EQ(r.n_por_arte, 3);
  EXPECT_EQ(r.total, 3);
  EXPECT_EQ(r.linhas_com_vazias, 2);  // the empty "obs" is in no area
}

}  // namespace
