// Tk variables: values, typed reads, watchers fired by any writer.
#include "tk/var.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tk/widget.h"
#include "tk_teste.h"

namespace {

TEST(Var, LeituraTipadaEFalhas) {
  auto& ip = tk_teste::interp();
  tk::Var v(ip, 92);
  EXPECT_EQ(v.to_int(), 92);
  // Text with a decimal comma is kept exactly as written, but neither typed read accepts it.
  v.set("0,5");
  EXPECT_EQ(v.text(), "0,5");
  EXPECT_THROW(v.to_int(), tk::TclError);
  EXPECT_THROW(v.to_double(), tk::TclError);
  v.set(tk::TclObj::boolean(true));
  EXPECT_TRUE(v.to_bool());
  std::string nome = v.name();
  {
    // A move keeps the same Tcl variable name, and the variable goes away only when the handle
    // holding it is destroyed.
    tk::Var outra = std::move(v);
    EXPECT_EQ(outra.name(), nome);
  }
  // Gone with its handle.
  EXPECT_FALSE(ip.try_eval({"set", nome}));
}

TEST(Var, ObservadorRodaEmQualquerEscrita) {
  auto& ip = tk_teste::interp();
  tk::Var v(ip, "");
  std::vector<std::string> vistos;
  // The watcher reads v at call time, so each entry is the value just written.
  v.watch([&] { vistos.push_back(v.text()); });
  v.set("por set");
  ip.eval({"set", v, "pelo tcl"});
  // Typing into the entry appends "!" to "pelo tcl", and invoking the checkbutton writes its
  // onvalue; both are writes made by Tk, not through Var.
  auto entrada = tk::Widget::root(ip).child("ttk::entry", {"-textvariable", v});
  entrada.call({"insert", "end", "!"});
  auto marca = tk::Widget::root(ip).child("ttk::checkbutton", {"-variable", v, "-onvalue", "sim"});
  marca.call({"invoke"});
  EXPECT_EQ(vistos, (std::vector<std::string>{"por set", "pelo tcl", "pelo tcl!", "sim"}));
  entrada.destroy();
  marca.destroy();
}

TEST(Var, ExcecaoDoObservadorViraErroDeFundoEAEscritaFica) {
  auto& ip = tk_teste::interp();
  tk_teste::erros_de_fundo();
  tk::Var v(ip, 1);
  v.watch([] { throw std::runtime_error("observador falhou"); });
  // The exception stops at the watcher: set returns, the new value stays, and the error comes back
  // through the background error sink.
  EXPECT_NO_THROW(v.set(2));
  EXPECT_EQ(v.to_int(), 2);
  auto erros = tk_teste::erros_de_fundo();
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("observador falhou"), std::string::npos);
}

}  // namespace
