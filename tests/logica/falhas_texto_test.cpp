// The words of every failure reason: one row per kind, as the user reads it.
#include "logica/falhas_texto.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using plataforma::Falha;
using plataforma::MotivoSistema;
using T = plataforma::TipoFalha;

// A failure with the numbers its text needs.
Falha com_numeros(Falha f, std::int64_t numero, std::int64_t limite) {
  // Sets the two counts a failure's text may quote, such as a position, a measure and its limit.
  f.numero = numero;
  f.limite = limite;
  return f;
}

// A failure with the system's reason.
Falha com_sistema(Falha f, MotivoSistema motivo, std::string mensagem = {}) {
  // Attaches the system's reason with its own message. Some kinds quote that message after the
  // cause's words, temporario_nao_criado for one, while others leave it out.
  f.sistema = {motivo, std::move(mensagem)};
  return f;
}

// A failure with the one underneath it.
Falha sobre(Falha f, Falha causa) {
  // com_causa is called on an rvalue, so the outer failure is moved into the result, and the
  // cause's text is nested inside the outer one's.
  return std::move(f).com_causa(std::move(causa));
}

// A JSON failure at byte 2, used as the cause of the model-library rows.
const Falha JSON = com_numeros({T::json_invalido}, 2, 0);
const Falha NEGADO = com_sistema({T::arquivo_inacessivel}, MotivoSistema::sem_permissao);

