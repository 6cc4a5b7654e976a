// Entry point of the window program. The window itself comes with the user interface; until then
// this says so instead of failing.
#include <cstdio>

int main() {
  std::puts("Marvessa: a janela ainda esta sendo construida. Use marvessa-lote para gerar lotes.");
  return 0;
}
