// The names of a whole batch: clashing names numbered in plan order, the others untouched.
#include "engine/lote/nomes_lote.h"

#include <gtest/gtest.h>

#include "tests/engine/fixtures.h"

namespace {

constexpr auto NOMEACAO_ARTE_MOCKUP = engine::Nomeacao::arte_mockup;
constexpr auto NOMEACAO_MOCKUP = engine::Nomeacao::mockup;
constexpr auto NOMEACAO_NUMERO = engine::Nomeacao::numero;

// A plan of one art area on "/artes" holding `designs` (file names), as _preparar would make it.
engine::Plano plano_de(const std::vector<std::string>& designs) {
  engine::Plano p;
  p.artes = {teste::nova_area(engine::TipoArea::arte, "/artes", 0.1, 0.1, 0.9, 0.9)};
  std::vector<std::string> caminhos;
  for (const auto& d : designs) caminhos.push_back("/artes/" + d);
  p.arts_por_pasta = {{"/artes", caminhos}};
  p.N = static_cast<int>(designs.size());
  return p;
}

TEST(NomesDoLote, NomesQueColidemGanhamNumero) {
  const std::string x60(60, 'x');
  const std::string m130(130, 'm');
  const struct {
    const char* caso;
    std::vector<std::string> designs;
    std::vector<std::string> mockups;
    engine::Nomeacao nomeacao;
    bool agrupar;
    std::vector<std::string> esperado;  // "grupo/arquivo" when grouping
  } casos[] = {
      {"sem colisao",
       {"Leao.png", "Tigre.png"},
       {"/m/c.jpg"},
       NOMEACAO_NUMERO,
       false,
       {"Leao 1.jpg", "Tigre 1.jpg"}},
      {"pontos no fim",
       {"fim de semana.png", "fim de semana...png"},
       {"/m/c.jpg"},
       NOMEACAO_NUMERO,
       false,
       {"fim de semana 1.jpg", "fim de semana 1 (2).jpg"}},
      {"outra extensao",
       {"estrela.png", "estrela.jpg"},
       {"/m/c.jpg"},
       NOMEACAO_NUMERO,
       false,
       {"estrela 1.jpg", "estrela 1 (2).jpg"}},
      {"caractere removido",
       {"estrela?.png", "estrela.png"},
       {"/m/c.jpg"},
       NOMEACAO_NUMERO,
       false,
       {"estrela 1.jpg", "estrela 1 (2).jpg"}},
      {"so a caixa muda",
       {"Leao.png", "leao.png", "AÇÃO.png", "ação.png"},
       {"/m/c.jpg"},
       NOMEACAO_NUMERO,
       false,
       {"Leao 1.jpg", "leao 1 (2).jpg", "AÇÃO 1.jpg", "ação 1 (2).jpg"}},
      {"corte em 60",
       {x60 + "a.png", x60 + "b.png"},
       {"/m/c.jpg"},
       NOMEACAO_NUMERO,
       false,
       {x60 + " 1.jpg", x60 + " 1 (2).jpg"}},
      {"mockup longo demais",
       {"a.png", "b.png"},
       {"/m/" + m130 + ".jpg"},
       NOMEACAO_MOCKUP,
       false,
       {std::string(120, 'm') + ".jpg", std::string(120, 'm') + " (2).jpg"}},
      // A name already taken by a design of its own is never handed out as a number.
      {"numero ja usado",
       {"estrela.png", "estrela.jpg", "estrela (2).png"},
       {"/m/c.jpg"},
       NOMEACAO_MOCKUP,
       false,
       {"c_estrela.jpg", "c_estrela (3).jpg", "c_estrela (2).jpg"}},
      {"mockups de mesmo nome",
       {"a.png"},
       {"/x/c.jpg", "/y/c.jpg"},
       NOMEACAO_ARTE_MOCKUP,
       false,
       {"a c.jpg", "a c (2).jpg"}},
      {"por grupo",
       {"Leao.png", "Leao.jpg", "Tigre.png"},
       {"/m/c.jpg"},
       NOMEACAO_MOCKUP,
       true,
       {"Leao/c_Leao.jpg", "Leao/c_Leao (2).jpg", "Tigre/c_Tigre.jpg"}},
      // Designs whose names differ only in case share one folder, spelt as the first one: on a
      // system that tells the two apart, each folder would otherwise show gaps in its numbers.
      {"grupos que so a caixa separa",
       {"Leao.png", "leao.png"},
       {"/x/c.jpg", "/y/c.jpg"},
       NOMEACAO_ARTE_MOCKUP,
       true,
       {"Leao/Leao c.jpg", "Leao/leao c (2).jpg", "Leao/Leao c (3).jpg", "Leao/leao c (4).jpg"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const auto nomes = engine::nomes_do_lote(c.mockups, plano_de(c.designs),
                                             engine::FormatoSaida::jpeg, c.nomeacao, c.agrupar);
    std::vector<std::string> vistos;
    int numerados = 0;
    for (const auto& n : nomes) {
      vistos.push_back(n.grupo.empty() ? n.arquivo : n.grupo + "/" + n.arquivo);
      numerados += n.numero > 0;
    }
    EXPECT_EQ(vistos, c.esperado);
    EXPECT_EQ(engine::renomeados(nomes), numerados);
  }
}

TEST(NomesDoLote, ChaveSemCaixa) {
  EXPECT_EQ(engine::chave_sem_caixa("ÀÉÎÕÜ Ç×Þ AbC"), "àéîõü ç×þ abc");
}

}  // namespace
