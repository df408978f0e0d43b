#include "platform/componentfactory.h"
#include "platform/settings.h"

#include "peers/counter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace platform;

TEST(Component, IsCreatedByClassOrProgIdAndEndsWithItsLastReference)
{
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
    counter.as<IMortal>()->reportEndTo(&ended);
    EXPECT_EQ(counter->next(), 1);
    EXPECT_FALSE(ended);
    counter = {};
    EXPECT_TRUE(ended);
}
