// Failure reasons as values: what went wrong, on which path, and what the system or the library
// said. The layers below the window report these; the words for the user are made above them.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace plataforma {

// Why the system refused a path or a read or write, as far as we tell causes apart.
enum class MotivoSistema {
  nenhum,
  sem_permissao,
  nao_encontrado,
  disco_cheio,
  so_leitura,
  laco_de_links,
  caminho_sem_pasta,  // a part of the path is not a folder
  e_pasta,
  nome_longo,
  ja_existe,
  erro_de_disco,
  em_uso,
  aberto_por_outro,  // another program holds the file open without sharing it (Windows)
  grande_demais,     // beyond the system's file size limit
  fifo,              // the path is a special file of this kind
  dispositivo,
  socket,
  abertura_recusada,  // the file is there but would not open
  erro_de_leitura,
  outro,  // one we have no words for: the system's own text says it
};

// The system's cause: our kind, and the system's own text for the error code ("" without one).
struct CausaSistema {
  MotivoSistema motivo = MotivoSistema::nenhum;
  std::string mensagem;

  bool operator==(const CausaSistema&) const = default;
};

// The cause behind a system error code. Which codes mean what differs per system.
CausaSistema causa_do_erro(std::error_code erro);

// Our kind for a Windows error code (GetLastError) that the C++ library folds into a broader one
// or none: the sharing and lock violations of a file another program has open. nenhum for the rest.
// Given on every system, so the table is checked without Windows.
MotivoSistema motivo_do_codigo_windows(unsigned long codigo);

// Every kind of failure the engine, the store and the platform report.
enum class TipoFalha {
  outra,         // an exception of no kind of ours: its own text in `mensagem`
  desconhecida,  // not even an exception
  // The image library and image files.
  biblioteca_parada,       // an image call before the library was started
  biblioteca_nao_iniciou,  // the library would not start
  arquivo_inacessivel,     // `sistema` says why `caminho` cannot be read as a file
  arquivo_nao_abre,        // the file would not open for reading
  nao_e_imagem,
  formato_nao_aceito,
  png_sem_cabecalho,
  png_bloco_impossivel,
  png_bloco_invalido,
  png_bloco_nao_confere,  // `mensagem`: the chunk's type
  png_cortado_antes_dos_pixels,
  png_sem_memoria,
  png_dados_corrompidos,   // `mensagem`: the library's text
  jpeg_varreduras_demais,  // `limite`: the most scans accepted
  jpeg_corrompido,         // `mensagem`: the decoder's warning
  jpeg_ilegivel,           // `mensagem`: the decoder's error, or `causa`
  imagem_grande_demais,    // `numero`: its pixels, `limite`: the most accepted
  arquivo_cortado,         // `numero`: the rows there, `limite`: the image's height
  linhas_faltando,         // the same numbers, said alone
  imagem_ilegivel,         // `mensagem`: the library's text, when it gave one
  conversao_de_cores,      // `mensagem` as above
  redimensionamento,       // `mensagem` as above
  pixels_ilegiveis,        // `mensagem`: the library's text
  colocada_ilegivel,       // `mensagem`: the library's text
  rgba_invalida,
  coordenada_fora_do_alcance,
  medida_fora_do_alcance,
  area_grande_demais,
  // Writing files.
  gravar_jpeg,  // `mensagem`: the encoder's text; `sistema` when a write to the file failed
  gravar_jpeg_tamanhos,
  gravar_png,  // `mensagem`: the encoder's text; `sistema` when a write to the file failed
  gravar_png_sem_memoria,
  destino_nao_criado,  // `caminho`, `sistema`
  destino_nao_gravado,
  destino_nao_substituido,
  temporario_nao_criado,   // `caminho`: the folder, `sistema`
  temporario_nao_gravado,  // `caminho`: the temporary file
  // A batch as a whole.
  formato_de_saida,  // `mensagem`: the format a model asks for that no encoder writes
  area_sem_pasta,
  pasta_de_artes_ilegivel,  // `caminho`, `sistema`
  pasta_de_artes_vazia,
  saida_nao_criada,  // `caminho`, `sistema`
  saida_nao_e_pasta,
  saida_sem_gravacao,  // `caminho`, `sistema`
  logo_ilegivel,       // `caminho`: the logo as the model has it; `causa`
  mockup_nao_encontrado,
  // The program's files.
  abrir_arquivo,               // `caminho`, `sistema`
  pasta_de_dados_nao_e_pasta,  // `caminho`, `sistema`
  json_vazio,
  json_fundo_demais,   // `limite`: the deepest nesting accepted
  json_utf8_invalido,  // `numero`: the byte near the error
  json_invalido,       // `numero` as above
  json_numero_grande,
  json_nao_objeto,
  modelos_nao_objeto,
  area_sem_campo,  // `mensagem`: the member's name
  area_campo_nao_texto,
  area_campo_nao_numero,
  area_nao_registro,
  area_por_mockup_nao_mapa,
  area_logo_nao_texto,    // `mensagem`: the mockup's name
  area_cantos_invalidos,  // not four pairs of finite numbers
  area_cantos_nao_convexos,
  area_cantos_estreitos,  // an inside angle under the minimum
  area_cantos_pequenos,   // a side under the minimum
  area_curvatura_fora,
  modelo_campo_nao_texto,  // `mensagem`: the member's name
  modelo_mockups_nao_lista,
  modelo_mockup_nao_texto,
  modelo_qualidade_nao_numero,
  modelo_qualidade_fora,
  modelo_areas_nao_lista,
  modelo_area_invalida,  // `numero`: the area's position from 1; `causa`
  modelo_nao_registro,
  modelo_pasta_de_mockups,  // `caminho`: the folder; `causa`
  modelo_saida_padrao,      // `causa`
  // The model library file, as its reader leaves it: `causa` says why it could not be read.
  biblioteca_nao_abre,           // left where it is
  biblioteca_ilegivel_mantida,   // nothing touched
  biblioteca_ilegivel_guardada,  // `caminho`: the new name it was set aside under
  biblioteca_ilegivel_presa,     // could not be set aside: `mensagem` says why
  // The platform.
  pasta_do_usuario,
  endereco_invalido,  // `mensagem`: the address
  // A batch filled from a spreadsheet.
  planilha_ilegivel,        // `caminho`, `sistema`; or `mensagem`: the reader's own text
  planilha_vazia,           // `caminho`: the file has no header row
  planilha_invalida,        // `caminho`; `numero`: the row (after the header) of a quote left open
  planilha_coluna_ausente,  // `mensagem`: the column; `caminho`: the area that asks for it
  texto_sem_planilha,       // `caminho`: a text area's name, in a batch without a spreadsheet
  fonte_ilegivel,           // `caminho`: the font file; `sistema`, when the system said why
  caracteres_sem_fonte,     // `numero`: the row (from 1 after the header), `mensagem`: characters
  arte_da_linha_ausente,    // `caminho`: the artwork a row names, not found in the art folder
  fonte_grande_demais,  // `caminho`: the font file; `numero`: its bytes, `limite`: the most read
  texto_longo_demais,   // `numero`: the text's characters; the text library refused its width
  texto_nao_desenhado,  // `numero` as above; `mensagem`: the library's text, for logs only
  // Proof sheets.
  prova_sem_imagens,  // no image of the list could be read
  prova_pdf_falhou,   // `mensagem`: the PDF library's error code
  // An output one of whose areas places nothing on its photo (`caminho`: the area's name).
  area_fora_da_foto,  // the area lies wholly outside the photo
  area_sem_pixels,    // what it placed has no visible pixel on the photo
  // A model's output size.
  modelo_lado_maior_nao_numero,
  modelo_lado_maior_pequeno,
  gravar_webp,  // `mensagem`: the encoder's text; `sistema`, when writing the file failed
  // Layered mockup files (PSD and PSB): `caminho` the file when known.
  psd_nao_e_psd,              // no signature or version of the format
  psd_cortado,                // `numero`: the byte where a length runs past what holds it
  psd_modo_nao_aceito,        // `numero`: the colour mode's code
  psd_bits_nao_aceitos,       // `numero`: bits per channel
  psd_contagem_demais,        // `numero`: a count of layers or channels, `limite`: the most
  psd_grupos_fundo_demais,    // `limite`: the deepest nesting of groups accepted
  psd_grupos_desencontrados,  // a group's end without its start, or the other way
  psd_dados_corrompidos,      // `numero`: the byte where the channel's data starts
  psd_pixels_demais,          // `numero`: the bytes its pixels need, `limite`: the most
  psd_sem_objeto,             // `caminho`: the area, `mensagem`: the smart object it names
};

