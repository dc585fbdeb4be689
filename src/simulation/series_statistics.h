#pragma once

#include <vector>

namespace kivra {

// Sums of one series of per-iteration values, added in iteration order: sum = sum + x and
// sumOfSquares = sumOfSquares + x * x (the last digits of the written figures depend on the order).
struct SeriesSums {
    double sum = 0.0;
    double sumOfSquares = 0.0;
    int count = 0;

    void add(double x) {
        sum = sum + x;
        sumOfSquares = sumOfSquares + x * x;
        ++count;
    }
    // sum / count; 0 for an empty series.
    double mean() const;
    // Population form from the sums: sqrt(sumOfSquares / count - mean * mean); 0 for an empty series.
    double populationSd() const;
    // Sample form: sqrt((sumOfSquares - count * mean * mean) / (count - 1)), the products formed left
    // to right; 0 for fewer than two values (a result file writes the single digit 0 then).
    double sampleSd() const;
};

// The same figures over a stored series, summed in order.
double seriesMean(const std::vector<double>& series);
// Two-pass population form: sqrt(sum of (x - mean)^2 / n).
double populationSdTwoPass(const std::vector<double>& series);
// One-pass population form: sqrt(sum of x^2 / n - mean^2).
double populationSdOnePass(const std::vector<double>& series);
double sampleSd(const std::vector<double>& series);

// Every deviation clamps its radicand at 0 before the square root: rounding can make it a tiny
// negative number when all values are equal.

}  // namespace kivra
