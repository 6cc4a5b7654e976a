// Reading a CSV spreadsheet: encoding and separator found, fields split by libcsv (quotes, doubled
// quotes, separators and line breaks inside quotes as RFC 4180 has them), rows stored compactly.
#include "engine/texto/planilha.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/caracteres.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

using plataforma::ErroFalha;
using plataforma::Falha;
using plataforma::TipoFalha;

void acrescentar_utf8(std::string& saida, char32_t c) {
  if (c < 0x80) {
    saida.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    saida.push_back(static_cast<char>(0xC0 | (c >> 6)));
    saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    saida.push_back(static_cast<char>(0xE0 | (c >> 12)));
    saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    saida.push_back(static_cast<char>(0xF0 | (c >> 18)));
    saida.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool utf8_valido(std::string_view t) {
  for (std::size_t pos = 0; pos < t.size();) {
    if (!proximo_caractere(t, pos)) return false;
  }
  return true;
}

// Blanks inside a cell are kept; only the space character counts as padding around an unquoted
// one, so a tab separator is never eaten as padding.
int eh_espaco(unsigned char c) {
  return c == CSV_SPACE ? 1 : 0;
}

// Collects libcsv's fields into the compact table.
struct Coleta {
  Planilha* planilha = nullptr;
  std::vector<std::string>* colunas = nullptr;
  std::string* dados = nullptr;
  std::vector<std::uint32_t>* fins = nullptr;
  std::vector<std::string> linha;  // the row being read
  bool cabecalho_lido = false;
  std::size_t numero_linha = 0;  // rows kept after the header
  bool grande_demais = false;

  void campo(const char* p, std::size_t n) { linha.emplace_back(p ? p : "", p ? n : 0); }

  void fim_de_linha() {
    const bool vazia =
        std::all_of(linha.begin(), linha.end(), [](const std::string& c) { return c.empty(); });
    if (vazia) {  // a blank row, or one of separators only
      linha.clear();
      return;
    }
    if (!cabecalho_lido) {
      for (auto& c : linha) colunas->push_back(aparar(c));
      cabecalho_lido = true;
      linha.clear();
      return;
    }
    ++numero_linha;
    if (linha.size() < colunas->size()) {
      if (planilha->linhas_curtas++ == 0) planilha->primeira_linha_curta = numero_linha;
    }
    for (std::size_t c = 0; c < colunas->size(); ++c) {
      if (c < linha.size()) dados->append(linha[c]);
      if (dados->size() > std::numeric_limits<std::uint32_t>::max()) grande_demais = true;
      fins->push_back(static_cast<std::uint32_t>(dados->size()));
    }
    linha.clear();
  }
};

void ao_campo(void* p, std::size_t n, void* dados) {
  static_cast<Coleta*>(dados)->campo(static_cast<const char*>(p), n);
}

void ao_fim(int, void* dados) {
  static_cast<Coleta*>(dados)->fim_de_linha();
}

// The first line with something on it, line breaks inside quotes passed over, for the separator
// count.
std::string_view primeira_linha(std::string_view t) {
  while (!t.empty() && (t.front() == '\n' || t.front() == '\r')) t.remove_prefix(1);
  bool aspas = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '"') aspas = !aspas;
    if (!aspas && (t[i] == '\n' || t[i] == '\r')) return t.substr(0, i);
  }
  return t;
}

std::string ler_bytes(const std::string& caminho) {
  const auto fs_caminho = plataforma::caminho_fs(caminho);
  const plataforma::EstadoArquivo estado = plataforma::examinar_arquivo(fs_caminho);
  if (!estado.legivel()) {
    Falha f{TipoFalha::planilha_ilegivel, caminho};
    f.sistema = estado.causa();
    if (estado.tipo == plataforma::TipoArquivo::ausente) {
      f.sistema = {plataforma::MotivoSistema::nao_encontrado, ""};
    }
    throw ErroFalha(std::move(f));
  }
  std::ifstream in(fs_caminho, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Falha f{TipoFalha::planilha_ilegivel, caminho};
    f.sistema = {plataforma::MotivoSistema::erro_de_leitura, ""};
    throw ErroFalha(std::move(f));
  }
  return bytes;
}

}  // namespace

std::string_view Planilha::celula(std::size_t linha, std::size_t coluna) const {
  const std::size_t n = colunas_.size();
  if (coluna >= n || linha >= linhas()) return {};
  const std::size_t k = linha * n + coluna;
  const std::size_t inicio = k == 0 ? 0 : fins_[k - 1];
  return std::string_view(dados_).substr(inicio, fins_[k] - inicio);
}

std::optional<std::size_t> Planilha::coluna(std::string_view nome) const {
  for (std::size_t c = 0; c < colunas_.size(); ++c) {
    if (colunas_[c] == nome) return c;
  }
  return std::nullopt;
}

