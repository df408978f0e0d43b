/*
 * Checks that the mapper keeps one open connection for each serial and thread, counted through the
 * sample library, whose CAGetAPIVersion returns the number of open connections.
 */
#include "phone/apiscope.h"
#include "phone/daconnectionmapper.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <future>

using namespace phone;

TEST(ConnectionMapper, KeepsOneConnectionForEachThread)
{
    platform::Registry::machine().setString("Software\\Ashcombe\\API", "CAAPI", SAMPLE_FAMILY);
    const ApiScope api(Api::Content);
    const auto openConnections = CAGetAPIVersion;
    {
        CDAConnectionMapper mapper;
        const CAHandle mine = mapper.GetConnection("known");
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mapper.GetConnection("known"), mine);
        // The other thread gets a connection of its own, which makes two. The release below closes
        // only this thread's, and the mapper's destructor closes the one left.
        EXPECT_NE(
            std::async(std::launch::async, [&] { return mapper.GetConnection("known"); }).get(),
            mine);
        EXPECT_EQ(mapper.GetConnection("unknown"), nullptr);
        EXPECT_EQ(openConnections(), 2);

        mapper.ReleaseConnection("unknown");
        mapper.ReleaseConnection("known");
        EXPECT_EQ(openConnections(), 1);
    }
    EXPECT_EQ(openConnections(), 0);
}
