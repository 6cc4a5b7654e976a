// Reading --parte: the written K/N form and the job schedulers' array-index variables.
#include "cli/parte.h"

#include <stdexcept>

namespace cli {

namespace {

// Up to a million parts: far beyond any cluster, and no overflow in the position arithmetic.
constexpr long long MAX_PARTES = 1'000'000;

// A whole number in decimal digits (a leading minus allowed), or nothing.
std::optional<long long> numero(const std::string& t) {
  std::size_t i = t.size() > 1 && t[0] == '-' ? 1 : 0;
  if (i == t.size() || t.size() - i > 9) return std::nullopt;
  long long n = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    n = n * 10 + (t[i] - '0');
  }
  return t[0] == '-' ? -n : n;
}

// K from the first index variable set, with the variable's name; nothing when none is set.
// `partes`: the N asked for, which a scheduler's array of another size would leave partly unmade.
std::optional<std::pair<long long, std::string>> indice_do_ambiente(const std::string& texto,
                                                                    long long partes,
                                                                    const Ambiente& ambiente) {
  auto ler = [&](const char* nome) -> std::optional<long long> {
    const auto v = ambiente(nome);
    if (!v) return std::nullopt;
    const auto n = numero(*v);
    if (!n) {
      throw std::invalid_argument("--parte " + texto + ": " + nome + " nao e um numero ('" + *v +
                                  "').");
    }
    return n;
  };
  if (const auto id = ler("SLURM_ARRAY_TASK_ID")) {
    // --array=5-9:2 runs the tasks 5, 7 and 9: parts 1, 2 and 3. Without MIN the index is taken
    // as 1-based.
    const long long minimo = ler("SLURM_ARRAY_TASK_MIN").value_or(1);
    const long long passo = ler("SLURM_ARRAY_TASK_STEP").value_or(1);
    const std::string inicio = "--parte " + texto + ": ";
    if (passo < 1) {
      throw std::invalid_argument(inicio + "SLURM_ARRAY_TASK_STEP precisa ser 1 ou mais ('" +
                                  std::to_string(passo) + "').");
    }
    if (*id < minimo || (*id - minimo) % passo != 0) {
      throw std::invalid_argument(inicio + "SLURM_ARRAY_TASK_ID " + std::to_string(*id) +
                                  " nao e uma tarefa do array (de " + std::to_string(minimo) +
                                  " em passos de " + std::to_string(passo) + ").");
    }
    if (const auto maximo = ler("SLURM_ARRAY_TASK_MAX")) {
      const long long tarefas = *maximo >= minimo ? (*maximo - minimo) / passo + 1 : 0;
      if (tarefas != partes) {
        throw std::invalid_argument(
            inicio + "o array do SLURM (" + std::to_string(minimo) + "-" + std::to_string(*maximo) +
            ":" + std::to_string(passo) + ") tem " + std::to_string(tarefas) + " tarefa(s), nao " +
            std::to_string(partes) + "; use auto/" + std::to_string(tarefas) + ".");
      }
    }
    return std::pair{(*id - minimo) / passo + 1, std::string("SLURM_ARRAY_TASK_ID")};
  }
  for (const char* nome : {"JOB_COMPLETION_INDEX", "AWS_BATCH_JOB_ARRAY_INDEX"}) {
    if (const auto i = ler(nome)) return std::pair{*i + 1, std::string(nome)};
  }
  return std::nullopt;
}

}  // namespace

engine::Parte ler_parte(const std::string& texto, const Ambiente& ambiente) {
  const auto barra = texto.find('/');
  const std::string k_texto = texto.substr(0, barra);
  const auto n_lido = barra == std::string::npos ? std::nullopt : numero(texto.substr(barra + 1));
  const auto k_lido = k_texto == "auto" ? std::optional<long long>(1) : numero(k_texto);
  const long long n = n_lido.value_or(0);
  const long long k = k_lido.value_or(0);
  if (n < 1 || n > MAX_PARTES || k < 1 || k > n) {
    throw std::invalid_argument("Parte '" + texto +
                                "' nao serve: use K/N com K de 1 a N (ex.: 2/3), ou auto/N.");
  }
  engine::Parte parte{static_cast<int>(k), static_cast<int>(n)};
  if (k_texto != "auto") return parte;

  const auto indice = indice_do_ambiente(texto, n, ambiente);
  if (!indice) {
    throw std::invalid_argument(
        "--parte " + texto +
        ": nenhuma variavel de indice definida (SLURM_ARRAY_TASK_ID, JOB_COMPLETION_INDEX ou "
        "AWS_BATCH_JOB_ARRAY_INDEX).");
  }
  if (indice->first < 1 || indice->first > n) {
    throw std::invalid_argument("--parte " + texto + ": " + indice->second + " da a parte " +
                                std::to_string(indice->first) + ", fora de 1 a " +
                                std::to_string(n) + ".");
  }
  parte.k = static_cast<int>(indice->first);
  return parte;
}

}  // namespace cli
