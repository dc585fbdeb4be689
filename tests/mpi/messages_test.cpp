// The messages between the ranks of a run read back what was written, and damaged ones are refused.
#include "mpi/messages.h"

#include <gtest/gtest.h>

namespace kivra::mpi {
namespace {

TEST(Messages, ResultsOfABlockReadBackWhole) {
    // These lengths are the awkward ones: an empty result, one with a zero byte inside (the
    // explicit 3 keeps the string from ending at it), and one of 70000 bytes, more than a 16-bit
    // length could hold.
    const std::vector<std::string> results = {"", std::string("a\0b", 3), std::string(70000, 'x')};
    const std::string bytes = encodeResults({41, 3}, results);
    JobBlock block;
    std::vector<std::string> read;
    ASSERT_TRUE(decodeResults(bytes, block, read));
    EXPECT_EQ(block.first, 41u);
    EXPECT_EQ(block.count, 3u);
    EXPECT_EQ(read, results);

    ASSERT_TRUE(decodeBlock(encodeBlock({7, 12}), block));
    EXPECT_EQ(block.first, 7u);
    EXPECT_EQ(block.count, 12u);
}

TEST(Messages, DamagedMessagesAreRefused) {
    const std::string bytes = encodeResults({0, 2}, {"one", "two"});
    std::string countTooLarge = bytes;
    countTooLarge[8] = '\x7f';
    JobBlock block;
    std::vector<std::string> read;
    // Both a missing last byte and an extra one must be refused, so a message has to match its
    // expected length exactly.
    for (const std::string& damaged :
         {bytes.substr(0, bytes.size() - 1), bytes + "x", countTooLarge, std::string("short")}) {
        const Status st = decodeResults(damaged, block, read);
        EXPECT_FALSE(st);
        EXPECT_EQ(st.message(), "A message between the ranks of the run is damaged: results of a block");
    }
    EXPECT_FALSE(decodeBlock(encodeBlock({1, 2}) + "x", block));
}

TEST(Messages, ARankFailureNamesTheRankAndItsMachine) {
    // The trailing newline of the message is dropped, which leaves the report on a single line.
    EXPECT_EQ(rankFailure(3, "node7", "Cannot open file loci.txt\n"),
              "Rank 3 on node7: Cannot open file loci.txt");
}

}  // namespace
}  // namespace kivra::mpi
