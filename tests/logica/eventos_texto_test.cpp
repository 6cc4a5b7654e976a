// The log lines of a batch: every event's words, in one table.
#include "logica/eventos_texto.h"

#include <gtest/gtest.h>

namespace {

using engine::TipoEvento;

// A reason given in words of its own, as an exception of no kind of ours gives it.
plataforma::Falha dito(const char* mensagem) {
  // With kind outra and no path, the reason's text is the message alone.
  return {plataforma::TipoFalha::outra, "", mensagem};
}

// The part of a file cut short that is missing.
plataforma::Falha faltando(int linhas, int altura) {
  // numero counts the whole rows and limite is the image's height, so 55 of 100 reads as 45%
  // missing.
  plataforma::Falha f{plataforma::TipoFalha::linhas_faltando};
  f.numero = linhas;
  f.limite = altura;
  return f;
}

// Characters no installed font has, on a row of the spreadsheet.
plataforma::Falha sem_fonte(int linha, const char* caracteres) {
  // numero carries the spreadsheet row, and the third field holds the characters no font draws.
  plataforma::Falha f{plataforma::TipoFalha::caracteres_sem_fonte, "", caracteres};
  f.numero = linha;
  return f;
}

// Each event gives its kind, a file or name, a reason and two counts whose meaning depends on the
// kind. linhas_curtas {2, 5} is 2 short rows, the first being row 5. coluna_repetida {2, 3} is
// column 2 of 3 alike. progresso writes nothing. Lines start with two spaces, problems carry "!!",
// a reason follows in parentheses, and each line ends in a line break.
TEST(TextoEvento, CadaEventoSuaLinha) {
  plataforma::Falha fifo{plataforma::TipoFalha::arquivo_inacessivel, "/l/fifo.png"};
  // With this system cause, logo_ausente says the logo cannot be used rather than that it is
  // missing. Only the cause's words go in the parentheses; the path is not repeated there.
  fifo.sistema = {plataforma::MotivoSistema::fifo, ""};
  // A layer's name comes from the file: its line break stays inside the line too.
  engine::EventoLote aviso_psd{engine::TipoEvento::aviso_psd, "camiseta.psd", {}};
  aviso_psd.aviso =
      engine::psd::Aviso{engine::psd::TipoAviso::camada_de_ajuste, "Curvas\n1", "curv"};
  const struct {
    engine::EventoLote evento;
    const char* linha;
  } casos[] = {
      {{TipoEvento::gravada, "Leao 1.jpg", {}, 0, 0}, "  ok -> Leao 1.jpg\n"},
      {{TipoEvento::ja_existia, "Leao 1.jpg", {}, 0, 0}, "  ja existe, pulou -> Leao 1.jpg\n"},
      {{TipoEvento::gravada_sem_fonte, "Li 4.jpg", sem_fonte(4, "\u674e"), 0, 0},
       "  !! gravada com quadrados no lugar de letras -> Li 4.jpg  (linha 4: nenhuma fonte "
       "instalada tem \"\u674e\")\n"},
      {{TipoEvento::falhou, "Leao 1.jpg", dito("sem espaco"), 0, 0},
       "  !! FALHOU (pulei) -> Leao 1.jpg  (sem espaco)\n"},
      {{TipoEvento::mockup_ausente, "m2.jpg", {}, 0, 0},
       "  !! mockup nao encontrado, pulando -> m2.jpg\n"},
      {{TipoEvento::mockup_defeituoso, "m2.jpg", dito("cortado"), 0, 0},
       "  !! mockup com defeito, pulei -> m2.jpg  (cortado)\n"},
      {{TipoEvento::blocos_copiados, "m1.jpg", {}, 0, 0},
       "  m1.jpg: fora das areas a foto fica igual a original (blocos JPEG copiados)\n"},
      {{TipoEvento::recodificada, "m1.png", {}, 0, 0, 0, engine::MotivoEscrita::foto_propria},
       "  m1.png: a foto inteira e gravada de novo (imagem inteira recodificada: a foto nao "
       "permite "
       "copiar os blocos)\n"},
      {{TipoEvento::recodificada, "m1.jpg", {}, 0, 0, 0, engine::MotivoEscrita::saida_png},
       "  m1.jpg: a foto inteira e gravada de novo (imagem inteira recodificada: saida em PNG)\n"},
      {{TipoEvento::recodificada, "m1.jpg", {}, 0, 0, 0, engine::MotivoEscrita::saida_webp},
       "  m1.jpg: a foto inteira e gravada de novo (imagem inteira recodificada: saida em WebP)\n"},
      {{TipoEvento::recodificada, "m1.jpg", {}, 0, 0, 0, engine::MotivoEscrita::lado_maior},
       "  m1.jpg: a foto inteira e gravada de novo (imagem inteira recodificada: saida no tamanho "
       "do modelo; copia de blocos e pedacos so no tamanho da foto)\n"},
      {{TipoEvento::recodificada, "m1.jpg", {}, 0, 0, 0, engine::MotivoEscrita::orientada},
       "  m1.jpg: a foto inteira e gravada de novo (imagem inteira recodificada: foto girada pela "
       "orientacao EXIF)\n"},
      {{TipoEvento::arquivo_cortado, "A.png", faltando(55, 100), 0, 0},
       "  !! arquivo cortado, o resto fica transparente -> A.png  (falta a parte de baixo da "
       "imagem, "
       "45% das linhas)\n"},
      {{TipoEvento::logo_ausente, "/l/logo.png", {}, 0, 0},
       "  !! Logo nao encontrado, as imagens saem sem ele: /l/logo.png\n"},
      {{TipoEvento::cancelado, "", {}, 0, 0}, "\n** Cancelado pelo usuario **\n"},
      {{TipoEvento::progresso, "", {}, 3, 9}, ""},
      {{TipoEvento::fonte_usada, "DejaVu Sans", {}, 0, 0},
       "  fonte usada nas areas de texto: DejaVu Sans\n"},
      {{TipoEvento::linhas_curtas, "", {}, 2, 5},
       "  !! 2 linha(s) da planilha com menos colunas que o cabecalho (a primeira e a linha 5): "
       "as celulas que faltam ficam vazias\n"},
      {{TipoEvento::logo_ausente, "/l/fifo.png", fifo, 0, 0},
       "  !! Logo nao pode ser usado (nao e um arquivo comum (e um FIFO)), as imagens saem sem "
       "ele: /l/fifo.png\n"},
      {{TipoEvento::coluna_repetida, "nome", {}, 2, 3},
       "  !! a planilha tem 3 colunas 'nome': vale a primeira (coluna 2)\n"},
      {aviso_psd, "  !! camiseta.psd: camada de ajuste 'Curvas\\n1' ignorada\n"},
      // A line break in a name or a reason stays inside its line.
      {{TipoEvento::falhou, "a\nok -> b.jpg", dito("linha 1\nlinha 2"), 0, 0},
       "  !! FALHOU (pulei) -> a\\nok -> b.jpg  (linha 1\\nlinha 2)\n"},
  };
  // A line break anywhere in the name, a layer's name or the reason is written as a backslash and
  // an n, so one event never spans two log lines.
  for (const auto& c : casos) EXPECT_EQ(logica::texto_evento(c.evento), c.linha);

  // A name numbered to stay apart says so on its own line, whatever became of the image.
  engine::EventoLote e{TipoEvento::gravada, "Leao 1 (2).jpg", {}};
  // numero 2 adds a note about the "(2)" after any reason, whether the image was written or
  // failed.
  e.numero = 2;
  EXPECT_EQ(logica::texto_evento(e),
            "  ok -> Leao 1 (2).jpg  (nome repetido no lote: ganhou (2))\n");
  e.tipo = TipoEvento::falhou;
  e.motivo = dito("sem espaco");
  EXPECT_EQ(logica::texto_evento(e),
            "  !! FALHOU (pulei) -> Leao 1 (2).jpg  (sem espaco)  (nome repetido no lote: ganhou "
            "(2))\n");
  // Numbered to keep off a file the batch reads: said as such.
  e.tipo = TipoEvento::gravada;
  // sobre_entrada keeps the number but changes the note's reason: the name belonged to a file the
  // batch reads, rather than being repeated inside the batch.
  e.sobre_entrada = true;
  EXPECT_EQ(logica::texto_evento(e),
            "  ok -> Leao 1 (2).jpg  (o nome e de um arquivo que o lote le: ganhou (2))\n");
  engine::ContagemLote c;
  c.gravadas = 2;
  c.renomeadas = 1;
  // Once renomeadas is above zero, the summary gains a second line explaining the numbering.
  EXPECT_EQ(logica::linha_resumo(c),
            "Resumo: 2 gravada(s), 0 pulada(s) por ja existir, 0 com falha\nNomes repetidos: 1 "
            "imagem(ns) ganharam um numero, (2), (3)..., antes da extensao\n");
}

TEST(LinhasDaExecucao, InicioEFim) {
  // The flag marks a run that makes a single test image.
  EXPECT_EQ(logica::linha_inicio(false), "Gerando...\n");
  EXPECT_EQ(logica::linha_inicio(true), "Gerando 1 teste...\n");
}

// The last line counts the images on disk, and says when some failed.
TEST(LinhasDaExecucao, FimContaOQueFoiGravado) {
  struct Caso {
    bool parado;
    int gravadas, puladas, falhas, sem_mockup;
    const char* linha;
  };
  // Stopped runs say "Parado." and count only the images written. Otherwise, any falhas or
  // sem_mockup give "Terminou com falhas" with the two added: 5 + 1 = 6 in the fourth row. A run
  // with neither says "Pronto!", and adds skipped images in parentheses only when there are some.
  const Caso casos[] = {
      {false, 12, 0, 0, 0, "\nPronto! 12 em '/s'\n"},
      {false, 10, 2, 0, 0, "\nPronto! 10 em '/s' (2 pulada(s) por ja existir)\n"},
      {false, 4, 0, 4, 0, "\nTerminou com falhas: 4 gravada(s), 4 com falha, em '/s'\n"},
      {false, 0, 1, 5, 1, "\nTerminou com falhas: 0 gravada(s), 6 com falha, em '/s'\n"},
      {true, 3, 2, 1, 0, "\nParado. 3 gerado(s) em '/s'\n"},
  };
  for (const auto& c : casos) {
    engine::ContagemLote n;
    n.gravadas = c.gravadas;
    n.puladas = c.puladas;
    n.falhas = c.falhas;
    n.sem_mockup = c.sem_mockup;
    EXPECT_EQ(logica::linha_final(c.parado, n, "/s"), c.linha);
  }
}

TEST(LinhasDaExecucao, ResumoContaOsAvisos) {
  engine::ContagemLote c;
  c.gravadas = 4;
  // With only images written, neither a breakdown nor a warning count appears.
  EXPECT_EQ(logica::linha_resumo(c),
            "Resumo: 4 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n");
  c.avisos = 2;
  c.sem_mockup = 1;
  EXPECT_EQ(logica::linha_resumo(c),
            "Resumo: 4 gravada(s), 0 pulada(s) por ja existir, 1 com falha (1 sem mockup), 2 "
            "aviso(s)\n");
  // Rows of the spreadsheet left out count as images not made.
  c.linhas_fora = 3;
  // The failure count adds falhas, sem_mockup and linhas_fora: 0 + 1 + 3 = 4. Each non-zero part
  // has its own parentheses, and the warning count closes the line when it is non-zero.
  EXPECT_EQ(logica::linha_resumo(c),
            "Resumo: 4 gravada(s), 0 pulada(s) por ja existir, 4 com falha (1 sem mockup) (3 de "
            "linhas da planilha sem arte), 2 aviso(s)\n");
  EXPECT_FALSE(c.tudo_certo());
}

TEST(TextoEvento, PrimeiraFalhaComSeuArquivo) {
  engine::ContagemLote c;
  // Empty when no failure was recorded. Otherwise the line is the file's name, a colon and the
  // reason; here the reason is only the system cause, since the failure holds no path.
  EXPECT_EQ(logica::texto_primeira_falha(c), "");
  plataforma::Falha f{plataforma::TipoFalha::arquivo_inacessivel};
  f.sistema.motivo = plataforma::MotivoSistema::sem_permissao;
  c.primeira_falha = engine::FalhaDeArquivo{"a 1.jpg", f};
  EXPECT_EQ(logica::texto_primeira_falha(c), "a 1.jpg: sem permissao");
  // One line, whatever the name holds.
  c.primeira_falha =
      engine::FalhaDeArquivo{"m\n2.jpg", {plataforma::TipoFalha::mockup_nao_encontrado}};
  // The name's line break is escaped the same way as in the event lines.
  EXPECT_EQ(logica::texto_primeira_falha(c), "m\\n2.jpg: mockup nao encontrado");
}

}  // namespace
