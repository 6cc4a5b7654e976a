// Widgets: user text reaches options and bindings literally and never runs as a script.
#include "tk/widget.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tk_teste.h"

namespace {

// Brackets, braces, dollar, quotes, percent, an unbalanced brace and non-ASCII text; if any name
// were run as a script, the first would create a file named pwned in the test's working folder.
const std::string NOMES_PERIGOSOS[] = {
    "[exec touch pwned].png", "{a} $b \"c\".png", "50%x.jpg", "chave} {aberta", "Ação 🛒.png",
};

TEST(Widget, TextoDoUsuarioApareceLiteralENadaRoda) {
  auto& ip = tk_teste::interp();
  auto raiz = tk::Widget::root(ip);
  for (const auto& nome : NOMES_PERIGOSOS) {
    SCOPED_TRACE(nome);
    auto rotulo = raiz.child("ttk::label", {"-text", nome});
    EXPECT_EQ(rotulo.cget("-text").text(), nome);
    auto botao = raiz.child("button");
    botao.configure({"-text", nome});
    EXPECT_EQ(botao.cget("-text").text(), nome);
    auto lista = raiz.child("listbox");
    lista.call({"insert", "end", nome});
    EXPECT_EQ(lista.call({"get", "0"}).text(), nome);
    auto texto = raiz.child("text");
    texto.call({"insert", "end", nome});
    // end-1c leaves out the newline the text widget keeps after its content.
    EXPECT_EQ(texto.call({"get", "1.0", "end-1c"}).text(), nome);
    ip.eval({"wm", "title", ".", nome});
    EXPECT_EQ(ip.eval({"wm", "title", "."}).text(), nome);
    for (auto& w : {rotulo, botao, lista, texto}) w.destroy();
  }
  // Pending events are processed before the file check, so nothing still queued is missed.
  ip.update();
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(Widget, BindEntregaCamposEExtrasLiteralmente) {
  auto& ip = tk_teste::interp();
  auto quadro = tk::Widget::root(ip).child("frame", {"-width", 50, "-height", 40});
  quadro.pack();
  ip.update();  // events reach a window once it is mapped
  std::vector<std::string> recebidos;
  // The command records each argument of a call as text, replacing what the previous call left.
  tk::Command cmd(ip, [&](tk::Call& c) {
    recebidos.clear();
    for (int i = 0; i < c.size(); ++i) recebidos.push_back(c.text(i));
  });
  for (const auto& nome : NOMES_PERIGOSOS) {
    SCOPED_TRACE(nome);
    // Rebinding on each turn with the widget field and the name as an extra means the call must
    // carry exactly the window path and the name.
    quadro.bind("<<Teste>>", cmd, {tk::ev::widget}, {nome});
    ip.eval({"event", "generate", quadro, "<<Teste>>"});
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_EQ(recebidos[0], quadro.path());
    EXPECT_EQ(recebidos[1], nome);
  }
  // After unbind, the generated event reaches no command.
  tk::unbind(ip, quadro.path(), "<<Teste>>");
  recebidos.clear();
  ip.eval({"event", "generate", quadro, "<<Teste>>"});
  EXPECT_TRUE(recebidos.empty());
  quadro.destroy();
  EXPECT_FALSE(quadro.exists());
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(Widget, FilhosTemNomesProprios) {
  auto& ip = tk_teste::interp();
  auto a = tk::Widget::root(ip).child("frame");
  auto b = a.child("frame");
  // rfind from position 0 returning 0 means b's path starts with a's path followed by a dot.
  EXPECT_EQ(b.path().rfind(a.path() + ".", 0), 0u);
  EXPECT_EQ(b.winfo("parent").text(), a.path());
  // Destroying a parent takes its children with it.
  a.destroy();
  EXPECT_FALSE(b.exists());
  EXPECT_FALSE(tk::font_families(ip).empty());
}

}  // namespace
