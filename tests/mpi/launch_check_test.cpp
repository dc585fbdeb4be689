#include "mpi/launch_check.h"

#include <gtest/gtest.h>

#include <map>

namespace kivra::mpi {
namespace {

TEST(StartedBySrunWithoutPmix, TellsAnSrunStepOpenMpiCannotJoin) {
    using Environment = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Environment environment;
        bool refused;
    };
    const Case cases[] = {
        {"outside Slurm", {}, false},
        {"srun without --mpi=pmix",
         {{"SLURM_JOB_ID", "1"}, {"SLURM_STEP_ID", "0"}, {"SLURM_PROCID", "1"}},
         true},
        {"srun --mpi=pmix",
         {{"SLURM_STEP_ID", "0"},
          {"SLURM_PROCID", "0"},
          {"PMIX_RANK", "0"},
          {"PMIX_NAMESPACE", "slurm.pmix.2.0"}},
         false},
        {"the batch script itself (a singleton)", {{"SLURM_JOB_ID", "3"}, {"SLURM_PROCID", "0"}}, false},
        {"mpirun inside an allocation",
         {{"SLURM_JOB_ID", "3"},
          {"SLURM_STEP_ID", "0"},
          {"SLURM_PROCID", "0"},
          {"OMPI_COMM_WORLD_SIZE", "4"}},
         false},
    };
    for (const Case& c : cases) {
        const EnvironmentLookup lookup = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            if (found == c.environment.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(startedBySrunWithoutPmix(lookup), c.refused) << c.what;
    }
}

}  // namespace
}  // namespace kivra::mpi