// Each row pairs a failure with the exact sentence texto_falha gives. The usual shape is the
// kind's sentence, then ": " and the path when there is one. Kind outra, imagem_ilegivel and
// conversao_de_cores let a message take the place of their default sentence. An imagem_ilegivel
// with neither a message nor a path falls back to "imagem ilegivel".
TEST(TextoFalha, CadaTipoSeuTexto) {
  // A cause is nested in one of two ways, depending on the outer kind. It goes in parentheses for
  // jpeg_ilegivel and the model-library rows; jpeg_ilegivel then puts its own path after them. It
  // goes after ": " for gravar_jpeg, logo_ilegivel, modelo_area_invalida, modelo_pasta_de_mockups
  // and modelo_saida_padrao. The cause keeps its own path, which is why the logo row shows
  // "/l/logo.png" twice.
  const struct {
    // Numbers become words. arquivo_cortado with 55 whole rows of 100 reads 45%.
    // fonte_grande_demais divides bytes by 1 MiB, so 300 << 20 reads 300 MB, and psd_pixels_demais
    // turns 3 << 30 into 3072 MB the same way. psd_modo_nao_aceito names mode 4 as CMYK but shows
    // 42 as "modo 42". The model rows share one prefix and end in a full stop; the model-library
    // rows start with "Atencao:" and end in a line break.
    Falha falha;
    // Library English is replaced where a kind has better words. gravar_jpeg with 70000 and 65500
    // explains the side limit and points to PNG. A disco_cheio cause hides "Output file write
    // error" and "Write Error". texto_nao_desenhado drops "pango: x" for a character count.
    // Messages that are kept stay byte for byte, including the trailing line break of
    // pixels_ilegiveis.
    const char* texto;
  } casos[] = {
      {{T::outra, "", "std::bad_alloc"}, "std::bad_alloc"},
      {{T::outra, "/f/a.png", "std::bad_alloc"}, "std::bad_alloc: /f/a.png"},
      {{T::desconhecida}, "erro desconhecido"},
      {{T::biblioteca_parada}, "biblioteca de imagens nao iniciada (falta engine::iniciar)"},
      {{T::biblioteca_nao_iniciou}, "nao foi possivel iniciar a biblioteca de imagens"},
      {com_sistema({T::arquivo_inacessivel, "/f/a.png"}, MotivoSistema::fifo),
       "nao e um arquivo comum (e um FIFO): /f/a.png"},
      {{T::arquivo_nao_abre, "/f/a.png"}, "nao foi possivel abrir o arquivo: /f/a.png"},
      {{T::nao_e_imagem, "/f/a.txt"}, "arquivo nao e uma imagem reconhecida: /f/a.txt"},
      {{T::formato_nao_aceito, "/f/a.gif"},
       "formato de imagem nao aceito (so JPEG, PNG e WebP): /f/a.gif"},
      {{T::png_sem_cabecalho, "/f/a.png"}, "PNG sem cabecalho: /f/a.png"},
      {{T::png_bloco_impossivel, "/f/a.png"}, "PNG com bloco de tamanho impossivel: /f/a.png"},
      {{T::png_bloco_invalido, "/f/a.png"}, "PNG com bloco invalido: /f/a.png"},
      {{T::png_bloco_nao_confere, "/f/a.png", "IDAT"},
       "PNG com dados corrompidos (bloco IDAT nao confere): /f/a.png"},
      {{T::png_cortado_antes_dos_pixels, "/f/a.png"}, "PNG cortado antes dos pixels: /f/a.png"},
      {{T::png_sem_memoria, "/f/a.png"}, "sem memoria para ler o PNG: /f/a.png"},
      {{T::png_dados_corrompidos, "", "pngload: libpng read error"},
       "dados do PNG corrompidos (pngload: libpng read error)"},
      {com_numeros({T::jpeg_varreduras_demais, "/f/a.jpg"}, 0, 300),
       "JPEG com varreduras demais (mais de 300): /f/a.jpg"},
      {{T::jpeg_corrompido, "/f/a.jpg", "Corrupt JPEG data: bad Huffman code"},
       "JPEG com dados corrompidos (Corrupt JPEG data: bad Huffman code): /f/a.jpg"},
      {{T::jpeg_ilegivel, "/f/a.jpg", "Not a JPEG file"},
       "JPEG ilegivel (Not a JPEG file): /f/a.jpg"},
      {sobre({T::jpeg_ilegivel, "/f/a.jpg"}, com_numeros({T::jpeg_varreduras_demais}, 0, 300)),
       "JPEG ilegivel (JPEG com varreduras demais (mais de 300)): /f/a.jpg"},
      {com_numeros({T::imagem_grande_demais, "/f/a.png"}, 900000000, 600000000),
       "imagem grande demais (900000000 pixels, limite 600000000): /f/a.png"},
      {com_numeros({T::arquivo_cortado, "/f/a.jpg"}, 55, 100),
       "arquivo cortado: falta a parte de baixo da imagem, 45% das linhas: /f/a.jpg"},
      {com_numeros({T::linhas_faltando}, 0, 7), "nenhuma linha da imagem esta inteira"},
      {{T::imagem_ilegivel, "/f/a.png"}, "imagem ilegivel: /f/a.png"},
      {{T::imagem_ilegivel, "", "VipsJpeg: out of order read"}, "VipsJpeg: out of order read"},
      {{T::imagem_ilegivel}, "imagem ilegivel"},
      {{T::conversao_de_cores}, "conversao de cores falhou"},
      {{T::conversao_de_cores, "", "icc_transform: bad"}, "icc_transform: bad"},
      {{T::redimensionamento}, "redimensionamento falhou"},
      {{T::pixels_ilegiveis, "", "crop: bad extract area\n"},
       "imagem ilegivel: crop: bad extract area\n"},
      {{T::colocada_ilegivel, "", "resize: out of memory"},
       "imagem colocada ilegivel: resize: out of memory"},
      {{T::rgba_invalida}, "imagem nao esta em RGBA de 8 bits"},
      {{T::coordenada_fora_do_alcance}, "coordenada fora do alcance"},
      {{T::medida_fora_do_alcance}, "medida fora do alcance"},
      {{T::area_grande_demais}, "area grande demais para a imagem"},
      {{T::gravar_jpeg, "", "Maximum supported image dimension is 65500 pixels"},
       "erro ao gravar JPEG: Maximum supported image dimension is 65500 pixels"},
      {com_numeros({T::gravar_jpeg}, 70000, 65500),
       "erro ao gravar JPEG: a imagem tem 70000 pixels de lado, e o JPEG aceita no maximo 65500 "
       "(use PNG ou um tamanho menor)"},
      // What the composited rows threw while the photo's blocks were copied, in its own words.
      {sobre({T::gravar_jpeg}, {T::medida_fora_do_alcance}),
       "erro ao gravar JPEG: medida fora do alcance"},
      {{T::gravar_jpeg_tamanhos}, "erro ao gravar JPEG: foto e pixels de tamanhos diferentes"},
      {{T::gravar_png, "", "Image width is zero in IHDR"},
       "erro ao gravar PNG: Image width is zero in IHDR"},
      {{T::gravar_png_sem_memoria}, "erro ao gravar PNG: sem memoria"},
      {com_sistema({T::destino_nao_criado, "/s/a.jpg"}, MotivoSistema::nao_encontrado),
       "nao foi possivel criar /s/a.jpg: nao encontrado"},
      {com_sistema({T::destino_nao_gravado, "/s/a.jpg"}, MotivoSistema::disco_cheio),
       "erro ao gravar /s/a.jpg: disco cheio"},
      {com_sistema({T::destino_nao_substituido, "/s/a.jpg"}, MotivoSistema::em_uso),
       "nao foi possivel gravar /s/a.jpg: arquivo em uso por outro programa"},
      {com_sistema({T::temporario_nao_criado, "/s"}, MotivoSistema::sem_permissao,
                   "Permission denied"),
       "nao foi possivel criar um arquivo temporario em /s: sem permissao: Permission denied"},
      {{T::temporario_nao_gravado, "/d/modelos.json.tmp-1-ab"},
       "erro ao gravar /d/modelos.json.tmp-1-ab"},
      {{T::formato_de_saida, "", "webp"}, "formato de saida nao suportado: webp"},
      {{T::area_sem_pasta}, "area de arte sem pasta (caminho)"},
      {com_sistema({T::pasta_de_artes_ilegivel, "/artes"}, MotivoSistema::sem_permissao),
       "Nao deu pra ler a pasta de artes '/artes': sem permissao"},
      {{T::pasta_de_artes_vazia, "/artes"}, "Pasta de artes sem imagens: /artes"},
      {com_sistema({T::saida_nao_criada, "/s"}, MotivoSistema::so_leitura),
       "Nao deu pra criar a pasta de saida '/s': disco so de leitura"},
      {{T::saida_nao_e_pasta, "/s"}, "A pasta de saida '/s' nao e uma pasta."},
      {com_sistema({T::saida_sem_gravacao, "/s"}, MotivoSistema::sem_permissao),
       "Nao deu pra gravar na pasta de saida '/s': sem permissao"},
      {sobre({T::logo_ilegivel, "/l/logo.png"}, {T::png_sem_cabecalho, "/l/logo.png"}),
       "Nao deu pra abrir o logo '/l/logo.png': PNG sem cabecalho: /l/logo.png"},
      {{T::mockup_nao_encontrado}, "mockup nao encontrado"},
      {com_sistema({T::abrir_arquivo, "/d/modelos.json"}, MotivoSistema::abertura_recusada),
       "nao foi possivel abrir /d/modelos.json: o sistema recusou a abertura"},
      {com_sistema({T::pasta_de_dados_nao_e_pasta, "/h/Marvessa"}, MotivoSistema::caminho_sem_pasta,
                   "Not a directory"),
       "filesystem error: a pasta de dados nao e uma pasta: Not a directory [/h/Marvessa]"},
      {{T::json_vazio}, "o arquivo esta vazio"},
      {com_numeros({T::json_fundo_demais}, 0, 100),
       "o conteudo tem mais de 100 niveis de aninhamento"},
      {com_numeros({T::json_utf8_invalido}, 32, 0),
       "o conteudo nao e UTF-8 valido, erro perto do byte 32"},
      {JSON, "o conteudo nao e JSON valido, erro perto do byte 2"},
      {{T::json_numero_grande}, "o conteudo tem um numero grande demais"},
      {{T::json_nao_objeto}, "o conteudo nao e um objeto"},
      {{T::modelos_nao_objeto}, "'modelos' nao e um objeto"},
      {{T::area_sem_campo, "", "tipo"}, "nao tem o campo 'tipo'"},
      {{T::area_campo_nao_texto, "", "nome"}, "o campo 'nome' nao e um texto"},
      {{T::area_campo_nao_numero, "", "larg"}, "o campo 'larg' nao e um numero"},
      {{T::area_nao_registro}, "nao e um registro"},
      {{T::area_por_mockup_nao_mapa}, "o campo 'por_mockup' nao e um mapa"},
      {{T::area_logo_nao_texto, "", "m"}, "o logo de 'm' nao e um texto"},
      {{T::area_cantos_invalidos}, "o campo 'cantos' nao e uma lista de quatro pares de numeros"},
      {{T::area_cantos_nao_convexos}, "os cantos nao formam um quadrilatero convexo"},
      {{T::area_cantos_estreitos},
       "um dos angulos entre os cantos tem menos de 10 ou mais de 170 graus (a arte sumiria numa "
       "linha)"},
      {{T::area_cantos_pequenos},
       "dois cantos estao perto demais um do outro (a arte sumiria num ponto)"},
      {{T::area_curvatura_fora}, "o campo 'curvatura' nao esta entre -1 e 1"},
      {{T::modelo_campo_nao_texto, "", "saida"},
       "O modelo tem dados num formato inesperado e nao foi carregado: 'saida' nao e um texto."},
      {{T::modelo_mockups_nao_lista},
       "O modelo tem dados num formato inesperado e nao foi carregado: 'mockups' nao e uma "
       "lista."},
      {{T::modelo_mockup_nao_texto},
       "O modelo tem dados num formato inesperado e nao foi carregado: 'mockups' tem um item que "
       "nao e texto."},
      {{T::modelo_qualidade_nao_numero},
       "O modelo tem dados num formato inesperado e nao foi carregado: 'qualidade' nao e um "
       "numero."},
      {{T::modelo_qualidade_fora},
       "O modelo tem dados num formato inesperado e nao foi carregado: 'qualidade' esta fora dos "
       "limites (de 1 a 100)."},
      {{T::modelo_areas_nao_lista},
       "O modelo tem dados num formato inesperado e nao foi carregado: 'areas' nao e uma lista."},
      {sobre(com_numeros({T::modelo_area_invalida}, 2, 0), {T::area_sem_campo, "", "y1"}),
       "O modelo tem dados num formato inesperado e nao foi carregado: a area 2: nao tem o campo "
       "'y1'."},
      {{T::modelo_nao_registro},
       "O modelo tem dados num formato inesperado e nao foi carregado: o modelo nao e um "
       "registro."},
      {sobre({T::modelo_pasta_de_mockups, "/fotos"}, {T::outra, "", "sem permissao"}),
       "Nao foi possivel listar a pasta de mockups do modelo (/fotos): sem permissao"},
      {sobre({T::modelo_saida_padrao}, {T::pasta_do_usuario}),
       "Nao foi possivel achar a pasta de saida padrao: Nao foi possivel encontrar a pasta do "
       "usuario."},
      {sobre({T::biblioteca_nao_abre},
             com_sistema({T::abrir_arquivo, "/d/modelos.json"}, MotivoSistema::e_pasta)),
       "Atencao: a biblioteca de modelos nao pode ser aberta (nao foi possivel abrir "
       "/d/modelos.json: e uma pasta, nao um arquivo). Ela ficou onde esta e nao sera substituida "
       "enquanto estiver assim.\n"},
      {sobre({T::biblioteca_ilegivel_mantida}, JSON),
       "Atencao: a biblioteca de modelos nao pode ser lida (o conteudo nao e JSON valido, erro "
       "perto do byte 2). Nada foi alterado.\n"},
      {sobre({T::biblioteca_ilegivel_guardada, "modelos.json.ilegivel-20260101-120000"}, JSON),
       "Atencao: a biblioteca de modelos nao pode ser lida (o conteudo nao e JSON valido, erro "
       "perto do byte 2). O arquivo foi guardado como modelos.json.ilegivel-20260101-120000 e a "
       "lista de modelos comeca vazia.\n"},
      {sobre({T::biblioteca_ilegivel_presa, "", "filesystem error: cannot rename"}, JSON),
       "Atencao: a biblioteca de modelos nao pode ser lida (o conteudo nao e JSON valido, erro "
       "perto do byte 2) nem guardada com outro nome (filesystem error: cannot rename). Ela nao "
       "sera substituida enquanto estiver assim.\n"},
      {{T::pasta_do_usuario}, "Nao foi possivel encontrar a pasta do usuario."},
      {{T::endereco_invalido, "", "-x"}, "endereco invalido: -x"},
      {com_sistema({T::planilha_ilegivel, "/f/n.csv"}, MotivoSistema::nao_encontrado),
       "Nao deu pra ler a planilha '/f/n.csv': nao encontrado"},
      {{T::planilha_vazia, "/f/n.csv"}, "A planilha '/f/n.csv' nao tem linha de cabecalho."},
      {com_numeros({T::planilha_invalida, "/f/n.csv"}, 7, 0),
       "A planilha '/f/n.csv' tem aspas abertas sem fechar (linha 7)."},
      {{T::planilha_coluna_ausente, "Nome", "apelido"},
       "A planilha nao tem a coluna 'apelido' (area 'Nome')."},
      {{T::texto_sem_planilha, "Nome"}, "A area de texto 'Nome' precisa de uma planilha."},
      {{T::fonte_ilegivel, "/f/x.ttf"}, "Nao deu pra ler a fonte '/f/x.ttf'."},
      {com_numeros({T::caracteres_sem_fonte, "", "\u674e\u2603"}, 4, 0),
       "linha 4: nenhuma fonte instalada tem \"\u674e\u2603\""},
      {{T::arte_da_linha_ausente, "/a/ana.png"}, "arte da planilha nao encontrada: /a/ana.png"},
      // No library's English reaches the user: a folder or a FIFO named as a font, a full disk
      // under an encoder, a text the text library would not draw.
      {com_sistema({T::fonte_ilegivel, "/f"}, MotivoSistema::e_pasta),
       "Nao deu pra ler a fonte '/f': e uma pasta, nao um arquivo."},
      {com_numeros({T::fonte_grande_demais, "/dev/x"}, 300 << 20, 128 << 20),
       "A fonte '/dev/x' e grande demais para um arquivo de fonte (300 MB, limite 128 MB)."},
      {com_numeros({T::texto_longo_demais}, 500, 0),
       "texto longo demais para desenhar (500 caracteres)"},
      {com_numeros({T::texto_nao_desenhado, "", "pango: x\n"}, 3, 0),
       "nao deu pra desenhar o texto (3 caracteres)"},
      {com_sistema({T::gravar_png, "", "Write Error"}, MotivoSistema::disco_cheio),
       "erro ao gravar PNG: disco cheio"},
      {com_sistema({T::gravar_jpeg, "", "Output file write error"}, MotivoSistema::disco_cheio),
       "erro ao gravar JPEG: disco cheio"},
      {{T::prova_sem_imagens},
       "Nenhuma imagem da pasta pode ser lida: a folha de prova nao foi feita."},
      {{T::prova_pdf_falhou, "", "0x1017"},
       "Nao deu pra montar o PDF da folha de prova (erro 0x1017 da biblioteca de PDF)."},
      {{T::area_fora_da_foto, "Frente"},
       "a area 'Frente' fica toda fora da foto: nada dela aparece na imagem"},
      {{T::area_sem_pixels, "Frente"}, "a area 'Frente' nao pos nenhum pixel visivel na foto"},
      {{T::modelo_lado_maior_nao_numero},
       "O modelo tem dados num formato inesperado e nao foi carregado: 'lado_maior' nao e um "
       "numero."},
      {{T::modelo_lado_maior_pequeno},
       "O modelo tem dados num formato inesperado e nao foi carregado: 'lado_maior' e menor que "
       "64 pixels."},
      {{T::gravar_webp, "", "bad"}, "erro ao gravar WebP: bad"},
      {{T::psd_nao_e_psd, "m.psd"}, "nao e um arquivo PSD: m.psd"},
      {com_numeros({T::psd_cortado, "m.psd"}, 1234, 0),
       "PSD cortado ou com um tamanho invalido (byte 1234): m.psd"},
      {com_numeros({T::psd_modo_nao_aceito, "m.psd"}, 4, 0),
       "PSD em um modo de cor nao aceito (CMYK; so RGB e aceito): m.psd"},
      {com_numeros({T::psd_modo_nao_aceito}, 42, 0),
       "PSD em um modo de cor nao aceito (modo 42; so RGB e aceito)"},
      {com_numeros({T::psd_bits_nao_aceitos, "m.psd"}, 32, 0),
       "PSD com 32 bits por canal (so 8 e 16 sao aceitos): m.psd"},
      {com_numeros({T::psd_contagem_demais}, 70000, 8000),
       "PSD com camadas ou canais demais (70000, limite 8000)"},
      {com_numeros({T::psd_grupos_fundo_demais}, 0, 16),
       "PSD com grupos dentro de grupos demais (limite 16)"},
      {{T::psd_grupos_desencontrados}, "PSD com grupos de camadas desencontrados"},
      {com_numeros({T::psd_dados_corrompidos}, 99, 0), "PSD com pixels corrompidos (byte 99)"},
      {com_numeros({T::psd_pixels_demais}, 3LL << 30, 2LL << 30),
       "PSD grande demais para abrir (3072 MB de pixels, limite 2048 MB)"},
      {{T::psd_sem_objeto, "Frente", "Sua arte aqui"},
       "a area 'Frente' pede a camada 'Sua arte aqui', que nao e um objeto inteligente deste "
       "mockup"},
  };
  // Collects each kind some row covers, so the loop below can find a kind with no row.
  std::set<T> vistos;
  for (const auto& c : casos) {
    // The kind's number is printed on a mismatch, so the broken row can be found.
    EXPECT_EQ(logica::texto_falha(c.falha), c.texto) << static_cast<int>(c.falha.tipo);
    vistos.insert(c.falha.tipo);
  }
  // Every kind has its row: a new kind without words fails here.
  for (int t = 0; t <= static_cast<int>(T::psd_sem_objeto); ++t) {
    // The check walks every value from 0 to psd_sem_objeto. It relies on the kinds being numbered
    // without gaps and on psd_sem_objeto staying the last one; a kind declared after it would
    // escape the check.
    EXPECT_TRUE(vistos.contains(static_cast<T>(t))) << "kind without a row: " << t;
  }
}

