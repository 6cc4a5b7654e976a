// The output folder's images, their order, and the CSV list's bytes.
#include "logica/resultados.h"

#include <algorithm>
#include <filesystem>

#include "engine/area.h"
#include "engine/caracteres.h"
#include "plataforma/plataforma.h"

namespace logica {

namespace fs = std::filesystem;

namespace {

// The last path component, turned back into UTF-8 text.
std::string nome_de(const std::string& caminho) {
  return plataforma::texto_utf8(plataforma::caminho_fs(caminho).filename());
}

void andar(const fs::path& pasta, std::vector<std::string>& saida, bool raiz) {
  std::error_code ec;
  fs::directory_iterator it(pasta, ec);
  // A folder that cannot be listed adds nothing, and no error is raised.
  if (ec) return;
  std::vector<fs::path> subpastas;
  // On an error, `increment` turns the iterator into the end iterator, so listing stops with what
  // was already gathered.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& e = *it;
    std::error_code ec_tipo;
    // `is_directory` follows links, so a link to a folder enters here and is dropped by
    // `is_symlink`. A link to an image file goes to the other branch and is listed.
    if (e.is_directory(ec_tipo)) {
      // The folder's proof sheet holds pages of its images, not more images.
      const bool prova =
          raiz && e.path().filename() == plataforma::caminho_fs(std::string(PASTA_DA_PROVA));
      if (!e.is_symlink(ec_tipo) && !prova) subpastas.push_back(e.path());
    } else if (engine::eh_imagem(plataforma::texto_utf8(e.path().filename()))) {
      saida.push_back(plataforma::texto_utf8(e.path()));
    }
  }
  // Sub-folders go after the whole loop, which puts a folder's files before those of its
  // sub-folders.
  for (const auto& sub : subpastas) andar(sub, saida, false);
}

// A CSV field, quoted only where a reader would otherwise split it.
std::string campo_csv(std::string_view texto, char separador) {
  // The trailing '\0' ends the set, because `find_first_of` reads the array as a C string.
  const char especiais[] = {separador, '"', '\r', '\n', '\0'};
  if (texto.find_first_of(especiais) == std::string_view::npos) return std::string(texto);
  std::string s = "\"";
  for (char c : texto) {
    // A quote inside is doubled: a"b is written as "a""b".
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

}  // namespace

std::vector<std::string> _imagens_da_pasta(const std::string& pasta) {
  std::vector<std::string> saida;
  std::error_code ec;
  const fs::path p = plataforma::caminho_fs(pasta);
  // `is_directory` with `ec` gives false on error instead of throwing.
  if (pasta.empty() || !fs::is_directory(p, ec)) return saida;
  andar(p, saida, true);
  return saida;
}

std::string pasta_dos_resultados(const std::string& campo, const std::string& padrao) {
  // Trimming happens after the choice, so a field of blanks gives "" rather than `padrao`.
  return engine::aparar(campo.empty() ? padrao : campo);
}

std::vector<std::string> lista_resultados(const std::string& pasta) {
  struct Item {
    std::string chave, caminho;
  };
  std::vector<Item> itens;
  for (auto& c : _imagens_da_pasta(pasta))
    itens.push_back({engine::minusculas(nome_de(c)), std::move(c)});
  std::stable_sort(itens.begin(), itens.end(),
                   [](const Item& a, const Item& b) { return a.chave < b.chave; });
  std::vector<std::string> saida;
  for (auto& i : itens) saida.push_back(std::move(i.caminho));
  return saida;
}

std::optional<std::string> mais_recente(const std::vector<std::string>& imagens) {
  std::optional<std::string> melhor;
  fs::file_time_type quando{};
  for (const auto& c : imagens) {
    std::error_code ec;
    const auto t = fs::last_write_time(plataforma::caminho_fs(c), ec);
    if (ec) continue;
    // The strict > keeps the first of equal times. Files whose time cannot be read were skipped
    // above.
    if (!melhor || t > quando) {
      melhor = c;
      quando = t;
    }
  }
  return melhor;
}

std::string nome_na_galeria(std::string_view nome) {
  std::size_t pos = 0;
  std::size_t corte = 0;  // byte where the 24th character ends
  int n = 0;
  while (pos < nome.size()) {
    engine::proximo_caractere(nome, pos);
    // Characters are counted with `proximo_caractere`, so a multi-byte letter counts once.
    if (++n == 24) corte = pos;
  }
  // 26 characters are kept whole; 27 become the first 24 plus "...", which is 27 again.
  if (n <= 26) return std::string(nome);
  return std::string(nome.substr(0, corte)) + "...";
}

ArteNumero separar_arte_numero(std::string_view arquivo) {
  // The extension starts at the last dot, unless only dots stand before it.
  std::string_view base = arquivo;
  const std::size_t ponto = arquivo.rfind('.');
  // "..png" and ".bashrc" have only dots before their last dot and keep their whole name; "logo
  // 12.png" gives "logo 12".
  if (ponto != std::string_view::npos && arquivo.find_first_not_of('.') < ponto)
    base = arquivo.substr(0, ponto);
  const std::size_t branco = base.rfind(' ');
  // No blank, or a blank at the very end, means there is no number.
  if (branco == std::string_view::npos || branco + 1 == base.size()) return {std::string(base), ""};
  const std::string_view fim = base.substr(branco + 1);
  for (std::size_t pos = 0; pos < fim.size();) {
    const auto c = engine::proximo_caractere(fim, pos);
    // A byte that is not a valid character, or any non-digit, cancels the split.
    if (!c || !engine::eh_digito(*c)) return {std::string(base), ""};
  }
  // "Camisa 12" gives {"Camisa", "12"}.
  return {std::string(base.substr(0, branco)), std::string(fim)};
}

std::string texto_csv(const std::vector<std::string>& imagens, char separador) {
  const std::string sep(1, separador);
  // The literal is split so that the hex escape of the byte-order mark cannot swallow the "a" of
  // "arquivo", which is also a hex digit.
  std::string s =
      "\xEF\xBB\xBF"
      "arquivo" +
      sep + "arte" + sep + "numero\r\n";
  for (const auto& c : imagens) {
    const std::string arquivo = nome_de(c);
    const ArteNumero an = separar_arte_numero(arquivo);
    s += campo_csv(arquivo, separador) + sep + campo_csv(an.arte, separador) + sep +
         campo_csv(an.numero, separador) + "\r\n";
  }
  return s;
}

char separador_csv(const std::optional<std::string>& lista_do_sistema) {
  // Only a separator a spreadsheet reader splits on by itself: a locale may name any text.
  if (lista_do_sistema && lista_do_sistema->size() == 1) {
    const char c = lista_do_sistema->front();
    if (c == ';' || c == ',' || c == '\t' || c == '|') return c;
  }
  // No usable system separator: the comma.
  return ',';
}

}  // namespace logica
