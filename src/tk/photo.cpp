// Photo images through Tk_FindPhoto and Tk_PhotoPutBlock: no encoding round trip.
#include "tk/photo.h"

#include <tk.h>

#include <utility>

namespace tk {

// The name comes from the interpreter's serial, for example "::mv::img7", and the image is created
// at once. A failing create throws out of the constructor, so no handle is left naming a missing
// image.
Photo::Photo(Interp& interp) : interp_(&interp), nome_(interp.unique_name("img")) {
  interp.eval({"image", "create", "photo", nome_});
}

Photo::~Photo() {
  release();
}

// The moved-from handle gets a null interp_, so its own release does nothing.
Photo::Photo(Photo&& outro) noexcept
    : interp_(std::exchange(outro.interp_, nullptr)), nome_(std::exchange(outro.nome_, {})) {}

// The image this handle holds is deleted before it takes over the other one.
Photo& Photo::operator=(Photo&& outro) noexcept {
  if (this != &outro) {
    release();
    interp_ = std::exchange(outro.interp_, nullptr);
    nome_ = std::exchange(outro.nome_, {});
  }
  return *this;
}

// Tcl is not called once the interpreter is being deleted, and a failed delete is ignored so the
// destructor cannot throw. Clearing interp_ makes a second call a no-op.
void Photo::release() noexcept {
  if (interp_ && !Tcl_InterpDeleted(interp_->raw())) interp_->try_eval({"image", "delete", nome_});
  interp_ = nullptr;
}

void Photo::put_rgba(const std::uint8_t* pixels, int largura, int altura) {
  Tcl_Interp* ip = interp_->raw();
  Tk_PhotoHandle foto = Tk_FindPhoto(ip, nome_.c_str());
  if (!foto) throw TclError("imagem inexistente: " + nome_);
  // Setting the size first lets the image shrink; a put block alone only ever grows it.
  if (Tk_PhotoSetSize(ip, foto, largura, altura) != TCL_OK) {
    throw TclError(TclObj(Tcl_GetObjResult(ip)).text());
  }
  // A zero or negative size stops after the resize and leaves an empty image.
  if (largura <= 0 || altura <= 0) return;
  Tk_PhotoImageBlock bloco{};
  bloco.pixelPtr = const_cast<unsigned char*>(pixels);
  bloco.width = largura;
  bloco.height = altura;
  // Rows are packed: 640 pixels wide gives 2560 bytes per row. Offsets 0 to 3 take red, green,
  // blue and alpha in that byte order.
  bloco.pitch = largura * 4;
  bloco.pixelSize = 4;
  bloco.offset[0] = 0;
  bloco.offset[1] = 1;
  bloco.offset[2] = 2;
  bloco.offset[3] = 3;
  // COMPOSITE_SET replaces the pixels, alpha included, instead of blending them over the old ones.
  if (Tk_PhotoPutBlock(ip, foto, &bloco, 0, 0, largura, altura, TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
    throw TclError(TclObj(Tcl_GetObjResult(ip)).text());
  }
}

int Photo::width() const {
  return static_cast<int>(interp_->eval({"image", "width", nome_}).to_int());
}

int Photo::height() const {
  return static_cast<int>(interp_->eval({"image", "height", nome_}).to_int());
}

}  // namespace tk
