#include "mpi/collectives.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>

#include "mpi/cpu_budget.h"

namespace kivra::mpi {

int broadcastNumber(MPI_Comm comm, int value) {
    MPI_Bcast(&value, 1, MPI_INT, 0, comm);
    return value;
}

std::string broadcastText(MPI_Comm comm, std::string text) {
    std::uint64_t size = text.size();
    MPI_Bcast(&size, 1, MPI_UINT64_T, 0, comm);
    text.resize(size);
    MPI_Bcast(text.data(), static_cast<int>(size), MPI_BYTE, 0, comm);
    return text;
}

std::vector<int> gatherNumbers(MPI_Comm comm, int value) {
    int rank = 0, ranks = 1;
    MPI_Comm_rank(comm, &rank);
    MPI_Comm_size(comm, &ranks);
    std::vector<int> values(rank == 0 ? ranks : 0);
    MPI_Gather(&value, 1, MPI_INT, values.data(), 1, MPI_INT, 0, comm);
    return values;
}

std::vector<std::string> gatherTexts(MPI_Comm comm, const std::string& text) {
    int rank = 0;
    MPI_Comm_rank(comm, &rank);
    const std::vector<int> sizes = gatherNumbers(comm, static_cast<int>(text.size()));
    std::vector<int> offsets(sizes.size(), 0);
    int total = 0;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        offsets[k] = total;
        total += sizes[k];
    }
    std::string all(static_cast<std::size_t>(total), '\0');
    MPI_Gatherv(text.data(), static_cast<int>(text.size()), MPI_BYTE, all.data(), sizes.data(),
                offsets.data(), MPI_BYTE, 0, comm);
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < sizes.size(); ++k) texts.push_back(all.substr(offsets[k], sizes[k]));
    return texts;
}

std::string hostName() {
    char name[MPI_MAX_PROCESSOR_NAME] = {};
    int length = 0;
    MPI_Get_processor_name(name, &length);
    return std::string(name, static_cast<std::size_t>(std::max(length, 0)));
}

int threadsOfRank(MPI_Comm comm, int requested) {
    MPI_Comm node;
    MPI_Comm_split_type(comm, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &node);
    int nodeRank = 0, nodeRanks = 1;
    MPI_Comm_rank(node, &nodeRank);
    MPI_Comm_size(node, &nodeRanks);
    // The ranks of this machine bound to the same CPUs (all of them when none is bound) share them.
    const std::uint64_t set = std::hash<std::string>{}(cpuSetIdentity());
    std::vector<std::uint64_t> sets(static_cast<std::size_t>(nodeRanks));
    MPI_Allgather(&set, 1, MPI_UINT64_T, sets.data(), 1, MPI_UINT64_T, node);
    MPI_Comm_free(&node);
    if (requested > 0) return requested;
    const auto sharing = static_cast<int>(std::count(sets.begin(), sets.end(), set));
    const auto index = static_cast<int>(std::count(sets.begin(), sets.begin() + nodeRank, set));
    return defaultThreadsOfRank(static_cast<int>(std::thread::hardware_concurrency()), limitsOfThisProcess(),
                                index, sharing);
}

}  // namespace kivra::mpi
