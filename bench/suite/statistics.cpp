/*
 * Sorts a by-value copy of the samples, leaving the caller's order alone, and throws on an empty
 * set.
 */
#include "bench/suite/statistics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kx::bench {

double median(std::vector<double> samples) {
    if (samples.empty()) throw std::invalid_argument("no samples");
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    // Five samples give index 2; four give the mean of indices 1 and 2.
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double percentile(std::vector<double> samples, double percent) {
    if (samples.empty()) throw std::invalid_argument("no samples");
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(samples.size())));
    // Ranks count from 1; at 0 % the clamp lifts rank 0 to 1, the smallest sample.
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

}  // namespace kx::bench
