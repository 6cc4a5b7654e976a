// Validation of a run's areas and the text of its confirmation.
#include "logica/textos_lote.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/caracteres.h"
#include "engine/nomes.h"
#include "logica/falhas_texto.h"

namespace logica {

namespace {

// printf into a std::string; our texts are short, but names and paths have no fixed length.
template <typename... Args>
std::string formatar(const char* molde, Args... args) {
  // The first attempt writes into 256 bytes; snprintf returns the length the whole text needs, so
  // when that does not fit the buffer grows to n + 1 (room for the terminator) and the text is
  // written again.
  std::vector<char> buf(256);
  const int n = std::snprintf(buf.data(), buf.size(), molde, args...);
  // A negative result is an encoding failure; the template itself is returned as the text.
  if (n < 0) return molde;
  if (static_cast<std::size_t>(n) >= buf.size()) {
    buf.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), molde, args...);
  }
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

// Pixels as whole megapixels, halves to even ("%.0f" leaves that to the C library, which differs).
long long megapixels(std::int64_t pixels) {
  // With the default rounding mode nearbyint takes halves to even: 24,500,000 pixels gives 24 and
  // 25,500,000 gives 26.
  return static_cast<long long>(std::nearbyint(static_cast<double>(pixels) / 1'000'000));
}

// The separator goes only between items: an empty list gives "" and a single item comes back as it
// is.
std::string juntar(const std::vector<std::string>& partes, std::string_view sep) {
  std::string s;
  for (std::size_t i = 0; i < partes.size(); ++i) {
    if (i > 0) s += sep;
    s += partes[i];
  }
  return s;
}

}  // namespace

std::string validar_geracao(const std::vector<std::string>& mockups,
                            const std::vector<engine::Area>& slots) {
  // The checks run in a fixed order, the mockups, then the areas, then each area in list order,
  // and the first failure is the only reason returned.
  if (mockups.empty()) return "Selecione mockups (Pasta ou Arquivos).";
  if (slots.empty()) return "Desenhe pelo menos uma area.";
  for (const engine::Area& a : slots) {
    const bool tem_caminho = !a.fonte().empty();
    // A fixed area passes with a default source or a non-empty per-mockup map; a text area needs
    // its text settings and a column whatever its source; every other type needs a source.
    if (a.tipo == engine::TipoArea::fixo) {
      const bool tem_por_mockup = a.por_mockup && !a.por_mockup->empty();
      if (!tem_caminho && !tem_por_mockup) {
        return formatar("A area '%s' nao tem logo (nem padrao nem por mockup).", a.nome.c_str());
      }
    } else if (a.tipo == engine::TipoArea::texto) {
      if (!a.texto || a.texto->coluna.empty()) {
        return formatar("A area de texto '%s' nao tem coluna da planilha.", a.nome.c_str());
      }
    } else if (!tem_caminho) {
      return formatar("A area '%s' nao tem imagem/pasta.", a.nome.c_str());
    }
  }
  // The empty text means the run may start, which is what preparar_rodada tests for.
  return "";
}

std::string texto_nada_pra_gerar(const engine::RelatorioLote& r) {
  // The reasons are tried in a fixed order and the first one that holds is the text; when none
  // holds the general text about art folders is used.
  if (r.mockups_ok <= 0) {
    return "Nao deu pra montar nenhuma imagem.\nNenhum mockup foi encontrado: confira os caminhos "
           "dos mockups.";
  }
  if (r.sem_area_util) {
    return "Nao deu pra montar nenhuma imagem.\nNenhuma area aplica nada: confira as caixas, as "
           "larguras e os tipos das areas.";
  }
  if (r.planilha_sem_linhas) {
    return "Nao deu pra montar nenhuma imagem.\nA planilha so tem o cabecalho: nenhuma linha pra "
           "gerar.";
  }
  if (!r.pastas_sem_artes.empty()) {
    // Only the first folder without artwork is named, even when the report lists several.
    const auto& [pasta, causa] = r.pastas_sem_artes.front();
    const std::string nome = "A pasta de artes '" + engine::para_log(pasta) + "'";
    // No system cause means the folder was read and simply had no images; any other cause is put
    // in words after the folder's name.
    if (causa.motivo == plataforma::MotivoSistema::nenhum) {
      return "Nao deu pra montar nenhuma imagem.\n" + nome + " nao tem imagens.";
    }
    return "Nao deu pra montar nenhuma imagem.\n" + nome + ": " + texto_causa(causa) + ".";
  }
  return std::string(TEXTO_NADA_PRA_GERAR);
}

