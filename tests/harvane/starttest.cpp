#include "harvane/app/application.h"
#include "harvane/app/instance.h"
#include "harvane/base/texts.h"
#include "harvane/base/translator.h"
#include "harvane/base/util.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/webupdate/updatehandler.h"
#include "platform/resolver.h"

#include "support/process.h"

#include <QTranslator>

#include <gtest/gtest.h>

using namespace harvane;

TEST(Switches, AWholeWordAfterOneOfThreePrefixesInAnyCase)
{
    EXPECT_TRUE(Switches::parse({u"/ONLYTRAY"_qs}).onlyTray);
    EXPECT_TRUE(Switches::parse({u"-OnlyTray"_qs}).onlyTray);
    EXPECT_TRUE(Switches::parse({u"\\onlytray"_qs}).onlyTray);
    for (const QString& other : {u"--onlytray"_qs, u"onlytray"_qs, u"-onlytray=1"_qs})
        EXPECT_FALSE(Switches::parse({other}).onlyTray) << qPrintable(other);

    const Switches several = Switches::parse({u"-install"_qs, u"/Mordle"_qs, u"-x"_qs});
    EXPECT_TRUE(several.install);
    EXPECT_TRUE(several.mordle);
    EXPECT_TRUE(several.exit);
    EXPECT_FALSE(several.clear);
    EXPECT_TRUE(Switches::parse({u"-dumppormica"_qs}).dumpStatistics);
}

TEST(Parameters, ASecondStartsArgumentsTravelAsOneUtf16Text)
{
    EXPECT_EQ(QellMutex::encodeParameters({u"-exit"_qs}), QByteArray("-\0e\0x\0i\0t\0", 10));
    EXPECT_TRUE(QellMutex::encodeParameters({}).isEmpty());
    const QByteArray two = QellMutex::encodeParameters({u"-exit"_qs, u"-onlytray"_qs});
    EXPECT_EQ(QellMutex::decodeParameters(two), u"-exit -onlytray"_qs);
    EXPECT_EQ(QellMutex::decodeParameters(QellMutex::encodeParameters({QString(150, u'a')})),
              QString(100, u'a'));
    EXPECT_EQ(QellMutex::decodeParameters(QByteArray("a\0\0\0b\0", 6)), u"a"_qs);
}

TEST(Language, TheEnglishTextsDropTheBracketsOfTheirSourcesAndKeepThemUnderClassNames)
{
    QTranslator english;
    ASSERT_TRUE(english.load(u"Harvane_eng"_qs, platform::languageFolder()));
    EXPECT_EQ(english.translate("QellMainWindow", "[%1 Harvane]"), u"%1 Harvane"_qs);
    EXPECT_EQ(english.translate("QellCaptionBar", "[Click here to close the window.]", "Tool tip"),
              u"Click here to close the window."_qs);
    EXPECT_EQ(english.translate("QellCaptionBarClass", "[%1 Harvane]"), u"%1 Harvane"_qs);
    EXPECT_EQ(english.translate("QellPhoneSelector", "[Bluetooth]", "Media type name."),
              u"Bluetooth"_qs);
    EXPECT_EQ(english.translate("QellTranslator", "[German]", "Localized name of the language"),
              u"German"_qs);
    EXPECT_EQ(english.translate("QellUtil", "T", "Thursday. 1 Letter"), u"T"_qs);
    EXPECT_TRUE(english.translate("harvane::QellMainWindow", "[%1 Harvane]").isEmpty());
}

TEST(Language, AClassOfTheLauncherFindsItsTextsUnderItsNameAlone)
{
    QellTranslator english;
    ASSERT_TRUE(english.load(u"Harvane_eng"_qs, platform::languageFolder()));
    QCoreApplication::installTranslator(&english);
    EXPECT_EQ(QellMainWindow::tr("[%1 Harvane]"), u"%1 Harvane"_qs);
    EXPECT_EQ(QellUpdateHandler::tr("[Click here to proceed.]"), u"Click here to proceed."_qs);
    EXPECT_EQ(QellApplication::tr("[Loading language failed.]"), u"Loading language failed."_qs);
    EXPECT_EQ(QellUtil::tr("T", "Thursday. 1 Letter"), u"T"_qs);
    QCoreApplication::removeTranslator(&english);
}

TEST(Language, TheTranslatorNamesTheLoadedLanguage)
{
    QellTranslator translator;
    EXPECT_TRUE(translator.languageName().isEmpty());
    translator.loadLanguage(u"ger"_qs, false);
    EXPECT_EQ(translator.language(), u"ger"_qs);
    translator.initLanguageNames();
    EXPECT_EQ(translator.languageName(), u"[German]"_qs);
    EXPECT_EQ(QellTranslator::languageFromRegistry(), u"eng"_qs);
    EXPECT_TRUE(QellTranslator::isRightToLeft(u"heb"_qs));
    EXPECT_FALSE(QellTranslator::isRightToLeft(u"eng"_qs));
}

TEST(SharedTexts, AreTranslatedWithTheirParticulars)
{
    QellTranslator english;
    ASSERT_TRUE(english.load(u"Harvane_eng"_qs, platform::languageFolder()));
    QCoreApplication::installTranslator(&english);
    EXPECT_EQ(productTitle(), u"Kavrel Harvane"_qs);
    EXPECT_EQ(textClickToProceed(), u"Click here to proceed."_qs);
    EXPECT_EQ(textCheckSupportedNotifications().arg(u"Phone"_qs),
              u"Check the notifications supported by this device: Phone"_qs);
    EXPECT_EQ(textStatisticsDisableHint(),
              u"If you want to disable this option later, select Settings > Settings in the "
              "Kavrel Harvane main window."_qs);
    EXPECT_EQ(textStatisticsThanks(), u"<b>Thank you for your valuable contribution!</b>"_qs);
    EXPECT_TRUE(textStatisticsDetails().contains(u"Kavrel Privacy Policy</a>."_qs));
    EXPECT_EQ(textParticipate(), u"Participate"_qs);
    QCoreApplication::removeTranslator(&english);
}

TEST(Shutdown, TheMainWindowsChildrenNoLongerFindItWhileTheyGo)
{
    const QString probe = QCoreApplication::applicationDirPath() + u"/harvane_partsprobe"_qs;
    for (const QStringList& arguments : {QStringList{}, QStringList{u"--without-shutdown"_qs}}) {
        const support::Finished ended = support::run(probe, arguments);
        EXPECT_EQ(ended.exitCode, 0) << ended.errors.toStdString();
        EXPECT_EQ(ended.output.toStdString(), "none\n") << qPrintable(arguments.join(u' '));
    }
}
