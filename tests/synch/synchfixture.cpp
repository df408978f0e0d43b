/*
 * Registers the scripted test engines as components and gives each test a profile path and access
 * to those engines. SetUp must run first, since it fills in the engines and path that the other
 * methods use. Settings travel through a CSynchSetup: writeProfile loads, edits and commits them,
 * and readProfile only loads them.
 */
#include "synchfixture.h"

#include "support/surroundings.h"

#include "platform/componentfactory.h"
#include "platform/settings.h"

#include <QCoreApplication>

using namespace platform;
using namespace syncmodel;

namespace synchtest {

namespace {

QString braced(const Guid& id)
{
    return QString::fromStdString(id.toString());
}

void registerTestEngines()
{
    // The library is looked for beside the test executable, so the working directory does not
    // matter.
    const QString library = QCoreApplication::applicationDirPath() + u"/synch_testengines.so"_qs;
    Settings classes(u"HKLM\\Software\\Classes"_qs);
    classes.setValue(u"CLSID/"_qs + braced(kTestEnginesClass) + u"/InprocServer32/."_qs, library);
    for (const TestEngineKey& key : kTestEngineKeys) {
        const QString id = braced(key.classId);
        classes.setValue(u"CLSID/"_qs + id + u"/InprocServer32/."_qs, library);
        // Maps a name to the class id registered above: a key of MEMA gives
        // Kavrel.Quenlo.MEMA.ISynchAppU.
        classes.setValue(u"Kavrel.Quenlo.%1.ISynchAppU/CLSID/."_qs.arg(QString::fromUtf16(key.key)),
                         id);
    }
}

} // namespace

void SynchTest::SetUp()
{
    // Must come before createComponent, which looks the class up by its id.
    registerTestEngines();
    m_engines = createComponent(kTestEnginesClass).as<ITestEngines>();
    ASSERT_TRUE(m_engines);
    m_engines->reset();
    m_profile = support::scratchPath(u"profile.qsf"_qs);
}

ComponentPtr<ISynchU> SynchTest::createSynch()
{
    return createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
}

ComponentPtr<ISynch2> SynchTest::createSynch2()
{
    return createComponent(u"Kavrel.Quenlo.Synch.ISynch2"_qs).as<ISynch2>();
}

void SynchTest::writeProfile(const std::function<void(CSynchSetup&)>& edit)
{
    auto synch = createSynch();
    ASSERT_TRUE(synch);
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    CSynchSetup setup;
    // Starting from the stored settings lets successive calls build on each other: what `edit`
    // leaves alone keeps its value.
    setup.Load(synch->ReadSetup(-1));
    edit(setup);
    ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
    ASSERT_EQ(synch->WriteSetup(), 0);
    synch->Term();
}

void SynchTest::readProfile(CSynchSetup& setup)
{
    auto synch = createSynch();
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    setup.Load(synch->ReadSetup(-1));
    synch->Term();
}

// Changes only the object in memory; run as writeProfile's `edit`, it is saved and committed
// there.
void enableTwoTypes(CSynchSetup& setup)
{
    setup.SetDataTypeEnabled(kAppointments, 1);
    setup.SetDataTypeEnabled(kContacts, 1);
    for (int type : {kAppointments, kContacts}) {
        setup.SetApplicationKey(0, type, u"MEMA"_qs);
        setup.SetApplicationKey(1, type, u"MEMB"_qs);
    }
}

} // namespace synchtest
