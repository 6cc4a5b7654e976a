// Where things sit on a proof sheet's page: one layout for the PDF and the JPEG pages alike.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/caracteres.h"
#include "engine/prova/folha_prova.h"
#include "engine/prova/pagina_prova.h"

namespace engine {

namespace {

constexpr double ESPACO = 12;  // between pictures, each way
constexpr double LEGENDA = 14;

double largura_da_coluna() {
  return (PAGINA_LARGURA - 2 * MARGEM_PROVA - (PROVA_COLUNAS - 1) * ESPACO) / PROVA_COLUNAS;
}

double altura_da_linha() {
  return (RODAPE_PROVA - TOPO_DA_GRADE) / PROVA_LINHAS;
}

}  // namespace

int paginas_da_prova(int imagens) {
  return std::max(1, (imagens + PROVA_POR_PAGINA - 1) / PROVA_POR_PAGINA);
}

CaixaProva caixa_da_imagem(int k) {
  const int coluna = k % PROVA_COLUNAS, linha = k / PROVA_COLUNAS;
  return {MARGEM_PROVA + coluna * (largura_da_coluna() + ESPACO),
          TOPO_DA_GRADE + linha * altura_da_linha(), largura_da_coluna(),
          altura_da_linha() - LEGENDA - ESPACO};
}

CaixaProva caixa_da_legenda(int k) {
  const CaixaProva imagem = caixa_da_imagem(k);
  return {imagem.x, imagem.y + imagem.altura + 2, imagem.largura, LEGENDA - 2};
}

CaixaProva encaixar_na_caixa(const CaixaProva& caixa, int largura, int altura) {
  if (largura <= 0 || altura <= 0) return {caixa.x + caixa.largura / 2, caixa.y + caixa.altura / 2};
  const double escala = std::min(caixa.largura / largura, caixa.altura / altura);
  const double w = largura * escala, h = altura * escala;
  return {caixa.x + (caixa.largura - w) / 2, caixa.y + (caixa.altura - h) / 2, w, h};
}

std::string texto_da_pagina(int pagina, int paginas) {
  return "Pagina " + std::to_string(pagina) + " de " + std::to_string(paginas);
}

std::string caber_na_largura(const std::string& nome, double largura,
                             const std::function<double(std::string_view)>& medir) {
  if (medir(nome) <= largura) return nome;
  // The longest run of whole characters that fits with the ellipsis, found by halving (each
  // measure may draw the words).
  std::vector<std::size_t> fins;
  for (std::size_t pos = 0; pos < nome.size();) {
    proximo_caractere(nome, pos);
    fins.push_back(pos);
  }
  std::size_t cabe = 0, nao_cabe = fins.size();
  while (nao_cabe - cabe > 1) {
    const std::size_t meio = (cabe + nao_cabe) / 2;
    (medir(nome.substr(0, fins[meio - 1]) + "...") <= largura ? cabe : nao_cabe) = meio;
  }
  return (cabe ? nome.substr(0, fins[cabe - 1]) : std::string()) + "...";
}

}  // namespace engine
