// Failure reasons: the system's causes told apart, and the exception that carries a reason.
#include "plataforma/falha.h"

namespace plataforma {

// Returns aberto_por_outro only for the sharing and lock violation codes; any other value, zero
// included, gives nenhum, which tells causa_do_erro to fall through to its portable mapping.
MotivoSistema motivo_do_codigo_windows(unsigned long codigo) {
  // ERROR_SHARING_VIOLATION and ERROR_LOCK_VIOLATION (winerror.h): a viewer, a spreadsheet or a
  // synchronising client has the file open. The C runtime reports both as "permission denied".
  constexpr unsigned long VIOLACAO_DE_COMPARTILHAMENTO = 32;
  constexpr unsigned long VIOLACAO_DE_TRAVA = 33;
  if (codigo == VIOLACAO_DE_COMPARTILHAMENTO || codigo == VIOLACAO_DE_TRAVA) {
    return MotivoSistema::aberto_por_outro;
  }
  return MotivoSistema::nenhum;
}

CausaSistema causa_do_erro(std::error_code erro) {
#ifdef _WIN32
  // The Windows check comes first because the generic mapping below would turn codes 32 and 33
  // into sem_permissao and hide that another program holds the file.
  if (erro.category() == std::system_category()) {
    const MotivoSistema proprio =
        motivo_do_codigo_windows(static_cast<unsigned long>(erro.value()));
    if (proprio != MotivoSistema::nenhum) return {proprio, erro.message()};
  }
#endif
  // default_error_condition maps a system code to a generic one when an equivalent exists; a code
  // without one keeps its own category, skips the switch and stays outro. Example: errno ENOENT
  // becomes no_such_file_or_directory, so nao_encontrado.
  const std::error_condition c = erro.default_error_condition();
  MotivoSistema motivo = MotivoSistema::outro;
  if (c.category() == std::generic_category()) {
    switch (static_cast<std::errc>(c.value())) {
      case std::errc::permission_denied:
      case std::errc::operation_not_permitted:
        motivo = MotivoSistema::sem_permissao;
        break;
      case std::errc::no_such_file_or_directory:
        motivo = MotivoSistema::nao_encontrado;
        break;
      case std::errc::no_space_on_device:
        motivo = MotivoSistema::disco_cheio;
        break;
      case std::errc::read_only_file_system:
        motivo = MotivoSistema::so_leitura;
        break;
      case std::errc::too_many_symbolic_link_levels:
        motivo = MotivoSistema::laco_de_links;
        break;
      case std::errc::not_a_directory:
        motivo = MotivoSistema::caminho_sem_pasta;
        break;
      case std::errc::is_a_directory:
        motivo = MotivoSistema::e_pasta;
        break;
      case std::errc::filename_too_long:
        motivo = MotivoSistema::nome_longo;
        break;
      case std::errc::file_exists:
        motivo = MotivoSistema::ja_existe;
        break;
      case std::errc::io_error:
        motivo = MotivoSistema::erro_de_disco;
        break;
      case std::errc::device_or_resource_busy:
        motivo = MotivoSistema::em_uso;
        break;
      case std::errc::file_too_large:
        motivo = MotivoSistema::grande_demais;
        break;
      default:
        break;
    }
  }
  // The system's text is kept for every kind, outro included, so a cause we have no words for
  // still carries the system's own.
  return {motivo, erro.message()};
}

// Callable only on a temporary, as in Falha(t, c).com_causa(f): the cause moves into shared const
// storage, so copies of the outer failure share one cause.
Falha Falha::com_causa(Falha de_baixo) && {
  causa = std::make_shared<const Falha>(std::move(de_baixo));
  return std::move(*this);
}

bool Falha::operator==(const Falha& outra) const {
  // Causes compare by value when both exist; otherwise the pointer comparison makes them equal
  // only when both are null.
  const bool mesma_causa = causa && outra.causa ? *causa == *outra.causa : causa == outra.causa;
  return tipo == outra.tipo && caminho == outra.caminho && mensagem == outra.mensagem &&
         sistema == outra.sistema && numero == outra.numero && limite == outra.limite &&
         mesma_causa;
}

namespace {

// A line for logs and debuggers: the kind's number and the values, never a sentence.
std::string linha_tecnica(const Falha& f) {
  // Example: kind 5 on "a.png" with a system text gives "failure kind 5: a.png: <text>"; a cause
  // nests recursively in parentheses.
  std::string linha = "failure kind " + std::to_string(static_cast<int>(f.tipo));
  if (!f.caminho.empty()) linha += ": " + f.caminho;
  if (!f.mensagem.empty()) linha += ": " + f.mensagem;
  if (!f.sistema.mensagem.empty()) linha += ": " + f.sistema.mensagem;
  if (f.causa) linha += " (" + linha_tecnica(*f.causa) + ")";
  return linha;
}

}  // namespace

// The base is built before falha_, so linha_tecnica reads `falha` before it is moved.
ErroFalha::ErroFalha(Falha falha)
    : std::runtime_error(linha_tecnica(falha)), falha_(std::move(falha)) {}

Falha falha_de(const std::exception& e) {
  if (const auto* propria = dynamic_cast<const ErroFalha*>(&e)) return propria->falha();
  Falha f;
  f.mensagem = e.what();
  return f;
}

Falha falha_de(const std::exception_ptr& e) {
  try {
    // A null pointer skips the rethrow, and a thrown non-exception lands in catch (...); both end
    // as desconhecida.
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return falha_de(x);
  } catch (...) {
  }
  Falha f;
  f.tipo = TipoFalha::desconhecida;
  return f;
}

}  // namespace plataforma
