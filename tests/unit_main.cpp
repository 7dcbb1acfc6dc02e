// The unit tests' entry point: GoogleTest's own, but a filter that selects no test fails the run.
#include "tests/selected_tests.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RunSelectedTests("unit_tests");
}
