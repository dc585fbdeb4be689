#include "locus_statistics/chi_square.h"

#include <cmath>
#include <limits>

namespace kivra {
namespace {

constexpr int MaxTerms = 10000;
constexpr double Precision = 1e-15;

// Series of the lower regularized function P(a, x), good for x < a + 1.
double lowerSeries(double a, double x) {
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < MaxTerms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * Precision) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Continued fraction of Q(a, x) by the modified Lentz method, good for x >= a + 1.
double upperFraction(double a, double x) {
    const double tiny = std::numeric_limits<double>::min() / Precision;
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int n = 1; n < MaxTerms; ++n) {
        const double an = -n * (n - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < Precision) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double upperIncompleteGammaRatio(double a, double x) {
    if (x <= 0.0) return 1.0;
    if (x < a + 1.0) return 1.0 - lowerSeries(a, x);
    return upperFraction(a, x);
}

double chiSquareUpperTail(double x, int df) {
    return upperIncompleteGammaRatio(0.5 * df, 0.5 * x);
}

}  // namespace kivra
