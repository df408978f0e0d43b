// How the main window heads a run that ended with a failing result: stopped by the user's choice,
// or failed.

#include "quenlo2/main/runend.h"

#include "phone/api/codes.h"
#include "syncmodel/results.h"

#include <gtest/gtest.h>

using namespace quenlo2;

TEST(RunEnd, ACancelThatTheUserChoseIsAStopAndAnyOtherFailureIsAFailure)
{
    const struct
    {
        const char* name;
        std::int32_t result;
        bool failureNamed;
        bool stopped;
    } cases[] = {
        {"cancel at the question about many deletions", syncmodel::kCancelledByUser, true, true},
        {"the file control's question declined", phone::ESARV_CANCELLED, false, true},
        {"a cancel that names no failure", syncmodel::E_ABORT, false, true},
        {"a cancel after a failure, as a session ended for it", syncmodel::E_ABORT, true, false},
        {"a failure", syncmodel::E_FAIL, true, false},
        {"a failure that names nothing", syncmodel::E_FAIL, false, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(StoppedByTheUser(row.result, row.failureNamed), row.stopped) << row.name;
}
