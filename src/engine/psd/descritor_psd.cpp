// Reading descriptors: each value is typed by four letters and carries its own lengths.
#include "engine/psd/descritor_psd.h"

namespace engine::psd {

using plataforma::TipoFalha;

// Walks `itens` in order and returns the first member whose key matches, so a repeated key only
// ever yields its first occurrence; a value with no members gives nullptr.
const ValorDescritor* ValorDescritor::membro(std::string_view c) const {
  for (const auto& i : itens)
    if (i.chave == c) return &i;
  return nullptr;
}

// A member that exists but holds no number still returns its `numero`, which stays 0 unless its
// type filled it.
double ValorDescritor::numero_de(std::string_view c, double padrao) const {
  const ValorDescritor* m = membro(c);
  return m ? m->numero : padrao;
}

// Reads big-endian pairs; a trailing odd byte is ignored. Example: D8 3D DE 00 gives 0xD83D and
// 0xDE00, joined to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes.
std::string utf16_para_utf8(std::span<const std::uint8_t> bytes) {
  std::string s;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t c = static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    // A high surrogate is joined only when a low one follows within the span; otherwise it falls
    // to the replacement below.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      const std::uint32_t baixo = static_cast<std::uint32_t>(bytes[i + 2] << 8 | bytes[i + 3]);
      if (baixo >= 0xDC00 && baixo < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (baixo - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;  // a half of a pair alone
    // UTF-8 length by range: one byte below 0x80, two below 0x800, three below 0x10000, four
    // above.
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | c >> 6);
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | c >> 12);
      s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | c >> 18);
      s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

namespace {

// The count is in UTF-16 units; it is compared with half the bytes left, so a count the window
// cannot hold is refused as psd_cortado before anything is read.
std::string texto_unicode(Bytes& b) {
  const std::uint64_t n = b.u32();
  if (n > b.resta() / 2) recusar(TipoFalha::psd_cortado, static_cast<std::int64_t>(b.pos()));
  return utf16_para_utf8(b.ler(2 * n));
}

// A key or class: its length, or 0 for four letters.
std::string identificador(Bytes& b) {
  // Zero means a four-letter key follows; any other value is the byte length of the string.
  const std::uint32_t n = b.u32();
  if (n == 0) return b.chave();
  const auto bytes = b.ler(n);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A count of items each at least `minimo` bytes long, checked against what is left.
std::uint32_t contagem(Bytes& b, std::size_t minimo) {
  const std::uint32_t n = b.u32();
  // Dividing what is left by `minimo` rejects an impossible count before any reserve or loop;
  // `minimo` must not be 0.
  if (n > b.resta() / minimo) recusar(TipoFalha::psd_cortado, static_cast<std::int64_t>(b.pos()));
  return n;
}

// Declared ahead because `membros` and `valor` call each other for nested records.
ValorDescritor valor(Bytes& b, const std::string& tipo, int fundo);

void membros(Bytes& b, ValorDescritor& v, int fundo) {
  texto_unicode(b);  // the class's display name
  v.texto = identificador(b);
  // Each member takes at least 8 bytes: the key's 4-byte length word and its 4-byte type.
  const std::uint32_t n = contagem(b, 8);
  v.itens.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string chave = identificador(b);
    const std::string tipo = b.chave();
    // Members go one level deeper, so the depth check in `valor` bounds the recursion.
    ValorDescritor m = valor(b, tipo, fundo + 1);
    m.chave = std::move(chave);
    v.itens.push_back(std::move(m));
  }
}

ValorDescritor valor(Bytes& b, const std::string& tipo, int fundo) {
  // Depth starts at 0 in `ler_descritor` and grows by one per nesting, so values nested 33 deep
  // are refused.
  if (fundo > MAX_FUNDO_DESCRITOR)
    recusar(TipoFalha::psd_dados_corrompidos, static_cast<std::int64_t>(b.pos()));
  ValorDescritor v;
  v.tipo = tipo;
  if (tipo == "Objc" || tipo == "GlbO") {
    membros(b, v, fundo);
  } else if (tipo == "VlLs") {
    // A list item needs at least its 4-byte type key; items keep an empty `chave`.
    const std::uint32_t n = contagem(b, 4);
    for (std::uint32_t i = 0; i < n; ++i) v.itens.push_back(valor(b, b.chave(), fundo + 1));
  } else if (tipo == "doub") {
    v.numero = b.f64();
  } else if (tipo == "UntF") {
    v.texto = b.chave();
    v.numero = b.f64();
  } else if (tipo == "UnFl") {
    v.texto = b.chave();
    const std::uint32_t n = contagem(b, 8);
    for (std::uint32_t i = 0; i < n; ++i) v.numeros.push_back(b.f64());
  } else if (tipo == "TEXT") {
    v.texto = texto_unicode(b);
  } else if (tipo == "enum") {
    // The enum's type is read and dropped; only its value is kept.
    identificador(b);
    v.texto = identificador(b);
  } else if (tipo == "long") {
    v.numero = b.i32();
  } else if (tipo == "comp") {
    v.numero = static_cast<double>(b.i64());
  } else if (tipo == "bool") {
    v.numero = b.u8();
  } else if (tipo == "type" || tipo == "GlbC") {
    texto_unicode(b);
    v.texto = identificador(b);
  } else if (tipo == "alis" || tipo == "tdta" || tipo == "Pth ") {
    // These carry a length word and a payload that is skipped unread.
    b.pular(b.u32());
  } else if (tipo == "ObAr") {
    // An array of records given member by member: each member holds one value per record.
    b.u32();
    membros(b, v, fundo);
  } else if (tipo == "obj ") {
    // References are consumed item by item, each form deciding which fields follow; nothing is
    // kept, so the value holds only its type.
    const std::uint32_t n = contagem(b, 4);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::string forma = b.chave();
      if (forma == "prop") {
        // The comma operator evaluates left to right, so the fields are read in file order.
        texto_unicode(b), identificador(b), identificador(b);
      } else if (forma == "Clss") {
        texto_unicode(b), identificador(b);
      } else if (forma == "Enmr") {
        texto_unicode(b), identificador(b), identificador(b), identificador(b);
      } else if (forma == "rele") {
        texto_unicode(b), identificador(b), b.u32();
      } else if (forma == "Idnt" || forma == "indx") {
        b.u32();
      } else if (forma == "name") {
        texto_unicode(b), identificador(b), texto_unicode(b);
      } else {
        recusar(TipoFalha::psd_dados_corrompidos, static_cast<std::int64_t>(b.pos()));
      }
    }
  } else {
    // An unknown type has no length to skip by, so reading cannot continue past it.
    recusar(TipoFalha::psd_dados_corrompidos, static_cast<std::int64_t>(b.pos()));
  }
  return v;
}

}  // namespace

// The top level is a record with an empty key, read at depth 0.
ValorDescritor ler_descritor(Bytes& b) {
  ValorDescritor v;
  v.tipo = "Objc";
  membros(b, v, 0);
  return v;
}

}  // namespace engine::psd
