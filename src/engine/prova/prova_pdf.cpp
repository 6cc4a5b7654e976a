// The proof sheet as a PDF, through libharu: the standard Helvetica (no font file to carry or
// embed), a JPEG output embedded as its own bytes, any other image as a reduced JPEG copy.
#include <hpdf.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vips/vips8>

#include "engine/caracteres.h"
#include "engine/entrada/miniatura.h"
#include "engine/jpeg/gravacao.h"
#include "engine/prova/folha_prova.h"
#include "engine/prova/pagina_prova.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

using plataforma::ErroFalha;
using plataforma::Falha;
using plataforma::TipoFalha;

// A picture in the PDF is never wider than this many pixels per point (about 300 dpi on paper):
// a non-JPEG output is copied at that size.
constexpr int LADO_DA_COPIA = 700;
constexpr int QUALIDADE_DA_COPIA = 85;

// libharu reports through a callback and then returns an error code; the first error is kept for
// the reason.
struct ErroHaru {
  HPDF_STATUS codigo = HPDF_OK;
};

void anotar_erro(HPDF_STATUS codigo, HPDF_STATUS, void* dados) {
  auto* erro = static_cast<ErroHaru*>(dados);
  if (erro->codigo == HPDF_OK) erro->codigo = codigo;
}

// UTF-8 as the WinAnsi bytes the standard fonts draw; a character outside it becomes "?".
std::string em_winansi(std::string_view texto) {
  std::string saida;
  for (std::size_t pos = 0; pos < texto.size();) {
    const auto c = proximo_caractere(texto, pos);
    const auto b = c ? para_byte_1252(*c) : std::nullopt;
    saida.push_back(b ? static_cast<char>(*b) : '?');
  }
  return saida;
}

