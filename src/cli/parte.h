// The --parte option of marvessa-lote: which share of a batch split over several machines this
// process makes, given as K/N or taken from a job scheduler's array index (auto/N).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/lote/lote.h"

namespace cli {

// Reads an environment variable; nothing when it is not set.
using Ambiente = std::function<std::optional<std::string>(const char* nome)>;

// The part named by `texto`: "K/N" with 1 <= K <= N, or "auto/N" with K from the first array-index
// variable that `ambiente` has, in this order:
//   SLURM_ARRAY_TASK_ID        the task's index within the array's own range (--array=0-2 or 1-3):
//                              K = ID - SLURM_ARRAY_TASK_MIN + 1 (ID taken as 1-based without MIN)
//   JOB_COMPLETION_INDEX       Kubernetes Indexed Job, 0-based: K = index + 1
//   AWS_BATCH_JOB_ARRAY_INDEX  AWS Batch array job, 0-based: K = index + 1
// Throws std::invalid_argument with a Portuguese message for anything else.
engine::Parte ler_parte(const std::string& texto, const Ambiente& ambiente);

}  // namespace cli
