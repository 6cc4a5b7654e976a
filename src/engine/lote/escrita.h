// How an output file is written, behind one interface, chosen once per photo: the photo's own JPEG
// blocks copied outside the areas, JPEG pieces coded once per photo where nothing is placed, or
// the whole image encoded (PNG, WebP, and any output at the model's size). An output's rows come
// from one place for every way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/colocacao/encaixe.h"
#include "engine/colocacao/realismo.h"
#include "engine/entrada/imagem.h"
#include "engine/jpeg/gravacao.h"
#include "engine/lote/eventos.h"

namespace engine {

class BlocosJpeg;

// A placed image on its way into an output, with its area's realism field when it has one.
struct Posto {
  std::shared_ptr<const Colocado> colocado;
  std::shared_ptr<const CampoRealismo> campo;
};
using Postos = std::vector<Posto>;

// Output row y: straight from the shared base where no placed image touches it, else the base's
// row in `linha` (largura x 4 bytes) with the placed images blended in, in drawing order. Runs on a
// pool worker or on the generation thread.
const std::uint8_t* linha_composta(const Imagem& base, const Postos& postos, int y,
                                   std::vector<std::uint8_t>& linha);

// The rectangles of an output that its placed images can change: bands of a few rows, each as wide
// as the ink on them (a realism field's folds move ink up to its reach).
std::vector<Retangulo> tocados_por(const Postos& postos);

// Writes a photo's outputs. Shared by every job of the photo at once.
class Escritor {
 public:
  virtual ~Escritor() = default;
  // Writes the output whose rows `fonte` gives (the photo's where `postos` place nothing) to
  // `destino`, whole or not at all. Throws plataforma::ErroFalha with the reason. Runs on a pool
  // worker.
  virtual void gravar(const std::filesystem::path& destino, const Postos& postos,
                      const FonteLinhas& fonte) const = 0;
};

// What decides how a photo's outputs are written.
struct PedidoEscrita {
  FormatoSaida formato = FormatoSaida::jpeg;
  int qualidade = 92;
  bool copiar_blocos = true;   // off: JPEG is never made of the photo's blocks
  bool reduzida = false;       // the outputs are smaller than the photo
  bool teste_de_uma = false;   // the one-image test
  bool orientada = false;      // the photo is turned upright as it is decoded
  bool no_lado_maior = false;  // the outputs are reduced to the model's size
};

// The choice for one photo, made in two steps: started before the photo is decoded (its blocks,
// when they may serve, are read on a thread of their own meanwhile) and ended with the decoded
// base. Runs on the generation thread.
class EscolhaEscrita {
 public:
  EscolhaEscrita(const std::string& caminho, const PedidoEscrita& pedido,
                 const std::function<bool()>& cancelar);
  ~EscolhaEscrita();

  // The writer for outputs on `base`, and why it encodes them whole when it does (`motivo`).
  std::unique_ptr<const Escritor> escolher(const Imagem& base);
  MotivoEscrita motivo() const { return motivo_; }

 private:
  PedidoEscrita pedido_;
  MotivoEscrita motivo_ = MotivoEscrita::nenhum;
  std::future<std::unique_ptr<const BlocosJpeg>> blocos_;
};

}  // namespace engine
