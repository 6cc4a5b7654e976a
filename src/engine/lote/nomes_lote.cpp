// The output names of a whole batch, and the numbers that keep clashing names apart.
#include "engine/lote/nomes_lote.h"

#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/area.h"
#include "engine/nomes.h"
#include "plataforma/arquivos.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

// The name image i of a mockup gets when nothing clashes with it.
NomePlanejado nome_natural(const std::string& design_bruto, int midx,
                           const std::string& mockup_nome, FormatoSaida fmt, Nomeacao nomeacao,
                           bool agrupar) {
  const std::string design = limpar_nome_design(design_bruto);
  std::string base;
  if (nomeacao == Nomeacao::arte_mockup) {
    base = design + " " + mockup_nome;
  } else if (nomeacao == Nomeacao::mockup) {
    base = mockup_nome + "_" + design;
  } else {
    base = design + " " + std::to_string(midx);
  }
  NomePlanejado n;
  n.arquivo = nome_seguro(base) + "." + std::string(extensao(fmt));
  if (agrupar) n.grupo = nome_seguro(design);
  return n;
}

std::string chave(const std::string& grupo, const std::string& arquivo) {
  return chave_sem_caixa(grupo) + "/" + chave_sem_caixa(arquivo);
}

}  // namespace

std::string chave_sem_caixa(std::string_view nome) {
  std::string s(nome);
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') {
      s[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // U+00C0..U+00DE are the upper-case Latin-1 letters (but U+00D7, the multiplication sign);
      // their lower case is 0x20 further on, in the same two-byte form.
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x80 && d <= 0x9E && d != 0x97) s[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return s;
}

std::vector<NomePlanejado> nomes_do_lote(const std::vector<std::string>& mockups,
                                         const Plano& plano, FormatoSaida fmt, Nomeacao nomeacao,
                                         bool agrupar_por_arte) {
  const std::vector<std::string>* primaria = nullptr;
  if (!plano.artes.empty() && !plano.planilha) {
    primaria = &plano.listagem(plano.artes.front().fonte());
  }
  std::string nome_fixo;
  bool tem_fixo = false;
  for (const auto& area : plano.fixos) {
    if (!area.fonte().empty()) {
      nome_fixo = nome_curto(area.fonte());
      tem_fixo = true;
      break;
    }
  }
  const int n = std::max(0, plano.N);
  std::vector<NomePlanejado> nomes;
  nomes.reserve(mockups.size() * static_cast<std::size_t>(n));
  for (std::size_t m = 0; m < mockups.size(); ++m) {
    const std::string mockup_nome = nome_curto(mockups[m]);
    for (int i = 0; i < n; ++i) {
      std::string bruto = mockup_nome;
      if (plano.planilha) {
        // The row's name stands where the artwork's would.
        bruto = plano.nome_da_linha(i);
      } else if (primaria) {
        bruto = nome_curto((*primaria)[static_cast<std::size_t>(i)]);
      } else if (tem_fixo) {
        bruto = nome_fixo;
      }
      nomes.push_back(nome_natural(bruto, static_cast<int>(m) + 1, mockup_nome, fmt, nomeacao,
                                   agrupar_por_arte));
    }
  }

  // Groups that differ only in case are one folder where case is ignored (Windows, macOS) and two
  // elsewhere, where the numbers below would leave gaps in each: all take the first one's spelling.
  std::unordered_map<std::string, std::string> grafia;
  for (auto& nome : nomes) {
    if (nome.grupo.empty()) continue;
    nome.grupo = grafia.try_emplace(chave_sem_caixa(nome.grupo), nome.grupo).first->second;
  }

  // Every natural name is reserved first, so a name that clashes with nothing stays as it is even
  // when an earlier clash would otherwise have numbered itself into it.
  std::unordered_map<std::string, std::size_t> primeiro;
  std::unordered_set<std::string> usados;
  for (std::size_t p = 0; p < nomes.size(); ++p) {
    const std::string k = chave(nomes[p].grupo, nomes[p].arquivo);
    primeiro.try_emplace(k, p);
    usados.insert(k);
  }
  const std::string ext = "." + std::string(extensao(fmt));
  for (std::size_t p = 0; p < nomes.size(); ++p) {
    NomePlanejado& nome = nomes[p];
    if (primeiro.at(chave(nome.grupo, nome.arquivo)) == p) continue;
    const std::string tronco = nome.arquivo.substr(0, nome.arquivo.size() - ext.size());
    for (int k = 2;; ++k) {
      const std::string candidato = tronco + " (" + std::to_string(k) + ")" + ext;
      if (usados.insert(chave(nome.grupo, candidato)).second) {
        nome.arquivo = candidato;
        nome.numero = k;
        break;
      }
    }
  }
  return nomes;
}

void afastar_das_entradas(Plano& plano, const std::string& saida) {
  namespace fs = std::filesystem;
  if (saida.empty()) return;
  const fs::path raiz = plataforma::caminho_fs(saida);
  std::set<plataforma::IdentidadeArquivo> lidos;
  for (const std::string& entrada : plano.entradas()) {
    if (entrada.empty()) continue;
    if (const auto id = plataforma::identidade_arquivo(plataforma::caminho_fs(entrada))) {
      lidos.insert(*id);
    }
  }
  if (lidos.empty()) return;
  auto pasta_de = [&](const NomePlanejado& nome) {
    return nome.grupo.empty() ? raiz : raiz / plataforma::caminho_fs(nome.grupo);
  };
  auto e_entrada = [&](const fs::path& caminho) {
    const auto id = plataforma::identidade_arquivo(caminho);
    return id && lidos.contains(*id);
  };
  std::unordered_set<std::string> usados;
  for (const NomePlanejado& nome : plano.nomes) usados.insert(chave(nome.grupo, nome.arquivo));
  const std::string ext = "." + std::string(extensao(plano.formato));
  // Each planned name is looked up (a stat, never an open): a file there that is an input moves it.
  for (NomePlanejado& nome : plano.nomes) {
    const fs::path pasta = pasta_de(nome);
    if (!e_entrada(pasta / plataforma::caminho_fs(nome.arquivo))) continue;
    // A name already numbered keeps its stem: "(2)" becomes another number, not "(2) (2)".
    std::string tronco = nome.arquivo.substr(0, nome.arquivo.size() - ext.size());
    if (nome.numero > 0) {
      tronco.resize(tronco.size() - (" (" + std::to_string(nome.numero) + ")").size());
    }
    for (int k = 2;; ++k) {
      const std::string candidato = tronco + " (" + std::to_string(k) + ")" + ext;
      if (usados.contains(chave(nome.grupo, candidato)) ||
          e_entrada(pasta / plataforma::caminho_fs(candidato))) {
        continue;
      }
      usados.insert(chave(nome.grupo, candidato));
      nome.arquivo = candidato;
      nome.numero = k;
      nome.sobre_entrada = true;
      break;
    }
  }
}

PrevisaoNomes prever_nomes(const Plano& plano, const std::string& saida) {
  namespace fs = std::filesystem;
  PrevisaoNomes p;
  for (const auto& [pasta, lista] : plano.arts_por_pasta) {
    if (lista.empty()) return p;
  }
  const auto& nomes = plano.nomes;
  const auto& mockups = plano.mockups;
  p.renomeados = renomeados(nomes);
  if (saida.empty()) return p;
  const fs::path raiz = plataforma::caminho_fs(saida);
  const auto n = static_cast<std::size_t>(std::max(0, plano.N));
  for (std::size_t m = 0; m < mockups.size(); ++m) {
    std::error_code ec;
    if (!fs::exists(plataforma::caminho_fs(mockups[m]), ec)) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const NomePlanejado& nome = nomes[m * n + i];
      const fs::path pasta = nome.grupo.empty() ? raiz : raiz / plataforma::caminho_fs(nome.grupo);
      if (fs::exists(pasta / plataforma::caminho_fs(nome.arquivo), ec)) ++p.ja_existem;
    }
  }
  return p;
}

int renomeados(const std::vector<NomePlanejado>& nomes) {
  int n = 0;
  for (const auto& nome : nomes) n += nome.numero > 0 ? 1 : 0;
  return n;
}

}  // namespace engine
