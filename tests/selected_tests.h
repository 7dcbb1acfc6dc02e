// Runs the tests that the filter selects, and fails a run that selects none, since a mistyped filter
// would otherwise pass having tested nothing. The unit tests' entry point and the end-to-end driver's.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>

inline int RunSelectedTests(const char* program)
{
    int failed = RUN_ALL_TESTS();
    // Listing and --help run nothing and leave the start time at 0.
    testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (run.start_timestamp() != 0 && run.test_to_run_count() == 0) {
        std::fprintf(stderr, "%s: the filter %s selects no test; --gtest_list_tests shows their names\n", program,
                     GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return failed;
}
