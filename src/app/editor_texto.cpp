// The spreadsheet row of the area section and the fields of a text area: column, font, colours,
// outline, alignment and upper case.
#include <algorithm>

#include "app/painel_areas.h"
#include "engine/area.h"
#include "engine/caracteres.h"

namespace app {

namespace {

// As in TIPOS_ARQ, upper-case patterns are listed beside the lower-case ones. Plain .txt files are
// also offered as spreadsheets.
const std::vector<tk::FileType> TIPOS_CSV = {{"Planilhas CSV", {"*.csv", "*.CSV", "*.txt"}},
                                             {"Todos os arquivos", {"*"}}};
const std::vector<tk::FileType> TIPOS_FONTE = {{"Fontes", {"*.ttf", "*.otf", "*.TTF", "*.OTF"}},
                                               {"Todos os arquivos", {"*"}}};

// Any value other than esquerda or direita maps to "centro". The words match the radiobutton
// values and the parsing in _editar_texto.
const char* texto_alinhamento(engine::Alinhamento a) {
  return a == engine::Alinhamento::esquerda  ? "esquerda"
         : a == engine::Alinhamento::direita ? "direita"
                                             : "centro";
}

}  // namespace

// The user sees 1-based row numbers while planilha counts from 0. Hence the -1 when a row is
// chosen and the +1 in _mostrar_planilha.
void PainelAreas::_construir_planilha(const tk::Widget& pai) {
  e_linha = tk::Var(ctx_.interp, 1);
  e_coluna_nome = tk::Var(ctx_.interp, "");
  auto l = pai.child("ttk::frame");
  l.pack({"-fill", "x", "-pady", ui::par(ctx_, 4, 0)});
  ui::botao(l, "Planilha...", cmd_([this] { _escolher_planilha(); })).pack({"-side", "left"});
  lbl_planilha = l.child("ttk::label", {"-text", "(nenhuma)"});
  lbl_planilha.pack({"-side", "left", "-padx", ctx_.px(6)});
  auto l2 = pai.child("ttk::frame");
  l2.pack({"-fill", "x", "-pady", ctx_.px(2)});
  l2.child("ttk::label", {"-text", "Linha:"}).pack({"-side", "left"});
  // Shared by the spinbox arrows and Return. It does nothing without a spreadsheet, and text that
  // is not an integer makes to_int throw, so it is ignored. For example, typing 3 shows row index
  // 2.
  const auto& trocar_linha = cmd_([this] {
    if (!planilha) return;
    try {
      planilha->mostrar_linha(static_cast<int>(e_linha.to_int()) - 1);
    } catch (const tk::TclError&) {
    }
  });
  // The range starts at 1..1; _mostrar_planilha widens -to to the row count.
  spin_linha = l2.child("ttk::spinbox", {"-from", 1, "-to", 1, "-width", 5, "-textvariable",
                                         e_linha, "-command", trocar_linha});
  spin_linha.pack({"-side", "left", "-padx", ctx_.px(4)});
  spin_linha.bind("<Return>", trocar_linha);
  lbl_linhas = l2.child("ttk::label", {"-text", "de 0"});
  lbl_linhas.pack({"-side", "left"});
  l2.child("ttk::label", {"-text", "Nome das imagens:"})
      .pack({"-side", "left", "-padx", ctx_.px(8)});
  // Being readonly, only listed columns can be picked. The choice reaches planilha->coluna_nome
  // only on <<ComboboxSelected>>.
  cb_coluna_nome = l2.child("ttk::combobox",
                            {"-textvariable", e_coluna_nome, "-width", 12, "-state", "readonly"});
  cb_coluna_nome.pack({"-side", "left"});
  cb_coluna_nome.bind("<<ComboboxSelected>>", cmd_([this] {
                        if (planilha) planilha->coluna_nome = e_coluna_nome.text();
                      }));
}

// The variables are created first because the widgets below bind to them by name.
void PainelAreas::_construir_editor_texto() {
  e_coluna = tk::Var(ctx_.interp, "");
  e_fonte_texto = tk::Var(ctx_.interp, "");
  e_cor = tk::Var(ctx_.interp, "#000000");
  e_contorno = tk::Var(ctx_.interp, 0.0);
  e_cor_contorno = tk::Var(ctx_.interp, "#ffffff");
  e_alinhamento = tk::Var(ctx_.interp, "centro");
  e_maiusculas = tk::Var(ctx_.interp, 0);
  // Packed into the editor only while a text area is selected.
  box_texto = box.child("ttk::frame");
  // One command serves every field, so any change re-reads all text fields together in
  // _editar_texto.
  const auto& editar = cmd_([this] { _editar_texto(); });
  auto linha = [this] {
    auto l = box_texto.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ctx_.px(2)});
    return l;
  };
  auto rotulo = [](const tk::Widget& dono, const std::string& texto) {
    dono.child("ttk::label", {"-text", texto, "-width", 8}).pack({"-side", "left"});
  };
  {
    auto l = linha();
    rotulo(l, "Coluna:");
    cb_coluna =
        l.child("ttk::combobox", {"-textvariable", e_coluna, "-width", 14, "-state", "readonly"});
    cb_coluna.pack({"-side", "left"});
    cb_coluna.bind("<<ComboboxSelected>>", editar);
    l.child("ttk::checkbutton",
            {"-text", "MAIUSCULAS", "-variable", e_maiusculas, "-command", editar})
        .pack({"-side", "left", "-padx", ctx_.px(8)});
  }
  {
    auto l = linha();
    rotulo(l, "Fonte:");
    auto entrada = l.child("ttk::entry", {"-textvariable", e_fonte_texto, "-width", 18});
    entrada.pack({"-side", "left", "-fill", "x", "-expand", 1});
    entrada.bind("<Return>", editar);
    entrada.bind("<FocusOut>", editar);
    ui::botao(l, "Arquivo...", cmd_([this] { _escolher_arquivo_fonte(); }))
        .pack({"-side", "left", "-padx", ctx_.px(4)});
  }
  {
    auto l = linha();
    rotulo(l, "Cor:");
    ui::botao(l, "Texto...", cmd_([this] { _escolher_cor(e_cor); })).pack({"-side", "left"});
    l.child("ttk::label", {"-textvariable", e_cor, "-width", 8})
        .pack({"-side", "left", "-padx", ctx_.px(4)});
    ui::botao(l, "Contorno...", cmd_([this] { _escolher_cor(e_cor_contorno); }))
        .pack({"-side", "left"});
    l.child("ttk::label", {"-textvariable", e_cor_contorno, "-width", 8})
        .pack({"-side", "left", "-padx", ctx_.px(4)});
  }
  {
    auto l = linha();
    rotulo(l, "Contorno:");
    // The range 0 to 0.3 matches the clamp in _editar_texto; a typed value outside it is clamped
    // when committed.
    auto spin = l.child("ttk::spinbox", {"-from", 0.0, "-to", 0.3, "-increment", 0.01, "-width", 5,
                                         "-textvariable", e_contorno, "-command", editar});
    spin.pack({"-side", "left"});
    spin.bind("<Return>", editar);
    spin.bind("<FocusOut>", editar);
    l.child("ttk::label", {"-text", "da altura"}).pack({"-side", "left", "-padx", ctx_.px(4)});
  }
  {
    auto l = linha();
    rotulo(l, "Alinhar:");
    // Each radiobutton's value is its shown word, which texto_alinhamento writes and _editar_texto
    // parses.
    for (const char* a : {"esquerda", "centro", "direita"}) {
      l.child("ttk::radiobutton",
              {"-text", a, "-value", a, "-variable", e_alinhamento, "-command", editar})
          .pack({"-side", "left"});
    }
  }
}

