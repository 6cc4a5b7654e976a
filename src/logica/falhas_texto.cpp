// Failure reasons worded for the user, kind by kind.
#include "logica/falhas_texto.h"

#include <algorithm>

#include "engine/colocacao/mapa_cantos.h"
#include "engine/regras_saida.h"

namespace logica {

using plataforma::CausaSistema;
using plataforma::Falha;
using plataforma::MotivoSistema;
using plataforma::TipoFalha;

// Each named system reason has a fixed wording, and nenhum gives "". outro, and any value not
// named in the switch, falls through to the system's own text in c.mensagem.
std::string texto_causa(const CausaSistema& c) {
  switch (c.motivo) {
    case MotivoSistema::nenhum:
      return "";
    case MotivoSistema::sem_permissao:
      return "sem permissao";
    case MotivoSistema::nao_encontrado:
      return "nao encontrado";
    case MotivoSistema::disco_cheio:
      return "disco cheio";
    case MotivoSistema::so_leitura:
      return "disco so de leitura";
    case MotivoSistema::laco_de_links:
      return "laco de links simbolicos";
    case MotivoSistema::caminho_sem_pasta:
      return "parte do caminho nao e uma pasta";
    case MotivoSistema::e_pasta:
      return "e uma pasta, nao um arquivo";
    case MotivoSistema::nome_longo:
      return "nome de arquivo longo demais";
    case MotivoSistema::ja_existe:
      return "ja existe";
    case MotivoSistema::erro_de_disco:
      return "erro de leitura ou gravacao no disco";
    case MotivoSistema::em_uso:
      return "arquivo em uso por outro programa";
    case MotivoSistema::aberto_por_outro:
      return "outro programa esta usando o arquivo (feche-o la e tente de novo)";
    case MotivoSistema::grande_demais:
      return "arquivo maior que o limite do sistema";
    case MotivoSistema::fifo:
      return "nao e um arquivo comum (e um FIFO)";
    case MotivoSistema::dispositivo:
      return "nao e um arquivo comum (e um dispositivo)";
    case MotivoSistema::socket:
      return "nao e um arquivo comum (e um socket)";
    case MotivoSistema::abertura_recusada:
      return "o sistema recusou a abertura";
    case MotivoSistema::erro_de_leitura:
      return "erro de leitura";
    case MotivoSistema::outro:
      break;
  }
  return c.mensagem;
}

// Here linhas is the count of whole rows decoded and altura is the image height. For altura 1000
// and linhas 333, the result is (667 * 100 + 999) / 1000 = 67%. For linhas 1, the result is 99999
// / 1000 = 99, which stays under the cap of 99. A linhas value above altura is clamped to altura
// before the subtraction.
std::string linhas_faltando(long long linhas, long long altura) {
  // A PNG's decoder uses none of the pixel data in the piece it was reading when the file ended, so
  // a small file cut in half may have no row whole: "all missing" would read as wrong.
  if (altura <= 0 || linhas <= 0) return "nenhuma linha da imagem esta inteira";
  // Rounded up, but a file with a row whole is never said to miss all of them.
  const long long falta =
      std::min(99LL, ((altura - std::clamp(linhas, 0LL, altura)) * 100 + altura - 1) / altura);
  // Plain words first; the measure, for whoever wants it, after them.
  return "falta a parte de baixo da imagem, " + std::to_string(falta) + "% das linhas";
}

namespace {

// A colour mode of the layered format by the name the image editor gives it.
std::string modo_psd(std::int64_t codigo) {
  // Only the listed codes get a name; any other code reads as "modo " followed by its number.
  switch (codigo) {
    case 0:
      return "bitmap";
    case 1:
      return "tons de cinza";
    case 2:
      return "cores indexadas";
    case 4:
      return "CMYK";
    case 7:
      return "multicanal";
    case 8:
      return "duotone";
    case 9:
      return "Lab";
  }
  return "modo " + std::to_string(codigo);
}

// The reason of an image file's failure stands before the file's path, when it has one.
std::string com_caminho(const std::string& motivo, const Falha& f) {
  // An empty path leaves the reason alone; otherwise the result reads "reason: path".
  return f.caminho.empty() ? motivo : motivo + ": " + f.caminho;
}

// A failure the library explained says the library's words alone; else ours, with the path.
std::string da_biblioteca(const std::string& nosso, const Falha& f) {
  // A non-empty library message replaces our words entirely, the path included.
  return f.mensagem.empty() ? com_caminho(nosso, f) : f.mensagem;
}

// The nested cause is worded by going back through texto_falha; with no cause the result is "".
std::string texto_causa_de(const Falha& f) {
  return f.causa ? texto_falha(*f.causa) : "";
}

// What is wrong in a model's data, said after the refusal's common start.
std::string formato_do_modelo(const Falha& f) {
  // Only the model kinds have their own case; every other kind, modelo_nao_registro included,
  // reaches the record refusal. For modelo_campo_nao_texto, the field's name travels in mensagem.
  switch (f.tipo) {
    case TipoFalha::modelo_campo_nao_texto:
      return "'" + f.mensagem + "' nao e um texto";
    case TipoFalha::modelo_mockups_nao_lista:
      return "'mockups' nao e uma lista";
    case TipoFalha::modelo_mockup_nao_texto:
      return "'mockups' tem um item que nao e texto";
    case TipoFalha::modelo_qualidade_nao_numero:
      return "'qualidade' nao e um numero";
    case TipoFalha::modelo_qualidade_fora:
      return "'qualidade' esta fora dos limites (de " + std::to_string(engine::QUALIDADE_MIN) +
             " a " + std::to_string(engine::QUALIDADE_MAX) + ")";
    case TipoFalha::modelo_areas_nao_lista:
      return "'areas' nao e uma lista";
    case TipoFalha::modelo_lado_maior_nao_numero:
      return "'lado_maior' nao e um numero";
    case TipoFalha::modelo_lado_maior_pequeno:
      return "'lado_maior' e menor que " + std::to_string(engine::LADO_MAIOR_MIN) + " pixels";
    case TipoFalha::modelo_area_invalida:
      return "a area " + std::to_string(f.numero) + ": " + texto_causa_de(f);
    default:
      return "o modelo nao e um registro";
  }
}

}  // namespace

// numero and limite are made into text once, though most kinds ignore them. What they hold depends
// on the kind: a pixel count, a side, a byte offset, a line, a bit depth or a size in bytes. A
// kind not named in the switch falls back to the raw mensagem.
std::string texto_falha(const Falha& f) {
  const std::string n = std::to_string(f.numero);
  const std::string limite = std::to_string(f.limite);
  switch (f.tipo) {
    case TipoFalha::outra:
      // For outra, the message itself is the reason, with the path after it when there is one.
      return com_caminho(f.mensagem, f);
    case TipoFalha::desconhecida:
      return "erro desconhecido";
    case TipoFalha::biblioteca_parada:
      return "biblioteca de imagens nao iniciada (falta engine::iniciar)";
    case TipoFalha::biblioteca_nao_iniciou:
      return "nao foi possivel iniciar a biblioteca de imagens";
    case TipoFalha::arquivo_inacessivel:
      // The reason is the system cause's wording, followed by the path.
      return com_caminho(texto_causa(f.sistema), f);
    case TipoFalha::arquivo_nao_abre:
      return com_caminho("nao foi possivel abrir o arquivo", f);
    case TipoFalha::nao_e_imagem:
      return com_caminho("arquivo nao e uma imagem reconhecida", f);
    case TipoFalha::formato_nao_aceito:
      return com_caminho("formato de imagem nao aceito (so JPEG, PNG e WebP)", f);
    case TipoFalha::png_sem_cabecalho:
      return com_caminho("PNG sem cabecalho", f);
    case TipoFalha::png_bloco_impossivel:
      return com_caminho("PNG com bloco de tamanho impossivel", f);
    case TipoFalha::png_bloco_invalido:
      return com_caminho("PNG com bloco invalido", f);
    case TipoFalha::png_bloco_nao_confere:
      return com_caminho("PNG com dados corrompidos (bloco " + f.mensagem + " nao confere)", f);
    case TipoFalha::png_cortado_antes_dos_pixels:
      return com_caminho("PNG cortado antes dos pixels", f);
    case TipoFalha::png_sem_memoria:
      return com_caminho("sem memoria para ler o PNG", f);
    case TipoFalha::png_dados_corrompidos:
      return com_caminho("dados do PNG corrompidos (" + f.mensagem + ")", f);
    case TipoFalha::jpeg_varreduras_demais:
      return com_caminho("JPEG com varreduras demais (mais de " + limite + ")", f);
    case TipoFalha::jpeg_corrompido:
      return com_caminho("JPEG com dados corrompidos (" + f.mensagem + ")", f);
    case TipoFalha::jpeg_ilegivel:
      // The nested cause is preferred over mensagem whenever there is one.
      return com_caminho("JPEG ilegivel (" + (f.causa ? texto_causa_de(f) : f.mensagem) + ")", f);
    case TipoFalha::imagem_grande_demais:
      // Here n is the image's pixel count and limite is the largest count accepted.
      return com_caminho("imagem grande demais (" + n + " pixels, limite " + limite + ")", f);
    case TipoFalha::arquivo_cortado:
      // Here numero holds the rows decoded and limite holds the height. The result reads like
      // "arquivo cortado: falta a parte de baixo da imagem, 67% das linhas: <path>".
      return com_caminho("arquivo cortado: " + linhas_faltando(f.numero, f.limite), f);
    case TipoFalha::linhas_faltando:
      return com_caminho(linhas_faltando(f.numero, f.limite), f);
    case TipoFalha::imagem_ilegivel:
      return da_biblioteca("imagem ilegivel", f);
    case TipoFalha::conversao_de_cores:
      return da_biblioteca("conversao de cores falhou", f);
    case TipoFalha::redimensionamento:
      return da_biblioteca("redimensionamento falhou", f);
    case TipoFalha::pixels_ilegiveis:
      // These two kinds carry no path; only the message follows the fixed start.
      return "imagem ilegivel: " + f.mensagem;
    case TipoFalha::colocada_ilegivel:
      return "imagem colocada ilegivel: " + f.mensagem;
    case TipoFalha::rgba_invalida:
      // The next four kinds are fixed sentences with no path and no detail.
      return "imagem nao esta em RGBA de 8 bits";
    case TipoFalha::coordenada_fora_do_alcance:
      return "coordenada fora do alcance";
    case TipoFalha::medida_fora_do_alcance:
      return "medida fora do alcance";
    case TipoFalha::area_grande_demais:
      return "area grande demais para a imagem";
    case TipoFalha::gravar_jpeg:
      // Three checks run in order. A side limit comes first (limite > 0, with numero as the
      // image's side). Next comes a system cause. Last comes the nested cause, or else the
      // message.
      if (f.limite > 0) {
        return "erro ao gravar JPEG: a imagem tem " + n +
               " pixels de lado, e o JPEG aceita no maximo " + limite +
               " (use PNG ou um tamanho menor)";
      }
      if (f.sistema.motivo != MotivoSistema::nenhum) {
        return "erro ao gravar JPEG: " + texto_causa(f.sistema);
      }
      return "erro ao gravar JPEG: " + (f.causa ? texto_causa_de(f) : f.mensagem);
    case TipoFalha::gravar_jpeg_tamanhos:
      return "erro ao gravar JPEG: foto e pixels de tamanhos diferentes";
    case TipoFalha::gravar_png:
      // A system cause is preferred over the message; WebP output and an unreadable spreadsheet
      // follow the same pattern.
      return "erro ao gravar PNG: " +
             (f.sistema.motivo != MotivoSistema::nenhum ? texto_causa(f.sistema) : f.mensagem);
    case TipoFalha::gravar_png_sem_memoria:
      return "erro ao gravar PNG: sem memoria";
    case TipoFalha::destino_nao_criado:
      // The three destination kinds name the path first and then the system cause; they differ
      // only in the verb used.
      return "nao foi possivel criar " + f.caminho + ": " + texto_causa(f.sistema);
    case TipoFalha::destino_nao_gravado:
      return "erro ao gravar " + f.caminho + ": " + texto_causa(f.sistema);
    case TipoFalha::destino_nao_substituido:
      return "nao foi possivel gravar " + f.caminho + ": " + texto_causa(f.sistema);
    case TipoFalha::temporario_nao_criado:
      // The system's own text follows ours, as the standard library's system errors put it.
      return "nao foi possivel criar um arquivo temporario em " + f.caminho + ": " +
             texto_causa(f.sistema) + ": " + f.sistema.mensagem;
    case TipoFalha::temporario_nao_gravado:
      return "erro ao gravar " + f.caminho;
    case TipoFalha::formato_de_saida:
      return "formato de saida nao suportado: " + f.mensagem;
    case TipoFalha::area_sem_pasta:
      return "area de arte sem pasta (caminho)";
    case TipoFalha::pasta_de_artes_ilegivel:
      // The batch-level refusals below are full sentences that start with a capital letter, with
      // the path quoted.
      return "Nao deu pra ler a pasta de artes '" + f.caminho + "': " + texto_causa(f.sistema);
    case TipoFalha::pasta_de_artes_vazia:
      return "Pasta de artes sem imagens: " + f.caminho;
    case TipoFalha::saida_nao_criada:
      return "Nao deu pra criar a pasta de saida '" + f.caminho + "': " + texto_causa(f.sistema);
    case TipoFalha::saida_nao_e_pasta:
      return "A pasta de saida '" + f.caminho + "' nao e uma pasta.";
    case TipoFalha::saida_sem_gravacao:
      return "Nao deu pra gravar na pasta de saida '" + f.caminho + "': " + texto_causa(f.sistema);
    case TipoFalha::logo_ilegivel:
      return "Nao deu pra abrir o logo '" + f.caminho + "': " + texto_causa_de(f);
    case TipoFalha::mockup_nao_encontrado:
      return "mockup nao encontrado";
    case TipoFalha::abrir_arquivo:
      return "nao foi possivel abrir " + f.caminho + ": " + texto_causa(f.sistema);
    case TipoFalha::pasta_de_dados_nao_e_pasta:
      // Worded as the standard library words the filesystem errors it reports beside this one.
      return "filesystem error: a pasta de dados nao e uma pasta: " + f.sistema.mensagem + " [" +
             f.caminho + "]";
    case TipoFalha::json_vazio:
      return "o arquivo esta vazio";
    case TipoFalha::json_fundo_demais:
      // For this kind, limite is the nesting depth allowed; in the two kinds after it, numero is a
      // byte position.
      return "o conteudo tem mais de " + limite + " niveis de aninhamento";
    case TipoFalha::json_utf8_invalido:
      return "o conteudo nao e UTF-8 valido, erro perto do byte " + n;
    case TipoFalha::json_invalido:
      return "o conteudo nao e JSON valido, erro perto do byte " + n;
    case TipoFalha::json_numero_grande:
      return "o conteudo tem um numero grande demais";
    case TipoFalha::json_nao_objeto:
      return "o conteudo nao e um objeto";
    case TipoFalha::modelos_nao_objeto:
      return "'modelos' nao e um objeto";
    case TipoFalha::area_sem_campo:
      return "nao tem o campo '" + f.mensagem + "'";
    case TipoFalha::area_campo_nao_texto:
      return "o campo '" + f.mensagem + "' nao e um texto";
    case TipoFalha::area_campo_nao_numero:
      return "o campo '" + f.mensagem + "' nao e um numero";
    case TipoFalha::area_nao_registro:
      return "nao e um registro";
    case TipoFalha::area_por_mockup_nao_mapa:
      return "o campo 'por_mockup' nao e um mapa";
    case TipoFalha::area_logo_nao_texto:
      return "o logo de '" + f.mensagem + "' nao e um texto";
    case TipoFalha::area_cantos_invalidos:
      return "o campo 'cantos' nao e uma lista de quatro pares de numeros";
    case TipoFalha::area_cantos_nao_convexos:
      return "os cantos nao formam um quadrilatero convexo";
    case TipoFalha::area_cantos_estreitos:
      // ANGULO_MINIMO_CANTOS is cast to int for both bounds, so the range prints in whole degrees,
      // with the upper bound at 180 minus it.
      return "um dos angulos entre os cantos tem menos de " +
             std::to_string(static_cast<int>(engine::ANGULO_MINIMO_CANTOS)) + " ou mais de " +
             std::to_string(180 - static_cast<int>(engine::ANGULO_MINIMO_CANTOS)) +
             " graus (a arte sumiria numa linha)";
    case TipoFalha::area_cantos_pequenos:
      return "dois cantos estao perto demais um do outro (a arte sumiria num ponto)";
    case TipoFalha::area_curvatura_fora:
      return "o campo 'curvatura' nao esta entre -1 e 1";
    // All model-data kinds share one sentence, and formato_do_modelo supplies its middle. For
    // modelo_area_invalida the area's own failure is nested: area 2 whose cause is area_sem_campo
    // with mensagem "x" reads "...: a area 2: nao tem o campo 'x'.".
    case TipoFalha::modelo_campo_nao_texto:
    case TipoFalha::modelo_mockups_nao_lista:
    case TipoFalha::modelo_mockup_nao_texto:
    case TipoFalha::modelo_qualidade_nao_numero:
    case TipoFalha::modelo_qualidade_fora:
    case TipoFalha::modelo_areas_nao_lista:
    case TipoFalha::modelo_area_invalida:
    case TipoFalha::modelo_nao_registro:
    case TipoFalha::modelo_lado_maior_nao_numero:
    case TipoFalha::modelo_lado_maior_pequeno:
      return "O modelo tem dados num formato inesperado e nao foi carregado: " +
             formato_do_modelo(f) + ".";
    case TipoFalha::modelo_pasta_de_mockups:
      return "Nao foi possivel listar a pasta de mockups do modelo (" + f.caminho +
             "): " + texto_causa_de(f);
    case TipoFalha::modelo_saida_padrao:
      return "Nao foi possivel achar a pasta de saida padrao: " + texto_causa_de(f);
    case TipoFalha::biblioteca_nao_abre:
      // The model-library warnings end with their own newline. The three biblioteca_ilegivel_*
      // kinds differ only in what became of the file: left alone, stored as f.caminho, or neither,
      // with mensagem giving the second reason.
      return "Atencao: a biblioteca de modelos nao pode ser aberta (" + texto_causa_de(f) +
             "). Ela ficou onde esta e nao sera substituida enquanto estiver assim.\n";
    case TipoFalha::biblioteca_ilegivel_mantida:
      return "Atencao: a biblioteca de modelos nao pode ser lida (" + texto_causa_de(f) +
             "). Nada foi alterado.\n";
    case TipoFalha::biblioteca_ilegivel_guardada:
      return "Atencao: a biblioteca de modelos nao pode ser lida (" + texto_causa_de(f) +
             "). O arquivo foi guardado como " + f.caminho +
             " e a lista de modelos comeca vazia.\n";
    case TipoFalha::biblioteca_ilegivel_presa:
      return "Atencao: a biblioteca de modelos nao pode ser lida (" + texto_causa_de(f) +
             ") nem guardada com outro nome (" + f.mensagem +
             "). Ela nao sera substituida enquanto estiver assim.\n";
    case TipoFalha::pasta_do_usuario:
      return "Nao foi possivel encontrar a pasta do usuario.";
    case TipoFalha::endereco_invalido:
      return "endereco invalido: " + f.mensagem;
    case TipoFalha::planilha_ilegivel:
      return "Nao deu pra ler a planilha '" + f.caminho + "': " +
             (f.sistema.motivo != MotivoSistema::nenhum ? texto_causa(f.sistema) : f.mensagem);
    case TipoFalha::planilha_vazia:
      return "A planilha '" + f.caminho + "' nao tem linha de cabecalho.";
    case TipoFalha::planilha_invalida:
      return "A planilha '" + f.caminho + "' tem aspas abertas sem fechar (linha " + n + ").";
    case TipoFalha::planilha_coluna_ausente:
      // An empty caminho means the missing column is the one for image names; otherwise caminho
      // names the area that asked for it.
      return "A planilha nao tem a coluna '" + f.mensagem + "' (" +
             (f.caminho.empty() ? std::string("nome das imagens") : "area '" + f.caminho + "'") +
             ").";
    case TipoFalha::texto_sem_planilha:
      return "A area de texto '" + f.caminho + "' precisa de uma planilha.";
    case TipoFalha::fonte_ilegivel:
      if (f.sistema.motivo != MotivoSistema::nenhum) {
        return "Nao deu pra ler a fonte '" + f.caminho + "': " + texto_causa(f.sistema) + ".";
      }
      return "Nao deu pra ler a fonte '" + f.caminho + "'.";
    case TipoFalha::caracteres_sem_fonte:
      // numero is the spreadsheet line, and mensagem holds the characters that no installed font
      // has.
      return "linha " + std::to_string(f.numero) + ": nenhuma fonte instalada tem \"" + f.mensagem +
             "\"";
    case TipoFalha::arte_da_linha_ausente:
      return "arte da planilha nao encontrada: " + f.caminho;
    case TipoFalha::fonte_grande_demais:
      // Sizes are in bytes, divided down to whole MB, so 1.5 MB prints as 1.
      return "A fonte '" + f.caminho + "' e grande demais para um arquivo de fonte (" +
             std::to_string(f.numero / (1024 * 1024)) + " MB, limite " +
             std::to_string(f.limite / (1024 * 1024)) + " MB).";
    case TipoFalha::texto_longo_demais:
      return "texto longo demais para desenhar (" + n + " caracteres)";
    case TipoFalha::texto_nao_desenhado:
      return "nao deu pra desenhar o texto (" + n + " caracteres)";
    case TipoFalha::prova_sem_imagens:
      return "Nenhuma imagem da pasta pode ser lida: a folha de prova nao foi feita.";
    case TipoFalha::prova_pdf_falhou:
      return "Nao deu pra montar o PDF da folha de prova (erro " + f.mensagem +
             " da biblioteca de PDF).";
    case TipoFalha::area_fora_da_foto:
      return "a area '" + f.caminho + "' fica toda fora da foto: nada dela aparece na imagem";
    case TipoFalha::area_sem_pixels:
      return "a area '" + f.caminho + "' nao pos nenhum pixel visivel na foto";
    case TipoFalha::gravar_webp:
      return "erro ao gravar WebP: " +
             (f.sistema.motivo != MotivoSistema::nenhum ? texto_causa(f.sistema) : f.mensagem);
    case TipoFalha::psd_nao_e_psd:
      return com_caminho("nao e um arquivo PSD", f);
    case TipoFalha::psd_cortado:
      // For these PSD kinds, n is a byte offset into the file.
      return com_caminho("PSD cortado ou com um tamanho invalido (byte " + n + ")", f);
    case TipoFalha::psd_modo_nao_aceito:
      return com_caminho(
          "PSD em um modo de cor nao aceito (" + modo_psd(f.numero) + "; so RGB e aceito)", f);
    case TipoFalha::psd_bits_nao_aceitos:
      return com_caminho("PSD com " + n + " bits por canal (so 8 e 16 sao aceitos)", f);
    case TipoFalha::psd_contagem_demais:
      return com_caminho("PSD com camadas ou canais demais (" + n + ", limite " + limite + ")", f);
    case TipoFalha::psd_grupos_fundo_demais:
      return com_caminho("PSD com grupos dentro de grupos demais (limite " + limite + ")", f);
    case TipoFalha::psd_grupos_desencontrados:
      return com_caminho("PSD com grupos de camadas desencontrados", f);
    case TipoFalha::psd_dados_corrompidos:
      return com_caminho("PSD com pixels corrompidos (byte " + n + ")", f);
    case TipoFalha::psd_pixels_demais:
      // Shifting by 20 divides by 1048576, giving whole MB as in the font case.
      return com_caminho("PSD grande demais para abrir (" + std::to_string(f.numero >> 20) +
                             " MB de pixels, limite " + std::to_string(f.limite >> 20) + " MB)",
                         f);
    case TipoFalha::psd_sem_objeto:
      // caminho carries the area's name and mensagem the layer it asked for; there is no file path
      // here.
      return "a area '" + f.caminho + "' pede a camada '" + f.mensagem +
             "', que nao e um objeto inteligente deste mockup";
  }
  return f.mensagem;
}

// Any exception is first turned into a Falha by plataforma::falha_de, then worded by texto_falha
// like every other failure.
std::string texto_erro(const std::exception& e) {
  return texto_falha(plataforma::falha_de(e));
}

}  // namespace logica
