// The real message box: its text and title arrive literally, and the pressed button comes back.
#include "tk/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tk/timer.h"
#include "tk_teste.h"

namespace {

TEST(TkDialogs, CaixaDeMensagemMostraOTextoLiteral) {
  auto& ip = tk_teste::interp();
  const std::string texto = "Nao achei [exec touch pwned].png nem {a} $b \"c\".png";
  const std::string titulo = "Titulo [exec touch pwned]";
  std::string visto, titulo_visto;
  // The box runs its own event loop: a timer reads it and presses OK from inside.
  std::function<void()> olhar;
  tk::Timer vigia;
  olhar = [&] {
    if (!ip.eval({"winfo", "exists", ".__tk__messagebox"}).to_bool()) {
      vigia = tk::Timer(ip, 10, olhar);
      return;
    }
    ip.update_idletasks();
    visto = ip.eval({".__tk__messagebox.msg", "cget", "-text"}).text();
    titulo_visto = ip.eval({"wm", "title", ".__tk__messagebox"}).text();
    ip.eval({".__tk__messagebox.ok", "invoke"});
  };
  vigia = tk::Timer(ip, 10, olhar);
  tk::TkDialogs dialogos(ip);
  EXPECT_EQ(dialogos.message(tk::Icon::error, tk::Buttons::ok, titulo, texto, "."), "ok");
  EXPECT_EQ(visto, texto);
  EXPECT_EQ(titulo_visto, titulo);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
