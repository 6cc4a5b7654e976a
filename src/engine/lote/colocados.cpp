// The placed-image store of a batch.
#include "engine/lote/colocados.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/colocacao/mapa_cantos.h"

namespace engine {

namespace {

std::string bits(double v) {
  char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  return std::string(b, sizeof v);
}

}  // namespace

// The NUL keeps the file name apart from the numbers that follow. The box comes from
// caixa_da_area, so the same area on bases of different sizes gives different keys.
std::string chave_colocado(const std::string& arquivo, const Area& area, int largura_base,
                           int altura_base) {
  const Caixa c = caixa_da_area(area, largura_base, altura_base);
  std::string chave = arquivo;
  chave += '\0';
  for (int v : {c.x0, c.y0, c.largura, c.altura}) chave += std::to_string(v) + ',';
  chave += bits(area.larg);
  chave += bits(area.angulo);
  chave += area.ancora == Ancora::topo ? 't' : 'c';
  chave += chave_perspectiva(area);
  return chave;
}

// For example, 8 GiB of memory gives 1 GiB and 16 GiB gives the 2 GiB ceiling, while 1 GiB gives
// 128 MiB, which is raised to the 160 MiB floor.
std::size_t orcamento_colocados(std::uint64_t memoria_fisica) {
  const std::uint64_t parte = memoria_fisica / FRACAO_MEMORIA_COLOCADOS;
  return static_cast<std::size_t>(
      std::clamp<std::uint64_t>(parte, MIN_ORCAMENTO_COLOCADOS, MAX_ORCAMENTO_COLOCADOS));
}

std::shared_ptr<const Colocado> CacheColocados::obter(const std::string& chave,
                                                      const std::function<Colocado()>& fazer,
                                                      bool guardar) {
  unsigned pedidos = 0;
  {
    std::lock_guard trava(mutex_);
    // Counted before the lookup, so hits, misses and images not kept all raise the key's count.
    pedidos = ++pedidos_[chave];
    if (auto it = entradas_.find(chave); it != entradas_.end()) {
      it->second.uso = mockup_;
      return it->second.colocado;
    }
  }
  // Built outside the lock, so two workers can both build the same key. If fazer throws, nothing
  // is stored, but the count has already gone up.
  auto novo = std::make_shared<const Colocado>(fazer());
  if (!guardar) return novo;
  const std::size_t bytes = novo->bytes();
  std::lock_guard trava(mutex_);
  // A worker that built the same key meanwhile has already stored it; that copy is returned and
  // this one is dropped.
  if (auto it = entradas_.find(chave); it != entradas_.end()) return it->second.colocado;
  abrir_espaco(bytes, pedidos);
  if (em_uso_ + bytes <= orcamento_) {
    entradas_.emplace(chave, Entrada{novo, bytes, mockup_});
    em_uso_ += bytes;
  }
  return novo;
}

void CacheColocados::abrir_espaco(std::size_t bytes, unsigned pedidos_do_novo) {
  // Returns at once when the newcomer fits, or when it is larger than the whole budget and could
  // never be kept.
  if (em_uso_ + bytes <= orcamento_ || bytes > orcamento_) return;
  for (auto it = entradas_.begin(); it != entradas_.end() && em_uso_ + bytes > orcamento_;) {
    if (it->second.uso != mockup_) {
      em_uso_ -= it->second.bytes;
      it = entradas_.erase(it);
    } else {
      ++it;
    }
  }
  // Still short: give up the least asked-for entries, but only for a newcomer asked for more, and
  // only when that frees enough; otherwise the newcomer is simply not kept.
  std::vector<std::pair<unsigned, decltype(entradas_)::iterator>> menos_pedidas;
  for (auto it = entradas_.begin(); it != entradas_.end(); ++it) {
    const unsigned p = pedidos_[it->first];
    if (p < pedidos_do_novo) menos_pedidas.emplace_back(p, it);
  }
  std::sort(menos_pedidas.begin(), menos_pedidas.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Stored entries only ever fit, so em_uso_ never exceeds orcamento_. For example, with a budget
  // of 100, 90 in use, a newcomer of 30 and candidates of 15 and 10, livre goes 10, then 25, then
  // 35, and n is 2.
  std::size_t livre = orcamento_ - em_uso_;
  std::size_t n = 0;
  while (livre < bytes && n < menos_pedidas.size())
    livre += menos_pedidas[n++].second->second.bytes;
  if (livre < bytes) return;
  for (std::size_t k = 0; k < n; ++k) {
    em_uso_ -= menos_pedidas[k].second->second.bytes;
    entradas_.erase(menos_pedidas[k].second);
  }
}

void CacheColocados::novo_mockup() {
  std::lock_guard trava(mutex_);
  ++mockup_;
}

std::size_t CacheColocados::bytes_em_uso() const {
  std::lock_guard trava(mutex_);
  return em_uso_;
}

}  // namespace engine
