// The shop: addresses and window position (plain functions), then the button and window on screen.
#include "app/loja.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/painel_loja.h"
#include "app_teste.h"

namespace {

bool contem(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(Loja, EnderecoDoSite) {
  const std::pair<const char*, const char*> casos[] = {
      {"loja.com.br", "https://loja.com.br"},       {"  loja.com.br/x  ", "https://loja.com.br/x"},
      {"http://loja.com", "http://loja.com"},       {"HTTPS://Loja.com", "HTTPS://Loja.com"},
      {"Http://loja.com", "Http://loja.com"},       {"httpsloja.com", "https://httpsloja.com"},
      {"http:/loja.com", "https://http:/loja.com"}, {"ftp://loja.com", "https://ftp://loja.com"},
  };
  for (auto [de, para] : casos) EXPECT_EQ(app::endereco_site(de), para) << de;
}

TEST(Loja, DigitosECodificacao) {
  // so_digitos keeps only the ASCII characters 0 to 9 and drops everything else, so a text without
  // them gives "".
  EXPECT_EQ(app::so_digitos("+55 (11) 99999-0000"), "5511999990000");
  EXPECT_EQ(app::so_digitos("sem numero"), "");
  EXPECT_EQ(app::so_digitos("\u0663\u00B2"),
            "");  // other scripts' digits and superscripts are not ASCII digits
  // Letters, digits and "/~-._" pass through codificar_url unchanged. Every other byte becomes
  // %XX, a space included (as %20, not "+"). "á" is two UTF-8 bytes, so it yields two escapes.
  const std::pair<const char*, const char*> casos[] = {
      {"Ola! a/b~c-d.e_f", "Ola%21%20a/b~c-d.e_f"},
      {"Olá", "Ol%C3%A1"},
      {"+&=?#%", "%2B%26%3D%3F%23%25"},
      {"", ""},
  };
  for (auto [de, para] : casos) EXPECT_EQ(app::codificar_url(de), para) << de;
}

TEST(Loja, EnderecoDoWhatsapp) {
  struct Caso {
    const char *numero, *msg, *esperado;
  };
  // The number goes through so_digitos and the message is trimmed. Only a message that is empty
  // before trimming is swapped for the built-in text. A number with no digits still builds an
  // address, with nothing between "wa.me/" and "?".
  const Caso casos[] = {
      {"+55 (11) 99999-0000", "Oi tudo bem", "https://wa.me/5511999990000?text=Oi%20tudo%20bem"},
      {"5511", "", "https://wa.me/5511?text=Ola%21%20Quero%20comprar%20Trelvo%20impresso."},
      {"5511", "   ", "https://wa.me/5511?text="},  // blanks only: empty text, not the built-in one
      {"5511", "  Oi  ", "https://wa.me/5511?text=Oi"},
      {"sem numero", "Oi", "https://wa.me/?text=Oi"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(app::endereco_whatsapp(c.numero, c.msg), c.esperado) << c.numero;
}

TEST(Loja, PosicaoDaJanela) {
  struct Caso {
    int x, y, w, h, ex, ey;
  };
  // The result is x + (w - 430) // 2 and y + (h - 290) // 3, each floored at 0. For the first case
  // that is 100 + 345 = 445 and 50 + 450 // 3 = 200. In the last case both sums are negative (-15
  // and -30) and clamp to 0.
  const Caso casos[] = {
      {100, 50, 1120, 740, 445, 200},
      {10, 10, 401, 291, 0, 10},     // (401 - 430) // 2 rounds down to -15
      {-500, -300, 600, 400, 0, 0},  // partly off screen: never negative
      {0, 0, 400, 200, 0, 0},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(app::posicao_loja(c.x, c.y, c.w, c.h), std::make_pair(c.ex, c.ey))
        << c.x << "," << c.y;
  }
}

// abrir opens a fresh main window that app holds. Each case resets app before the next one opens,
// so no state crosses cases.
class LojaNaJanela : public app_teste::Janela {};

TEST_F(LojaNaJanela, BotaoSoComSiteOuNumero) {
  struct Caso {
    const char *site, *numero;
    bool botao;
  };
  // The button shows when the trimmed site or the number is not empty, so a site of blanks alone
  // gives no button.
  const Caso casos[] = {
      {"", "", false}, {"   ", "", false}, {"loja.com", "", true}, {"", "5511", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.site) + "|" + c.numero);
    auto& a = abrir({c.site, c.numero, ""});
    EXPECT_EQ(static_cast<bool>(a.loja().btn_comprar), c.botao);
    // The button, when there, is the first thing of the left column, above the tabs.
    auto primeiro = a.esquerda.winfo("children").elements().at(0).text();
    EXPECT_EQ(primeiro, c.botao ? a.loja().btn_comprar.path() : a.nb.path());
    if (c.botao) {
      EXPECT_EQ(a.loja().btn_comprar.cget("-text").text(), "\U0001F6D2  COMPRAR TRELVO");
      EXPECT_EQ(a.loja().btn_comprar.cget("-pady").text(), "8");
      // pack info returns a dict of the button's packing options, and each option is read with
      // dict get. A "-pady" of "6 4" means 6 above and 4 below.
      const auto info = app_teste::interp().eval({"pack", "info", a.loja().btn_comprar});
      for (auto [opcao, valor] : {std::pair{"-fill", "x"}, {"-padx", "6"}, {"-pady", "6 4"}}) {
        EXPECT_EQ(app_teste::interp().eval({"dict", "get", info, opcao}).text(), valor) << opcao;
      }
    }
    app.reset();
  }
}

TEST_F(LojaNaJanela, JanelaMostraSoOQueEstaConfigurado) {
  struct Caso {
    const char *site, *numero;
    bool tem_site, tem_chat;
  };
  // The chat button follows only whether the number has text after trimming, not whether it has
  // digits.
  const Caso casos[] = {
      {"loja.com", "5511", true, true},
      {"", "5511", false, true},
      {"loja.com", " ", true, false},
      {"", "sem numero", false, true}};  // no digit at all: the chat button still shows
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.site) + "|" + c.numero);
    auto& a = abrir({c.site, c.numero, ""});
    // Invoking the button runs its command as a click would, which opens janela_loja.
    a.loja().btn_comprar.call({"invoke"});
    ASSERT_TRUE(a.loja().janela_loja.exists());
    EXPECT_EQ(app_teste::interp().eval({"wm", "title", a.loja().janela_loja}).text(),
              "Comprar Trelvo");
    auto t = textos(a.loja().janela_loja.path());
    EXPECT_TRUE(contem(t, "\U0001F6D2  Comprar Trelvo"));
    EXPECT_TRUE(contem(t, "Peca seu Trelvo impresso direto com a gente:"));
    EXPECT_EQ(contem(t, "\U0001F6D2  Abrir a loja (site)"), c.tem_site);
    EXPECT_EQ(contem(t, "\U0001F4AC  Falar no WhatsApp"), c.tem_chat);
    EXPECT_TRUE(contem(t, "Fechar"));
    app.reset();
  }
}

