// A partnership's records in memory: nothing until asked for, then the same record each time.

#include "quenlo2/setup/setupcollection.h"

#include <gtest/gtest.h>

using namespace quenlo2;

TEST(SetupCollection, MakesEachRecordOnceWhenFirstAskedFor)
{
    CSetupCollection setup(u"IMEI:351234567890123"_qs);
    EXPECT_EQ(setup.m_strDeviceId, u"IMEI:351234567890123"_qs);
    // A new collection starts with neither a protocol nor an application, and with both type masks
    // empty.
    EXPECT_EQ(setup.GetDeviceProtocol(), kProtocolUnset);
    EXPECT_EQ(setup.GetPimApplication(), kPimNone);
    EXPECT_EQ(setup.m_dwDeviceDataTypes, 0u);
    EXPECT_EQ(setup.m_dwPcDataTypes, 0u);
    // This has to be asked before GetSyncMLSetup, because that call makes the record and turns the
    // answer to true.
    EXPECT_FALSE(setup.HasSyncMLSetup());

    syncmodel::CSyncMLSetup* syncml = setup.GetSyncMLSetup();
    ASSERT_TRUE(syncml);
    EXPECT_EQ(setup.GetSyncMLSetup(), syncml);
    EXPECT_TRUE(setup.HasSyncMLSetup());
    // The two records have unrelated types, so their addresses can be compared only as void
    // pointers.
    EXPECT_NE(static_cast<void*>(setup.GetOutlook2Setup()), static_cast<void*>(syncml));
    EXPECT_EQ(setup.GetFileFolderSetup(), setup.GetFileFolderSetup());

    // Each setter returns the collection, which lets the calls be chained and the result read in
    // one expression.
    EXPECT_EQ(
        setup.SetDeviceProtocol(kProtocolSyncML).SetPimApplication(kPimOutlook).GetPimApplication(),
        kPimOutlook);
    EXPECT_EQ(setup.GetDeviceProtocol(), kProtocolSyncML);
}
