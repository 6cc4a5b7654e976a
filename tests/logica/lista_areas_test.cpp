// The area list's edits and undo history: one step and one notice per edit, depth, deep copies and
// the merging of quick edits, on a test clock.
#include "logica/lista_areas.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using logica::CampoArea;
using logica::ListaAreas;

// Only the name and the box corners are set, and every other field keeps its default. The default
// box runs from (0.2, 0.2) to (0.4, 0.4). The tests compare whole vectors of areas, so two areas
// built with the same arguments compare equal.
engine::Area area(const std::string& nome, double x0 = 0.2, double y0 = 0.2, double x1 = 0.4,
                  double y1 = 0.4) {
  engine::Area a;
  a.nome = nome;
  a.x0 = x0, a.y0 = y0, a.x1 = x1, a.y1 = y1;
  return a;
}

std::string nome(const engine::Area& a) {
  return a.nome;
}

// How many times each notice was told.
struct Contagem {
  // The listeners capture this, so the counts land in this object. Each test builds it after
  // carregar and selecionar, so the setup is never counted.
  int mudou = 0, recarregar = 0;
  explicit Contagem(ListaAreas& l) {
    l.mudou.ouvir([this] { ++mudou; });
    l.recarregar.ouvir([this] { ++recarregar; });
  }
};

// Each case makes one edit on area "b", at index 1 of a two-area list. The case checks its own
// result, and the loop then checks the rest: one step, one mudou, the expected recarregar count,
// and an undo/redo round trip.
TEST(ListaAreas, CadaEdicaoDeixaUmPassoEAvisaUmaVez) {
  struct Caso {
    const char* descricao;
    std::function<bool(ListaAreas&)> editar;
    int recarregar;  // the editor's own edits do not fill it again
  };
  // The entry for "b" has an empty path. The "logos por mockup" case expects only "a" to be
  // stored, so an entry with no file is not kept.
  engine::LogosPorMockup logos = {{"a", "/l/a.png"}, {"b", ""}};
  const Caso casos[] = {
      {"adicionar",
       [](ListaAreas& l) {
         l.adicionar(area("nova"));
         // The new area goes after the two loaded ones and becomes the selection, at index 2.
         return l.sel == 2 && l.slots.size() == 3;
       },
       1},
      {"remover", [](ListaAreas& l) { return l.remover() && l.slots.size() == 1 && !l.sel; }, 1},
      {"duplicar",
       [](ListaAreas& l) {
         // The copy is appended at index 2 with " copia" added to its name, and its left edge
         // moves from b's 0.5 to 0.53.
         return l.duplicar() && l.sel == 2 && nome(l.slots[2]) == "b copia" &&
                l.slots[2].x0 == 0.53;
       },
       1},
      {"empurrar", [](ListaAreas& l) { return l.empurrar(0.05, 0) && l.slots[1].x0 == 0.55; }, 1},
      {"mover", [](ListaAreas& l) { return l.mover(0, 0.1) && l.slots[1].y0 == 0.6; }, 1},
      {"redimensionar",
       [](ListaAreas& l) {
         return l.redimensionar(0.5, 0.5, 0.9, 0.9, 100, 100) && l.slots[1].x1 == 0.9;
       },
       1},
      {"tamanho",
       [](ListaAreas& l) { return l.editar(CampoArea::larg, 0.5) && l.slots[1].larg == 0.5; }, 0},
      {"angulo",
       [](ListaAreas& l) { return l.editar(CampoArea::angulo, 12.5) && l.slots[1].angulo == 12.5; },
       0},
      {"realismo",
       [](ListaAreas& l) {
         return l.editar(CampoArea::realismo, 0.3) && l.slots[1].realismo == 0.3;
       },
       0},
      {"esquerda",
       [](ListaAreas& l) { return l.editar(CampoArea::x0, 0.1) && l.slots[1].x0 == 0.1; }, 0},
      {"topo", [](ListaAreas& l) { return l.editar(CampoArea::y0, 0.1) && l.slots[1].y0 == 0.1; },
       0},
      {"direita",
       [](ListaAreas& l) { return l.editar(CampoArea::x1, 1.0) && l.slots[1].x1 == 1.0; }, 0},
      {"base", [](ListaAreas& l) { return l.editar(CampoArea::y1, 1.0) && l.slots[1].y1 == 1.0; },
       0},
      {"nome",
       [](ListaAreas& l) {
         return l.editar(CampoArea::nome, "Peito") && nome(l.slots[1]) == "Peito";
       },
       0},
      {"ancora",
       [](ListaAreas& l) {
         return l.editar(CampoArea::ancora, engine::Ancora::centro) &&
                l.slots[1].ancora == engine::Ancora::centro;
       },
       0},
      {"tipo",
       [](ListaAreas& l) {
         // Changing b to the fixo type clears the "/antes" path it was loaded with.
         return l.trocar_tipo(engine::TipoArea::fixo) &&
                l.slots[1].tipo == engine::TipoArea::fixo && l.slots[1].caminho == "";
       },
       1},
      {"fonte",
       [](ListaAreas& l) { return l.definir_fonte("/artes") && l.slots[1].caminho == "/artes"; },
       1},
      {"logos por mockup",
       [&logos](ListaAreas& l) {
         return l.definir_logos(logos) &&
                l.slots[1].por_mockup == engine::LogosPorMockup{{"a", "/l/a.png"}};
       },
       1},
  };
  // Every case starts from a fresh list on a clock stuck at 0. With a single edit per case, no
  // merging of quick edits comes into play.
  for (const auto& c : casos) {
    ListaAreas l([] { return 0.0; });
    auto b = area("b", 0.5, 0.5, 0.7, 0.7);
    b.caminho = "/antes";
    l.carregar({area("a"), b});
    l.selecionar(1);
    // The snapshot is taken before Contagem is built, so loading and selecting count neither as a
    // change nor as a notice.
    const std::vector<engine::Area> antes = l.slots;
    Contagem n(l);
    EXPECT_TRUE(c.editar(l)) << c.descricao;
    // This guards against an edit that returns true without changing anything.
    EXPECT_NE(l.slots, antes) << c.descricao;
    EXPECT_EQ(l.tamanho_undo(), 1u) << c.descricao;
    EXPECT_EQ(n.mudou, 1) << c.descricao;
    EXPECT_EQ(n.recarregar, c.recarregar) << c.descricao;
    const std::vector<engine::Area> depois = l.slots;
    // adicionar and duplicar move the selection and remover clears it, so redo is checked against
    // the selection the edit left.
    const std::optional<int> sel_depois = l.sel;
    // Undo puts the list back with the area it changed selected; redo the edit, as it left it.
    ASSERT_TRUE(l.desfazer()) << c.descricao;
    EXPECT_EQ(l.slots, antes) << c.descricao;
    // The selection comes back as 1 even after remover, which had cleared it.
    EXPECT_EQ(l.sel, 1) << c.descricao;
    ASSERT_TRUE(l.refazer()) << c.descricao;
    EXPECT_EQ(l.slots, depois) << c.descricao;
    EXPECT_EQ(l.sel, sel_depois) << c.descricao;
    // Redo moves the step back onto the undo history, so the depth is 1 again and the redo history
    // is empty.
    EXPECT_EQ(l.tamanho_undo(), 1u) << c.descricao;
    EXPECT_FALSE(l.refazer()) << c.descricao;
  }
}

