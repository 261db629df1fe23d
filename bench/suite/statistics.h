#pragma once
// Figures of a set of samples.
#include <vector>

namespace kx::bench {

double median(std::vector<double> samples);
// The nearest-rank percentile: the smallest sample that `percent` % of the samples do not exceed.
double percentile(std::vector<double> samples, double percent);

}  // namespace kx::bench
