// The placed-image store: its budget from the machine's memory and what it keeps when full.
#include "engine/lote/colocados.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::CacheColocados;
using engine::Colocado;
using engine::Imagem;

constexpr std::size_t MB = std::size_t{1} << 20;

TEST(Colocados, OrcamentoSegueAMemoriaEntrePisoETeto) {
  const struct {
    std::uint64_t memoria;
    std::size_t esperado;
  } casos[] = {
      {0, engine::MIN_ORCAMENTO_COLOCADOS},                       // unknown
      {512 * MB, engine::MIN_ORCAMENTO_COLOCADOS},                // small machine: the floor
      {std::uint64_t{8} << 30, 1024 * MB},                        // one eighth
      {std::uint64_t{1} << 40, engine::MAX_ORCAMENTO_COLOCADOS},  // huge machine: the ceiling
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.memoria);
    EXPECT_EQ(engine::orcamento_colocados(c.memoria), c.esperado);
  }
}

// An opaque placed image of lado x lado: lado * lado * 4 bytes of pixels.
Colocado opaco(int lado) {
  Imagem img(lado, lado);
  for (int y = 0; y < lado; ++y) {
    for (int x = 0; x < lado; ++x) img.linha(y)[x * 4 + 3] = 255;
  }
  return Colocado(img, 0, 0);
}

// Asks for `chave` and says whether it had to be made.
bool feito_de_novo(CacheColocados& cache, const std::string& chave) {
  bool feito = false;
  cache.obter(chave, [&] {
    feito = true;
    return opaco(16);
  });
  return feito;
}

// The last photo's placements are not kept, but one already kept is still found for it.
TEST(Colocados, SemGuardarFazMasNaoGuarda) {
  CacheColocados cache(std::size_t{1} << 20);
  cache.novo_mockup();
  EXPECT_TRUE(feito_de_novo(cache, "guardado"));
  auto sem_guardar = [&](const std::string& chave) {
    bool feito = false;
    const auto c = cache.obter(
        chave,
        [&] {
          feito = true;
          return opaco(16);
        },
        false);
    EXPECT_TRUE(c && c->bytes() > 0);
    return feito;
  };
  EXPECT_FALSE(sem_guardar("guardado"));
  EXPECT_TRUE(sem_guardar("novo"));
  EXPECT_TRUE(sem_guardar("novo"));
  EXPECT_EQ(cache.bytes_em_uso(), opaco(16).bytes());
}

TEST(Colocados, QuandoNaoCabeGuardaOMaisPedido) {
  const std::size_t um = opaco(16).bytes();
  CacheColocados cache(2 * um + um / 2);  // room for two
  // Mockup 1: a logo on every image, designs a, b, c once each.
  cache.novo_mockup();
  for (const char* arte : {"a", "b", "c"}) {
    feito_de_novo(cache, "logo");
    feito_de_novo(cache, arte);
  }
  // Mockup 2: the logo and the design kept first stay; the others are made again, every time.
  cache.novo_mockup();
  EXPECT_FALSE(feito_de_novo(cache, "logo"));
  EXPECT_FALSE(feito_de_novo(cache, "a"));
  EXPECT_TRUE(feito_de_novo(cache, "b"));
  EXPECT_TRUE(feito_de_novo(cache, "c"));
  cache.novo_mockup();
  EXPECT_FALSE(feito_de_novo(cache, "a"));
  EXPECT_LE(cache.bytes_em_uso(), 2 * um);
}

TEST(Colocados, UmMaisPedidoTomaOLugarDeUmMenosPedido) {
  const std::size_t um = opaco(16).bytes();
  CacheColocados cache(um + um / 2);  // room for one
  cache.novo_mockup();
  EXPECT_TRUE(feito_de_novo(cache, "arte"));
  EXPECT_TRUE(feito_de_novo(cache, "logo"));  // asked for once, as often as "arte": not kept
  EXPECT_TRUE(feito_de_novo(cache, "logo"));  // now asked for more: takes the place
  EXPECT_FALSE(feito_de_novo(cache, "logo"));
  EXPECT_TRUE(feito_de_novo(cache, "arte"));
}

}  // namespace
