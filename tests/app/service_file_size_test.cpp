#include "app/service_file_size.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

TEST(ServiceFileSize, OneTracePerPseudoOffspringIterationAndLociSet) {
    const double trace = 227 + 76 * 12;
    EXPECT_DOUBLE_EQ(estimatedServiceFileBytes(LociStrategy::YourChoice, 12, 1, 100, 20), 100 * 20 * trace);
    EXPECT_DOUBLE_EQ(estimatedServiceFileBytes(LociStrategy::CumulativeSequence, 12, 1, 100, 20),
                     12 * 100 * 20 * trace);
    // 4095 subsets of 12 loci; from 11 loci up, 12 + 1.
    EXPECT_DOUBLE_EQ(estimatedServiceFileBytes(LociStrategy::AllSubsets, 12, 1, 100, 20),
                     4095 * 100 * 20 * trace);
    EXPECT_DOUBLE_EQ(estimatedServiceFileBytes(LociStrategy::MinimalSubsets, 12, 11, 100, 20),
                     13 * 100 * 20 * trace);
    // 50 loci: about 1.1e15 subsets, still a finite number.
    EXPECT_GT(estimatedServiceFileBytes(LociStrategy::AllSubsets, 50, 1, 1, 1), 1e15);
}

TEST(ServiceFileSize, NoticeOnlyAboveOneGigabyte) {
    EXPECT_FALSE(serviceFileSizeNotice(LociStrategy::YourChoice, 12, 1, 100, 20));
    EXPECT_EQ(serviceFileSizeNotice(LociStrategy::AllSubsets, 12, 1, 200, 20).value_or(""),
              "\"Service file.xls\" will take about 18.7 GB (one trace per pseudo-offspring, iteration and "
              "loci set)");
    EXPECT_EQ(serviceFileSizeNotice(LociStrategy::MinimalSubsets, 12, 1, 200, 20).value_or(""),
              "\"Service file.xls\" will take up to about 18.7 GB (one trace per pseudo-offspring, iteration "
              "and loci set)");
}

}  // namespace
}  // namespace kivra