// Two edits of different kinds at the same instant make two steps, and undoing both leaves two
// steps to redo. Any new edit then throws both away.
TEST(ListaAreas, EdicaoNovaEsqueceORefazer) {
  ListaAreas l([] { return 0.0; });
  l.carregar({area("a")});
  l.selecionar(0);
  l.empurrar(0.05, 0);
  l.editar(CampoArea::larg, 0.5);
  ASSERT_TRUE(l.desfazer());
  ASSERT_TRUE(l.desfazer());
  EXPECT_EQ(l.tamanho_refazer(), 2u);
  l.editar(CampoArea::angulo, 10);
  EXPECT_EQ(l.tamanho_refazer(), 0u);
  EXPECT_FALSE(l.refazer());
}

// In every case the call must return false and leave the list, the history and both notices
// untouched.
TEST(ListaAreas, EdicaoQueNaoCabeNaoDeixaPassoNemAviso) {
  struct Caso {
    const char* descricao;
    bool selecionada;
    std::function<bool(ListaAreas&)> editar;
  };
  const Caso casos[] = {
      {"remover sem selecao", false, [](ListaAreas& l) { return l.remover(); }},
      {"duplicar sem selecao", false, [](ListaAreas& l) { return l.duplicar(); }},
      {"empurrar sem selecao", false, [](ListaAreas& l) { return l.empurrar(0.01, 0); }},
      {"editar sem selecao", false, [](ListaAreas& l) { return l.editar(CampoArea::larg, 0.5); }},
      {"tipo sem selecao", false,
       [](ListaAreas& l) { return l.trocar_tipo(engine::TipoArea::fixo); }},
      {"fonte sem selecao", false, [](ListaAreas& l) { return l.definir_fonte("/x"); }},
      {"logos sem selecao", false, [](ListaAreas& l) { return l.definir_logos({}); }},
      {"mover sem selecao", false, [](ListaAreas& l) { return l.mover(0.1, 0); }},
      {"empurrar contra a borda", true, [](ListaAreas& l) { return l.empurrar(0.05, -0.05); }},
      {"mover sem sair do lugar", true, [](ListaAreas& l) { return l.mover(0, 0); }},
      {"numero no nome", true, [](ListaAreas& l) { return l.editar(CampoArea::nome, 0.5); }},
      {"texto no tamanho", true, [](ListaAreas& l) { return l.editar(CampoArea::larg, "0.5"); }},
      {"ancora no angulo", true,
       [](ListaAreas& l) { return l.editar(CampoArea::angulo, engine::Ancora::centro); }},
      {"fechar sem gesto", true, [](ListaAreas& l) { return l.fechar_gesto(); }},
      {"desfazer sem passos", true, [](ListaAreas& l) { return l.desfazer(); }},
  };
  for (const auto& c : casos) {
    ListaAreas l([] { return 0.0; });
    // The box touches the right edge (x1 = 1.0) and the top edge (y0 = 0.0). Pushing it right and
    // up therefore cannot move it, and that counts as a refused edit.
    l.carregar({area("canto", 0.8, 0.0, 1.0, 0.2)});
    if (c.selecionada) l.selecionar(0);
    Contagem n(l);
    EXPECT_FALSE(c.editar(l)) << c.descricao;
    // The list is compared against a freshly built equal area, so a change to any field fails the
    // check.
    EXPECT_EQ(l.slots, std::vector{area("canto", 0.8, 0.0, 1.0, 0.2)}) << c.descricao;
    EXPECT_EQ(l.tamanho_undo(), 0u) << c.descricao;
    EXPECT_EQ(n.mudou + n.recarregar, 0) << c.descricao;
  }
}

