#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kivra::mpi {

// What limits the CPUs a process may keep busy; 0 where a limit is not set or not known.
struct CpuLimits {
    int allowedCpus = 0;       // the CPUs of its affinity mask (what mpirun, srun or taskset bound it to)
    double cpuQuota = 0;       // the CPUs its control group's quota gives (cpu.max, cfs_quota_us)
    int slurmCpusOnNode = 0;   // SLURM_CPUS_ON_NODE: the CPUs of this machine Slurm gave the job
    int slurmCpusPerTask = 0;  // SLURM_CPUS_PER_TASK: the CPUs Slurm gave each task
};

// The CPUs a set of ranks sharing the same limits may keep busy: the smallest limit known (a quota of
// 1.5 CPUs keeps one busy; Slurm's CPUs of the job on this machine, for ranks it did not confine), the
// machine's cores when none is, at least 1. Slurm's CPUs per task is a limit of each rank, not of the
// set.
int cpusOfSet(int machineCores, const CpuLimits& limits);

// The default worker threads of a rank: the CPUs of its set shared among the `sharingRanks` ranks of
// its machine that have the same set (the first ones take one more when they do not divide evenly),
// capped by Slurm's CPUs per task; at least 1, so more ranks than CPUs run one thread each.
int defaultThreadsOfRank(int machineCores, const CpuLimits& limits, int indexAmongSharing, int sharingRanks);

// The CPUs a cgroup quota gives, from the contents of /proc/self/cgroup and a reader of files under
// the cgroup mounts (cgroup v2 `cpu.max`, else v1 `cpu.cfs_quota_us` / `cpu.cfs_period_us`); 0 when
// no quota is set.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;
double cgroupCpuQuota(std::string_view procSelfCgroup, const FileReader& read);

// The limits of this process, read from the system and the environment.
CpuLimits limitsOfThisProcess();

// The affinity mask of this process as a text: two ranks of one machine with the same text run on
// the same CPUs. (Slurm gives each task a control group of its own inside the job's, so the groups
// do not tell which ranks share CPUs.)
std::string cpuSetIdentity();

}  // namespace kivra::mpi
