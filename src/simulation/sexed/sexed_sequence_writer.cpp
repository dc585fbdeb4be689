#include "simulation/sexed/sexed_sequence_writer.h"

#include "simulation/allele_ladder.h"
#include "simulation/sexed/sexed_parameter_writers.h"

namespace kivra {

void writeSequenceHeader(TextWriter& out, const SexedSimulationSettings& s, const SexedRunFacts& facts) {
    out.text("SEXED SIMULATION RESULTS FOR A CUMULATIVE SEQUENCE OF LOCI").endl(2);
    writeParameterBlock(out, s, facts, ParameterFile::Sequence, true);
    out.text("Combinations of loci :").endl();
    out.text("#").endl();
}

void writeSequenceStepLine(TextWriter& out, const ParentageData& data, const LociChoice& loci, int step) {
    out.num(step).text("      ==>").tab();
    for (int rank = 1; rank <= step; ++rank)
        for (int l = 0; l < data.locusCount; ++l)
            if (loci.sequenceIndices[l] == rank) out.text(data.locusNames[l]).tab();
    out.endl();
}

void writeSequenceTable(TextWriter& out, const std::vector<SequenceRow>& rows) {
    out.endl();
    out.text("PROPORTIONS OF TYPES OF ALLOCATIONS")
        .tab(4)
        .text("M : Male  /  F : Female  /  C : Collected  /  UC : Uncollected")
        .endl(2);
    out.tab()
        .text("PAIR ALLOCATIONS")
        .tab(5)
        .text("SINGLE ALLOCATIONS")
        .tab(3)
        .text("ESTIMATED CORRECTNESS PROBABILITIES");
    out.endl();
    out.text(
           "Combin #\tM.C + F.C\tM.C + F.UC\tM.UC + F.C\tM.UC + F.UC\t\tMale coll\tFemale coll\t\tAny "
           "alloc\t")
        .text("Coll M\tColl F\tUncoll")
        .endl();
    for (std::size_t s = 0; s < rows.size(); ++s) {
        out.num(static_cast<int>(s + 1)).text("      ==>").tab();
        for (int j = 0; j < 10; ++j) {
            if (j == 4 || j == 6) out.tab();
            out.num(rows[s][j]).tab();
        }
        out.endl();
    }
    out.endl();
}

void writeLadderTrace(TextWriter& out, const AlleleRow& catalogue, const AlleleRow& ladder) {
    const int step = ladderStep(catalogue);
    int smallest = 0, largest = 0;
    for (int v : catalogue) {
        if (v == 0) continue;
        if (smallest == 0 || v < smallest) smallest = v;
        if (v > largest) largest = v;
    }
    out.tab(2);
    for (int v : catalogue) out.num(v).tab();
    out.endl();
    out.text("PAS = ").num(step).endl();
    out.text("Min = ").num(smallest).endl();
    out.text("Max = ").num(largest).endl(2);
    if (step != 0) {
        for (int v : ladder) out.num(v).tab();
    } else {
        out.tab(2).text("This locus was not selected");
    }
    out.endl(3);
}

}  // namespace kivra