std::string texto_logo_ausente(const std::string& caminho, const plataforma::CausaSistema& causa) {
  // A missing file and no cause at all share the plain "not found" text; any other cause, such as
  // a folder at the path, gets the "cannot be used" text with its reason.
  if (causa.motivo != plataforma::MotivoSistema::nenhum &&
      causa.motivo != plataforma::MotivoSistema::nao_encontrado) {
    return "Logo nao pode ser usado (" + texto_causa(causa) +
           "), as imagens saem sem ele: " + engine::para_log(caminho);
  }
  return "Logo nao encontrado, as imagens saem sem ele: " + engine::para_log(caminho);
}

std::string texto_area_inerte(const engine::AreaInerte& a) {
  const char* porque = "";
  // Each kind of inert area gets its reason; a value outside these four leaves the reason empty.
  switch (a.porque) {
    case engine::Inercia::caixa_vazia:
      porque = "a caixa nao tem largura ou altura";
      break;
    case engine::Inercia::caixa_invertida:
      porque = "a caixa esta invertida (x0 > x1 ou y0 > y1)";
      break;
    case engine::Inercia::largura:
      porque = "a largura (larg) nao e positiva";
      break;
    case engine::Inercia::tipo_desconhecido:
      porque = "o tipo da area e desconhecido";
      break;
  }
  return formatar("a area '%s' nao aplica nada: %s", engine::para_log(a.nome).c_str(), porque);
}

std::string Confirmacao::sem_pergunta() const {
  if (avisos.empty()) return resumo;
  return resumo + "\n\nATENCAO:\n" + juntar(avisos, "\n");
}

// The question is the text without the question plus "Continuar?", so both forms always carry the
// same summary and warnings.
std::string Confirmacao::mensagem() const {
  return sem_pergunta() + "\n\nContinuar?";
}

