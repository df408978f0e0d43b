/*
 * Opens the profile, sets the resynch flags in its main settings and writes it back. The settings
 * are loaded before the flags change, so that Save() carries the others over as they were, and
 * WriteSetup() comes after Save().
 */
#include "support/phone/wholerun/afresh.h"

#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"

#include <gtest/gtest.h>

namespace support {

void startAfresh(const QString& profile)
{
    auto synch = platform::createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
    ASSERT_TRUE(synch);
    ASSERT_EQ(synch->Init(profile, 0), 0);
    syncmodel::CSynchSetup setup;
    setup.Load(synch->ReadSetup(-1));
    setup.GetResynchFlags()->SetNewShadow(0xFFFF);
    ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
    ASSERT_EQ(synch->WriteSetup(), 0);
    synch->Term();
}

} // namespace support
