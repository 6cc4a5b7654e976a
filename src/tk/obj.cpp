// Tcl values to and from C++ text and numbers.
#include "tk/obj.h"

#include <utility>

namespace tk {

namespace {

// Tcl's utf-8 encoding, looked up once; valid after Tcl_FindExecutable (Interp::start).
Tcl_Encoding utf8() {
  // The handle is looked up on the first call and kept in a function-local static, so every later
  // conversion reuses it.
  static Tcl_Encoding enc = Tcl_GetEncoding(nullptr, "utf-8");
  return enc;
}

// True only when every byte is in 1..0x7F. Those bytes read the same in standard UTF-8 and in
// Tcl's internal form, so callers can skip conversion. An embedded NUL fails the test because Tcl
// stores it as two bytes. Empty text passes.
bool ascii_simples(std::string_view texto) {
  for (unsigned char c : texto) {
    if (c == 0 || c >= 0x80) return false;
  }
  return true;
}

// Pure ASCII is copied in directly. Anything else is converted from standard UTF-8 into Tcl's
// internal form: "a\0b" becomes four bytes, with the NUL as two. The DString is freed once
// Tcl_NewStringObj has copied it.
Tcl_Obj* novo_texto(std::string_view texto) {
  if (ascii_simples(texto)) return Tcl_NewStringObj(texto.data(), static_cast<int>(texto.size()));
  Tcl_DString ds;
  Tcl_ExternalToUtfDString(utf8(), texto.data(), static_cast<int>(texto.size()), &ds);
  Tcl_Obj* obj = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
  Tcl_DStringFree(&ds);
  return obj;
}

// Every TclObj owns exactly one reference. A fresh Tcl object starts with a count of zero, so
// without this increment the destructor's decrement could never balance.
Tcl_Obj* segurar(Tcl_Obj* obj) {
  Tcl_IncrRefCount(obj);
  return obj;
}

}  // namespace

TclObj::TclObj() : obj_(segurar(Tcl_NewObj())) {}
// A null C string is treated as "" rather than dereferenced.
TclObj::TclObj(const char* texto) : obj_(segurar(novo_texto(texto ? texto : ""))) {}
TclObj::TclObj(std::string_view texto) : obj_(segurar(novo_texto(texto))) {}
TclObj::TclObj(const std::string& texto) : obj_(segurar(novo_texto(texto))) {}
TclObj::TclObj(int valor) : obj_(segurar(Tcl_NewIntObj(valor))) {}
TclObj::TclObj(long valor) : obj_(segurar(Tcl_NewWideIntObj(valor))) {}
TclObj::TclObj(long long valor) : obj_(segurar(Tcl_NewWideIntObj(valor))) {}
TclObj::TclObj(double valor) : obj_(segurar(Tcl_NewDoubleObj(valor))) {}
// A null pointer gets a fresh empty object, so obj_ is non-null after any constructor; only a
// moved-from handle holds null.
TclObj::TclObj(Tcl_Obj* obj) : obj_(segurar(obj ? obj : Tcl_NewObj())) {}

TclObj TclObj::boolean(bool valor) {
  return TclObj(Tcl_NewBooleanObj(valor ? 1 : 0));
}

// Each item becomes exactly one element, so an item such as "a b" stays a single element and is
// not split at the space.
TclObj TclObj::list(const std::vector<TclObj>& itens) {
  Tcl_Obj* lista = Tcl_NewListObj(0, nullptr);
  for (const auto& item : itens) Tcl_ListObjAppendElement(nullptr, lista, item.get());
  return TclObj(lista);
}

TclObj TclObj::bytes(const unsigned char* dados, std::size_t tamanho) {
  return TclObj(Tcl_NewByteArrayObj(dados, static_cast<int>(tamanho)));
}

TclObj::TclObj(const TclObj& outro) : obj_(segurar(outro.obj_)) {}
// The moved-from handle is left null, which the destructor and text() both accept.
TclObj::TclObj(TclObj&& outro) noexcept : obj_(std::exchange(outro.obj_, nullptr)) {}
// Copy-and-swap: the argument is copied or moved in and swapped, and the old object is released
// when the parameter dies. Self-assignment therefore works.
TclObj& TclObj::operator=(TclObj outro) noexcept {
  std::swap(obj_, outro.obj_);
  return *this;
}
TclObj::~TclObj() {
  if (obj_) Tcl_DecrRefCount(obj_);
}

// The reverse of novo_texto: ASCII is returned as it is, and anything else is converted from Tcl's
// internal form back to standard UTF-8. A moved-from handle gives "".
std::string TclObj::text() const {
  if (!obj_) return {};
  int n = 0;
  const char* s = Tcl_GetStringFromObj(obj_, &n);
  std::string_view bruto(s, static_cast<std::size_t>(n));
  if (ascii_simples(bruto)) return std::string(bruto);
  Tcl_DString ds;
  Tcl_UtfToExternalDString(utf8(), s, n, &ds);
  std::string texto(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return texto;
}

// Tcl's integer parsing applies, so "0x10" gives 16. No interpreter is passed, so the thrown
// message is built here and includes the offending text.
long long TclObj::to_int() const {
  Tcl_WideInt v = 0;
  if (!obj_ || Tcl_GetWideIntFromObj(nullptr, obj_, &v) != TCL_OK) {
    throw TclError("esperava um numero inteiro, veio \"" + text() + "\"");
  }
  return v;
}

double TclObj::to_double() const {
  double v = 0;
  if (!obj_ || Tcl_GetDoubleFromObj(nullptr, obj_, &v) != TCL_OK) {
    throw TclError("esperava um numero, veio \"" + text() + "\"");
  }
  return v;
}

// Tcl's boolean words such as "yes" or "off" are accepted, as well as numbers.
bool TclObj::to_bool() const {
  int v = 0;
  if (!obj_ || Tcl_GetBooleanFromObj(nullptr, obj_, &v) != TCL_OK) {
    throw TclError("esperava um valor booleano, veio \"" + text() + "\"");
  }
  return v != 0;
}

// Text that is not a well-formed list, such as "{a", throws. Each element is wrapped in its own
// TclObj, which holds its own reference.
std::vector<TclObj> TclObj::elements() const {
  int n = 0;
  Tcl_Obj** itens = nullptr;
  if (!obj_ || Tcl_ListObjGetElements(nullptr, obj_, &n, &itens) != TCL_OK) {
    throw TclError("esperava uma lista, veio \"" + text() + "\"");
  }
  std::vector<TclObj> saida;
  saida.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) saida.emplace_back(itens[i]);
  return saida;
}

// "50%" becomes "50%%", which bind's substitution turns back into "50%".
std::string escape_percent(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  for (char c : texto) {
    saida += c;
    if (c == '%') saida += '%';
  }
  return saida;
}

}  // namespace tk
