#include "mpi/run_request.h"

#include <fstream>
#include <iterator>

#include "simulation/byte_buffer.h"

namespace kivra::mpi {
namespace {

// FNV-1a over the bytes of the file; a file that cannot be read has its own value.
std::uint64_t digestOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::uint64_t h = 14695981039346656037ull;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize n = in.gcount();
        for (std::streamsize k = 0; k < n; ++k) {
            h ^= static_cast<unsigned char>(buffer[k]);
            h *= 1099511628211ull;
        }
    }
    return h | 1;  // never 0, the value of an unreadable file
}

}  // namespace

std::uint32_t seedOf(const SimulationRequest& request) {
    return request.sexed ? request.sexedSettings.seed : request.nonSexed.seed;
}

void setSeed(SimulationRequest& request, std::uint32_t seed) {
    request.sexedSettings.seed = seed;
    request.nonSexed.seed = seed;
}

void setThreads(SimulationRequest& request, int threads) {
    request.sexedSettings.threads = threads;
    request.nonSexed.threads = threads;
}

void clearProgress(SimulationRequest& request) {
    request.sexedSettings.progress = {};
    request.nonSexed.progress = {};
}

Result<std::unique_ptr<IterationWorker>> makeIterationWorker(const SimulationRequest& request) {
    Status status;
    std::unique_ptr<IterationWorker> worker = request.sexed
                                                  ? makeSexedIterationWorker(request.sexedSettings, status)
                                                  : makeNonSexedIterationWorker(request.nonSexed, status);
    if (!status) return status.failure();
    return worker;
}

std::vector<InputDigest> inputDigests(const SimulationRequest& request) {
    std::vector<std::string> paths;
    if (request.sexed) {
        const SexedSimulationSettings& s = request.sexedSettings;
        paths = {
            s.lociFile,         s.maleParentsFile,           s.femaleParentsFile,          s.maleSampleFile,
            s.femaleSampleFile, s.uncollectedMaleSampleFile, s.uncollectedFemaleSampleFile};
    } else {
        const NonSexedSimulationSettings& s = request.nonSexed;
        paths = {s.lociFile, s.parentsFile, s.pseudoCollectedSampleFile, s.uncollectedSampleFile};
    }
    std::vector<InputDigest> digests;
    for (const std::string& path : paths)
        if (!path.empty()) digests.push_back({path, digestOfFile(path)});
    return digests;
}

std::string encodeDigests(const std::vector<InputDigest>& digests) {
    ByteWriter w;
    w.put<std::uint64_t>(digests.size());
    for (const InputDigest& d : digests) {
        w.putText(d.path);
        w.put(d.digest);
    }
    return w.take();
}

Status decodeDigests(const std::string& bytes, std::vector<InputDigest>& digests) {
    ByteReader r(bytes);
    std::uint64_t count = 0;
    digests.clear();
    if (r.get(count) && count <= bytes.size()) {
        digests.resize(count);
        for (InputDigest& d : digests)
            if (!r.getText(d.path) || !r.get(d.digest)) break;
    }
    if (!r.atEnd()) return Status::error("The list of input files sent by rank 0 is damaged");
    return {};
}

Status compareDigests(const std::vector<InputDigest>& mine, const std::vector<InputDigest>& rankZero) {
    const char* const otherFiles = "the run reads other input files than on rank 0";
    for (std::size_t k = 0; k < rankZero.size(); ++k) {
        if (k >= mine.size() || mine[k].path != rankZero[k].path) return Status::error(otherFiles);
        if (mine[k].digest != rankZero[k].digest)
            return Status::error("the input file " + mine[k].path + " is not the same as on rank 0");
    }
    if (mine.size() != rankZero.size()) return Status::error(otherFiles);
    return {};
}

}  // namespace kivra::mpi