Confirmacao montar_confirmacao(const engine::RelatorioLote& r, const std::string& saida,
                               const std::string& formato, int qualidade, int lado_maior) {
  Confirmacao c;
  // The format is upper-cased for display only; the comparison with the WebP extension uses the
  // text as it was given.
  const std::string fmt_maiusculo = engine::maiusculas_ascii(formato);
  std::string linha_formato =
      formatar("Formato: %s (qualidade %d", fmt_maiusculo.c_str(), qualidade);
  if (formato == engine::extensao(engine::FormatoSaida::webp) &&
      engine::webp_sem_perdas(qualidade)) {
    linha_formato += ", sem perdas";
  }
  linha_formato += ")";
  if (lado_maior != engine::LADO_MAIOR_ORIGINAL) {
    linha_formato +=
        formatar("\nTamanho: %d px no lado maior (fotos menores ficam como sao)", lado_maior);
  }
  // The summary is, in order: the image count, mockups times artworks (or spreadsheet rows when
  // the plan goes by rows), the folder, and the format line with its size line.
  c.resumo = juntar(
      {formatar("Vou gerar %lld imagem(ns).", static_cast<long long>(r.total)),
       r.por_linhas ? formatar("%d mockup(s) x %d linha(s) da planilha por mockup.", r.mockups_ok,
                               r.n_por_arte)
                    : formatar("%d mockup(s) x %d arte(s) por mockup.", r.mockups_ok, r.n_por_arte),
       "Pasta: " + saida, linha_formato},
      "\n");

  if (!r.mockups_faltando.empty()) {
    // At most four missing mockups are named while the count gives all of them: with six missing
    // the line says 6 and lists the first four.
    const std::size_t n = std::min<std::size_t>(r.mockups_faltando.size(), 4);
    const std::vector<std::string> primeiros(r.mockups_faltando.begin(),
                                             r.mockups_faltando.begin() + static_cast<long>(n));
    c.avisos.push_back(formatar("- %d mockup(s) nao encontrado(s), pulando: %s",
                                static_cast<int>(r.mockups_faltando.size()),
                                juntar(primeiros, ", ").c_str()));
  }
  if (!r.desiguais.empty()) {
    std::vector<std::string> itens;
    for (const auto& [nome, n] : r.desiguais)
      itens.push_back(formatar("%s tem %d", nome.c_str(), n));
    c.avisos.push_back(
        formatar("- Pastas de arte com quantidades diferentes (%s).\n"
                 "  So %d de cada serao usadas; as artes extras ficam de FORA.",
                 juntar(itens, ", ").c_str(), r.n_por_arte));
  }
  // An output that will be reduced wins over the high-resolution warning, so at most one of the
  // two appears; maior_mp is compared in pixels and only divided for display.
  if (r.reduz_saida) {
    c.avisos.push_back(
        formatar("- Mockup muito grande (%lld MP). Pra nao estourar a memoria, a saida\n"
                 "  sera reduzida pra ~%lld MP (a qualidade continua otima pra mockup).",
                 megapixels(r.maior_mp), megapixels(r.saida_mp)));
  } else if (r.maior_mp >= ALTA_RESOLUCAO_MP) {
    c.avisos.push_back(
        formatar("- Mockup em alta resolucao (%lld MP): cada imagem gerada pesa bastante\n"
                 "  e o lote pode ficar lento. Considere reduzir a resolucao dos mockups.",
                 megapixels(r.maior_mp)));
  }
  for (const std::string& logo : r.logos_faltando) {
    // A logo with no recorded cause gets an empty cause, which gives the plain "not found"
    // wording.
    const auto causa = r.causas_logos.find(logo);
    c.avisos.push_back("- " + texto_logo_ausente(logo, causa == r.causas_logos.end()
                                                           ? plataforma::CausaSistema{}
                                                           : causa->second));
  }
  for (const engine::AreaInerte& a : r.areas_inertes)
    c.avisos.push_back("- " + texto_area_inerte(a));
  if (r.linhas_fora > 0) {
    std::vector<std::string> nomes;
    for (const std::string& n : r.nomes_fora) nomes.push_back(engine::para_log(n));
    // "..." is added when more rows are left out than have names listed: 5 rows with 3 names gives
    // "a, b, c, ...".
    if (r.linhas_fora > static_cast<int>(nomes.size())) nomes.push_back("...");
    c.avisos.push_back(
        formatar("- %d linha(s) da planilha NAO vao virar imagem (da linha %d em diante: %s):\n"
                 "  a pasta de artes '%s' so tem %d arte(s). Elas contam como nao feitas.",
                 r.linhas_fora, r.primeira_linha_fora, juntar(nomes, ", ").c_str(),
                 engine::para_log(r.pasta_curta).c_str(), r.artes_na_pasta_curta));
  }
  for (const engine::AreaForaDaFoto& a : r.areas_fora) {
    c.avisos.push_back(formatar(
        "- A area '%s' fica toda fora da foto '%s': as imagens dessa foto nao serao feitas.",
        engine::para_log(a.area).c_str(), engine::para_log(a.foto).c_str()));
  }
  if (r.saida_nas_entradas) {
    c.avisos.push_back(
        "- A pasta de saida e uma pasta de fotos ou de artes do lote: os mockups prontos vao "
        "ficar junto das fotos.\n  Nenhuma foto ou arte e trocada: um nome igual ganha (2), "
        "(3)...");
  }
  if (r.linhas_com_vazias > 0) {
    c.avisos.push_back(
        formatar("- %d linha(s) da planilha tem celulas vazias nas colunas usadas:\n"
                 "  nessas imagens o texto fica vazio.",
                 r.linhas_com_vazias));
  }
  return c;
}

// The whole plan is mockups times per-mockup images; Parte::imagens gives this process's share of
// it.
std::string texto_parte(const engine::Parte& parte, long long mockups, long long por_mockup) {
  return formatar("Parte %d de %d do lote: %lld das %lld imagens ficam com este processo.", parte.k,
                  parte.n, parte.imagens(mockups, por_mockup), mockups * por_mockup);
}

void acrescentar_nomes(Confirmacao& c, const engine::PrevisaoNomes& p, bool pular_existentes) {
  // The renamed count joins the summary, not the warnings, since no finished work is lost to it.
  if (p.renomeados > 0) {
    c.resumo += formatar(
        "\nNomes repetidos: %d imagem(ns) ganham (2), (3)... no nome, pra nao sobrescrever outra.",
        p.renomeados);
  }
  // Existing images are one line of the summary when they will be skipped; otherwise they become
  // the warning placed before all the others.
  if (pular_existentes && p.ja_existem > 0) {
    c.resumo += formatar("\nJa existem: %d imagem(ns) serao puladas.", p.ja_existem);
  } else if (p.ja_existem > 0) {
    // First: of the warnings, this is the one that loses finished work.
    c.avisos.insert(
        c.avisos.begin(),
        formatar("- %d imagem(ns) deste lote ja existem na pasta com o mesmo nome e serao "
                 "trocadas.\n  (marque 'Pular arquivos que ja existem' pra continuar um lote)",
                 p.ja_existem));
  }
}

}  // namespace logica
