#pragma once

#include "synch/engines/testengines.h"

#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/component.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace synchtest {

/// A profile in the test's scratch folder, the synchronizer's classes and the scripted engines.
class SynchTest : public ::testing::Test
{
protected:
    void SetUp() override;

    static platform::ComponentPtr<ISynchU> createSynch();
    static platform::ComponentPtr<ISynch2> createSynch2();

    /// Opens the profile, lets `edit` change its main settings, and commits them.
    void writeProfile(const std::function<void(syncmodel::CSynchSetup&)>& edit);
    /// The profile's main settings as they were last committed.
    void readProfile(syncmodel::CSynchSetup& setup);

    EngineScript& engine(const QString& key) { return m_engines->script(key); }

    QString m_profile;

private:
    platform::ComponentPtr<ITestEngines> m_engines;
};

/// Contacts and appointments enabled, both served by engine MEMB on side 1 and MEMA on side 0.
void enableTwoTypes(syncmodel::CSynchSetup& setup);

} // namespace synchtest
