#pragma once

#include <optional>
#include <string>
#include <vector>

#include "allocation/run_settings.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// The names of a comma-separated list, blanks around each name removed; a blank list names nothing.
std::vector<std::string> splitNames(const std::string& list);

// A whole text read as a number; nothing when any character is left over or the value does not fit.
std::optional<int> parseInteger(const std::string& text);
std::optional<double> parseDouble(const std::string& text);

// --use / --sequence turned into the choice of loci of the names read from lociFile. Neither given:
// all loci. --use NAME ticks every locus of that name; --sequence must name every locus once, and
// the occurrences of a name that several loci share go to those loci in file order. A usage failure
// names the name refused.
Status lociChoiceFromNames(const std::optional<std::string>& use, const std::optional<std::string>& sequence,
                           const std::string& lociFile, const ParentageData& names, LociChoice& choice);

// --threads, else KIVRA_THREADS, else 0 (all cores).
int threadsFrom(int option);

}  // namespace kivra
