// marvessa-lote: runs a saved model's batch without the window, for scheduled runs and benchmarks.
#include "cli/principal.h"

int main(int argc, char** argv) {
  return cli::principal(argc, argv);
}
