// A fixed logo: the same image on every output of a photo (or the photo's own logo).
#include <filesystem>

#include "engine/entrada/integridade.h"
#include "engine/lote/areas_do_lote.h"
#include "plataforma/arquivos.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

class AreaLogo final : public AreaDoLote {
 public:
  AreaLogo(const Area& area, const LogosDoLote& logos, const ComumDasAreas& comum)
      : AreaDoLote(area), logos_(logos), comum_(comum) {}

  std::shared_ptr<const Colocado> colocar(const FotoDoLote& foto, int,
                                          std::vector<Corte>&) const override {
    const std::string caminho = _logo_para_mockup(area(), foto.nome);
    const auto logo = logos_.logo(caminho);
    if (!logo) return nullptr;  // a logo that names no file is left out
    return comum_.colocados.obter(
        chave_colocado(caminho, area(), foto.largura, foto.altura),
        [&] { return engine::colocar(logo->como_vips(), area(), foto.largura, foto.altura); },
        foto.guardar);
  }

 private:
  const LogosDoLote& logos_;
  ComumDasAreas comum_;
};

}  // namespace

LogosDoLote::LogosDoLote(const std::vector<Area>& fixos, CortesDitos& cortes,
                         const AvisoDoLote& avisar) {
  std::set<std::string> ausentes;
  auto carregar = [&](const std::string& caminho) {
    if (caminho.empty() || logos_.contains(caminho)) return;
    const plataforma::EstadoArquivo estado =
        plataforma::examinar_arquivo(plataforma::caminho_fs(caminho));
    if (!estado.legivel()) {
      // Made without it, but never silently, and with the reason when something is there (a
      // folder, a FIFO): it was not lost.
      plataforma::Falha motivo{plataforma::TipoFalha::arquivo_inacessivel, caminho};
      motivo.sistema = estado.causa();
      if (ausentes.insert(caminho).second) {
        avisar(TipoEvento::logo_ausente, caminho, std::move(motivo));
      }
      return;
    }
    // A logo that exists but cannot be decoded fails the whole run here, before any image.
    try {
      const ImagemAberta aberta = abrir_imagem(caminho, Acesso::aleatorio, Uso::arte);
      logos_[caminho] = std::make_shared<const Imagem>(aberta.decodificar());
      if (aberta.cortada() && cortes.primeira_vez(caminho)) {
        avisar(TipoEvento::arquivo_cortado, nome_arquivo(caminho), linhas_faltando(aberta));
      }
    } catch (const std::exception& e) {
      throw ErroImagem(plataforma::Falha{plataforma::TipoFalha::logo_ilegivel, caminho}.com_causa(
          plataforma::falha_de(e)));
    }
  };
  for (const auto& area : fixos) {
    carregar(area.fonte());
    if (area.por_mockup) {
      for (const auto& [mockup, logo] : *area.por_mockup) carregar(logo);
    }
  }
}

std::shared_ptr<const Imagem> LogosDoLote::logo(const std::string& caminho) const {
  const auto it = logos_.find(caminho);
  return it == logos_.end() ? nullptr : it->second;
}

std::unique_ptr<AreaDoLote> area_de_logo(const Area& area, const LogosDoLote& logos,
                                         const ComumDasAreas& comum) {
  return std::make_unique<AreaLogo>(area, logos, comum);
}

}  // namespace engine
