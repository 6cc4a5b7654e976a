// Parsing the command line of marvessa-lote, with "--opcao valor" and "--opcao=valor" forms.
#include "cli/argumentos.h"

#include <stdexcept>

#include "cli/parte.h"
#include "logica/qualidade.h"
#include "logica/tamanho_saida.h"
#include "plataforma/pastas.h"
#include "store/saida.h"

namespace cli {

namespace {

// The formats a batch writes, as the options name them: "jpg, png ou webp".
std::string lista_formatos() {
  // Each format after the first gets a separator: " ou " before the last and ", " before the
  // others, so three formats read "a, b ou c", a single format reads as its bare name, and an
  // empty list gives an empty string.
  std::string lista;
  for (std::size_t i = 0; i < engine::FORMATOS_SAIDA.size(); ++i) {
    if (i > 0) lista += i + 1 == engine::FORMATOS_SAIDA.size() ? " ou " : ", ";
    lista += engine::extensao(engine::FORMATOS_SAIDA[i]);
  }
  return lista;
}

// "de 1 a 100": the qualities a batch writes with.
std::string faixa_qualidade() {
  // Built from the same limits the parser checks, so the help text and the error for a bad
  // --qualidade always quote the same range.
  return "de " + std::to_string(engine::QUALIDADE_MIN) + " a " +
         std::to_string(engine::QUALIDADE_MAX);
}

}  // namespace

std::string texto_ajuda() {
  // The numbers inside the text (formats, quality range, smallest side) come from the engine's
  // constants, so the help cannot drift from what ler_argumentos accepts.
  return "Uso: marvessa-lote [opcoes] NOME_DO_MODELO\n"
         "     marvessa-lote [opcoes] --arquivo MODELO.json\n"
         "     marvessa-lote --listar\n"
         "\n"
         "Gera, sem abrir a janela, todas as imagens de um modelo salvo no Marvessa\n"
         "(ou de um modelo gravado num arquivo JSON), com as mesmas regras da janela.\n"
         "\n"
         "Opcoes:\n"
         "  -a, --arquivo ARQ        usa o modelo do arquivo ARQ em vez da biblioteca\n"
         "  -s, --saida PASTA        pasta de saida (no lugar da do modelo)\n"
         "  -f, --formato FMT        " +
         lista_formatos() +
         " (no lugar do formato do modelo)\n"
         "  -q, --qualidade N        qualidade do JPEG e do WebP, " +
         faixa_qualidade() +
         " (no lugar da do modelo;\n"
         "                           WebP em " +
         std::to_string(engine::QUALIDADE_MAX) +
         " e sem perdas)\n"
         "      --lado-maior N       lado maior de cada imagem em pixels, de " +
         std::to_string(engine::LADO_MAIOR_MIN) +
         " pra cima, ou\n"
         "                           original (no lugar do tamanho do modelo); uma foto\n"
         "                           menor nao e aumentada\n"
         "  -p, --pular-existentes   pula as imagens que ja existem (continuar lote)\n"
         "  -g, --agrupar-por-arte   uma subpasta por arte\n"
         "      --planilha ARQ.csv   planilha das areas de texto (no lugar da do modelo):\n"
         "                           uma imagem por linha\n"
         "      --parte K/N          faz so a parte K de N do lote (varias maquinas: cada uma\n"
         "                           uma parte, na mesma pasta de saida); auto/N le o indice\n"
         "                           de SLURM_ARRAY_TASK_ID, JOB_COMPLETION_INDEX ou\n"
         "                           AWS_BATCH_JOB_ARRAY_INDEX\n"
         "      --folha-de-prova PASTA\n"
         "                           faz a folha de prova das imagens da PASTA (PDF e paginas\n"
         "                           em JPEG, na subpasta folha_de_prova) e para\n"
         "  -l, --listar             mostra os nomes dos modelos salvos\n"
         "  -h, --ajuda, --help      mostra esta ajuda\n"
         "  -V, --versao, --version  mostra a versao do programa\n"
         "\n"
         "Ctrl+C para o lote: as imagens em andamento terminam e o resumo sai normalmente.\n"
         "Um segundo Ctrl+C encerra na hora.\n"
         "\n"
         "Codigo de saida: 0 todas as imagens gravadas (ou puladas por ja existirem),\n"
         "1 alguma imagem falhou, o lote falhou ou nao tinha o que gerar,\n"
         "2 uso errado ou modelo nao encontrado, 130 cancelado.\n";
}

std::string texto_sem_prompt() {
  // Lines under 80 characters: the console window may be that narrow.
  return "marvessa-lote e o comando de lotes do Marvessa: gera todas as imagens de\n"
         "um modelo salvo, sem abrir a janela. Ele nao se abre com dois cliques:\n"
         "e usado no Prompt de Comando ou num agendador de tarefas.\n"
         "\n"
         "Para montar e salvar modelos, abra o marvessa.exe (o Marvessa com janela).\n"
         "\n"
         "Para gerar um lote sem a janela:\n"
         "  1. Na barra de endereco do Explorador, nesta pasta, digite cmd e tecle\n"
         "     Enter.\n"
         "  2. No Prompt de Comando que abrir, digite por exemplo:\n"
         "       marvessa-lote --listar            (os nomes dos modelos salvos)\n"
         "       marvessa-lote \"Nome do modelo\"   (gera o lote desse modelo)\n"
         "       marvessa-lote --ajuda             (todas as opcoes)\n"
         "\n"
         "Tecle Enter para fechar esta janela.\n";
}

// One pass over the words fills the options and the model name. The checks that options may not be
// combined come only after the loop, so the order of words on the command line never matters to
// them.
Argumentos ler_argumentos(const std::vector<std::string>& args) {
  Argumentos a;
  bool so_nomes = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A word is the model name after "--", when it is empty, when it does not start with '-', or
    // when it is exactly "-". Because the duplicate check runs first, an empty word given after a
    // model fails with "Um modelo por vez" rather than with the empty-name error.
    if (so_nomes || arg.empty() || arg[0] != '-' || arg == "-") {
      if (!a.modelo.empty()) {
        throw std::invalid_argument("Um modelo por vez: '" + a.modelo + "' e '" + arg + "'.");
      }
      if (arg.empty()) throw std::invalid_argument("O nome do modelo esta vazio.");
      a.modelo = arg;
      continue;
    }
    // Only reached while so_nomes is false; a second "--" after the first is therefore taken as a
    // model name.
    if (arg == "--") {
      so_nomes = true;
      continue;
    }
    std::string nome = arg;
    std::optional<std::string> valor_junto;
    // Only long options split at the first '=': "--saida=a=b" gives the name "--saida" and the
    // value "a=b". "-s=x" keeps its whole text as the name and ends as an unknown option.
    if (const auto igual = arg.find('='); arg.rfind("--", 0) == 0 && igual != std::string::npos) {
      nome = arg.substr(0, igual);
      valor_junto = arg.substr(igual + 1);
    }
    // The value of an option: after "=" or the next argument.
    auto valor = [&]() -> std::string {
      if (valor_junto) return *valor_junto;
      if (i + 1 >= args.size()) throw std::invalid_argument("Falta o valor de " + nome + ".");
      return args[++i];
    };
    // Flags reject a joined value, so "--listar=1" throws instead of silently dropping the "1".
    auto sem_valor = [&] {
      if (valor_junto) throw std::invalid_argument(nome + " nao leva valor.");
    };

    if (nome == "-h" || nome == "--ajuda" || nome == "--help") {
      sem_valor();
      a.ajuda = true;
    } else if (nome == "-V" || nome == "--versao" || nome == "--version") {
      sem_valor();
      a.versao = true;
    } else if (nome == "-l" || nome == "--listar") {
      sem_valor();
      a.listar = true;
    } else if (nome == "-p" || nome == "--pular-existentes") {
      sem_valor();
      a.pular_existentes = true;
    } else if (nome == "-g" || nome == "--agrupar-por-arte") {
      sem_valor();
      a.agrupar_por_arte = true;
    } else if (nome == "-a" || nome == "--arquivo") {
      // A second --arquivo throws, while repeated --saida, --formato and the like simply keep the
      // last value.
      if (!a.arquivo.empty()) throw std::invalid_argument("Um arquivo de modelo por vez.");
      a.arquivo = valor();
      if (a.arquivo.empty()) throw std::invalid_argument("O nome do arquivo esta vazio.");
    } else if (nome == "-s" || nome == "--saida") {
      // No emptiness check here, unlike --arquivo, --planilha and --folha-de-prova.
      a.saida = valor();
    } else if (nome == "-f" || nome == "--formato") {
      std::string f = valor();
      // ASCII-only lowering, so "PNG" or "Jpg" match; the error message shows the lowered text.
      for (char& c : f) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      // An empty result means the text names no format the batch writes.
      a.formato = models::Formato::de_texto(f).tipo;
      if (!a.formato) {
        throw std::invalid_argument("Formato '" + f + "' nao serve: use " + lista_formatos() + ".");
      }
    } else if (nome == "-q" || nome == "--qualidade") {
      const std::string v = valor();
      // Anything ler_qualidade rejects comes back empty, and the error then quotes the valid
      // range.
      a.qualidade = logica::ler_qualidade(v);
      if (!a.qualidade) {
        throw std::invalid_argument("Qualidade '" + v + "' nao serve: use um numero " +
                                    faixa_qualidade() + ".");
      }
    } else if (nome == "--lado-maior") {
      const std::string v = valor();
      // Accepts a whole number from LADO_MAIOR_MIN up or the word "original"; anything else comes
      // back empty.
      a.lado_maior = logica::ler_tamanho(v);
      if (!a.lado_maior) {
        throw std::invalid_argument("Lado maior '" + v + "' nao serve: use um numero inteiro de " +
                                    std::to_string(engine::LADO_MAIOR_MIN) +
                                    " pra cima, ou original.");
      }
    } else if (nome == "--planilha") {
      a.planilha = valor();
      if (a.planilha->empty()) throw std::invalid_argument("O nome da planilha esta vazio.");
    } else if (nome == "--folha-de-prova") {
      a.folha_de_prova = valor();
      if (a.folha_de_prova->empty()) throw std::invalid_argument("O nome da pasta esta vazio.");
    } else if (nome == "--parte") {
      // The environment reader is passed in so that "auto/N" can take its index from the variables
      // named in the help. Errors thrown by ler_parte pass straight out.
      a.parte = ler_parte(valor(), plataforma::variavel_ambiente);
    } else {
      // The whole word is quoted, joined value included, e.g. "--foo=1".
      throw std::invalid_argument("Opcao desconhecida: " + arg);
    }
  }
  // Help and version end the checks, so "--ajuda --listar nome" is accepted and the other options
  // are ignored.
  if (a.ajuda || a.versao) return a;
  if (a.folha_de_prova) {
    // Checked before --listar, so giving both fails with the proof-sheet message. Options such as
    // --saida or --parte pass without complaint.
    if (!a.modelo.empty() || !a.arquivo.empty() || a.listar) {
      throw std::invalid_argument("--folha-de-prova nao leva modelo.");
    }
    return a;
  }
  if (a.listar) {
    if (!a.modelo.empty() || !a.arquivo.empty()) {
      throw std::invalid_argument("--listar nao leva modelo.");
    }
    return a;
  }
  // From here on a batch run needs exactly one source: the library name or a file, never both or
  // neither.
  if (!a.modelo.empty() && !a.arquivo.empty()) {
    throw std::invalid_argument("Escolha o modelo pelo nome ou por --arquivo, nao os dois.");
  }
  if (a.modelo.empty() && a.arquivo.empty()) {
    throw std::invalid_argument("Diga qual modelo gerar (o nome, ou --arquivo MODELO.json).");
  }
  return a;
}

}  // namespace cli
