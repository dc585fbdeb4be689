#include "support/calibration_check.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "allocation/confidence_table.h"
#include "model/result_file.h"
#include "support/test_files.h"

namespace kivra::test {
namespace {

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    if (!line.empty() && line.back() == '\t') cells.push_back("");
    return cells;
}

}  // namespace

void CalibrationTally::add(const CalibrationTally& o) {
    offspring += o.offspring;
    named += o.named;
    namedRight += o.namedRight;
    for (int l = 0; l < 2; ++l) {
        lod[l].flagged += o.lod[l].flagged;
        lod[l].right += o.lod[l].right;
        delta[l].flagged += o.delta[l].flagged;
        delta[l].right += o.delta[l].right;
        for (int k = 0; k < 3; ++k) offspringWith[l][k] += o.offspringWith[l][k];
    }
    populations += o.populations;
    errorWarnings += o.errorWarnings;
    namedForUnsampled += o.namedForUnsampled;
    namedForUnsampledFlagged += o.namedForUnsampledFlagged;
}

CalibrationTally tallyCalibration(const std::string& pedigreeTable, const std::string& confidenceFile,
                                  const KnownPedigree& truth, bool sexed) {
    ConfidenceTable critical;
    if (Status st = readConfidenceTable(confidenceFile, critical); !st)
        throw std::runtime_error(st.message());
    std::istringstream in(readBytes(pedigreeTable));
    std::string line;
    if (!std::getline(in, line)) throw std::runtime_error(pedigreeTable + " is empty");
    std::map<std::string, std::size_t> column;
    const std::vector<std::string> header = cellsOf(line);
    for (std::size_t c = 0; c < header.size(); ++c) column[header[c]] = c;
    const std::string roles[2] = {sexed ? "male" : "parent1", sexed ? "female" : "parent2"};
    for (const std::string& name : {std::string("offspring"), std::string("pass"), std::string("delta"),
                                    roles[0], roles[1], roles[0] + "_confidence", roles[1] + "_confidence"})
        if (!column.count(name)) throw std::runtime_error(pedigreeTable + " has no column " + name);

    CalibrationTally t;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = cellsOf(line);
        if (cells.size() != header.size()) throw std::runtime_error("malformed row: " + line);
        const auto found = truth.trueParents.find(cells[column["offspring"]]);
        if (found == truth.trueParents.end()) throw std::runtime_error("unknown offspring: " + line);
        const auto& [true1, true2] = found->second;
        ++t.offspring;
        const int pass = cells[column["pass"]] == "exact" ? 1 : 2;
        const std::string& deltaText = cells[column["delta"]];
        const ScoreBin deltaBin = deltaText.empty() ? InfiniteScoreBin : scoreBin(std::stod(deltaText));
        std::array<int, 2> atLevel{};
        for (int role = 0; role < 2; ++role) {
            const std::string& parent = cells[column[roles[role]]];
            if (parent.empty()) continue;
            const bool right =
                sexed ? parent == (role == 0 ? true1 : true2) : parent == true1 || parent == true2;
            ++t.named;
            if (right) ++t.namedRight;
            const std::string& level = cells[column[roles[role] + "_confidence"]];
            const bool forUnsampled =
                sexed ? (role == 0 ? true1 : true2).empty() : true1.empty() || true2.empty();
            if (!right && forUnsampled) {
                ++t.namedForUnsampled;
                if (level == "95%") ++t.namedForUnsampledFlagged;
            }
            for (int l = 0; l < 2; ++l) {
                const bool flagged = l == 0 ? level == "95%" : !level.empty();
                if (flagged) {
                    ++t.lod[l].flagged;
                    if (right) ++t.lod[l].right;
                    ++atLevel[l];
                }
                const ConfidenceRow* row =
                    critical.find(pass, role, ConfidenceScore::Delta, AnyGroup, l == 0 ? 95 : 80);
                if (row && row->critical && deltaBin >= *row->critical) {
                    ++t.delta[l].flagged;
                    if (right) ++t.delta[l].right;
                }
            }
        }
        for (int l = 0; l < 2; ++l) ++t.offspringWith[l][2 - atLevel[l]];
    }
    return t;
}

namespace {

void writeFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    if (Status st = writeWholeFile(folder + "/" + name, bytes); !st) throw std::runtime_error(st.message());
}

void run(const std::string& folder, const std::string& cli, const std::string& args, int threads) {
    const std::string command = "cd '" + folder + "' && KIVRA_THREADS=" + std::to_string(threads) + " '" +
                                cli + "' " + args + " >stdout.txt 2>stderr.txt </dev/null";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("kivra-cli " + args + " failed: " + readBytes(folder + "/stderr.txt"));
}

}  // namespace

CalibrationTally calibratePopulation(const PedigreeDesign& d, int iterations, const std::string& cli,
                                     const std::string& folder, int threads, double modelErrorRate) {
    const KnownPedigree k = generatePedigree(d);
    writeFile(folder, "loci.txt", k.loci);
    writeFile(folder, "offspring.txt", k.offspringFile);
    std::string truth = "offspring\tparent1\tparent2\n";  // sexed: male, female; empty: unsampled
    for (const auto& [child, parents] : k.trueParents)
        truth += child + "\t" + parents.first + "\t" + parents.second + "\n";
    writeFile(folder, "true parents.tsv", truth);
    const std::string unsampled = std::to_string(d.unsampled);
    std::string parents, uncollected;
    if (d.sexed) {
        writeFile(folder, "males.txt", k.males);
        writeFile(folder, "females.txt", k.females);
        parents = "--males males.txt --females females.txt";
        uncollected = "--uncollected-males " + unsampled + " --uncollected-male-sample males.txt " +
                      "--uncollected-females " + unsampled + " --uncollected-female-sample females.txt";
    } else {
        writeFile(folder, "parents.txt", k.parents);
        parents = "--parents parents.txt";
        uncollected = "--uncollected " + unsampled + " --uncollected-sample parents.txt";
    }
    run(folder, cli,
        "simulate " + parents + " " + uncollected + " --loci loci.txt --project sim --offspring-count " +
            std::to_string(d.offspring) + " --iterations " + std::to_string(iterations) + " --error-model " +
            errorModelOption(modelErrorRate < 0 ? d.errorRate : modelErrorRate) +
            " --no-service-file --seed " + std::to_string(d.seed),
        threads);
    run(folder, cli,
        "allocate " + parents +
            " --offspring offspring.txt --loci loci.txt --project run --no-text --table t.tsv --confidence "
            "sim",
        threads);
    CalibrationTally t = tallyCalibration(folder + "/t.tsv", folder + "/sim/Confidence.tsv", k, d.sexed);
    t.populations = 1;
    t.errorWarnings =
        readBytes(folder + "/stderr.txt").find("more loci than its simulation") != std::string::npos;
    return t;
}

bool atLeastWithinMargin(const LevelTally& t, double level) {
    const double n = static_cast<double>(t.flagged);
    return static_cast<double>(t.right) >= n * level - 2.326 * std::sqrt(n * level * (1.0 - level));
}

}  // namespace kivra::test
