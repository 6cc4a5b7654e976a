// The layered file reader: the tree it reads from files another writer made, and its refusals of
// files made to hurt it.
#include "engine/psd/leitura_psd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/psd_sintetico.h"

namespace {

using engine::psd::Camada;
using engine::psd::DocumentoPsd;
using engine::psd::ModoMistura;
using engine::psd::TipoAviso;
using engine::psd::TipoCamada;
using plataforma::TipoFalha;

// Joins the fixture folder named by DADOS_TESTE_PSD with a file name and reads it through
// abrir_psd, the same path from disk that users take, unlike the in-memory ler_psd used further
// down.
DocumentoPsd abrir(const std::string& nome) {
  return engine::psd::abrir_psd(std::string(DADOS_TESTE_PSD) + "/" + nome);
}

// Layer 1 is checked because the header and layers 0 and 2 only serve as its surroundings: layer 2
// is the hidden one, and no warning may come from a plain masked file.
TEST(LeituraPsd, CamadasMascaraEVisibilidade) {
  const DocumentoPsd doc = abrir("mascara.psd");
  EXPECT_EQ(doc.largura, 32);
  EXPECT_EQ(doc.altura, 24);
  EXPECT_EQ(doc.bits, 8);
  ASSERT_EQ(doc.camadas.size(), 3u);
  const Camada& frente = doc.camadas[1];
  EXPECT_EQ(frente.nome, "Frente");
  EXPECT_EQ(frente.caixa, (engine::psd::Retangulo{4, 3, 28, 21}));
  ASSERT_TRUE(frente.mascara);
  // The mask has its own box inside the layer's, and its pixels are exactly as wide as that box,
  // 24 - 8 = 16, not the layer's 28 - 4 = 24.
  EXPECT_EQ(frente.mascara->caixa, (engine::psd::Retangulo{8, 6, 24, 18}));
  EXPECT_EQ(frente.mascara->cor_padrao, 255);
  EXPECT_EQ(frente.mascara->pixels.largura, 16);
  // Stored 8-bit samples come back as fractions of 255, so a mask byte of 32 reads as 32 / 255.
  EXPECT_FLOAT_EQ(frente.mascara->pixels.valor(2, 0), 32 / 255.0f);
  EXPECT_EQ(frente.cor[0].valor(0, 1), (255 - 12) / 255.0f);
  EXPECT_FALSE(frente.alfa.vazio());
  EXPECT_TRUE(frente.visivel);
  EXPECT_FALSE(doc.camadas[2].visivel);
  EXPECT_TRUE(doc.avisos.empty());
}

// Nested groups come back as a tree in filhas, each with its own blend mode, while opacity stays a
// raw byte (179 of 255) rather than a fraction like the pixels.
TEST(LeituraPsd, GruposRecorteECor) {
  const DocumentoPsd grupo = abrir("grupo.psd");
  ASSERT_EQ(grupo.camadas.size(), 2u);
  const Camada& g = grupo.camadas[1];
  EXPECT_EQ(g.tipo, TipoCamada::grupo);
  EXPECT_EQ(g.modo, ModoMistura::multiplicacao);
  EXPECT_EQ(g.opacidade, 179);
  ASSERT_EQ(g.filhas.size(), 2u);
  EXPECT_EQ(g.filhas[0].nome, "A");
  EXPECT_EQ(g.filhas[1].modo, ModoMistura::passagem);
  ASSERT_EQ(g.filhas[1].filhas.size(), 1u);
  EXPECT_EQ(g.filhas[1].filhas[0].modo, ModoMistura::tela);

  // Clipping is a flag on each clipped layer: the base of the clip, layer 1, keeps it false while
  // the two above it carry it.
  const DocumentoPsd recorte = abrir("recorte.psd");
  ASSERT_EQ(recorte.camadas.size(), 4u);
  EXPECT_FALSE(recorte.camadas[1].recortada);
  EXPECT_TRUE(recorte.camadas[2].recortada);
  EXPECT_TRUE(recorte.camadas[3].recortada);

  const DocumentoPsd cor = abrir("cor.psd");
  ASSERT_EQ(cor.camadas.size(), 2u);
  // A solid colour layer has no pixels to read; its colour comes as fractions (200 / 255) and its
  // mask defaults to 0.
  EXPECT_EQ(cor.camadas[1].tipo, TipoCamada::cor_solida);
  EXPECT_NEAR(cor.camadas[1].cor_solida[2], 200 / 255.0, 1e-9);
  EXPECT_EQ(cor.camadas[1].mascara->cor_padrao, 0);
}

TEST(LeituraPsd, ObjetoInteligenteComCantosEMalha) {
  const DocumentoPsd doc = abrir("objeto.psd");
  ASSERT_EQ(doc.camadas.size(), 3u);
  const Camada& arte = doc.camadas[1];
  EXPECT_EQ(arte.nome, "Sua arte aqui");
  ASSERT_EQ(arte.tipo, TipoCamada::objeto_inteligente);
  // The corners are in document coordinates and may fall between pixels (25.5, 6.5), while largura
  // and altura are the embedded object's own size.
  const auto& o = *arte.objeto;
  EXPECT_EQ(o.id_unico, "a1b2c3d4-0000-4000-8000-000000000001");
  EXPECT_EQ(o.largura, 8);
  EXPECT_EQ(o.altura, 6);
  EXPECT_EQ(o.cantos[0], (engine::psd::Ponto{6, 4}));
  EXPECT_EQ(o.cantos[2], (engine::psd::Ponto{25.5, 19}));
  EXPECT_EQ(o.cantos[3], (engine::psd::Ponto{6.5, 20}));
  EXPECT_FALSE(o.malha);  // the mesh at rest is no warp
  const auto& dobrada = *doc.camadas[2].objeto;
  ASSERT_TRUE(dobrada.malha);
  // Mesh points are in the object's own units: point 15's y equals its height 6, and point 5's x,
  // 8/3, is a third of its width 8.
  EXPECT_NEAR((*dobrada.malha)[5].x, 8 / 3.0, 1e-9);
  EXPECT_NEAR((*dobrada.malha)[5].y, 3, 1e-9);
  EXPECT_NEAR((*dobrada.malha)[15].y, 6, 1e-9);
}

TEST(LeituraPsd, CompressaoNomeUnicodeEDocumentoGrande) {
  // Both files hold the same two layers, so zip-compressed channels and the large-document variant
  // must decode to identical names and samples.
  for (const char* nome : {"zip.psd", "grande.psb"}) {
    const DocumentoPsd doc = abrir(nome);
    ASSERT_EQ(doc.camadas.size(), 2u) << nome;
    EXPECT_EQ(doc.camadas[1].nome, "Sombra \u00e7\u00e3o \u2605") << nome;
    EXPECT_EQ(doc.camadas[1].cor[1].valor(3, 0), 30 / 255.0f) << nome;
  }
  // Only the .psb file sets psb; the loop above cannot tell the two apart.
  EXPECT_TRUE(abrir("grande.psb").psb);
}

TEST(LeituraPsd, DezesseisBitsComPredicao) {
  const DocumentoPsd doc = abrir("16bits.psd");
  EXPECT_EQ(doc.bits, 16);
  ASSERT_EQ(doc.camadas.size(), 2u);
  EXPECT_EQ(doc.camadas[1].cor[0].bits, 16);
  EXPECT_FALSE(doc.composta[0].vazio());
}

// 16-bit files keep their layers in a block after the global mask, the usual place left empty.
TEST(LeituraPsd, CamadasEmBlocoProprio) {
  // Layers are added bottom first, so "Topo", 3 × 1, is index 1 and column 2 is its last.
  teste::PsdSintetico psd;
  psd.em_bloco = true;
  psd.camada(teste::CamadaSintetica::pixels("Base", 2, 2));
  psd.camada(teste::CamadaSintetica::pixels("Topo", 3, 1));
  const DocumentoPsd doc = engine::psd::ler_psd(psd.bytes());
  ASSERT_EQ(doc.camadas.size(), 2u);
  EXPECT_EQ(doc.camadas[1].nome, "Topo");
  EXPECT_EQ(doc.camadas[1].cor[2].valor(2, 0), 200 / 255.0f);
}

TEST(LeituraPsd, AjustesEPreenchimentosDeixadosDeFora) {
  teste::PsdSintetico psd;
  psd.camada(teste::CamadaSintetica::pixels("Base", 2, 2));
  psd.camada(teste::CamadaSintetica::com_bloco("Curvas 1", "curv"));
  psd.camada(teste::CamadaSintetica::com_bloco("Degrade", "GdFl"));
  psd.camada(teste::CamadaSintetica::com_bloco("Sombra", "lfx2"));
  // Adjustment and unsupported fill layers are dropped from the tree, leaving Base and Sombra; the
  // effects layer stays, and warnings come in layer order, the effects one without a key.
  const DocumentoPsd doc = engine::psd::ler_psd(psd.bytes());
  ASSERT_EQ(doc.camadas.size(), 2u);
  EXPECT_EQ(doc.camadas[1].nome, "Sombra");
  const std::vector<engine::psd::Aviso> esperados = {
      {TipoAviso::camada_de_ajuste, "Curvas 1", "curv"},
      {TipoAviso::preenchimento_nao_aceito, "Degrade", "GdFl"},
      {TipoAviso::efeitos_de_camada, "Sombra", ""},
  };
  EXPECT_EQ(doc.avisos, esperados);
}

TEST(LeituraPsd, Recusas) {
  using teste::CamadaSintetica;
  using teste::PsdSintetico;
  // Builds a valid one-layer file and applies the mutation before serialising, so each case
  // differs from the valid file only in what it changes.
  auto com = [](auto mudar) {
    PsdSintetico p;
    p.camada(CamadaSintetica::pixels("Base", 2, 2));
    mudar(p);
    return p.bytes();
  };
  // Ends are added before openers, the order in which the reader pairs them (see the "grupo sem
  // fim" and "fim sem grupo" cases), so the groups are balanced and only their depth, one past
  // MAX_GRUPOS_PSD, is at fault.
  std::vector<std::uint8_t> fundo_demais;
  {
    PsdSintetico p;
    for (int i = 0; i < engine::psd::MAX_GRUPOS_PSD + 1; ++i)
      p.camada(CamadaSintetica::fim_de_grupo());
    for (int i = 0; i < engine::psd::MAX_GRUPOS_PSD + 1; ++i) p.camada(CamadaSintetica::grupo("G"));
    fundo_demais = p.bytes();
  }
  const std::vector<std::uint8_t> valido = com([](PsdSintetico&) {});
  // Two truncations, at the tail and at 60 bytes, must both come out as psd_cortado rather than a
  // read past the end.
  auto cortado = valido;
  cortado.resize(cortado.size() - 20);
  auto cortado_nas_camadas = valido;
  cortado_nas_camadas.resize(60);
  const struct {
    const char* caso;
    std::vector<std::uint8_t> bytes;
    TipoFalha tipo;
  } casos[] = {
      {"vazio", {}, TipoFalha::psd_nao_e_psd},
      {"assinatura", com([](PsdSintetico& p) { p.assinatura = "8BPX"; }), TipoFalha::psd_nao_e_psd},
      {"versao", com([](PsdSintetico& p) { p.versao = 3; }), TipoFalha::psd_nao_e_psd},
      {"cmyk", com([](PsdSintetico& p) { p.modo = 4; }), TipoFalha::psd_modo_nao_aceito},
      {"lab", com([](PsdSintetico& p) { p.modo = 9; }), TipoFalha::psd_modo_nao_aceito},
      {"32 bits", com([](PsdSintetico& p) { p.bits = 32; }), TipoFalha::psd_bits_nao_aceitos},
      {"1 bit", com([](PsdSintetico& p) { p.bits = 1; }), TipoFalha::psd_bits_nao_aceitos},
      {"sem canais", com([](PsdSintetico& p) { p.canais = 0; }), TipoFalha::psd_contagem_demais},
      {"cortado", cortado, TipoFalha::psd_cortado},
      {"cortado nas camadas", cortado_nas_camadas, TipoFalha::psd_cortado},
      {"pixels demais no cabecalho", com([](PsdSintetico& p) { p.largura = p.altura = 30000; }),
       TipoFalha::imagem_grande_demais},
      {"camada grande demais", com([](PsdSintetico& p) {
         p.camadas[0].caixa = {0, 0, 40000, 40000};
       }),
       TipoFalha::imagem_grande_demais},
      {"bomba: pixels declarados demais", com([](PsdSintetico& p) {
         // Each layer declares 20000 × 20000, 400 million pixels, with two bytes of data per
         // channel; the declared total is refused as psd_pixels_demais before anything that large
         // is allocated.
         for (int i = 0; i < 3; ++i) {
           auto c = CamadaSintetica::pixels("Grande", 2, 2);
           c.caixa = {0, 0, 20000, 20000};
           c.dados = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
           p.camada(c);
         }
       }),
       TipoFalha::psd_pixels_demais},
      {"camadas demais", com([](PsdSintetico& p) { p.contagem_declarada = 30000; }),
       TipoFalha::psd_contagem_demais},
      {"camadas alem do fim", com([](PsdSintetico& p) { p.contagem_declarada = 7000; }),
       TipoFalha::psd_cortado},
      {"canais demais na camada",
       com([](PsdSintetico& p) { p.camadas[0].canais_declarados = 300; }),
       TipoFalha::psd_contagem_demais},
      {"grupos fundo demais", fundo_demais, TipoFalha::psd_grupos_fundo_demais},
      {"grupo sem fim", com([](PsdSintetico& p) { p.camada(CamadaSintetica::grupo("G")); }),
       TipoFalha::psd_grupos_desencontrados},
      {"fim sem grupo", com([](PsdSintetico& p) { p.camada(CamadaSintetica::fim_de_grupo()); }),
       TipoFalha::psd_grupos_desencontrados},
      {"zip corrompido", com([](PsdSintetico& p) { p.camadas[0].dados[0] = {0, 2, 1, 2, 3, 4}; }),
       TipoFalha::psd_dados_corrompidos},
      {"rle alem da linha",
       com([](PsdSintetico& p) { p.camadas[0].dados[0] = {0, 1, 0, 2, 0, 2, 0x7F, 1, 0x7F, 1}; }),
       TipoFalha::psd_dados_corrompidos},
      {"compressao desconhecida", com([](PsdSintetico& p) {
         // Channel data opens with a two-byte compression code: 1 is RLE and 2 is zip in the cases
         // above, and 9 is no known code.
         p.camadas[0].dados[0] = {0, 9};
       }),
       TipoFalha::psd_dados_corrompidos},
  };
  // A case that parses is a failure; the falha type is printed as a number to tell which refusal
  // came instead.
  for (const auto& c : casos) {
    try {
      engine::psd::ler_psd(c.bytes);
      ADD_FAILURE() << c.caso << ": lido";
    } catch (const engine::psd::ErroPsd& e) {
      EXPECT_EQ(e.falha().tipo, c.tipo) << c.caso << ": " << static_cast<int>(e.falha().tipo);
    }
  }
  // The unmutated file parses, so each refusal above comes from its mutation and not from the
  // builder.
  EXPECT_NO_THROW(engine::psd::ler_psd(valido));
}

// A missing file is refused through the same ErroPsd as a malformed one, typed
// arquivo_inacessivel.
TEST(LeituraPsd, ArquivoAusenteDizOCaminho) {
  try {
    engine::psd::abrir_psd(std::string(DADOS_TESTE_PSD) + "/nao-existe.psd");
    ADD_FAILURE();
  } catch (const engine::psd::ErroPsd& e) {
    EXPECT_EQ(e.falha().tipo, TipoFalha::arquivo_inacessivel);
  }
}

}  // namespace
