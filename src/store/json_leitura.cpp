// The one JSON reader of the store: depth limit, byte-order mark, and typed reasons.
#include "store/json_leitura.h"

#include <string>

namespace models {

namespace {

// Thrown from inside the parser's callback: the parser lets it through and stops at once.
struct FundoDemais {};

// A parse failure of kind `tipo` near byte `byte` of the text.
plataforma::Falha perto_do_byte(plataforma::TipoFalha tipo, std::size_t byte) {
  plataforma::Falha falha{tipo};
  falha.numero = static_cast<std::int64_t>(byte);
  return falha;
}

}  // namespace

nlohmann::ordered_json ler_json(std::string_view texto, Topo topo) {
  if (texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);  // as Windows editors save UTF-8
  if (texto.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    throw ErroJson(plataforma::TipoFalha::json_vazio);
  }
  using Json = nlohmann::ordered_json;
  const Json::parser_callback_t limite = [](int profundidade, Json::parse_event_t evento, Json&) {
    // The depth of an object or array start is that of its parent: the new level is one more.
    const bool abre =
        evento == Json::parse_event_t::object_start || evento == Json::parse_event_t::array_start;
    if (abre && profundidade >= PROFUNDIDADE_MAXIMA) throw FundoDemais{};
    return true;
  };
  Json valor;
  try {
    valor = Json::parse(texto.begin(), texto.end(), limite);
  } catch (const FundoDemais&) {
    plataforma::Falha fundo{plataforma::TipoFalha::json_fundo_demais};
    fundo.limite = PROFUNDIDADE_MAXIMA;
    throw ErroJson(std::move(fundo));
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's own text is English jargon; the user gets where the file stops making sense.
    if (std::string_view(e.what()).find("UTF-8") != std::string_view::npos) {
      throw ErroJson(perto_do_byte(plataforma::TipoFalha::json_utf8_invalido, e.byte));
    }
    throw ErroJson(perto_do_byte(plataforma::TipoFalha::json_invalido, e.byte));
  } catch (const nlohmann::json::exception&) {
    // The one other refusal of the parser: a number beyond what a double holds.
    throw ErroJson(plataforma::TipoFalha::json_numero_grande);
  }
  if (topo == Topo::objeto && !valor.is_object())
    throw ErroJson(plataforma::TipoFalha::json_nao_objeto);
  return valor;
}

}  // namespace models
