// The real message box and text prompt: their texts arrive literally, and the answer comes back.
#include "tk/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "tk/timer.h"
#include "tk_teste.h"

namespace {

// The box runs its own event loop inside message, so a timer polls for it and reads it from
// within. The title and text must appear exactly as given.
TEST(TkDialogs, CaixaDeMensagemMostraOTextoLiteral) {
#ifdef _WIN32
  GTEST_SKIP() << "No Windows a caixa de mensagem do Tk e a MessageBox do sistema, modal fora do "
                  "Tk: nao ha janela Tk para ler o texto nem botao para apertar";
#endif
  auto& ip = tk_teste::interp();
  const std::string texto = "Nao achei [exec touch pwned].png nem {a} $b \"c\".png";
  const std::string titulo = "Titulo [exec touch pwned]";
  std::string visto, titulo_visto;
  // The box runs its own event loop: a timer reads it and presses OK from inside.
  std::function<void()> olhar;
  tk::Timer vigia;
  olhar = [&] {
    // Until the box exists, a fresh 10 ms timer retries.
    if (!ip.eval({"winfo", "exists", ".__tk__messagebox"}).to_bool()) {
      vigia = tk::Timer(ip, 10, olhar);
      return;
    }
    ip.update_idletasks();
    // The label's text and the window title are read before OK is pressed, since pressing it
    // closes the box.
    visto = ip.eval({".__tk__messagebox.msg", "cget", "-text"}).text();
    titulo_visto = ip.eval({"wm", "title", ".__tk__messagebox"}).text();
    ip.eval({".__tk__messagebox.ok", "invoke"});
  };
  vigia = tk::Timer(ip, 10, olhar);
  tk::TkDialogs dialogos(ip);
  // message returns the pressed button's name.
  EXPECT_EQ(dialogos.message(tk::Icon::error, tk::Buttons::ok, titulo, texto, "."), "ok");
  EXPECT_EQ(visto, texto);
  EXPECT_EQ(titulo_visto, titulo);
  // No "pwned" file in the working directory shows that the bracketed text was never run.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// The widgets of Tk class `classe` under `raiz`, at any depth.
std::vector<std::string> da_classe(tk::Interp& ip, const std::string& raiz,
                                   const std::string& classe) {
  // Depth-first: each child is checked before its own descendants are appended, so nested widgets
  // come out in tree order.
  std::vector<std::string> achados;
  for (const auto& filho : ip.eval({"winfo", "children", raiz}).elements()) {
    if (ip.eval({"winfo", "class", filho}).text() == classe) achados.push_back(filho.text());
    for (auto& neto : da_classe(ip, filho.text(), classe)) achados.push_back(std::move(neto));
  }
  return achados;
}

// ask_string opens .mv_pergunta with a label, an entry holding the initial value and OK/Cancelar
// buttons. It returns the entry text on OK or Enter. It returns nullopt on Escape, on Cancelar or
// when the window is destroyed.
TEST(TkDialogs, PerguntaDeTextoLiteralComEnterEscapeECancelar) {
  auto& ip = tk_teste::interp();
  const std::string hostil = "Kit [exec touch pwned] {a} $b \"c\" 50%x";
  struct Caso {
    const char* acao;  // what the user does once the prompt shows
    std::optional<std::string> esperado;
  };
  const Caso casos[] = {
      {"ok", hostil},     // the initial value as it came
      {"digitar", "Mo"},  // typing replaces the selected text; Enter confirms
      {"escape", std::nullopt},
      {"cancelar", std::nullopt},
      {"destruir", std::nullopt},  // the window closed under it: the wait ends
  };
  tk::TkDialogs dialogos(ip);
  for (const auto& c : casos) {
    std::string titulo_visto, texto_visto, valor_visto;
    bool selecionado = false;
    std::optional<std::string> segunda = "nao perguntou";
    std::function<void()> olhar;
    tk::Timer vigia;
    olhar = [&] {
      // The prompt is touched only once it both exists and is viewable; until then the timer
      // re-arms.
      if (!ip.eval({"winfo", "exists", ".mv_pergunta"}).to_bool() ||
          !ip.eval({"winfo", "viewable", ".mv_pergunta"}).to_bool()) {
        vigia = tk::Timer(ip, 10, olhar);
        return;
      }
      ip.update_idletasks();
      // The first TEntry under the prompt is its input, and the first TLabel its question.
      const auto entrada = da_classe(ip, ".mv_pergunta", "TEntry").at(0);
      titulo_visto = ip.eval({"wm", "title", ".mv_pergunta"}).text();
      texto_visto =
          ip.eval({da_classe(ip, ".mv_pergunta", "TLabel").at(0), "cget", "-text"}).text();
      valor_visto = ip.eval({entrada, "get"}).text();
      selecionado = ip.eval({entrada, "selection", "present"}).to_bool();
      // A second prompt asked while this one is open must return nullopt at once. segunda starts
      // as a non-null text, so a call that never happened would also fail.
      segunda = dialogos.ask_string("outra", "outra", "", ".");  // one prompt at a time
      const std::string acao = c.acao;
      ip.eval({"focus", "-force", entrada});
      if (acao == "ok" || acao == "cancelar") {
        for (const auto& b : da_classe(ip, ".mv_pergunta", "TButton")) {
          if (ip.eval({b, "cget", "-text"}).text() == (acao == "ok" ? "OK" : "Cancelar"))
            ip.eval({b, "invoke"});
        }
      } else if (acao == "digitar") {
        // The whole initial value is selected, so "M" replaces it and "o" follows, giving "Mo";
        // Return then confirms.
        ip.eval({"event", "generate", entrada, "<KeyPress>", "-keysym", "M"});
        ip.eval({"event", "generate", entrada, "<KeyPress>", "-keysym", "o"});
        ip.eval({"event", "generate", entrada, "<KeyPress>", "-keysym", "Return"});
      } else if (acao == "escape") {
        ip.eval({"event", "generate", entrada, "<KeyPress>", "-keysym", "Escape"});
      } else {
        ip.eval({"destroy", ".mv_pergunta"});
      }
    };
    vigia = tk::Timer(ip, 10, olhar);
    const auto resposta =
        dialogos.ask_string("Salvar [exec touch pwned]", "Nome {x} $y:", hostil, ".");
    EXPECT_EQ(resposta, c.esperado) << c.acao;
    EXPECT_EQ(titulo_visto, "Salvar [exec touch pwned]");
    EXPECT_EQ(texto_visto, "Nome {x} $y:");
    EXPECT_EQ(valor_visto, hostil);
    // The initial value must have been shown selected, which is what lets typing replace it.
    EXPECT_TRUE(selecionado);
    EXPECT_EQ(segunda, std::nullopt);
    // Every way out must destroy the prompt window.
    EXPECT_FALSE(ip.eval({"winfo", "exists", ".mv_pergunta"}).to_bool());
  }
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_TRUE(tk_teste::erros_de_fundo().empty());
}

// The question with buttons of our own captions: each button answers its index; Escape, Enter and a
// closed window answer as documented.
TEST(TkDialogs, EscolhaComBotoesProprios) {
  auto& ip = tk_teste::interp();
  // choose returns the index of the pressed caption. Enter gives the default index passed in, 0.
  // Escape and destroying the window both give 2 here.
  const struct {
    const char* acao;
    int esperado;
  } casos[] = {{"Salvar", 0}, {"Descartar", 1}, {"Cancelar", 2},
               {"enter", 0},  {"escape", 2},    {"destruir", 2}};
  tk::TkDialogs dialogos(ip);
  for (const auto& c : casos) {
    std::vector<std::string> botoes_vistos;
    std::string texto_visto;
    std::function<void()> olhar;
    tk::Timer vigia;
    olhar = [&] {
      if (!ip.eval({"winfo", "exists", ".mv_escolha"}).to_bool() ||
          !ip.eval({"winfo", "viewable", ".mv_escolha"}).to_bool()) {
        vigia = tk::Timer(ip, 10, olhar);
        return;
      }
      ip.update_idletasks();
      const auto botoes = da_classe(ip, ".mv_escolha", "TButton");
      for (const auto& b : botoes) botoes_vistos.push_back(ip.eval({b, "cget", "-text"}).text());
      for (const auto& l : da_classe(ip, ".mv_escolha", "TLabel")) {
        const std::string t = ip.eval({l, "cget", "-text"}).text();
        // Labels with empty text are skipped, so texto_visto ends as a label that carries text.
        if (!t.empty()) texto_visto = t;
      }
      const std::string acao = c.acao;
      ip.eval({"focus", "-force", ".mv_escolha"});
      if (acao == "enter" || acao == "escape") {
        ip.eval({"event", "generate", ".mv_escolha", "<KeyPress>", "-keysym",
                 acao == "enter" ? "Return" : "Escape"});
      } else if (acao == "destruir") {
        ip.eval({"destroy", ".mv_escolha"});
      } else {
        for (const auto& b : botoes) {
          if (ip.eval({b, "cget", "-text"}).text() == acao) ip.eval({b, "invoke"});
        }
      }
    };
    vigia = tk::Timer(ip, 10, olhar);
    // The 0 after the captions is the default index that Enter answers.
    const int r = dialogos.choose(tk::Icon::warning, "Alteracoes [x]",
                                  "Salvar as alteracoes no modelo '$a {b}'?",
                                  {"Salvar", "Descartar", "Cancelar"}, 0, ".");
    EXPECT_EQ(r, c.esperado) << c.acao;
    // Captions are sorted, so only the set of buttons is checked, not their widget order.
    std::sort(botoes_vistos.begin(), botoes_vistos.end());
    EXPECT_EQ(botoes_vistos, (std::vector<std::string>{"Cancelar", "Descartar", "Salvar"}));
    EXPECT_EQ(texto_visto, "Salvar as alteracoes no modelo '$a {b}'?");
    EXPECT_FALSE(ip.eval({"winfo", "exists", ".mv_escolha"}).to_bool());
  }
  EXPECT_TRUE(tk_teste::erros_de_fundo().empty());
}

// A whole path typed into the file dialog, blanks and all, is one name; and the dialog's refusal of
// a name that does not exist speaks the catalogue's language.
TEST(TkDialogs, NomeDigitadoComEspacosChegaInteiro) {
#ifdef _WIN32
  GTEST_SKIP() << "No Windows o dialogo de arquivos e o do sistema";
#endif
  auto& ip = tk_teste::interp();
  // The two msgcat keys differ only by a double space. With the "pt" catalogue loaded, both must
  // translate to the same text, so the dialog's refusal reads alike whichever spelling it uses.
  tk::idioma_dos_dialogos(ip, "pt");
  EXPECT_EQ(ip.eval({"namespace", "eval", "::tk",
                     tk::TclObj::list({"::msgcat::mc", "File \"%1$s\"  does not exist.", "x"})})
                .text(),
            ip.eval({"namespace", "eval", "::tk",
                     tk::TclObj::list({"::msgcat::mc", "File \"%1$s\" does not exist.", "x"})})
                .text());
  // The folder and file names carry spaces, braces and $, so the typed path is one name only if
  // nothing splits or substitutes it.
  const auto pasta = std::filesystem::temp_directory_path() / "marvessa dialogo {a} $b";
  std::filesystem::create_directories(pasta);
  const std::string foto = (pasta / "foto da loja.jpg").string();
  std::ofstream(foto) << "x";
  std::function<void()> digitar;
  tk::Timer vigia;
  digitar = [&] {
    if (!ip.eval({"winfo", "ismapped", ".__tk_filedialog"}).to_bool()) {
      vigia = tk::Timer(ip, 10, digitar);
      return;
    }
    // The file dialog stores its entry's widget path in this array element. The full path is typed
    // there, and ActivateEnt is called to accept it.
    const tk::TclObj entrada = ip.eval({"set", "::tk::dialog::file::__tk_filedialog(ent)"});
    ip.eval({entrada, "delete", 0, "end"});
    ip.eval({entrada, "insert", 0, foto});
    ip.eval({"::tk::dialog::file::ActivateEnt", ".__tk_filedialog"});
  };
  vigia = tk::Timer(ip, 10, digitar);
  tk::TkDialogs dialogos(ip);
  // open_files must return exactly the one full path typed, spaces and all.
  EXPECT_EQ(dialogos.open_files("Arquivos", {{"Imagens", {".jpg"}}}, "."),
            std::vector<std::string>{foto});
  std::filesystem::remove_all(pasta);
  EXPECT_TRUE(tk_teste::erros_de_fundo().empty());
}

}  // namespace