// It returns quietly without a spreadsheet or when the dialog gives an empty path. A load error is
// logged and the column check is skipped. On success the label is logged and the areas' columns
// are checked.
void PainelAreas::_escolher_planilha() {
  if (!planilha) return;
  const std::string escolha = ctx_.dialogos().open_file("Planilha (CSV)", TIPOS_CSV, ".");
  if (escolha.empty()) return;
  if (const auto erro = planilha->carregar(escolha)) {
    ctx_.info(*erro + "\n");
    return;
  }
  ctx_.info("Planilha: " + planilha->rotulo() + "\n");
  _conferir_colunas();
}

// conferir returns a message only when something doesn't match the area slots, and that message is
// shown as a warning box.
void PainelAreas::_conferir_colunas() {
  if (!planilha) return;
  if (const auto falta = planilha->conferir(areas_.slots)) {
    ctx_.dialogos().show_warning("Planilha", *falta);
  }
}

// Refreshes the row widgets from planilha. With 0 rows the spinbox still runs to 1 and the label
// reads "de 0". e_linha is written only when its text differs from the current row.
void PainelAreas::_mostrar_planilha() {
  if (!planilha) return;
  lbl_planilha.configure({"-text", planilha->rotulo()});
  const auto n = static_cast<long long>(planilha->linhas());
  spin_linha.configure({"-to", std::max<long long>(1, n)});
  if (e_linha.text() != std::to_string(planilha->linha() + 1)) e_linha.set(planilha->linha() + 1);
  lbl_linhas.configure({"-text", "de " + std::to_string(n)});
  std::vector<tk::TclObj> colunas;
  if (planilha->lida()) {
    for (const auto& c : planilha->lida()->colunas()) colunas.emplace_back(c);
  }
  cb_coluna.configure({"-values", tk::TclObj::list(colunas)});
  cb_coluna_nome.configure({"-values", tk::TclObj::list(colunas)});
  e_coluna_nome.set(planilha->coluna_nome);
}