char detectar_separador(std::string_view linha) {
  constexpr std::array<char, 3> CANDIDATOS = {';', '\t', ','};  // order breaks ties
  std::array<int, 3> contagem{};
  bool aspas = false;
  for (char c : linha) {
    if (c == '"') aspas = !aspas;
    if (aspas) continue;
    for (std::size_t k = 0; k < CANDIDATOS.size(); ++k) contagem[k] += c == CANDIDATOS[k];
  }
  std::size_t melhor = 2;
  for (std::size_t k = 0; k < CANDIDATOS.size(); ++k) {
    if (contagem[k] > contagem[melhor] || (contagem[k] == contagem[melhor] && k < melhor)) {
      melhor = k;
    }
  }
  return contagem[melhor] > 0 ? CANDIDATOS[melhor] : ',';
}

std::string de_windows_1252(std::string_view bytes) {
  std::string saida;
  saida.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char b : bytes) {
    acrescentar_utf8(saida, de_byte_1252(b));
  }
  return saida;
}

std::string de_utf16(std::string_view bytes, bool big_endian) {
  constexpr char32_t TROCA = 0xFFFD;
  auto unidade = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8) | b : (b << 8) | a;
  };
  std::string saida;
  saida.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unidade(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t v = unidade(i + 2);
      if (v >= 0xDC00 && v < 0xE000) {
        acrescentar_utf8(saida, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 2;
        continue;
      }
    }
    acrescentar_utf8(saida, u >= 0xD800 && u < 0xE000 ? TROCA : u);
  }
  if (i < bytes.size()) acrescentar_utf8(saida, TROCA);
  return saida;
}

Planilha planilha_de_bytes(std::string bytes, const std::string& caminho) {
  Planilha p;
  p.caminho = caminho;
  std::string_view corpo(bytes);
  constexpr std::string_view BOM = "\xEF\xBB\xBF";
  // What spreadsheet programs save as "Unicode text": UTF-16 after its byte order mark.
  constexpr std::string_view BOM_16LE = "\xFF\xFE";
  constexpr std::string_view BOM_16BE = "\xFE\xFF";
  if (corpo.starts_with(BOM)) corpo.remove_prefix(BOM.size());
  std::string convertido;
  if (corpo.starts_with(BOM_16LE) || corpo.starts_with(BOM_16BE)) {
    const bool be = corpo.starts_with(BOM_16BE);
    convertido = de_utf16(corpo.substr(2), be);
    corpo = convertido;
    p.codificacao = be ? CodificacaoPlanilha::utf16be : CodificacaoPlanilha::utf16le;
  } else if (!utf8_valido(corpo)) {
    // Not UTF-8: what spreadsheet programs save as "CSV" on Windows.
    convertido = de_windows_1252(corpo);
    corpo = convertido;
    p.codificacao = CodificacaoPlanilha::windows_1252;
  }
  p.separador = detectar_separador(primeira_linha(corpo));

  csv_parser parser;
  // Not strict: a stray quote inside an unquoted cell is taken as text, as spreadsheet programs do.
  if (csv_init(&parser, 0) != 0) {
    throw ErroFalha(Falha{TipoFalha::planilha_ilegivel, caminho, "csv_init"});
  }
  std::unique_ptr<csv_parser, decltype(&csv_free)> dono(&parser, &csv_free);
  csv_set_delim(&parser, static_cast<unsigned char>(p.separador));
  csv_set_space_func(&parser, eh_espaco);
  Coleta coleta;
  coleta.planilha = &p;
  coleta.colunas = &p.colunas_;
  coleta.dados = &p.dados_;
  coleta.fins = &p.fins_;
  const std::size_t lidos =
      csv_parse(&parser, corpo.data(), corpo.size(), ao_campo, ao_fim, &coleta);
  // A quote still open at the end would take the rest of the file into one cell: refused. libcsv
  // tells it only in strict mode, so its state is read here (2: a field begun).
  constexpr int CAMPO_COMECADO = 2;
  const bool aberta = parser.pstate == CAMPO_COMECADO && parser.quoted;
  if (lidos != corpo.size() || aberta || csv_fini(&parser, ao_campo, ao_fim, &coleta) != 0) {
    Falha f{TipoFalha::planilha_invalida, caminho};
    f.numero = static_cast<std::int64_t>(coleta.numero_linha) + 1;
    throw ErroFalha(std::move(f));
  }
  if (coleta.grande_demais) {
    throw ErroFalha(Falha{TipoFalha::planilha_ilegivel, caminho, "> 4 GB"});
  }
  if (p.colunas_.empty()) throw ErroFalha(Falha{TipoFalha::planilha_vazia, caminho});
  p.dados_.shrink_to_fit();
  p.fins_.shrink_to_fit();
  return p;
}

Planilha ler_planilha(const std::string& caminho) {
  return planilha_de_bytes(ler_bytes(caminho), caminho);
}

}  // namespace engine