// One failure: its kind and what its text needs. Members a kind does not use stay empty.
struct Falha {
  Falha() = default;
  // A failure of kind `t` about path `c`, with the system's or library's words `m`.
  Falha(TipoFalha t, std::string c = {}, std::string m = {})  // NOLINT: {kind, path} reads well
      : tipo(t), caminho(std::move(c)), mensagem(std::move(m)) {}

  TipoFalha tipo = TipoFalha::outra;
  std::string caminho;      // the path involved
  std::string mensagem;     // the system's or library's own text, or a name the text repeats
  CausaSistema sistema;     // why the system refused
  std::int64_t numero = 0;  // a count the text needs
  std::int64_t limite = 0;  // the limit or whole it is measured against
  std::shared_ptr<const Falha> causa;  // the failure underneath, for a kind that wraps one

  // Adds the failure underneath.
  Falha com_causa(Falha de_baixo) &&;
  bool operator==(const Falha& outra) const;
};

// An exception that carries a failure reason; what() is a technical line for logs, never the
// user's text.
class ErroFalha : public std::runtime_error {
 public:
  explicit ErroFalha(Falha falha);
  // A failure of kind `tipo` about path `caminho`, with the system's or library's words.
  explicit ErroFalha(TipoFalha tipo, std::string caminho = {}, std::string mensagem = {})
      : ErroFalha(Falha(tipo, std::move(caminho), std::move(mensagem))) {}
  const Falha& falha() const { return falha_; }

 private:
  Falha falha_;
};

// The failure an exception stands for: its own reason when it carries one, else `outra` with its
// text.
Falha falha_de(const std::exception& e);

// The same for whatever is in flight: `desconhecida` when it is not an exception at all.
Falha falha_de(const std::exception_ptr& e);

}  // namespace plataforma
