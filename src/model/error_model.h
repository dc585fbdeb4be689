#pragma once

namespace kivra {

enum class ErrorModelKind { NoError = 1, UniformError = 2, NonUniformError = 3 };

// Parameters of the transmission matrices: "No Error" (identity), "Uniform Error" (epsilon spread
// evenly over the other alleles) or "Non Uniform Error" (the chance of observing the allele two and one
// unit distances below, on, one and two unit distances above the true allele).
struct ErrorModel {
    ErrorModelKind kind = ErrorModelKind::NoError;
    double epsilon = 0.0;
    double pMinus2 = 0.0, pMinus1 = 0.0, pFocal = 0.0, pPlus1 = 0.0, pPlus2 = 0.0;

    static ErrorModel noError() { return {}; }
    static ErrorModel uniform(double e) { return {ErrorModelKind::UniformError, e}; }
    static ErrorModel nonUniform(double pMinus2, double pMinus1, double pFocal, double pPlus1,
                                 double pPlus2) {
        return {ErrorModelKind::NonUniformError, 0.0, pMinus2, pMinus1, pFocal, pPlus1, pPlus2};
    }
};

// Error sum of the second allocation pass.
inline constexpr double AllocationErrorSum = 0.02;

}  // namespace kivra