// Each cause has fixed words. nenhum has none, so a failure without a system reason adds no text.
TEST(TextoFalha, CadaCausaDoSistema) {
  const struct {
    MotivoSistema motivo;
    const char* texto;
  } casos[] = {
      {MotivoSistema::nenhum, ""},
      {MotivoSistema::sem_permissao, "sem permissao"},
      {MotivoSistema::nao_encontrado, "nao encontrado"},
      {MotivoSistema::disco_cheio, "disco cheio"},
      {MotivoSistema::so_leitura, "disco so de leitura"},
      {MotivoSistema::laco_de_links, "laco de links simbolicos"},
      {MotivoSistema::caminho_sem_pasta, "parte do caminho nao e uma pasta"},
      {MotivoSistema::e_pasta, "e uma pasta, nao um arquivo"},
      {MotivoSistema::nome_longo, "nome de arquivo longo demais"},
      {MotivoSistema::ja_existe, "ja existe"},
      {MotivoSistema::erro_de_disco, "erro de leitura ou gravacao no disco"},
      {MotivoSistema::em_uso, "arquivo em uso por outro programa"},
      {MotivoSistema::aberto_por_outro,
       "outro programa esta usando o arquivo (feche-o la e tente de novo)"},
      {MotivoSistema::grande_demais, "arquivo maior que o limite do sistema"},
      {MotivoSistema::fifo, "nao e um arquivo comum (e um FIFO)"},
      {MotivoSistema::dispositivo, "nao e um arquivo comum (e um dispositivo)"},
      {MotivoSistema::socket, "nao e um arquivo comum (e um socket)"},
      {MotivoSistema::abertura_recusada, "o sistema recusou a abertura"},
      {MotivoSistema::erro_de_leitura, "erro de leitura"},
      {MotivoSistema::outro, "Stale file handle"},
  };
  // Every row carries the same raw message, so any cause other than outro that printed it would
  // fail its row.
  for (const auto& c : casos) {
    // The system's own text is said only for a cause we have no words for.
    EXPECT_EQ(logica::texto_causa({c.motivo, "Stale file handle"}), c.texto);
  }
  // Codes the system gives become the causes above.
  EXPECT_EQ(plataforma::causa_do_erro(std::make_error_code(std::errc::no_space_on_device)).motivo,
            MotivoSistema::disco_cheio);
  // causa_do_erro maps standard error codes onto causes: permission_denied to sem_permissao,
  // no_space_on_device to disco_cheio.
  EXPECT_EQ(plataforma::causa_do_erro(std::make_error_code(std::errc::permission_denied)).motivo,
            MotivoSistema::sem_permissao);
  // A code with no cause of its own, here a refused connection, becomes outro, whose raw message
  // then shows.
  EXPECT_EQ(plataforma::causa_do_erro(std::make_error_code(std::errc::connection_refused)).motivo,
            MotivoSistema::outro);
}

