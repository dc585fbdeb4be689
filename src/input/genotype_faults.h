#pragma once

#include <string>

#include "input/tokens.h"

namespace kivra {

// What a check of a genotype file found wrong.
enum class GenotypeFault {
    OddDigits,        // a genotype of odd length, or records that do not hold one genotype per locus
    UndefinedAllele,  // an allele written as zeros where none may be (parents)
    HalfDefined,      // one allele written as zeros and the other not
};

// A genotype file as a check saw it.
struct GenotypeFile {
    std::string path;
    const TokenList& tokens;
    const TokenList* locusNames;  // null: loci are named by their number
    int locusCount;
    bool separatorsAllowed;
};

// The check's message, then a line naming the file, the record, the locus, the line of the file and
// the token at fault, then (when the file looks like another program's table) a line saying what
// gives it away and pointing to the import command.
std::string explainGenotypeFault(const std::string& message, const GenotypeFile& file, GenotypeFault fault);

// For a record the loader could not read: in a file of one record a line, the line before token `end`
// that holds another number of genotypes than there are loci, which put every later record off by
// its extra or missing tokens ("In file F, record P2 (line 2): 3 genotypes for 2 loci on its line");
// empty when there is none or the file cannot be read again.
std::string recordShapeHint(const GenotypeFile& file, std::size_t end);

// The line about another program's table (commas or semicolons between fields, "152/160"-style
// genotypes, a header line, two columns per locus), or empty when nothing points to one.
std::string otherTableHint(const TokenList& tokens, int locusCount, bool separatorsAllowed);

// The message with the line about another program's table added when there is one.
std::string withOtherTableHint(const std::string& message, const TokenList& tokens, int locusCount,
                               bool separatorsAllowed);

}  // namespace kivra
