// The placed-image store of a batch.
#include "engine/colocados.h"

#include <cstring>

namespace engine {

namespace {

// Copies the double's raw bytes, so two values that differ in any bit give different keys.
std::string bits(double v) {
  char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  return std::string(b, sizeof v);
}

}  // namespace

std::string chave_colocado(const std::string& arquivo, const Area& area, int largura_base,
                           int altura_base) {
  const Caixa c = caixa_da_area(area, largura_base, altura_base);
  std::string chave = arquivo;
  chave += '\0';
  for (int v : {c.x0, c.y0, c.largura, c.altura}) chave += std::to_string(v) + ',';
  chave += bits(area.larg);
  chave += bits(area.angulo);
  chave += area.ancora == Ancora::topo ? 't' : 'c';
  return chave;
}

// Runs `fazer` outside the lock, so other threads can read the cache meanwhile; a hit marks the
// entry as used by the current mockup.
std::shared_ptr<const Colocado> CacheColocados::obter(const std::string& chave,
                                                      const std::function<Colocado()>& fazer) {
  {
    std::lock_guard trava(mutex_);
    if (auto it = entradas_.find(chave); it != entradas_.end()) {
      it->second.uso = mockup_;
      return it->second.colocado;
    }
  }
  auto novo = std::make_shared<const Colocado>(fazer());
  const std::size_t bytes = novo->bytes();
  std::lock_guard trava(mutex_);
  // Another thread may have made and stored the same key while `fazer` ran; its entry wins.
  if (auto it = entradas_.find(chave); it != entradas_.end()) return it->second.colocado;
  abrir_espaco(bytes);
  // If eviction cannot free enough room, the result is still returned but not kept.
  if (em_uso_ + bytes <= orcamento_) {
    entradas_.emplace(chave, Entrada{novo, bytes, mockup_});
    em_uso_ += bytes;
  }
  return novo;
}

// Called with the mutex held. Evicts entries not used in the current mockup, in map order, until
// `bytes` fits the budget.
void CacheColocados::abrir_espaco(std::size_t bytes) {
  for (auto it = entradas_.begin(); it != entradas_.end() && em_uso_ + bytes > orcamento_;) {
    if (it->second.uso != mockup_) {
      em_uso_ -= it->second.bytes;
      it = entradas_.erase(it);
    } else {
      ++it;
    }
  }
}

// Makes every entry stored so far evictable until it is read again.
void CacheColocados::novo_mockup() {
  std::lock_guard trava(mutex_);
  ++mockup_;
}

std::size_t CacheColocados::bytes_em_uso() const {
  std::lock_guard trava(mutex_);
  return em_uso_;
}

}  // namespace engine
