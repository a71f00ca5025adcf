// Long sentences on the shipped knowledge next to their floor: a sentence
// dense with a conversion phrase, the self-feeding conversion, and pastes;
// and how the reply time grows with the length.
#ifndef ONDRI_BENCH_FIGURES_LONG_INPUTS_H_
#define ONDRI_BENCH_FIGURES_LONG_INPUTS_H_

#include <vector>

#include "bench/figures_case.h"
#include "bench/figures_report.h"

namespace ondri::figures {

struct LongInputFigures {
  std::vector<Figure> figures;
  std::vector<Growth> growth;
};

LongInputFigures MeasureLongInputs(const Options& options);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_LONG_INPUTS_H_
