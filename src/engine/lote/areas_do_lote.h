// The area kinds of a batch behind one interface: each answers what it places on image i of a
// photo. A new kind is one more file beside these, with its maker declared here.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/area.h"
#include "engine/colocacao/encaixe.h"
#include "engine/lote/colocados.h"
#include "engine/lote/eventos.h"
#include "engine/lote/plano.h"
#include "engine/psd/documento_psd.h"

namespace engine {

// The photo an output is made on, as the area kinds see it.
struct FotoDoLote {
  int largura = 0;
  int altura = 0;
  std::string nome;     // its short name (per-mockup logos are chosen by it)
  bool guardar = true;  // keep what is placed for later photos (false on the batch's last photo)
  // A layered mockup file's document, kept when some area takes a smart object's place; null for
  // a photo.
  std::shared_ptr<const psd::DocumentoPsd> psd;
};

// What an area found while placing on an image that the log says: an input file found cut short,
// its name and how much is missing (said once per run); or, with no file, what is wrong with the
// image itself, said on its own line instead of "ok" (caracteres_sem_fonte).
struct Corte {
  std::string arquivo;
  plataforma::Falha falta;
};

// The files of a run already said to be cut short. Thread-safe.
class CortesDitos {
 public:
  // True the first time `caminho` is given.
  bool primeira_vez(const std::string& caminho);

 private:
  std::mutex mutex_;
  std::set<std::string> ditos_;
};

// How much of a file cut short is missing: the rows it holds whole, out of its height.
plataforma::Falha linhas_faltando(const ImagemAberta& img);

// One area of the plan in a batch.
class AreaDoLote {
 public:
  explicit AreaDoLote(const Area& area) : area_(area) {}
  virtual ~AreaDoLote() = default;
  AreaDoLote(const AreaDoLote&) = delete;
  AreaDoLote& operator=(const AreaDoLote&) = delete;

  const Area& area() const { return area_; }

  // What the area places on image i of `foto`: null when nothing (a missing logo, an empty cell).
  // Inputs first found cut short, and what the image itself comes out with, are added to `cortes`.
  // Throws what makes the image fail. Runs on a pool worker, or on the generation thread when the
  // batch runs without one.
  virtual std::shared_ptr<const Colocado> colocar(const FotoDoLote& foto, int i,
                                                  std::vector<Corte>& cortes) const = 0;

  // Whether what it places on `foto` takes the area's realism from the photo: not where the
  // file's own shading layers already fall over the design.
  virtual bool com_realismo(const FotoDoLote&) const { return true; }

 private:
  const Area& area_;
};

// Said while a batch gets its areas ready, before the first image (logo_ausente, arquivo_cortado).
using AvisoDoLote = std::function<void(TipoEvento, std::string arquivo, plataforma::Falha)>;

// What the area kinds of one run share: the plan, the placed images kept between photos, the
// files already said to be cut short.
struct ComumDasAreas {
  const Plano& plano;
  CacheColocados& colocados;
  CortesDitos& cortes;
};

// The fixed logos of a run, decoded once before the first image: each path once, a path that
// names no regular file said once (the images go without it). Throws when a logo exists and
// cannot be read: such a batch fails before its first image.
class LogosDoLote {
 public:
  LogosDoLote(const std::vector<Area>& fixos, CortesDitos& cortes, const AvisoDoLote& avisar);
  // The decoded logo at `caminho`, or null when it was left out.
  std::shared_ptr<const Imagem> logo(const std::string& caminho) const;

 private:
  std::map<std::string, std::shared_ptr<const Imagem>> logos_;
};

// The kinds. `indice` is the area's place in the drawing order, from 1: it names the area's
// realism field and keeps apart the texts of two areas.
std::unique_ptr<AreaDoLote> area_de_logo(const Area& area, const LogosDoLote& logos,
                                         const ComumDasAreas& comum);
std::unique_ptr<AreaDoLote> area_de_arte(const Area& area, const ComumDasAreas& comum);
std::unique_ptr<AreaDoLote> area_de_texto(const Area& area, int indice, const ComumDasAreas& comum);

// An area of a kind above tied to a smart object (`camada_psd`): `tipo` makes the kind for an
// area. On a layered mockup file the design is fitted into the smart object's box, mapped by its
// corners and drawn in its place in the stack; on a photo the area is placed as it is.
using TipoDaArea = std::function<std::unique_ptr<AreaDoLote>(const Area&)>;
std::unique_ptr<AreaDoLote> area_de_objeto_psd(const Area& area, TipoDaArea tipo);

// The plan's areas in the drawing order (ordem_de_desenho, which the preview follows too), those of
// a kind this program does not know left out.
std::vector<std::unique_ptr<AreaDoLote>> areas_do_lote(const LogosDoLote& logos,
                                                       const ComumDasAreas& comum);

// Text area `area` drawn and placed for image i of `plano` on a base of largura x altura; nothing
// when its cell is empty. Runs on a pool worker, and on the UI thread for the preview.
std::optional<Colocado> colocar_texto(const Plano& plano, const Area& area, int i, int largura,
                                      int altura);

}  // namespace engine