// A gesture runs from abrir_gesto to fechar_gesto. Each mover inside it is an offset from the box
// at the press, so offsets of 0.1, 0.2 and 0.3 end at 0.2 + 0.3 = 0.5, not 0.8.
TEST(ListaAreas, GestoEUmPassoDoApertoAoSoltar) {
  ListaAreas l([] { return 0.0; });
  l.carregar({area("a")});
  l.selecionar(0);
  const auto antes = l.slots;
  Contagem n(l);
  l.abrir_gesto();
  // Each motion moves the box it had at the press, and only redraws.
  for (double d : {0.1, 0.2, 0.3}) EXPECT_TRUE(l.mover(d, 0));
  EXPECT_DOUBLE_EQ(l.slots[0].x0, 0.5);
  EXPECT_EQ(n.mudou, 3);
  EXPECT_EQ(n.recarregar, 0);
  EXPECT_EQ(l.tamanho_undo(), 0u);
  // Closing the gesture records the single step and tells mudou and recarregar once each.
  EXPECT_TRUE(l.fechar_gesto());
  EXPECT_EQ(l.tamanho_undo(), 1u);
  EXPECT_EQ(n.mudou, 4);
  EXPECT_EQ(n.recarregar, 1);
  // A gesture that ends where it began (a click) leaves no step but reloads the editor.
  l.selecionar(0);
  l.abrir_gesto();
  l.mover(0.1, 0);
  l.mover(0, 0);
  EXPECT_TRUE(l.fechar_gesto());
  EXPECT_EQ(l.tamanho_undo(), 1u);
  ASSERT_TRUE(l.desfazer());
  EXPECT_EQ(l.slots, antes);
}

// Loading replaces the list and clears the selection, with no step and no notice.
TEST(ListaAreas, CarregarTrocaTudoSemPassoNemAviso) {
  ListaAreas l([] { return 0.0; });
  l.carregar({area("a")});
  l.selecionar(0);
  Contagem n(l);
  l.carregar({area("b"), area("c")});
  EXPECT_EQ(l.slots.size(), 2u);
  EXPECT_FALSE(l.sel.has_value());
  EXPECT_EQ(l.tamanho_undo(), 0u);
  EXPECT_EQ(n.mudou + n.recarregar, 0);
  // An index off the list selects nothing that can be edited.
  l.selecionar(5);
  EXPECT_EQ(l.sel, 5);
  EXPECT_EQ(l.selecionada(), nullptr);
  EXPECT_FALSE(l.remover());
}

// The history holds copies of the areas. Renaming area 0 after the duplication does not reach the
// step stored before it, so two undos give back the original single "a".
TEST(ListaAreas, DesfazerDevolveACopiaComASelecaoDeEntao) {
  ListaAreas l([] { return 0.0; });
  l.carregar({area("a")});
  l.selecionar(0);
  ASSERT_TRUE(l.duplicar());
  // The copy is deep: editing the list afterwards does not reach the stored step.
  l.selecionar(0);
  l.editar(CampoArea::nome, "mudou");
  ASSERT_TRUE(l.desfazer());
  ASSERT_TRUE(l.desfazer());
  ASSERT_EQ(l.slots.size(), 1u);
  EXPECT_EQ(nome(l.slots[0]), "a");
  EXPECT_EQ(l.sel, 0);         // the area that was selected when the duplicate was made
  // The history is empty here, so desfazer returns false and the list keeps its one area.
  EXPECT_FALSE(l.desfazer());  // nothing left: nothing changes
  EXPECT_EQ(l.slots.size(), 1u);
}

