// Decoding the gallery's pictures off the UI thread.
#include "logica/miniaturas.h"

#include <algorithm>
#include <utility>

#include "engine/entrada/imagem.h"
#include "engine/entrada/miniatura.h"

namespace logica {

CargaMiniaturas::CargaMiniaturas(std::vector<std::string> caminhos, int lado, int threads)
    : caminhos_(std::move(caminhos)), lado_(lado) {
  const int n = std::clamp(threads, 1, std::max(1, static_cast<int>(caminhos_.size())));
  for (int i = 0; i < n; ++i) threads_.emplace_back([this] { trabalhar(); });
}

CargaMiniaturas::~CargaMiniaturas() {
  parar_.store(true);
  for (auto& t : threads_) t.join();
}

void CargaMiniaturas::trabalhar() {
  // Each thread takes the next picture of the list, so the first row is done first.
  for (int i = proximo_++; i < static_cast<int>(caminhos_.size()) && !parar_.load();
       i = proximo_++) {
    Miniatura m{i, std::nullopt};
    try {
      m.imagem = engine::abrir_reduzida(caminhos_[static_cast<std::size_t>(i)], lado_, lado_);
    } catch (const std::exception&) {
      // A picture that cannot be read leaves its place empty.
    }
    std::lock_guard trava(mutex_);
    prontas_.push_back(std::move(m));
  }
  engine::fim_de_thread();
}

std::vector<Miniatura> CargaMiniaturas::tirar(std::size_t max) {
  std::vector<Miniatura> saida;
  {
    std::lock_guard trava(mutex_);
    while (!prontas_.empty() && saida.size() < max) {
      saida.push_back(std::move(prontas_.front()));
      prontas_.pop_front();
    }
  }
  entregues_ += static_cast<int>(saida.size());
  return saida;
}

bool CargaMiniaturas::terminada() {
  return entregues_ >= static_cast<int>(caminhos_.size());
}

}  // namespace logica