TEST_F(LojaNaJanela, JanelaCentradaNuncaEmPosicaoNegativa) {
  auto& ip = app_teste::interp();
  struct Caso {
    int x, y;
    const char* esperada;  // with an undecorated main window, as on Xvfb
  };
  // Main window 1120 x 720: (1120 - 430) // 2 = 345 across, (720 - 290) // 3 = 143 down, from
  // its inside's corner.
  const Caso casos[] = {
      {100, 50, "430x290+445+193"}, {-400, -300, "430x290+0+0"}, {-100, 0, "430x290+245+143"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.esperada);
    auto& a = abrir({"loja.com", "", ""});
    // The main window is moved and resized, then update lets Tk apply it before the shop window
    // reads its position.
    ip.eval({"wm", "geometry", ".", "1120x720+" + std::to_string(c.x) + "+" + std::to_string(c.y)});
    ip.update();
    a.loja()._abrir_comprar();
    ip.update();
    // A decorated main window (Windows) has its inside lower and to the right of the position
    // asked for, by its border and title bar: the shop window follows the inside.
    const int borda = static_cast<int>(ip.eval({"winfo", "rootx", "."}).to_int()) - c.x;
    const int titulo = static_cast<int>(ip.eval({"winfo", "rooty", "."}).to_int()) - c.y;
    const std::string esperada = "430x290+" + std::to_string(std::max(0, c.x + borda + 345)) + "+" +
                                 std::to_string(std::max(0, c.y + titulo + 143));
    // Only when both offsets are 0 does the computed geometry have to match the fixed string in
    // the table.
    if (borda == 0 && titulo == 0) {
      EXPECT_EQ(esperada, c.esperada);
    }
    EXPECT_EQ(ip.eval({"wm", "geometry", a.loja().janela_loja}).text(), esperada);
    app.reset();
  }
}

TEST_F(LojaNaJanela, BotoesAbremONavegadorEFalhaViraCaixaDeErro) {
  auto& a = abrir({" loja.com ", "+55 (11) 9", "Quero 2"});
  a.loja().btn_comprar.call({"invoke"});
  // Finds the shop window's child whose -text equals the label. If no child matches it throws, so
  // a missing button fails the test and names the label.
  auto botao = [&](const std::string& texto) {
    for (const auto& w :
         app_teste::interp().eval({"winfo", "children", a.loja().janela_loja}).elements()) {
      if (app_teste::interp().eval({w, "cget", "-text"}).text() == texto) return w;
    }
    throw std::runtime_error("sem botao " + texto);
  };
  app_teste::interp().eval({botao("\U0001F6D2  Abrir a loja (site)"), "invoke"});
  app_teste::interp().eval({botao("\U0001F4AC  Falar no WhatsApp"), "invoke"});
  // The site is trimmed, the number "+55 (11) 9" becomes 55119, and "Quero 2" is sent as
  // "Quero%202".
  EXPECT_EQ(enderecos,
            (std::vector<std::string>{"https://loja.com", "https://wa.me/55119?text=Quero%202"}));
  EXPECT_TRUE(a.loja().janela_loja.exists());  // both leave the window open

  // While falha_navegador is set, opening a URL fails with this text. Each failure becomes one
  // message box titled "Comprar Trelvo", whose first line depends on the button pressed.
  falha_navegador = "sem navegador";
  app_teste::interp().eval({botao("\U0001F6D2  Abrir a loja (site)"), "invoke"});
  app_teste::interp().eval({botao("\U0001F4AC  Falar no WhatsApp"), "invoke"});
  ASSERT_EQ(dialogos->mensagens.size(), 2u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Comprar Trelvo");
  EXPECT_EQ(dialogos->mensagens[0].texto, "Nao consegui abrir o site:\nsem navegador");
  EXPECT_EQ(dialogos->mensagens[1].texto, "Nao consegui abrir o WhatsApp:\nsem navegador");
  EXPECT_TRUE(a.loja().janela_loja.exists());

  // Only "Fechar" closes the shop window.
  app_teste::interp().eval({botao("Fechar"), "invoke"});
  EXPECT_FALSE(a.loja().janela_loja.exists());
}

}  // namespace
