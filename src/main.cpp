// Entry point of the window program: the window and its event loop, under the start-up guard.
#include "app/principal.h"

int main(int, char** argv) {
  return app::executar(argv[0]);
}
