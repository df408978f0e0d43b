#include "support/rerun.h"

#include <gtest/gtest.h>

namespace support {

QString currentTestName()
{
    // GoogleTest gives null here outside a running test, so call this only from within one.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
}

bool passedItsOneTest(const Finished& run)
{
    // A skipped test exits with 0 as well, but its summary counts 0 tests as passed.
    return run.exitCode == 0 && run.output.contains("[  PASSED  ] 1 test.");
}

} // namespace support
