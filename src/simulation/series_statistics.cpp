#include "simulation/series_statistics.h"

#include <cmath>

namespace kivra {
namespace {

double rootOf(double radicand) {
    return radicand > 0.0 ? std::sqrt(radicand) : 0.0;
}

SeriesSums sumsOf(const std::vector<double>& series) {
    SeriesSums s;
    for (double x : series) s.add(x);
    return s;
}

}  // namespace

double SeriesSums::mean() const {
    return count > 0 ? sum / count : 0.0;
}

double SeriesSums::populationSd() const {
    if (count == 0) return 0.0;
    const double m = mean();
    return rootOf(sumOfSquares / count - m * m);
}

double SeriesSums::sampleSd() const {
    if (count < 2) return 0.0;
    const double m = mean();
    return rootOf((sumOfSquares - count * m * m) / (count - 1));
}

double seriesMean(const std::vector<double>& series) {
    return sumsOf(series).mean();
}

double populationSdTwoPass(const std::vector<double>& series) {
    if (series.empty()) return 0.0;
    const double m = seriesMean(series);
    double squares = 0.0;
    for (double x : series) squares = squares + (x - m) * (x - m);
    return rootOf(squares / static_cast<double>(series.size()));
}

double populationSdOnePass(const std::vector<double>& series) {
    return sumsOf(series).populationSd();
}

double sampleSd(const std::vector<double>& series) {
    return sumsOf(series).sampleSd();
}

}  // namespace kivra
