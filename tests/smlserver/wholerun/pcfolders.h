#pragma once

#include "synch/synchfixture.h"

#include <QString>

#include <cstdint>

namespace syncmodel {
class CSyncMLSetup;
}

namespace smlservertest {

/// A partnership whose PC side keeps contacts and events as files in two folders of the test's
/// scratch space, and whose phone side is the SyncML server's Contacts and Calendar stores.
class PcFoldersTest : public synchtest::SynchTest
{
protected:
    /// Makes the two folders, points the test engines at them and writes the profile and its
    /// SyncML settings. `contacts` and `calendar` name the client's databases.
    void setUpPcFolders(std::int32_t deleteThreshold, const QString& contacts,
                        const QString& calendar);
    void TearDown() override;

    /// Writes a profile that synchronises the test engine's notes (MEMC) with the phone's, whose
    /// store the server takes to hold notes of `dataType`.
    void writeNotesProfile(std::uint16_t dataType);

    /// Binds the phone's database `client` to the server's `server` at that store index.
    static void bindStore(syncmodel::CSyncMLSetup& syncml, int index, const QString& server,
                          const QString& client, std::uint16_t dataType);

    QString m_pcContacts;
    QString m_pcEvents;
};

} // namespace smlservertest
