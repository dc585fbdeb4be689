#include "mpi/cpu_budget.h"

#include <gtest/gtest.h>

#include <map>

namespace kivra::mpi {
namespace {

TEST(DefaultThreadsOfRank, TheCpusARankMayUseAreSharedAmongTheRanksOnThem) {
    struct Case {
        const char* what;
        int cores;
        CpuLimits limits;
        int index, sharing, threads;
    };
    const Case cases[] = {
        {"one rank, nothing bound: the whole machine", 15, {15, 0, 0}, 0, 1, 15},
        {"four unbound ranks: 15 = 4 + 4 + 4 + 3", 15, {15, 0, 0}, 0, 4, 4},
        {"the last of those four", 15, {15, 0, 0}, 3, 4, 3},
        {"bound to one core each", 15, {1, 0, 0}, 0, 1, 1},
        {"more ranks than cores: one thread each", 4, {4, 0, 0}, 6, 8, 1},
        {"nothing known", 0, {0, 0, 0}, 0, 1, 1},
        {"four ranks confined together to 4 of 15 cores", 15, {4, 0, 0}, 2, 4, 1},
        {"two ranks in one cpuset of 8", 15, {8, 0, 0}, 1, 2, 4},
        {"a cgroup quota of 4 CPUs on a 15-core machine", 15, {15, 4.0, 0}, 0, 1, 4},
        {"a quota of 1.5 CPUs keeps one busy", 15, {15, 1.5, 0}, 0, 1, 1},
        {"a quota below one CPU still runs one thread", 15, {15, 0.2, 0}, 0, 1, 1},
        {"quota shared by two ranks", 15, {15, 6.0, 0}, 0, 2, 3},
        {"srun -c 4, tasks unbound on the whole machine", 15, {15, 0, 0, 4}, 0, 2, 4},
        {"srun -c 8, four unbound tasks on 16 cores", 16, {16, 0, 0, 8}, 0, 4, 4},
        {"Slurm's CPUs per task above the mask", 15, {2, 0, 0, 8}, 0, 1, 2},
        {"srun -n 4 unconfined: the job's 4 CPUs of the machine", 15, {15, 0, 4, 0}, 0, 4, 1},
        {"sbatch -c 6, one task, unconfined", 15, {15, 0, 6, 6}, 0, 1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultThreadsOfRank(c.cores, c.limits, c.index, c.sharing), c.threads) << c.what;
    }
}

TEST(DefaultThreadsOfRank, RanksOnOneSetNeverRunMoreThreadsThanItsCpusWhenEachHasOne) {
    for (int cpus = 1; cpus <= 16; ++cpus)
        for (int ranks = 1; ranks <= cpus; ++ranks) {
            int total = 0;
            for (int k = 0; k < ranks; ++k) total += defaultThreadsOfRank(32, {cpus, 0, 0, 0}, k, ranks);
            EXPECT_EQ(total, cpus) << cpus << " CPUs, " << ranks << " ranks";
        }
}

TEST(CgroupCpuQuota, ReadsTheQuotaOfTheProcessGroup) {
    const std::map<std::string, std::string> files = {
        {"/sys/fs/cgroup/job_7/step_0/cpu.max", "400000 100000\n"},
        {"/sys/fs/cgroup/free/cpu.max", "max 100000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/slurm/uid_0/job_3/cpu.cfs_quota_us", "150000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/slurm/uid_0/job_3/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/cpu/docker/abc/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu/docker/abc/cpu.cfs_period_us", "100000\n"},
    };
    const FileReader read = [&](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
    struct Case {
        const char* procSelfCgroup;
        double quota;
    };
    const Case cases[] = {
        {"0::/job_7/step_0\n", 4.0},
        {"0::/free\n", 0},
        {"4:cpu,cpuacct:/slurm/uid_0/job_3\n2:memory:/slurm\n0::/\n", 1.5},
        {"3:cpuacct,cpu:/docker/abc\n", 0},
        {"0::/missing\n", 0},
        {"", 0},
        {"garbage without colons\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(cgroupCpuQuota(c.procSelfCgroup, read), c.quota) << c.procSelfCgroup;
}

}  // namespace
}  // namespace kivra::mpi
