/*
 * Feeds progress records as text to a ProgressModel whose callbacks are lambdas, and compares all
 * the messages it posts with one expected list. As the whole list is compared, a record that
 * should be ignored would show up as an extra entry.
 */
#include "installer/services/progressmodel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using installer::CInstallerMsi;

TEST(ProgressModel, TheScriptAndTheExecutionMakeOneBarAndAnIncompleteRecordChangesNothing)
{
    std::vector<std::pair<std::uint32_t, std::uint64_t>> posted;
    CInstallerMsi::ProgressModel model;
    model.post = [&posted](std::uint32_t message, std::uint64_t value, bool) {
        posted.emplace_back(message, value);
    };
    model.cancelRequested = [] { return false; };
    model.Reset();
    // A script of 100 rows is a tenth of the bar; the execution's 4,000 bytes fill 85 % more.
    for (const char* record :
         {"1: 0 2: 100 3: 0 4: 1 ", "1: 2 2: 1 ", "1: 2 2: 1 ", "1: 0 2: 4000 3: 0 4: 0 ",
          "1: 2 2: 2000 ", "1: 2 ", "1: 0 2: 7 ", "no fields", "1: 2 2: 400 ", "1: 3 2: 50 "})
        model.Record(QString::fromLatin1(record));
    // The values are positions on a bar of 1000, not steps. The script's part ends at 100; 2000 of
    // 4000 bytes then give 100 + 850 / 2 = 525, and 400 more give 100 + 850 * 2400 / 4000 = 610.
    const std::vector<std::pair<std::uint32_t, std::uint64_t>> expected = {
        {installer::IWM_PROGRESS_START, 1000},  {installer::IWM_PROGRESS_ADVANCE, 1},
        {installer::IWM_PROGRESS_ADVANCE, 2},   {installer::IWM_PROGRESS_ADVANCE, 100},
        {installer::IWM_PROGRESS_ADVANCE, 525}, {installer::IWM_PROGRESS_ADVANCE, 610},
        {installer::IWM_PROGRESS_EXTEND, 50},
    };
    EXPECT_EQ(posted, expected);
}