// linha_fonte and box_texto swap in one slot, packed before the row of the first slider, so
// _sliders must not be empty here. The text fields are filled only for a text area that has texto;
// otherwise they keep their earlier values.
void PainelAreas::_carregar_editor_texto() {
  const engine::Area* s = areas_.selecionada();
  const bool texto = s && s->tipo == engine::TipoArea::texto;
  // The source row (file or folder) and the text fields take the same place in the editor: just
  // above the size slider.
  auto posto = [this](const tk::Widget& w) {
    // A widget counts as packed when winfo manager names a geometry manager.
    return !ctx_.interp.eval({"winfo", "manager", w}).text().empty();
  };
  // -before needs the row frame, which is the scale's parent, not the scale itself.
  const tk::TclObj tamanho = ctx_.interp.eval({"winfo", "parent", _sliders.front()->escala});
  const tk::Widget& mostrar = texto ? box_texto : linha_fonte;
  const tk::Widget& esconder = texto ? linha_fonte : box_texto;
  if (posto(esconder)) ctx_.interp.eval({"pack", "forget", esconder});
  if (!posto(mostrar)) mostrar.pack({"-fill", "x", "-pady", ctx_.px(2), "-before", tamanho});
  if (!texto || !s->texto) return;
  const engine::TextoArea& t = *s->texto;
  e_coluna.set(t.coluna);
  e_fonte_texto.set(t.fonte);
  e_cor.set(t.cor);
  e_contorno.set(t.contorno);
  e_cor_contorno.set(t.cor_contorno);
  e_alinhamento.set(texto_alinhamento(t.alinhamento));
  e_maiusculas.set(t.maiusculas ? 1 : 0);
}

// Skipped while _loading, so filling the editor never writes back. It starts from the area's
// current text settings, or defaults, overwrites them from the variables, and hands the whole
// TextoArea to areas_.editar_texto.
void PainelAreas::_editar_texto() {
  if (_loading) return;
  const engine::Area* s = areas_.selecionada();
  if (!s || s->tipo != engine::TipoArea::texto) return;
  engine::TextoArea t = s->texto.value_or(engine::TextoArea{});
  t.coluna = e_coluna.text();
  t.fonte = engine::aparar(e_fonte_texto.text());
  t.cor = e_cor.text();
  t.cor_contorno = e_cor_contorno.text();
  try {
    // For example, 0.5 is stored as 0.3 and -0.1 as 0.0. A non-number keeps the contorno that t
    // already held.
    t.contorno = std::clamp(e_contorno.to_double(), 0.0, 0.3);
  } catch (const tk::TclError&) {
    // Not a number: the outline stays as it was.
  }
  const std::string a = e_alinhamento.text();
  t.alinhamento = a == "esquerda"  ? engine::Alinhamento::esquerda
                  : a == "direita" ? engine::Alinhamento::direita
                                   : engine::Alinhamento::centro;
  // A value that is not a boolean leaves maiusculas as it was.
  try {
    t.maiusculas = e_maiusculas.to_bool();
  } catch (const tk::TclError&) {
  }
  areas_.editar_texto(t);
}

// Nothing happens without a selected area or when the chooser returns an empty string. Otherwise
// the colour goes into the given variable and all text fields are applied, which _editar_texto
// does only for text areas.
void PainelAreas::_escolher_cor(tk::Var& var) {
  if (!areas_.selecionada()) return;
  const std::string cor =
      ctx_.interp.eval({"tk_chooseColor", "-initialcolor", var.text(), "-parent", "."}).text();
  if (cor.empty()) return;
  var.set(cor);
  _editar_texto();
}

// The chosen path replaces the font entry's text and is applied at once, like a typed font
// followed by Return.
void PainelAreas::_escolher_arquivo_fonte() {
  if (!areas_.selecionada()) return;
  const std::string escolha = ctx_.dialogos().open_file("Arquivo de fonte", TIPOS_FONTE, ".");
  if (escolha.empty()) return;
  e_fonte_texto.set(escolha);
  _editar_texto();
}

}  // namespace app