TEST(TextoFalha, ArquivoAbertoPorOutroProgramaNoWindows) {
  // The sharing and lock violations are their own reason; other codes keep the library's reading.
  EXPECT_EQ(plataforma::motivo_do_codigo_windows(32), MotivoSistema::aberto_por_outro);
  // Both codes lead to the one cause whose words ask the user to close the other program.
  EXPECT_EQ(plataforma::motivo_do_codigo_windows(33), MotivoSistema::aberto_por_outro);
  // nenhum is the answer for any code without a reason of its own.
  EXPECT_EQ(plataforma::motivo_do_codigo_windows(5), MotivoSistema::nenhum);
  // A photo kept open by a viewer while the batch writes over it: the line the log shows.
  EXPECT_EQ(logica::texto_falha(com_sistema({T::destino_nao_substituido, "/s/a.jpg"},
                                            MotivoSistema::aberto_por_outro)),
            "nao foi possivel gravar /s/a.jpg: outro programa esta usando o arquivo (feche-o la "
            "e tente de novo)");
}

// linhas_faltando takes the whole rows and the height, and words the missing share rounded up: 55
// of 100 leaves 45%, 99 of 100 leaves 1%.
TEST(TextoFalha, LinhasFaltandoArredondaPraCima) {
  EXPECT_EQ(logica::linhas_faltando(55, 100), "falta a parte de baixo da imagem, 45% das linhas");
  EXPECT_EQ(logica::linhas_faltando(99, 100), "falta a parte de baixo da imagem, 1% das linhas");
  // 999 whole rows of 1000 leave 0.1% missing, which rounds up to 1%, so a missing part never
  // reads as 0%.
  EXPECT_EQ(logica::linhas_faltando(999, 1000), "falta a parte de baixo da imagem, 1% das linhas");
  // Said less when no row is whole, and never "all" when one is.
  EXPECT_EQ(logica::linhas_faltando(0, 7), "nenhuma linha da imagem esta inteira");
  // One whole row of 1000 leaves 99.9% missing, which rounding up would make 100%; the text stops
  // at 99% while any row is whole.
  EXPECT_EQ(logica::linhas_faltando(1, 1000), "falta a parte de baixo da imagem, 99% das linhas");
}

TEST(TextoFalha, ErroDeOutroTipoDizSeuProprioTexto) {
  // A standard exception's what() reaches the user unchanged.
  EXPECT_EQ(logica::texto_erro(std::runtime_error("Um arquivo de modelo por vez.")),
            "Um arquivo de modelo por vez.");
  // An ErroFalha gives the texto_falha sentence for its kind and path, not its what().
  EXPECT_EQ(logica::texto_erro(plataforma::ErroFalha(T::pasta_de_artes_vazia, "/artes")),
            "Pasta de artes sem imagens: /artes");
  // The exception's own line is for logs: never the user's sentence.
  EXPECT_EQ(std::string(plataforma::ErroFalha(T::pasta_de_artes_vazia, "/artes").what())
                .find("Pasta de artes"),
            std::string::npos);
}

}  // namespace
