// The spreadsheet row and a text area's fields driven through the real widgets: every field edits
// the selected area, each change one undo step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/painel_areas.h"
#include "app/painel_geracao.h"
#include "app/painel_modelos.h"
#include "app_teste.h"
#include "plataforma/plataforma.h"
#include "tests/engine/fixtures.h"

namespace {

using app_teste::interp;

// Test fixture helpers: a widget search by class and caption, typing into an entry with a Return
// commit, and conversion of fixture file names to UTF-8 paths.
class EditorTexto : public app_teste::Janela {
 protected:
  // The widget of class `classe` whose -text is `texto` under `raiz` (at any depth), or "".
  tk::TclObj widget(const tk::TclObj& raiz, const std::string& classe, const std::string& texto) {
    // Depth-first walk on an explicit stack. Children are pushed in order, so the last child's
    // branch is searched first. With an empty `texto` the first widget of the class found in that
    // order wins, so callers pass a root holding only one such widget.
    std::vector<tk::TclObj> pilha{raiz};
    while (!pilha.empty()) {
      const tk::TclObj w = pilha.back();
      pilha.pop_back();
      if (interp().eval({"winfo", "class", w}).text() == classe &&
          (texto.empty() || interp().eval({w, "cget", "-text"}).text() == texto)) {
        return w;
      }
      for (const auto& f : interp().eval({"winfo", "children", w}).elements()) pilha.push_back(f);
    }
    // The empty name is what comes back when no widget under `raiz` matches.
    return tk::TclObj("");
  }
  // Types `texto` into entry or spin box `w` and commits it with Return.
  void digitar(const tk::TclObj& w, const std::string& texto) {
    // Deleting from 0 to end before inserting makes `texto` replace the field's content instead of
    // adding to it.
    interp().eval({w, "delete", 0, "end"});
    interp().eval({w, "insert", 0, texto});
    // Tk routes generated key events to the focus window, so the field must hold focus before
    // Return is sent. The update lets the focus change take effect first.
    interp().eval({"focus", "-force", w});
    interp().update();
    interp().eval({"event", "generate", w, "<Return>"});
    // This update runs the Return binding, which commits the value.
    interp().update();
  }
  std::string arquivo(const std::string& nome) const {
    return plataforma::texto_utf8(pasta / nome);
  }
};

TEST_F(EditorTexto, CadaCampoEditaAAreaEmUmPassoDeDesfazer) {
  auto& a = abrir();
  auto& areas = a.lista_areas;
  auto& p = a.areas();
  // A two-row, semicolon-separated sheet, written in binary so the line ends stay "\n". The labels
  // below count its two data rows.
  std::ofstream(pasta / "times.csv", std::ios::binary) << "nome;numero\nAna;7\nBia;10\n";
  dialogos->arquivos = {arquivo("times.csv")};
  interp().eval({widget(".", "TButton", "Planilha..."), "invoke"});
  interp().update();
  EXPECT_EQ(p.lbl_planilha.cget("-text").text(), "times.csv (2 linhas)");
  EXPECT_EQ(p.lbl_linhas.cget("-text").text(), "de 2");

  areas.carregar({teste::nova_area(engine::TipoArea::arte, "", 0.1, 0.1, 0.6, 0.3)});
  areas.recarregar.avisar();
  // `selection set` does not raise <<ListboxSelect>> by itself, so the event is generated by hand
  // to make the editor load the area.
  p.lista.call({"selection", "set", 0});
  interp().eval({"event", "generate", p.lista, "<<ListboxSelect>>"});
  interp().update();
  interp().eval({widget(p.box, "TRadiobutton", "Texto (planilha)"), "invoke"});
  interp().update();
  ASSERT_EQ(areas.slots[0].tipo, engine::TipoArea::texto);
  // A manager of "pack" means the text box is shown; the empty manager below means the font row is
  // hidden for a text area.
  EXPECT_EQ(interp().eval({"winfo", "manager", p.box_texto}).text(), "pack");
  EXPECT_EQ(interp().eval({"winfo", "manager", p.linha_fonte}).text(), "");
  EXPECT_EQ(p.cb_coluna.cget("-values").text(), "nome numero");

  // The colour chooser answers without showing itself.
  interp().eval({"proc", "tk_chooseColor", "args", "return $::cor_do_teste"});
  const std::string fonte = arquivo("fonte.ttf");
  struct Caso {
    std::string sobre;
    std::function<void()> mudar;
    std::function<bool(const engine::TextoArea&)> ficou;
    // The change is expected to add exactly this many undo steps. A refused or cancelled change
    // adds 0.
    int passos;  // undo steps the change makes
  };
  // Cases run in order and each check reads the area as the earlier cases left it. For example,
  // "cor cancelada" expects the colour set by "cor", and "contorno sem numero" expects the 0.3
  // that "contorno alto demais" clamped 0.9 down to.
  const std::vector<Caso> casos = {
      {"coluna",
       [&] {
         // Setting the variable alone fires no <<ComboboxSelected>>, so the event is generated as
         // a user's pick would.
         p.e_coluna.set("numero");
         interp().eval({"event", "generate", p.cb_coluna, "<<ComboboxSelected>>"});
       },
       [](const auto& t) { return t.coluna == "numero"; }, 1},
      {"maiusculas",
       [&] {
         interp().eval({widget(p.box_texto, "TCheckbutton", ""), "invoke"});
       },
       [](const auto& t) { return t.maiusculas; }, 1},
      {"familia", [&] { digitar(widget(p.box_texto, "TEntry", ""), "  DejaVu Sans "); },
       [](const auto& t) { return t.fonte == "DejaVu Sans"; }, 1},
      {"arquivo de fonte",
       [&] {
         dialogos->arquivos = {fonte};
         interp().eval({widget(p.box_texto, "TButton", "Arquivo..."), "invoke"});
       },
       [&](const auto& t) { return t.fonte == fonte; }, 1},
      {"cor",
       [&] {
         interp().eval({"set", "::cor_do_teste", "#12ab34"});
         interp().eval({widget(p.box_texto, "TButton", "Texto..."), "invoke"});
       },
       [](const auto& t) { return t.cor == "#12ab34"; }, 1},
      {"cor do contorno",
       [&] {
         interp().eval({"set", "::cor_do_teste", "#fedcba"});
         interp().eval({widget(p.box_texto, "TButton", "Contorno..."), "invoke"});
       },
       [](const auto& t) { return t.cor_contorno == "#fedcba"; }, 1},
      {"cor cancelada",
       [&] {
         interp().eval({"set", "::cor_do_teste", ""});
         interp().eval({widget(p.box_texto, "TButton", "Texto..."), "invoke"});
       },
       [](const auto& t) { return t.cor == "#12ab34"; }, 0},
      {"contorno", [&] { digitar(widget(p.box_texto, "TSpinbox", ""), "0.08"); },
       [](const auto& t) { return t.contorno == 0.08; }, 1},
      {"contorno alto demais", [&] { digitar(widget(p.box_texto, "TSpinbox", ""), "0.9"); },
       [](const auto& t) { return t.contorno == 0.3; }, 1},
      {"contorno sem numero", [&] { digitar(widget(p.box_texto, "TSpinbox", ""), "abc"); },
       [](const auto& t) { return t.contorno == 0.3; }, 0},
      {"alinhamento",
       [&] {
         interp().eval({widget(p.box_texto, "TRadiobutton", "direita"), "invoke"});
       },
       [](const auto& t) { return t.alinhamento == engine::Alinhamento::direita; }, 1},
  };
  // The snapshot is taken after the type switch, so undoing every field step returns to a text
  // area, not to the art area.
  const engine::Area antes = areas.slots[0];
  const std::size_t inicio = areas.tamanho_undo();
  int total = 0;
  for (const Caso& c : casos) {
    const std::size_t passos = areas.tamanho_undo();
    c.mudar();
    interp().update();
    ASSERT_TRUE(areas.slots[0].texto) << c.sobre;
    EXPECT_TRUE(c.ficou(*areas.slots[0].texto)) << c.sobre;
    // Each case must add exactly its own number of steps, which shows a single edit is never split
    // or doubled.
    EXPECT_EQ(areas.tamanho_undo(), passos + c.passos) << c.sobre;
    total += c.passos;
  }
  // Undone step by step back to the area as it was before the first field.
  for (int i = 0; i < total; ++i) areas.desfazer();
  EXPECT_EQ(areas.tamanho_undo(), inicio);
  EXPECT_EQ(areas.slots[0], antes);
}

// A column the text area asks for that the spreadsheet lacks is said as the sheet is loaded, not
// only at GERAR.
TEST_F(EditorTexto, ColunaQueFaltaEDitaAoCarregarAPlanilha) {
  auto& a = abrir();
  engine::Area area = teste::nova_area(engine::TipoArea::texto, "", 0.1, 0.1, 0.6, 0.3);
  area.texto = engine::TextoArea{};
  area.texto->coluna = "Nome";
  a.lista_areas.carregar({area});
  std::ofstream(pasta / "times.csv", std::ios::binary) << "jogador;numero\nAna;7\n";
  dialogos->arquivos = {arquivo("times.csv")};
  interp().eval({widget(".", "TButton", "Planilha..."), "invoke"});
  interp().update();
  // Exactly one box, raised while the sheet loads and before any generation.
  ASSERT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Planilha");
  EXPECT_EQ(dialogos->mensagens[0].texto, "A planilha nao tem a coluna 'Nome' (area 'Area').");

  // A model that brings its own sheet says it as the model is loaded, in the log.
  dialogos->digitado = "times";
  a.modelos()._salvar_modelo();
  a.modelos()._carregar_modelo();
  // "end - 1 chars" drops the newline a Tk text widget always keeps at its end.
  const std::string log = a.geracao().log.call({"get", "1.0", "end - 1 chars"}).text();
  EXPECT_NE(
      log.find("A planilha nao tem a coluna 'Nome' (area 'Area').\nModelo 'times' carregado."),
      std::string::npos)
      << log;
  // Still one box: the message from loading the model goes only to the log.
  EXPECT_EQ(dialogos->mensagens.size(), 1u);
}

}  // namespace
