// The main of every test binary: the image library is started as each program's main starts it,
// then the tests run.
#include <gtest/gtest.h>

#include "engine/entrada/imagem.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::iniciar();
  return RUN_ALL_TESTS();
}
