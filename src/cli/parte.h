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
//   SLURM_ARRAY_TASK_ID        the task's index within the array's own range and step
//                              (--array=0-2, 1-3 or 5-9:2): K = (ID - MIN) / STEP + 1 with
//                              SLURM_ARRAY_TASK_MIN and _STEP (ID taken as 1-based without MIN);
//                              an array whose MIN, MAX and STEP give other than N tasks is refused
//   JOB_COMPLETION_INDEX       Kubernetes Indexed Job, 0-based: K = index + 1
//   AWS_BATCH_JOB_ARRAY_INDEX  AWS Batch array job, 0-based: K = index + 1
// Throws std::invalid_argument with a Portuguese message for anything else.
engine::Parte ler_parte(const std::string& texto, const Ambiente& ambiente);

}  // namespace cli