// Sixty-one adicionar calls at the same instant leave sixty-one steps, since adding never merges.
// The history keeps the newest 60 and drops the oldest.
TEST(ListaAreas, SessentaPassosNoMaximoPerdendoOMaisAntigo) {
  ListaAreas l([] { return 0.0; });
  for (int i = 0; i < 61; ++i) l.adicionar(area(std::to_string(i)));
  EXPECT_EQ(l.tamanho_undo(), 60u);
  while (l.desfazer()) {
  }
  // The step holding the empty list was dropped by the 61st edit.
  ASSERT_EQ(l.slots.size(), 1u);
  EXPECT_EQ(nome(l.slots[0]), "0");
}

// Edits merge into one step when they hit the same field of the same area with less than 0.7 s
// since the previous edit. The gap is measured from the previous edit, not from the first, so a 5
// s drag stays one step. Arrow-key nudges merge with each other but not with field edits.
TEST(ListaAreas, EdicoesRapidasDoMesmoCampoViramUmPasso) {
  struct Edicao {
    double t;
    int sel;
    std::optional<CampoArea> campo;  // nothing: an arrow-key nudge
  };
  struct Caso {
    const char* descricao;
    std::vector<Edicao> edicoes;
    std::size_t passos;
  };
  std::vector<Edicao> arrasto;  // five seconds of a slider, an event every 0.1 s
  // i * 0.1 for i from 0 to 50 gives 51 events from 0 to 5.0 s.
  for (int i = 0; i <= 50; ++i) arrasto.push_back({i * 0.1, 0, CampoArea::larg});
  const Caso casos[] = {
      {"arrasto longo sem pausa", arrasto, 1},
      {"pausa de 0.7 s",
       {{0, 0, CampoArea::larg}, {0.5, 0, CampoArea::larg}, {1.2, 0, CampoArea::larg}},
       2},
      {"pausa de quase 0.7 s", {{0, 0, CampoArea::larg}, {0.69, 0, CampoArea::larg}}, 1},
      {"dois campos", {{0, 0, CampoArea::larg}, {0.1, 0, CampoArea::angulo}}, 2},
      {"duas areas", {{0, 0, CampoArea::larg}, {0.1, 1, CampoArea::larg}}, 2},
      {"teclado", {{0, 0, std::nullopt}, {0.3, 0, std::nullopt}, {0.6, 0, std::nullopt}}, 1},
      {"teclado e campo", {{0, 0, std::nullopt}, {0.1, 0, CampoArea::x0}}, 2},
  };
  for (const auto& c : casos) {
    double agora = 0;
    // The clock reads agora by reference, so setting agora before each edit moves the list's time
    // forward.
    ListaAreas l([&agora] { return agora; });
    l.carregar({area("a"), area("b")});
    for (const auto& e : c.edicoes) {
      agora = e.t;
      // The area is selected again before every edit. The long drag still ends as one step, so
      // reselecting the same area does not break a run.
      l.selecionar(e.sel);
      if (e.campo) {
        // Each value depends on the time, so no two edits in a case set the same value.
        l.editar(*e.campo, 0.5 + e.t / 100);
      } else {
        l.empurrar(0.01, 0);
      }
    }
    EXPECT_EQ(l.tamanho_undo(), c.passos) << c.descricao;
  }
}

// At 0.2 s the larg edit joins the step opened at 0 even though definir_fonte came in between,
// leaving 2 steps, not 3. After an undo, a larg edit only 0.3 s later still opens its own step.
TEST(ListaAreas, OutrosPassosEODesfazerNaoEmendamEdicoes) {
  double agora = 0;
  ListaAreas l([&agora] { return agora; });
  l.carregar({area("a")});
  l.selecionar(0);
  l.editar(CampoArea::larg, 0.5);
  agora = 0.1;
  l.definir_fonte("/artes");  // another kind of change in between leaves the run going
  agora = 0.2;
  l.editar(CampoArea::larg, 0.6);
  EXPECT_EQ(l.tamanho_undo(), 2u);
  l.desfazer();
  l.selecionar(0);
  agora = 0.3;
  l.editar(CampoArea::larg, 0.7);  // after an undo the next edit is a step of its own
  EXPECT_EQ(l.tamanho_undo(), 2u);
}

}  // namespace
