// WebP outputs: their names, their pixels (lossless at the highest quality), and a run that skips
// the ones already made but not one cut short.
#include <gtest/gtest.h>

#include "engine/entrada/integridade.h"
#include "engine/lote/lote.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;

TEST(LoteWebp, IdaEVoltaNomesEPulo) {
  teste::PastaTemp pasta;
  const std::string foto = teste::salvar(teste::detalhe(160, 120), pasta / "foto.png");
  const std::string logo = teste::salvar(teste::desenho(40, 30), pasta / "logo.png");
  const auto area = teste::nova_area(engine::TipoArea::fixo, logo, 0.2, 0.2, 0.8, 0.7);
  const auto fazer = [&](engine::FormatoSaida f, int qualidade, const std::string& nome,
                         bool pular = false) {
    engine::OpcoesLote op;
    op.fmt = f;
    op.qual = qualidade;
    op.pular_existentes = pular;
    return engine::gerar_lote({foto}, {area}, (pasta.caminho() / nome).string(), op);
  };
  ASSERT_EQ(fazer(engine::FormatoSaida::png, 92, "png").gravadas, 1);
  ASSERT_EQ(fazer(engine::FormatoSaida::webp, 100, "sem-perdas").gravadas, 1);
  ASSERT_EQ(fazer(engine::FormatoSaida::webp, 75, "com-perdas").gravadas, 1);
  const auto unica = [&](const std::string& nome) {
    return fs::directory_iterator(pasta.caminho() / nome)->path();
  };
  const fs::path sem_perdas = unica("sem-perdas"), com_perdas = unica("com-perdas");
  EXPECT_EQ(sem_perdas.extension(), ".webp");
  EXPECT_EQ(sem_perdas.stem(), unica("png").stem());
  // At the highest quality the pixels come back exactly as the PNG holds them.
  const engine::Imagem png = engine::abrir_imagem(unica("png").string()).decodificar();
  const engine::Imagem webp = engine::abrir_imagem(sem_perdas.string()).decodificar();
  ASSERT_EQ(webp.bytes(), png.bytes());
  EXPECT_EQ(std::memcmp(webp.linha(0), png.linha(0), png.bytes()), 0);
  EXPECT_LT(fs::file_size(com_perdas), fs::file_size(sem_perdas));
  EXPECT_EQ(engine::abrir_imagem(com_perdas.string()).largura(), 160);

  // A whole output is skipped; one cut short is not whole, and is made again.
  EXPECT_TRUE(engine::saida_inteira(com_perdas));
  EXPECT_EQ(fazer(engine::FormatoSaida::webp, 75, "com-perdas", true).puladas, 1);
  const std::string bytes = teste::ler_bytes(com_perdas);
  teste::escrever_texto(com_perdas.string(), bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(engine::saida_inteira(com_perdas));
  EXPECT_EQ(fazer(engine::FormatoSaida::webp, 75, "com-perdas", true).gravadas, 1);
  EXPECT_TRUE(engine::saida_inteira(com_perdas));
}

}  // namespace
