#pragma once

namespace kivra {

// Upper tail of the chi-square distribution with df degrees of freedom (df >= 1): P(X >= x).
double chiSquareUpperTail(double x, int df);

// The regularized upper incomplete gamma function Q(a, x) = Gamma(a, x) / Gamma(a), a > 0, x >= 0.
double upperIncompleteGammaRatio(double a, double x);

}  // namespace kivra
