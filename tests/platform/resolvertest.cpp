#include "platform/resolver.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Resolver, MapsNamesToFilesOfTheTree)
{
    const QString library = suiteFolder() + "/libKavrelPlatform.so";
    for (const QString& name : {QString("KavrelPlatform.dll"), QString("kavrelplatform.DLL"),
                                suiteFolder() + "\\KavrelPlatform.dll", library})
        EXPECT_EQ(findLibrary(name), library);

    EXPECT_EQ(findLibrary("Missing.dll"), "");
    EXPECT_EQ(findLibrary("/elsewhere/KavrelPlatform.dll"), "");
    EXPECT_EQ(findLibrary(""), "");
}

TEST(Resolver, TheLanguageIsTheStoredOneOrEnglishWhenTheValueIsMissingOrUnreadable)
{
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant("ara"), "ara"},
        {QVariant("deu"), "deu"},
        {QVariant(), "eng"},
        {QVariant(""), "eng"},
        {QVariant(7u), "eng"},
        {QVariant(QByteArray("fin")), "eng"},
        {QVariant("../lang/x"), "eng"},
    };
    for (const auto& [stored, language] : cases)
        EXPECT_EQ(languageOrEnglish(stored), language) << stored.toString().toStdString();
}
