/*
 * Creates a test component from a library beside the test program, found through class entries in
 * the registry. One test writes the entries by hand and follows an object to its end; the other
 * registers, unregisters and registers again to see that creation keeps up with the changes.
 */
#include "platform/componentfactory.h"
#include "platform/settings.h"

#include "peers/counter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace platform;

TEST(Component, IsCreatedByClassOrProgIdAndEndsWithItsLastReference)
{
    // Nothing is registered yet; this failure must not stick, as the same call has to succeed
    // below.
    EXPECT_FALSE(createComponent(kCounterClass));

    const QString id = QString::fromStdString(kCounterClass.toString());
    Settings classes(QStringLiteral("HKLM\\Software\\Classes"));
    classes.setValue("CLSID/" + id + "/InprocServer32/.",
                     QCoreApplication::applicationDirPath() + "/platform_testcomponent.dll");
    classes.setValue("Test.Counter/CLSID/.", id);
    EXPECT_TRUE(createComponent(kCounterClass));

    bool ended = false;
    auto counter = createComponent("Test.Counter").as<ICounter>();
    ASSERT_TRUE(counter);
    // The temporary IMortal reference goes at the end of this statement, which leaves counter
    // holding the last one.
    counter.as<IMortal>()->reportEndTo(&ended);
    EXPECT_EQ(counter->next(), 1);
    EXPECT_FALSE(ended);
    counter = {};
    EXPECT_TRUE(ended);
}

TEST(Component, IsLookedUpAgainOnceTheRegistryChanges)
{
    ClassRegistration registration{kCounterClass, QStringLiteral("Test.Counter")};
    registration.library = QCoreApplication::applicationDirPath() + "/platform_testcomponent.dll";
    ASSERT_TRUE(registerClass(registration));
    // Repeated, so that a lookup kept from an earlier creation would be in place when the class is
    // unregistered.
    for (int made = 0; made < 3; ++made)
        EXPECT_TRUE(createComponent(kCounterClass)) << made;

    ASSERT_TRUE(unregisterClass(kCounterClass, registration.progId));
    HResult failure = 0;
    EXPECT_FALSE(createComponent(kCounterClass, &failure));
    EXPECT_EQ(failure, REGDB_E_CLASSNOTREG);

    registration.library = QCoreApplication::applicationDirPath() + "/no_such_component.dll";
    ASSERT_TRUE(registerClass(registration));
    EXPECT_FALSE(createComponent(kCounterClass, &failure));
    // A class that is registered but whose library cannot be loaded is told apart from one that is
    // not registered.
    EXPECT_EQ(failure, kLibraryUnusable);
}
