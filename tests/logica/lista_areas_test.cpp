// The area list's undo history: depth, deep copies and the merging of quick edits, on a test clock.
#include "logica/lista_areas.h"

#include <gtest/gtest.h>

namespace {

engine::Area area(const std::string& nome) {
  engine::Area a;
  a.nome = nome;
  return a;
}

std::string nome(const engine::Area& a) {
  return a.nome;
}

TEST(ListaAreas, DesfazerDevolveACopiaESemSelecao) {
  logica::ListaAreas l([] { return 0.0; });
  l.slots = {area("a")};
  l.sel = 0;
  l._push_undo();
  // The copy is deep: editing the list afterwards does not reach the stored step.
  l.slots[0].nome = "mudou";
  l.slots.push_back(area("b"));
  ASSERT_TRUE(l.desfazer());
  ASSERT_EQ(l.slots.size(), 1u);
  EXPECT_EQ(nome(l.slots[0]), "a");
  EXPECT_FALSE(l.sel.has_value());
  EXPECT_FALSE(l.desfazer());  // nothing left: nothing changes
  EXPECT_EQ(l.slots.size(), 1u);
}

TEST(ListaAreas, SessentaPassosNoMaximoPerdendoOMaisAntigo) {
  logica::ListaAreas l([] { return 0.0; });
  for (int i = 0; i < 61; ++i) {
    l.slots = {area(std::to_string(i))};
    l._push_undo();
  }
  EXPECT_EQ(l.tamanho_undo(), 60u);
  std::string ultimo;
  while (l.desfazer()) ultimo = nome(l.slots[0]);
  EXPECT_EQ(ultimo, "1");  // step "0" was dropped by the 61st push
}

TEST(ListaAreas, EdicoesRapidasDoMesmoCampoViramUmPasso) {
  struct Edicao {
    double t;
    int sel;
    const char* campo;
  };
  struct Caso {
    const char* descricao;
    std::vector<Edicao> edicoes;
    std::size_t passos;
  };
  std::vector<Edicao> arrasto;  // five seconds of a slider, an event every 0.1 s
  for (int i = 0; i <= 50; ++i) arrasto.push_back({i * 0.1, 0, "larg"});
  const Caso casos[] = {
      {"arrasto longo sem pausa", arrasto, 1},
      {"pausa de 0.7 s", {{0, 0, "larg"}, {0.5, 0, "larg"}, {1.2, 0, "larg"}}, 2},
      {"pausa de quase 0.7 s", {{0, 0, "larg"}, {0.69, 0, "larg"}}, 1},
      {"dois campos", {{0, 0, "larg"}, {0.1, 0, "angulo"}}, 2},
      {"duas areas", {{0, 0, "larg"}, {0.1, 1, "larg"}}, 2},
      {"teclado", {{0, 0, "teclado"}, {0.3, 0, "teclado"}, {0.6, 0, "teclado"}}, 1},
  };
  for (const auto& c : casos) {
    double agora = 0;
    logica::ListaAreas l([&agora] { return agora; });
    l.slots = {area("a"), area("b")};
    for (const auto& e : c.edicoes) {
      agora = e.t;
      l.sel = e.sel;
      l._snap_editar(e.campo);
    }
    EXPECT_EQ(l.tamanho_undo(), c.passos) << c.descricao;
  }
}

TEST(ListaAreas, OutrosPassosEODesfazerNaoEmendamEdicoes) {
  double agora = 0;
  logica::ListaAreas l([&agora] { return agora; });
  l.slots = {area("a")};
  l.sel = 0;
  l._snap_editar("larg");
  agora = 0.1;
  l._push_undo();  // another kind of change in between leaves the run going
  agora = 0.2;
  l._snap_editar("larg");
  EXPECT_EQ(l.tamanho_undo(), 2u);
  l.desfazer();
  l.sel = 0;
  agora = 0.3;
  l._snap_editar("larg");  // after an undo the next edit is a step of its own
  EXPECT_EQ(l.tamanho_undo(), 2u);
}

}  // namespace
