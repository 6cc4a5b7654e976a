// Owning handle on a Tcl_Obj: every word we hand to Tcl travels as one of these, never as script
// text.
#pragma once

#include <tcl.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// A Tcl call that returned TCL_ERROR: what() is Tcl's message, trace() Tcl's errorInfo when known.
class TclError : public std::runtime_error {
 public:
  explicit TclError(const std::string& mensagem, std::string trace = {})
      : std::runtime_error(mensagem), trace_(std::move(trace)) {}
  // Tcl's own trace of the failed call ("" when Tcl gave none).
  const std::string& trace() const { return trace_; }

 private:
  std::string trace_;
};

// One reference to a Tcl value. Text crosses in both directions as standard UTF-8 (Tcl keeps its
// own variant inside: NUL as two bytes, characters beyond the BMP as surrogate pairs).
class TclObj {
 public:
  TclObj();  // the empty string
  TclObj(const char* texto);
  TclObj(std::string_view texto);
  TclObj(const std::string& texto);
  TclObj(int valor);
  TclObj(long valor);
  TclObj(long long valor);
  TclObj(double valor);
  // Shares `obj` (adds a reference); a null pointer gives the empty string.
  explicit TclObj(Tcl_Obj* obj);

  // A boolean value (kept out of the constructors so a pointer never turns into one by accident).
  static TclObj boolean(bool valor);
  // A Tcl list, one element per item: the way to hand a word that Tcl reads as a list.
  static TclObj list(const std::vector<TclObj>& itens);
  // Bytes as they are (a byte array), for data that is not text: an image file's contents.
  static TclObj bytes(const unsigned char* dados, std::size_t tamanho);

  TclObj(const TclObj& outro);
  TclObj(TclObj&& outro) noexcept;
  TclObj& operator=(TclObj outro) noexcept;
  ~TclObj();

  Tcl_Obj* get() const { return obj_; }

  std::string text() const;
  // Throw TclError when the value is not of that kind.
  long long to_int() const;
  double to_double() const;
  bool to_bool() const;
  std::vector<TclObj> elements() const;

 private:
  Tcl_Obj* obj_;
};

// Text with every "%" doubled, so that a `bind` script hands it on literally.
std::string escape_percent(std::string_view texto);

}  // namespace tk