bool eh_jpeg(const std::string& bytes) {
  return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::string ler_bytes(const std::string& caminho) {
  std::ifstream f(plataforma::caminho_fs(caminho), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// A reduced JPEG copy of an image that is not a JPEG (or one libharu cannot take), on white.
std::string copia_jpeg(const std::string& caminho) {
  const Imagem img = abrir_reduzida(caminho, LADO_DA_COPIA, LADO_DA_COPIA);
  std::vector<std::uint8_t> linha(static_cast<std::size_t>(img.largura()) * 4);
  std::string bytes;
  std::FILE* f = tmpfile();
  if (!f) throw ErroFalha(TipoFalha::prova_pdf_falhou, caminho, "tmpfile");
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> fecha(f, std::fclose);
  gravar_jpeg(
      f, img.largura(), img.altura(),
      [&](int y) {
        const std::uint8_t* s = img.linha(y);
        for (int x = 0; x < img.largura(); ++x) {
          const int a = s[x * 4 + 3];
          for (int k = 0; k < 3; ++k) linha[x * 4 + k] = (s[x * 4 + k] * a + 255 * (255 - a)) / 255;
          linha[x * 4 + 3] = 255;
        }
        return linha.data();
      },
      QUALIDADE_DA_COPIA);
  std::fflush(f);
  std::rewind(f);
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  return bytes;
}

class Documento {
 public:
  Documento() : pdf_(HPDF_New(anotar_erro, &erro_)) {
    if (!pdf_) falhar();
    HPDF_SetCompressionMode(pdf_, HPDF_COMP_TEXT | HPDF_COMP_METADATA);
    normal_ = HPDF_GetFont(pdf_, "Helvetica", "WinAnsiEncoding");
    negrito_ = HPDF_GetFont(pdf_, "Helvetica-Bold", "WinAnsiEncoding");
    if (!normal_ || !negrito_) falhar();
  }
  ~Documento() { HPDF_Free(pdf_); }
  Documento(const Documento&) = delete;
  Documento& operator=(const Documento&) = delete;

  HPDF_Page nova_pagina() {
    HPDF_Page p = HPDF_AddPage(pdf_);
    if (!p) falhar();
    HPDF_Page_SetWidth(p, PAGINA_LARGURA);
    HPDF_Page_SetHeight(p, PAGINA_ALTURA);
    return p;
  }

  // `texto` with its baseline at `y` points from the top, starting at `x` (or ending there when
  // `a_direita`).
  void escrever(HPDF_Page p, const std::string& texto, double x, double y, double corpo,
                bool negrito = false, bool a_direita = false) {
    const std::string t = em_winansi(texto);
    HPDF_Page_SetFontAndSize(p, negrito ? negrito_ : normal_, corpo);
    const double w = HPDF_Page_TextWidth(p, t.c_str());
    HPDF_Page_BeginText(p);
    HPDF_Page_TextOut(p, a_direita ? x - w : x, PAGINA_ALTURA - y, t.c_str());
    HPDF_Page_EndText(p);
  }

  double largura(HPDF_Page p, std::string_view texto, double corpo) {
    HPDF_Page_SetFontAndSize(p, normal_, corpo);
    return HPDF_Page_TextWidth(p, em_winansi(texto).c_str());
  }

  // The image's own JPEG bytes when libharu takes them, else a reduced copy; nothing when neither.
  HPDF_Image imagem(const std::string& caminho) {
    std::string bytes = ler_bytes(caminho);
    if (eh_jpeg(bytes)) {
      if (HPDF_Image i = carregar(bytes)) return i;
    }
    bytes = copia_jpeg(caminho);
    return carregar(bytes);
  }

  std::string conteudo() {
    if (HPDF_SaveToStream(pdf_) != HPDF_OK) falhar();
    std::string bytes(HPDF_GetStreamSize(pdf_), '\0');
    HPDF_UINT32 n = static_cast<HPDF_UINT32>(bytes.size());
    if (HPDF_ReadFromStream(pdf_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &n) != HPDF_OK &&
        n != bytes.size()) {
      falhar();
    }
    bytes.resize(n);
    return bytes;
  }

 private:
  HPDF_Image carregar(const std::string& bytes) {
    HPDF_Image i = HPDF_LoadJpegImageFromMem(pdf_, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                                             static_cast<HPDF_UINT>(bytes.size()));
    if (!i) HPDF_ResetError(pdf_), erro_.codigo = HPDF_OK;
    return i;
  }

  [[noreturn]] void falhar() {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "0x%04X", static_cast<unsigned>(erro_.codigo));
    throw ErroFalha(TipoFalha::prova_pdf_falhou, {}, codigo);
  }

  ErroHaru erro_;
  HPDF_Doc pdf_;
  HPDF_Font normal_ = nullptr;
  HPDF_Font negrito_ = nullptr;
};

}  // namespace

ResultadoProva gravar_prova_pdf(const std::vector<std::string>& imagens,
                                const CabecalhoProva& cabecalho,
                                const std::filesystem::path& destino) {
  Documento doc;
  ResultadoProva r;
  // Every picture first: the foot's page count leaves out what cannot be read.
  std::vector<std::pair<HPDF_Image, std::string>> postas;
  for (const std::string& caminho : imagens) {
    try {
      if (HPDF_Image img = doc.imagem(caminho)) {
        postas.emplace_back(img,
                            plataforma::texto_utf8(plataforma::caminho_fs(caminho).filename()));
      } else {
        r.ilegiveis.push_back(Falha(TipoFalha::nao_e_imagem, caminho));
      }
    } catch (const ErroFalha& e) {
      r.ilegiveis.push_back(e.falha());
    }
  }
  if (postas.empty()) throw ErroFalha(TipoFalha::prova_sem_imagens);
  r.imagens = static_cast<int>(postas.size());
  r.paginas = paginas_da_prova(r.imagens);
  HPDF_Page pagina = nullptr;
  for (int i = 0; i < r.imagens; ++i) {
    const int k = i % PROVA_POR_PAGINA;
    if (k == 0) {
      pagina = doc.nova_pagina();
      doc.escrever(pagina, cabecalho.loja, MARGEM_PROVA, MARGEM_PROVA + CORPO_LOJA, CORPO_LOJA,
                   true);
      if (!cabecalho.contato.empty()) {
        doc.escrever(pagina, cabecalho.contato, MARGEM_PROVA, MARGEM_PROVA + CORPO_LOJA + 14,
                     CORPO_TEXTO);
      }
      doc.escrever(pagina, cabecalho.data, PAGINA_LARGURA - MARGEM_PROVA, MARGEM_PROVA + CORPO_LOJA,
                   CORPO_TEXTO, false, true);
      HPDF_Page_SetLineWidth(pagina, 0.5);
      HPDF_Page_MoveTo(pagina, MARGEM_PROVA, PAGINA_ALTURA - LINHA_DO_CABECALHO);
      HPDF_Page_LineTo(pagina, PAGINA_LARGURA - MARGEM_PROVA, PAGINA_ALTURA - LINHA_DO_CABECALHO);
      HPDF_Page_Stroke(pagina);
      const std::string rodape = texto_da_pagina(i / PROVA_POR_PAGINA + 1, r.paginas);
      doc.escrever(pagina, rodape, (PAGINA_LARGURA - doc.largura(pagina, rodape, CORPO_TEXTO)) / 2,
                   LINHA_DO_RODAPE, CORPO_TEXTO);
    }
    const auto& [img, nome] = postas[i];
    const CaixaProva c =
        encaixar_na_caixa(caixa_da_imagem(k), HPDF_Image_GetWidth(img), HPDF_Image_GetHeight(img));
    HPDF_Page_DrawImage(pagina, img, c.x, PAGINA_ALTURA - c.y - c.altura, c.largura, c.altura);
    const CaixaProva l = caixa_da_legenda(k);
    const std::string legenda = caber_na_largura(
        nome, l.largura, [&](std::string_view t) { return doc.largura(pagina, t, CORPO_LEGENDA); });
    doc.escrever(pagina, legenda,
                 l.x + (l.largura - doc.largura(pagina, legenda, CORPO_LEGENDA)) / 2,
                 l.y + CORPO_LEGENDA, CORPO_LEGENDA);
  }
  const std::string bytes = doc.conteudo();
  gravar_imagem(destino, [&](std::FILE* f) { std::fwrite(bytes.data(), 1, bytes.size(), f); });
  return r;
}

}  // namespace engine
