// The output settings record: its quality text read, its fingerprint, and the snapshot's members.
#include "logica/config_saida.h"

#include "logica/qualidade.h"

namespace logica {

std::optional<int> ConfigSaida::qualidade_valida() const {
  if (const auto q = ler_qualidade(qualidade)) return q;
  // PNG has no quality: its field is disabled then, and what it holds never refuses a run.
  if (formato.tipo == engine::FormatoSaida::png) return engine::QUALIDADE_PADRAO;
  return std::nullopt;
}

int ConfigSaida::qualidade_ou_erro() const {
  if (const auto q = qualidade_valida()) return *q;
  throw QualidadeInvalida(texto_qualidade_invalida(qualidade));
}

int ConfigSaida::lado_maior_ou_erro() const {
  if (const auto lado = ler_tamanho(tamanho)) return *lado;
  throw TamanhoInvalido(texto_tamanho_invalido(tamanho));
}

std::string ConfigSaida::impressao() const {
  return pasta + "\n" + formato.texto() + "\n" + qualidade + "\n" +
         std::string(models::rotulo_de(nomeacao)) + "\n" + tamanho;
}

void ConfigSaida::para_snapshot(models::Snapshot& s) const {
  s.qualidade = qualidade_ou_erro();
  s.lado_maior = lado_maior_ou_erro();
  s.saida = pasta;
  s.formato = formato;
  s.nomeacao = nomeacao;
}

void ConfigSaida::de_snapshot(const models::Snapshot& s) {
  pasta = s.saida;
  formato = s.formato;
  qualidade = std::to_string(s.qualidade);
  nomeacao = s.nomeacao;
  tamanho = rotulo_tamanho(s.lado_maior);
}

}  // namespace logica
