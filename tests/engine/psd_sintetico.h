// A layered file written byte by byte for the reader's tests: each field can be set to what a
// hostile file would hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/psd/documento_psd.h"

namespace teste {

struct CamadaSintetica {
  std::string nome;
  engine::psd::Retangulo caixa;
  // Each channel's data with its compression code first: transparency, red, green, blue.
  std::vector<std::vector<std::uint8_t>> dados;
  int canais_declarados = -1;  // -1: as many as `dados`
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> blocos;

  // A layer of largura x altura raw pixels, all at 200.
  static CamadaSintetica pixels(std::string nome, int largura, int altura) {
    CamadaSintetica c;
    c.nome = std::move(nome);
    c.caixa = {0, 0, largura, altura};
    std::vector<std::uint8_t> canal{0, 0};
    canal.resize(2 + static_cast<std::size_t>(largura) * altura, 200);
    c.dados = {canal, canal, canal, canal};
    return c;
  }
  // A pixel layer carrying one more block of kind `chave` (an adjustment, a fill, effects).
  static CamadaSintetica com_bloco(std::string nome, std::string chave) {
    CamadaSintetica c = pixels(std::move(nome), 2, 2);
    c.blocos.push_back({std::move(chave), {0, 0, 0, 0}});
    return c;
  }
  // A group's own record (its top) and its end marker (its bottom).
  static CamadaSintetica grupo(std::string nome) {
    CamadaSintetica c;
    c.nome = std::move(nome);
    c.blocos.push_back({"lsct", {0, 0, 0, 1, '8', 'B', 'I', 'M', 'p', 'a', 's', 's'}});
    return c;
  }
  static CamadaSintetica fim_de_grupo() {
    CamadaSintetica c;
    c.nome = "</Layer group>";
    c.blocos.push_back({"lsct", {0, 0, 0, 3}});
    return c;
  }
};

struct PsdSintetico {
  std::string assinatura = "8BPS";
  int versao = 1;
  int canais = 3;
  int largura = 4, altura = 4;
  int bits = 8;
  int modo = 3;
  int contagem_declarada = -1;  // -1: as many as `camadas`
  bool em_bloco = false;        // the layers in a block of their own, as 16-bit files keep them
  std::vector<CamadaSintetica> camadas;  // bottom first

  void camada(CamadaSintetica c) { camadas.push_back(std::move(c)); }

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> b;
    texto(b, assinatura);
    u16(b, versao);
    b.resize(b.size() + 6, 0);
    u16(b, canais);
    u32(b, altura);
    u32(b, largura);
    u16(b, bits);
    u16(b, modo);
    u32(b, 0);  // colour mode data
    u32(b, 0);  // image resources
    std::vector<std::uint8_t> info;
    u16(info, contagem_declarada >= 0 ? contagem_declarada : static_cast<int>(camadas.size()));
    for (const auto& c : camadas) registro(info, c);
    for (const auto& c : camadas)
      for (const auto& d : c.dados) info.insert(info.end(), d.begin(), d.end());
    if (info.size() % 2) info.push_back(0);
    std::vector<std::uint8_t> secao;
    u32(secao, em_bloco ? 0 : static_cast<std::uint32_t>(info.size()));
    if (!em_bloco) secao.insert(secao.end(), info.begin(), info.end());
    u32(secao, 0);  // global mask
    if (em_bloco) {
      texto(secao, "8BIMLr16");
      u32(secao, static_cast<std::uint32_t>(info.size()));
      secao.insert(secao.end(), info.begin(), info.end());
    }
    u32(b, static_cast<std::uint32_t>(secao.size()));
    b.insert(b.end(), secao.begin(), secao.end());
    u16(b, 0);  // the merged image, raw
    const std::int64_t px = std::int64_t{largura} * altura;
    if (px <= 1'000'000)
      b.resize(b.size() + static_cast<std::size_t>(px * canais * (bits / 8)), 90);
    return b;
  }

 private:
  static void u16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
  }
  static void u32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    u16(b, v >> 16);
    u16(b, v & 0xFFFF);
  }
  static void texto(std::vector<std::uint8_t>& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
  }
  static void registro(std::vector<std::uint8_t>& b, const CamadaSintetica& c) {
    u32(b, static_cast<std::uint32_t>(c.caixa.y0));
    u32(b, static_cast<std::uint32_t>(c.caixa.x0));
    u32(b, static_cast<std::uint32_t>(c.caixa.y1));
    u32(b, static_cast<std::uint32_t>(c.caixa.x1));
    const int n = c.canais_declarados >= 0 ? c.canais_declarados : static_cast<int>(c.dados.size());
    u16(b, n);
    for (int i = 0; i < n; ++i) {
      u16(b, static_cast<std::uint16_t>(i - 1));
      u32(b,
          i < static_cast<int>(c.dados.size()) ? static_cast<std::uint32_t>(c.dados[i].size()) : 0);
    }
    texto(b, "8BIMnorm");
    b.push_back(255);  // opacity
    b.push_back(0);    // clipping
    b.push_back(0);    // flags
    b.push_back(0);
    std::vector<std::uint8_t> extra;
    u32(extra, 0);  // mask
    u32(extra, 0);  // blending ranges
    extra.push_back(static_cast<std::uint8_t>(c.nome.size()));
    texto(extra, c.nome);
    while (extra.size() % 4) extra.push_back(0);
    for (const auto& [chave, dados] : c.blocos) {
      texto(extra, "8BIM" + chave);
      u32(extra, static_cast<std::uint32_t>(dados.size()));
      extra.insert(extra.end(), dados.begin(), dados.end());
    }
    u32(b, static_cast<std::uint32_t>(extra.size()));
    b.insert(b.end(), extra.begin(), extra.end());
  }
};

}  // namespace teste
