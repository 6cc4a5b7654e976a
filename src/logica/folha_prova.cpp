// A folder's proof sheet: the images the gallery shows, the sheet's files beside them.
#include "logica/folha_prova.h"

#include <ctime>
#include <filesystem>

#include "engine/caracteres.h"
#include "logica/falhas_texto.h"
#include "logica/resultados.h"
#include "plataforma/plataforma.h"
#include "store/config.h"

namespace logica {

namespace fs = std::filesystem;

// The contact is the trimmed site alone, "WhatsApp " and the number alone, or both joined by "  |
// "; it stays empty when neither is set.
engine::CabecalhoProva cabecalho_da_loja(std::string data) {
  engine::CabecalhoProva c;
  c.loja = std::string(config::NOME_APP);
  const std::string site = engine::aparar(config::LOJA_SITE);
  const std::string whatsapp = engine::aparar(config::LOJA_WHATSAPP);
  c.contato = site;
  if (!whatsapp.empty()) c.contato += (site.empty() ? "" : "  |  ") + ("WhatsApp " + whatsapp);
  c.data = std::move(data);
  return c;
}

std::string data_de_hoje() {
  const std::time_t agora = std::time(nullptr);
  std::tm t{};
#ifdef _WIN32
  localtime_s(&t, &agora);
#else
  localtime_r(&agora, &t);
#endif
  // "dd/mm/yyyy" takes 10 characters plus the terminator, so 16 bytes leave room.
  char texto[16];
  std::strftime(texto, sizeof texto, "%d/%m/%Y", &t);
  return texto;
}

ProvaFeita fazer_folha_de_prova(const std::string& pasta) {
  const fs::path raiz = plataforma::caminho_fs(pasta);
  const fs::path destino = raiz / plataforma::caminho_fs(std::string(PASTA_DA_PROVA));
  const std::vector<std::string> imagens = lista_resultados(pasta);
  // The image list is checked before anything is written, so a folder without images gets no
  // sub-folder.
  if (imagens.empty()) throw plataforma::ErroFalha(plataforma::TipoFalha::prova_sem_imagens, pasta);
  std::error_code ec;
  fs::create_directories(destino, ec);
  if (ec) {
    plataforma::Falha f(plataforma::TipoFalha::destino_nao_criado, plataforma::texto_utf8(destino));
    f.sistema = plataforma::causa_do_erro(ec);
    throw plataforma::ErroFalha(std::move(f));
  }
  const engine::CabecalhoProva cabecalho = cabecalho_da_loja(data_de_hoje());
  const std::string nome(PASTA_DA_PROVA);
  ProvaFeita p;
  const fs::path pdf = destino / plataforma::caminho_fs(nome + ".pdf");
  p.resultado = engine::gravar_prova_pdf(imagens, cabecalho, pdf);
  p.pdf = plataforma::texto_utf8(pdf);
  // Pages of an earlier, longer sheet would be read as this one's.
  for (int k = p.resultado.paginas + 1;; ++k) {
    // Page numbers count up from one past the new PDF's page count until the first file that
    // cannot be removed. For example, with 5 old pages and 3 new ones, it removes -4 and -5, then
    // stops at -6. A removal error also ends the loop.
    if (!fs::remove(destino / plataforma::caminho_fs(nome + "-" + std::to_string(k) + ".jpg"), ec))
      break;
  }
  const engine::ResultadoProva r = engine::gravar_prova_jpeg(imagens, cabecalho, destino, nome);
  // The paths follow the same "nome-k.jpg" pattern the removal uses, from 1 to the JPEG writer's
  // own page count.
  for (int k = 1; k <= r.paginas; ++k) {
    p.jpegs.push_back(plataforma::texto_utf8(
        destino / plataforma::caminho_fs(nome + "-" + std::to_string(k) + ".jpg")));
  }
  return p;
}

std::string texto_prova_feita(const ProvaFeita& p) {
  const auto& r = p.resultado;
  std::string t = "Folha de prova pronta: " + std::to_string(r.imagens) + " imagem(ns) em " +
                  std::to_string(r.paginas) + " pagina(s).\n" + "PDF: " + p.pdf + "\n" +
                  "Paginas em JPEG (pra WhatsApp): " + std::to_string(p.jpegs.size()) +
                  " na mesma pasta.";
  // Each image left out of the sheet adds its own line, worded by texto_falha.
  for (const auto& f : r.ilegiveis) t += "\nFicou de fora: " + texto_falha(f);
  return t;
}

}  // namespace logica
