// What each rank sets up for a run: the input files it reads must be those of rank 0, its threads.
#include "mpi/run_request.h"

#include <gtest/gtest.h>

#include "mpi/collectives.h"
#include "support/test_files.h"

namespace kivra::mpi {
namespace {

TEST(InputDigests, TheFirstFileThatDiffersIsNamed) {
    test::TempDir dir;
    kivra::SimulationRequest request;
    request.nonSexed.lociFile = dir.write("loci.txt", "L1 L2\n");
    request.nonSexed.parentsFile = dir.write("parents.txt", "p1 100100 200200\n");
    const std::vector<InputDigest> rankZero = inputDigests(request);
    ASSERT_EQ(rankZero.size(), 2u) << "files the run does not read are left out";

    std::vector<InputDigest> read;
    ASSERT_TRUE(decodeDigests(encodeDigests(rankZero), read));
    EXPECT_TRUE(compareDigests(read, rankZero).ok());

    dir.write("parents.txt", "p1 100100 200200\n\n");
    EXPECT_EQ(compareDigests(inputDigests(request), rankZero).message(),
              "the input file " + request.nonSexed.parentsFile + " is not the same as on rank 0");
    dir.write("parents.txt", "p1 100100 200200\n");
    request.nonSexed.uncollectedSampleFile = dir.write("sample.txt", "s 100100 200200\n");
    EXPECT_EQ(compareDigests(inputDigests(request), rankZero).message(),
              "the run reads other input files than on rank 0");
    EXPECT_FALSE(decodeDigests(encodeDigests(rankZero).substr(1), read));
}

}  // namespace
}  // namespace kivra::mpi
