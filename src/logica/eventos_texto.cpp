// Batch events worded for the user.
#include "logica/eventos_texto.h"

#include "engine/nomes.h"
#include "logica/avisos_psd_texto.h"
#include "logica/falhas_texto.h"
#include "logica/textos_lote.h"

namespace logica {

namespace {

// Why a photo's outputs are encoded whole, in the user's words ("" for no reason given).
std::string texto_motivo_escrita(engine::MotivoEscrita m) {
  using engine::MotivoEscrita;
  // Each text starts with ": " because it is appended straight after "recodificada" inside the
  // parenthesis. nenhum breaks out to "", which closes the parenthesis with no reason given.
  switch (m) {
    case MotivoEscrita::saida_png:
      return ": saida em PNG";
    case MotivoEscrita::reduzida:
      return ": saida menor que a foto";
    case MotivoEscrita::uma_imagem:
      return ": uma imagem so";
    case MotivoEscrita::desligado:
      return ": copia dos blocos da foto desligada";
    case MotivoEscrita::orientada:
      return ": foto girada pela orientacao EXIF";
    case MotivoEscrita::foto_propria:
      return ": a foto nao permite copiar os blocos";
    case MotivoEscrita::saida_webp:
      return ": saida em WebP";
    case MotivoEscrita::lado_maior:
      return ": saida no tamanho do modelo; copia de blocos e pedacos so no tamanho da foto";
    case MotivoEscrita::nenhum:
      break;
  }
  return "";
}

}  // namespace

// The copy holds the cleaned file name and the worded reason once for every case below. The reason
// is worded for every event, even those whose line never shows it.
std::string texto_evento(const engine::EventoLote& ev) {
  using engine::TipoEvento;
  // File names and reasons come from outside: a line break in a name must not split a log line.
  struct {
    engine::TipoEvento tipo;
    std::string arquivo;
    std::string motivo;
    int numero;
  } e{ev.tipo, engine::para_log(ev.arquivo), engine::para_log(texto_falha(ev.motivo)), ev.numero};
  // Said once, on the image's own line, so nobody looks for the file under its plain name.
  std::string renomeada;
  // A positive numero marks an output that was given a number; sobre_entrada tells which kind of
  // clash caused it. For example, numero 2 with no input clash gives "  (nome repetido no lote:
  // ganhou (2))".
  if (e.numero > 0) {
    renomeada = (ev.sobre_entrada ? "  (o nome e de um arquivo que o lote le: ganhou ("
                                  : "  (nome repetido no lote: ganhou (") +
                std::to_string(e.numero) + "))";
  }
  switch (e.tipo) {
    case TipoEvento::gravada:
      // Only the lines for written, already existing and failed images carry the renaming note.
      return "  ok -> " + e.arquivo + renomeada + "\n";
    case TipoEvento::gravada_sem_fonte:
      return "  !! gravada com quadrados no lugar de letras -> " + e.arquivo + "  (" + e.motivo +
             ")" + renomeada + "\n";
    case TipoEvento::ja_existia:
      return "  ja existe, pulou -> " + e.arquivo + renomeada + "\n";
    case TipoEvento::falhou:
      return "  !! FALHOU (pulei) -> " + e.arquivo + "  (" + e.motivo + ")" + renomeada + "\n";
    case TipoEvento::mockup_ausente:
      return "  !! mockup nao encontrado, pulando -> " + e.arquivo + "\n";
    case TipoEvento::mockup_defeituoso:
      return "  !! mockup com defeito, pulei -> " + e.arquivo + "  (" + e.motivo + ")\n";
    case TipoEvento::blocos_copiados:
      return "  " + e.arquivo +
             ": fora das areas a foto fica igual a original (blocos JPEG copiados)\n";
    case TipoEvento::recodificada:
      return "  " + e.arquivo + ": a foto inteira e gravada de novo (imagem inteira recodificada" +
             texto_motivo_escrita(ev.escrita) + ")\n";
    case TipoEvento::arquivo_cortado:
      return "  !! arquivo cortado, o resto fica transparente -> " + e.arquivo + "  (" + e.motivo +
             ")\n";
    // This passes the cleaned name but the event's own system cause, and texto_logo_ausente words
    // the whole line.
    case TipoEvento::logo_ausente:
      return "  !! " + texto_logo_ausente(e.arquivo, ev.motivo.sistema) + "\n";
    case TipoEvento::cancelado:
      return "\n** Cancelado pelo usuario **\n";
    case TipoEvento::fonte_usada:
      return "  fonte usada nas areas de texto: " + e.arquivo + "\n";
    // The counters are reused here: feito is the number of short rows and total is the number of
    // the first one. In coluna_repetida they swap roles: total counts the columns with that name
    // and feito is the column kept.
    case TipoEvento::linhas_curtas:
      return "  !! " + std::to_string(ev.feito) +
             " linha(s) da planilha com menos colunas que o cabecalho (a primeira e a linha " +
             std::to_string(ev.total) + "): as celulas que faltam ficam vazias\n";
    case TipoEvento::coluna_repetida:
      return "  !! a planilha tem " + std::to_string(ev.total) + " colunas '" + e.arquivo +
             "': vale a primeira (coluna " + std::to_string(ev.feito) + ")\n";
    // An aviso_psd event that carries no warning still prints, with nothing after the colon.
    case TipoEvento::aviso_psd:
      return "  !! " + e.arquivo + ": " +
             (ev.aviso ? engine::para_log(texto_aviso_psd(*ev.aviso)) : "") + "\n";
    // Progress breaks out to "" because the progress text shows it instead.
    case TipoEvento::progresso:
      break;
  }
  return "";
}

std::string linha_inicio(bool teste) {
  return teste ? "Gerando 1 teste...\n" : "Gerando...\n";
}

// A cancel is checked before failures. The failure count adds sem_mockup, so 3 failures plus 2
// images of a missing mockup print "5 com falha". The skipped count appears only on the success
// line.
std::string linha_final(bool parado, const engine::ContagemLote& c, const std::string& saida) {
  const std::string gravadas = std::to_string(c.gravadas);
  if (parado) return "\nParado. " + gravadas + " gerado(s) em '" + saida + "'\n";
  if (const int falhas = c.falhas + c.sem_mockup; falhas > 0) {
    return "\nTerminou com falhas: " + gravadas + " gravada(s), " + std::to_string(falhas) +
           " com falha, em '" + saida + "'\n";
  }
  const std::string puladas =
      c.puladas > 0 ? " (" + std::to_string(c.puladas) + " pulada(s) por ja existir)" : "";
  return "\nPronto! " + gravadas + " em '" + saida + "'" + puladas + "\n";
}

// The failure total comes from nao_feitas(). The sem_mockup, linhas_fora and warning counts are
// each added only when above zero. The renaming line follows on its own line.
std::string linha_resumo(const engine::ContagemLote& c) {
  std::string linha = "Resumo: " + std::to_string(c.gravadas) + " gravada(s), " +
                      std::to_string(c.puladas) + " pulada(s) por ja existir, " +
                      std::to_string(c.nao_feitas()) + " com falha";
  if (c.sem_mockup > 0) linha += " (" + std::to_string(c.sem_mockup) + " sem mockup)";
  if (c.linhas_fora > 0) {
    linha += " (" + std::to_string(c.linhas_fora) + " de linhas da planilha sem arte)";
  }
  if (c.avisos > 0) linha += ", " + std::to_string(c.avisos) + " aviso(s)";
  linha += "\n";
  if (c.renomeadas > 0) linha += linha_renomeadas(c.renomeadas);
  return linha;
}

std::string texto_linhas_fora(int imagens) {
  return std::to_string(imagens) +
         " imagem(ns) nao feita(s): linhas da planilha alem das artes da pasta mais curta";
}

// para_log is applied to the joined text, so a line break in either the file name or the reason
// cannot split the log line.
std::string texto_primeira_falha(const engine::ContagemLote& c) {
  if (!c.primeira_falha) return "";
  return engine::para_log(c.primeira_falha->arquivo + ": " + texto_falha(c.primeira_falha->falha));
}

std::string linha_renomeadas(int n) {
  return "Nomes repetidos: " + std::to_string(n) +
         " imagem(ns) ganharam um numero, (2), (3)..., antes da extensao\n";
}

// The summary comes first and the last line second, in that fixed order.
std::string linhas_do_fim(bool parado, const engine::ContagemLote& contagem,
                          const std::string& saida) {
  return linha_resumo(contagem) + linha_final(parado, contagem, saida);
}

// CABECALHO_ERRO opens with its own newline. para_log keeps the reason on a single line.
std::string texto_falha_do_lote(const std::string& motivo) {
  return std::string(CABECALHO_ERRO) + engine::para_log(motivo) + "\n";
}

}  // namespace logica
