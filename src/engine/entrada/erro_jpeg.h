// libjpeg's error handling for our encoders and readers: errors jump back to the calling function,
// warnings are counted.
#pragma once

#include <jpeglib.h>

#include <csetjmp>

namespace engine {

// libjpeg reports errors through a callback that must not return; we jump back to the function
// that called setjmp, which keeps no C++ objects with destructors between setjmp and the jump.
struct ErroJpeg {
  jpeg_error_mgr mgr;  // first, so that the library's pointer is also ours
  std::jmp_buf volta;
  char mensagem[JMSG_LENGTH_MAX];
  int avisos;  // corrupt data the library read past
};

// Installs the handlers on `erro` and returns the manager for cinfo->err.
inline jpeg_error_mgr* preparar_erro_jpeg(ErroJpeg& erro) {
  jpeg_error_mgr* mgr = jpeg_std_error(&erro.mgr);
  mgr->error_exit = [](j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErroJpeg*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->mensagem);
    std::longjmp(e->volta, 1);
  };
  // Nothing printed; a warning (level -1) is a damaged stream the library read past anyway.
  mgr->emit_message = [](j_common_ptr cinfo, int nivel) {
    if (nivel < 0) ++reinterpret_cast<ErroJpeg*>(cinfo->err)->avisos;
  };
  return mgr;
}

}  // namespace engine
