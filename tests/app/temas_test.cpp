// Themes: styles and plain widgets recoloured, the log pane kept dark, prefs.json rewritten.
#include "app/temas.h"

#include <gtest/gtest.h>

#include "app/painel_areas.h"
#include "app/painel_canvas.h"
#include "app/painel_geracao.h"
#include "app/painel_tema.h"
#include "app_teste.h"
#include "store/config.h"

namespace {

// Each test opens a fresh window through the Janela fixture and reads the colours back from Tk
// itself.
class Temas : public app_teste::Janela {
 protected:
  // Reads the value one ttk style has for one option; mapa reads that style's state map as a flat
  // "state colour ..." list.
  std::string estilo(const char* nome, const char* opcao) {
    return app_teste::interp().eval({"ttk::style", "configure", nome, opcao}).text();
  }
  std::string mapa(const char* nome, const char* opcao) {
    return app_teste::interp().eval({"ttk::style", "map", nome, opcao}).text();
  }
  // What the theme sets, read back from styles and widgets.
  void confere(app::App& a, std::string_view tema) {
    // The theme name labels every failure, since confere runs several times in one test.
    SCOPED_TRACE(std::string(tema));
    // Every check compares against this palette, except the log foreground, which is the same
    // fixed colour in both themes.
    const auto& p = app::paleta_de(tema);
    // Both themes are built on top of clam.
    EXPECT_EQ(app_teste::interp().eval({"ttk::style", "theme", "use"}).text(), "clam");
    EXPECT_EQ(estilo(".", "-background"), p.bg);
    EXPECT_EQ(estilo("TButton", "-background"), p.card);
    EXPECT_EQ(estilo("Muted.TLabel", "-foreground"), p.mut);
    EXPECT_EQ(estilo("Primary.TButton", "-background"), p.accent);
    EXPECT_EQ(estilo("TProgressbar", "-background"), p.accent);
    // In the map's text, only a selected tab's foreground changes, to the accent.
    EXPECT_EQ(mapa("TNotebook.Tab", "-foreground"), "selected " + std::string(p.accent));
    EXPECT_EQ(mapa("Primary.TButton", "-background"),
              "active " + std::string(p.accent_ativo) + " pressed " + std::string(p.accent_ativo) +
                  " disabled " + std::string(p.line));
    EXPECT_EQ(a.root.cget("-background").text(), p.bg);
    EXPECT_EQ(a.lcanvas.cget("-background").text(), p.bg);
    EXPECT_EQ(a.canvas().canvas.cget("-background").text(), p.canvas);
    EXPECT_EQ(a.canvas().canvas.cget("-highlightbackground").text(), p.line);
    EXPECT_EQ(a.areas().lista.cget("-selectbackground").text(), p.sel_bg);
    EXPECT_EQ(a.geracao().log.cget("-background").text(), p.log_bg);
    EXPECT_EQ(a.geracao().log.cget("-foreground").text(), "#cbd5e1");
    EXPECT_EQ(a.tema().btn_tema.cget("-text").text(), p.icone);
  }
};

// On the first start the button shows the theme it switches to, and prefs.json is written straight
// away with the theme in use.
TEST_F(Temas, PrimeiraVezEscuroEPrefsGravado) {
  auto& a = abrir();
  EXPECT_EQ(a.tema().tema_atual, "escuro");
  confere(a, "escuro");
  EXPECT_EQ(a.tema().btn_tema.cget("-text").text(), "\u2600  Tema claro");
  EXPECT_EQ(prefs(), "{\"tema\": \"escuro\"}");
}

TEST_F(Temas, BotaoAlternaERegravaPrefs) {
  auto& a = abrir();
  a.tema().btn_tema.call({"invoke"});
  EXPECT_EQ(a.tema().tema_atual, "claro");
  confere(a, "claro");
  EXPECT_EQ(a.tema().btn_tema.cget("-text").text(), "\u263e  Tema escuro");
  // From confere's check this is also the claro palette's log_bg.
  EXPECT_EQ(a.geracao().log.cget("-background").text(), "#0f172a");  // the log pane stays dark
  EXPECT_EQ(prefs(), "{\"tema\": \"claro\"}");
  a.tema().btn_tema.call({"invoke"});
  confere(a, "escuro");
  EXPECT_EQ(prefs(), "{\"tema\": \"escuro\"}");
}

// Anything without a string "tema" falls back to escuro: an empty object, a JSON array or text
// that is not JSON at all. In every case prefs.json is rewritten with the chosen name.
TEST_F(Temas, PrefsDecideOTemaDaPartida) {
  const std::pair<const char*, const char*> casos[] = {{"{\"tema\": \"claro\"}", "claro"},
                                                       {"{}", "escuro"},
                                                       {"[1]", "escuro"},
                                                       {"nada disso", "escuro"}};
  for (auto [conteudo, tema] : casos) {
    SCOPED_TRACE(conteudo);
    auto& a = abrir({}, conteudo);
    EXPECT_EQ(a.tema().tema_atual, tema);
    confere(a, tema);
    EXPECT_EQ(prefs(), "{\"tema\": \"" + std::string(tema) + "\"}");
    // The window is closed before the next case opens a new one with other prefs.
    app.reset();
  }
}

// An unknown name is kept in tema_atual and prefs.json but drawn with escuro's palette. The toggle
// moves it to escuro, not claro, because only escuro is followed by claro.
TEST_F(Temas, NomeDesconhecidoMostraEscuroEGuardaONome) {
  auto& a = abrir({}, "{\"tema\": \"roxo\"}");
  EXPECT_EQ(a.tema().tema_atual, "roxo");
  confere(a, "escuro");
  EXPECT_EQ(prefs(), "{\"tema\": \"roxo\"}");
  a.tema()._toggle_tema();  // first press: escuro, the look does not change
  EXPECT_EQ(a.tema().tema_atual, "escuro");
  confere(a, "escuro");
  EXPECT_EQ(prefs(), "{\"tema\": \"escuro\"}");
  a.tema()._toggle_tema();
  confere(a, "claro");
}

TEST_F(Temas, EstadosComunsUsamAsCoresDoTema) {
  // What a widget shows when hovered, pressed, disabled or selected comes from the palette, never
  // from clam's own light greys.
  auto& a = abrir();
  // Pairs a style, an option and a state with the Paleta member expected to answer; an empty state
  // asks for the plain configured value.
  struct Caso {
    const char *estilo, *opcao, *estado;
    std::string_view app::Paleta::*cor;
  };
  const Caso casos[] = {
      {"TButton", "-background", "active", &app::Paleta::line},
      {"TButton", "-background", "disabled", &app::Paleta::bg},
      {"TButton", "-foreground", "disabled", &app::Paleta::mut},
      {"Primary.TButton", "-background", "disabled", &app::Paleta::line},
      {"Primary.TButton", "-background", "pressed", &app::Paleta::accent_ativo},
      {"TNotebook.Tab", "-background", "selected", &app::Paleta::bg},
      {"TNotebook.Tab", "-background", "!selected", &app::Paleta::card},
      {"TNotebook.Tab", "-foreground", "!selected", &app::Paleta::mut},
      {"TNotebook.Tab", "-lightcolor", "selected", &app::Paleta::card},
      {"TNotebook.Tab", "-lightcolor", "!selected", &app::Paleta::card},
      {"TCombobox", "-background", "active", &app::Paleta::line},
      {"TCombobox", "-fieldbackground", "readonly focus", &app::Paleta::entry},
      {"TCheckbutton", "-background", "active", &app::Paleta::bg},
      // A focus ring and radio buttons that stand out in both themes.
      {".", "-focuscolor", "", &app::Paleta::accent},
      {"TRadiobutton", "-upperbordercolor", "", &app::Paleta::mut},
      {"Vertical.TScrollbar", "-background", "active", &app::Paleta::line},
      // The bar the progress widget really draws: nearly invisible when it keeps clam's grey.
      {"Horizontal.TProgressbar", "-background", "", &app::Paleta::accent},
  };
  // Both themes are applied in turn to the same window, so every value from escuro must be
  // replaced by claro's.
  for (const char* tema : {"escuro", "claro"}) {
    a.tema()._aplicar_tema(tema);
    const auto& p = app::paleta_de(tema);
    for (const auto& c : casos) {
      // ttk::style lookup resolves what a widget in that state would get, falling back to the
      // configured value when the map has no entry for the state.
      EXPECT_EQ(
          app_teste::interp().eval({"ttk::style", "lookup", c.estilo, c.opcao, c.estado}).text(),
          p.*c.cor)
          << tema << " " << c.estilo << " " << c.opcao << " " << c.estado;
    }
  }
}

// The saving step recreates the deleted data folder rather than failing, so the toggle's choice
// still reaches prefs.json.
TEST_F(Temas, PastaDeDadosApagadaVoltaNaTroca) {
  auto& a = abrir();
  std::filesystem::remove_all(pasta / std::string(config::PASTA_DADOS));
  a.tema()._toggle_tema();
  EXPECT_EQ(prefs(), "{\"tema\": \"claro\"}");
}

}  // namespace
