// Names of many sizes drawn one after another leave Pango's font caches alone. Clearing them while
// Pango's own font-matching threads were finishing crashed batches inside GLib; the clearing came
// from each new size and from font files handed to fontconfig again. Linux only: there Pango is a
// library of the system, whose clearing function this test stands in front of.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/texto/desenho_texto.h"
#include "tests/engine/fixtures.h"

namespace {

std::atomic<int> limpezas{0};

}  // namespace

// Found before Pango's own when the image library calls it, counts, then does Pango's work.
extern "C" void pango_fc_font_map_cache_clear(void* mapa) {
  using Limpar = void (*)(void*);
  static const auto original = reinterpret_cast<Limpar>(dlsym(RTLD_NEXT, __func__));
  ++limpezas;
  original(mapa);
}

namespace {

TEST(CachesDeFontes, NomesDeTamanhosDiferentesNaoLimpamOsCaches) {
  engine::Area a = teste::nova_area(engine::TipoArea::texto, "", 0.1, 0.4, 0.9, 0.5, 1.0);
  a.caminho.reset();
  a.texto = engine::TextoArea{};
  a.texto->fonte = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  ASSERT_TRUE(engine::desenhar_texto(a, "ANA", 1000, 1000));  // the font file is taken in once
  const int antes = limpezas;
  for (int i = 0; i < 30; ++i) {
    a.x1 = 0.5 + i * 0.01;  // every name at a size of its own
    ASSERT_TRUE(engine::desenhar_texto(a, "NOME " + std::to_string(i), 1000, 1000));
  }
  EXPECT_EQ(limpezas - antes, 0);
}

}  // namespace
