#include "mpi/cpu_budget.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace kivra::mpi {

namespace {

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The control group paths of /proc/self/cgroup: "0::/path" (v2) and "N:cpu,cpuacct:/path" (v1).
struct CgroupPaths {
    std::optional<std::string> unified;
    std::optional<std::string> cpuController;
};

CgroupPaths cgroupPaths(std::string_view procSelfCgroup) {
    CgroupPaths paths;
    std::istringstream lines{std::string(procSelfCgroup)};
    std::string line;
    while (std::getline(lines, line)) {
        const auto first = line.find(':');
        const auto second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            paths.unified = path;
            continue;
        }
        std::istringstream names(controllers);
        std::string name;
        while (std::getline(names, name, ','))
            if (name == "cpu") paths.cpuController = path;
    }
    return paths;
}

std::optional<double> positiveNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    double value = 0;
    if (!(in >> value) || value <= 0) return std::nullopt;
    return value;
}

// The quota of a cgroup v2 `cpu.max` ("max 100000" or "quota period") in CPUs; 0 for none.
double unifiedQuota(const std::optional<std::string>& cpuMax) {
    if (!cpuMax) return 0;
    std::istringstream in(*cpuMax);
    std::string quota;
    double period = 0;
    if (!(in >> quota >> period) || quota == "max" || period <= 0) return 0;
    const auto value = positiveNumber(quota);
    return value ? *value / period : 0;
}

int environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < 1 << 20 ? static_cast<int>(value) : 0;
}

}  // namespace

int cpusOfSet(int machineCores, const CpuLimits& limits) {
    int cpus = std::max(machineCores, 0);
    if (limits.allowedCpus > 0) cpus = cpus > 0 ? std::min(cpus, limits.allowedCpus) : limits.allowedCpus;
    if (limits.cpuQuota > 0) {
        const int quota = std::max(static_cast<int>(std::floor(limits.cpuQuota)), 1);
        cpus = cpus > 0 ? std::min(cpus, quota) : quota;
    }
    if (limits.slurmCpusOnNode > 0)
        cpus = cpus > 0 ? std::min(cpus, limits.slurmCpusOnNode) : limits.slurmCpusOnNode;
    return std::max(cpus, 1);
}

int defaultThreadsOfRank(int machineCores, const CpuLimits& limits, int indexAmongSharing, int sharingRanks) {
    const int cpus = cpusOfSet(machineCores, limits);
    sharingRanks = std::max(sharingRanks, 1);
    int share = cpus / sharingRanks + (indexAmongSharing < cpus % sharingRanks ? 1 : 0);
    if (limits.slurmCpusPerTask > 0) share = std::min(share, limits.slurmCpusPerTask);
    return std::max(share, 1);
}

double cgroupCpuQuota(std::string_view procSelfCgroup, const FileReader& read) {
    const CgroupPaths paths = cgroupPaths(procSelfCgroup);
    if (paths.unified) {
        for (const std::string root : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"}) {
            const double quota = unifiedQuota(read(root + *paths.unified + "/cpu.max"));
            if (quota > 0) return quota;
        }
    }
    if (paths.cpuController) {
        for (const std::string root : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
            const std::string folder = root + *paths.cpuController;
            const auto quota = positiveNumber(read(folder + "/cpu.cfs_quota_us"));
            const auto period = positiveNumber(read(folder + "/cpu.cfs_period_us"));
            if (quota && period) return *quota / *period;
        }
    }
    return 0;
}

CpuLimits limitsOfThisProcess() {
    CpuLimits limits;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) limits.allowedCpus = CPU_COUNT(&allowed);
    if (const auto cgroup = readWholeFile("/proc/self/cgroup"))
        limits.cpuQuota = cgroupCpuQuota(*cgroup, readWholeFile);
    limits.slurmCpusOnNode = environmentNumber("SLURM_CPUS_ON_NODE");
    limits.slurmCpusPerTask = environmentNumber("SLURM_CPUS_PER_TASK");
    return limits;
}

std::string cpuSetIdentity() {
    std::string identity;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) identity.push_back(CPU_ISSET(cpu, &allowed) ? '1' : '0');
    return identity;
}

}  // namespace kivra::mpi
