// Tk photo images filled straight from 8-bit RGBA buffers.
#pragma once

#include <cstdint>
#include <string>

#include "tk/interp.h"
#include "tk/obj.h"

namespace tk {

// A photo image under a fresh name, deleted with its handle. Must not outlive its Interp.
class Photo {
 public:
  Photo() = default;
  explicit Photo(Interp& interp);
  ~Photo();
  Photo(Photo&& outro) noexcept;
  Photo& operator=(Photo&& outro) noexcept;
  Photo(const Photo&) = delete;
  Photo& operator=(const Photo&) = delete;

  // The image's name: the value of -image options.
  const std::string& name() const { return nome_; }
  operator TclObj() const { return TclObj(nome_); }

  // Replaces the whole image by `largura` x `altura` RGBA pixels, rows packed (stride largura * 4).
  // Throws TclError when Tk cannot allocate the image.
  void put_rgba(const std::uint8_t* pixels, int largura, int altura);

  int width() const;
  int height() const;

 private:
  void release() noexcept;
  Interp* interp_ = nullptr;
  std::string nome_;
};

}  // namespace tk
