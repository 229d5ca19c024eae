// The text-by-text road on several threads: texts counted alone, in
// batches, each batch a road of its own (RunOneStream), their figures put
// together in input order. RunInMemory takes this road where it may.
#pragma once

#include <vector>

#include "run/MemoryRun.h"

namespace lexaret {

// One stream of inputs, the window running on through them (or emptied at
// each text's end, with texts alone): RunInMemory's own road.
TMemoryResults RunOneStream(const TRunSettings& settings, const std::vector<TMemoryInput>& inputs,
                            const TMemoryRunOptions& options);

// The inputs in batches on `options.jobs` threads, with texts alone, one
// pass and no series lines (see TMemoryRunOptions::jobs).
TMemoryResults RunTextsInParallel(const TRunSettings& settings, const std::vector<TMemoryInput>& inputs,
                                  const TMemoryRunOptions& options);

}  // namespace lexaret
