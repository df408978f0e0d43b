#include "harvane/base/settings.h"
#include "harvane/base/xml.h"
#include "platform/folders.h"
#include "support/files.h"
#include "support/process.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace harvane;

namespace {

QString settingsFile()
{
    return platform::knownFolder(platform::Folder::Temporary) + u"/Settings.xml"_qs;
}

QByteArray minimalFile(const QByteArray& version, const QByteArray& sections)
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n<UISettings Version=\"" + version + "\">"
           + sections + "</UISettings>\n";
}

const QByteArray kAllSections =
    "<WindowPosition x=\"7\" y=\"8\"/><AudioConversion/><VideoConversion/><Notifications/>"
    "<WebUpdate/><SMSMessage/><ApplicationPositions Glimmet=\"1,1\"/><Exit/>"
    "<AutomaticStartup/><Dragdrop/>";

/// xmllint, an independent reader, accepts the file.
bool wellFormed(const QString& path)
{
    return support::run(u"xmllint"_qs, {u"--noout"_qs, path}).exitCode == 0;
}

} // namespace

TEST(Settings, AFreshFileHoldsTheDefaults)
{
    QellSettings settings(settingsFile(), false);
    EXPECT_EQ(settings.values(u"WindowPosition"_qs, u"x"_qs), u"100"_qs);
    EXPECT_EQ(settings.values(u"WebUpdate"_qs, u"CheckFrequency"_qs), u"10"_qs);
    EXPECT_EQ(settings.values(u"Exit"_qs, u"ShowDialog"_qs), u"1"_qs);
    EXPECT_EQ(settings.values(u"ApplicationPositions"_qs, u"Wexholt"_qs), u"3,4"_qs);
    EXPECT_EQ(settings.values(u"NoSuchSection"_qs, u"x"_qs), QString());
    EXPECT_TRUE(wellFormed(settingsFile()));
}

TEST(Settings, AnOutdatedDamagedOrIncompleteFileIsRebuilt)
{
    const QByteArray withoutDragdrop = QByteArray(kAllSections).replace("<Dragdrop/>", "");
    const QByteArray complete = minimalFile("2.0", kAllSections);
    const struct
    {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"version 1.0", minimalFile("1.0", kAllSections)},
        {"no Dragdrop", minimalFile("2.0", withoutDragdrop)},
        {"cut in half", complete.left(complete.size() / 2)},
        {"not XML", "plain text"},
    };
    for (const auto& damaged : cases) {
        support::writeFile(settingsFile(), damaged.content);
        QellSettings settings(settingsFile(), false);
        EXPECT_EQ(settings.values(u"WindowPosition"_qs, u"x"_qs), u"100"_qs) << damaged.what;
        EXPECT_TRUE(wellFormed(settingsFile())) << damaged.what;
    }
}

TEST(Settings, AValidFileIsKeptWithoutPormicaButNotOnAReset)
{
    support::writeFile(settingsFile(), minimalFile("2.0", kAllSections));
    {
        QellSettings settings(settingsFile(), false);
        EXPECT_EQ(settings.values(u"WindowPosition"_qs, u"x"_qs), u"7"_qs);
        // The grid's own positions come back at every load.
        EXPECT_EQ(settings.values(u"ApplicationPositions"_qs, u"Glimmet"_qs), u"3,3"_qs);
    }
    QellSettings reset(settingsFile(), true);
    EXPECT_EQ(reset.values(u"WindowPosition"_qs, u"x"_qs), u"100"_qs);
}

TEST(Settings, WritesStayInMemoryUntilSaved)
{
    {
        QellSettings settings(settingsFile(), false);
        EXPECT_TRUE(settings.setValue(u"WindowPosition"_qs, u"z"_qs, u"3"_qs));
        EXPECT_TRUE(settings.setValue(u"FirstStart"_qs, u"value"_qs, u"1"_qs));
        EXPECT_EQ(settings.values(u"FirstStart"_qs, u"value"_qs), u"1"_qs);
    }
    {
        QellSettings settings(settingsFile(), false);
        EXPECT_EQ(settings.values(u"FirstStart"_qs, u"value"_qs), QString());
        settings.setValue(u"FirstStart"_qs, u"value"_qs, u"1"_qs);
        ASSERT_TRUE(settings.saveSettings());
    }
    QellSettings settings(settingsFile(), false);
    EXPECT_EQ(settings.values(u"FirstStart"_qs, u"value"_qs), u"1"_qs);
}

TEST(Settings, AddValueKeepsWhatIsThere)
{
    QellSettings settings(settingsFile(), false);
    EXPECT_TRUE(settings.addValue(u"Exit"_qs, u"ShowDialog"_qs, u"0"_qs));
    EXPECT_EQ(settings.values(u"Exit"_qs, u"ShowDialog"_qs), u"1"_qs);
    EXPECT_FALSE(settings.addValue(u"Missing"_qs, u"key"_qs, u"0"_qs));
    settings.addSection(u"Pormica"_qs);
    EXPECT_TRUE(settings.addValue(u"Pormica"_qs, u"EnablePormica"_qs, u"0"_qs));
    EXPECT_TRUE(settings.containsKey(u"Pormica"_qs, u"EnablePormica"_qs));
}

TEST(Settings, APhoneSectionTakesThePairsItHasAndShowsBothPanes)
{
    QellSettings settings(settingsFile(), false);
    settings.addPhoneSection(u"Imei_351234567890123"_qs, {u"MusicLocation"_qs, u"VideoLocation"_qs},
                             {u"C:\\Music"_qs});
    const QString section = u"Imei_351234567890123"_qs;
    EXPECT_EQ(settings.values(section, u"MusicLocation"_qs), u"C:\\Music"_qs);
    EXPECT_FALSE(settings.containsKey(section, u"VideoLocation"_qs));
    EXPECT_EQ(settings.values(section, u"ShowMessages"_qs), u"true"_qs);
    EXPECT_EQ(settings.values(section, u"ShowCalendar"_qs), u"true"_qs);
}

TEST(Settings, APhoneSectionThatExistsIsUpdatedInPlaceAndKeepsItsPanes)
{
    const QString section = u"Imei_351234567890123"_qs;
    {
        QellSettings settings(settingsFile(), false);
        settings.addPhoneSection(section, {u"MusicLocation"_qs, u"FileLocation"_qs},
                                 {u"C:\\Music"_qs, u"C:\\Other"_qs});
        ASSERT_TRUE(settings.setValue(section, u"ShowMessages"_qs, u"false"_qs));
        settings.addPhoneSection(section, {u"MusicLocation"_qs}, {u"E:\\Songs"_qs});
        ASSERT_TRUE(settings.saveSettings());
    }
    QellSettings settings(settingsFile(), false);
    EXPECT_EQ(settings.values(section, u"MusicLocation"_qs), u"E:\\Songs"_qs);
    EXPECT_EQ(settings.values(section, u"FileLocation"_qs), u"C:\\Other"_qs);
    EXPECT_EQ(settings.values(section, u"ShowMessages"_qs), u"false"_qs);
    EXPECT_EQ(settings.values(section, u"ShowCalendar"_qs), u"true"_qs);
    const QByteArray stored = support::readFile(settingsFile());
    EXPECT_EQ(stored.count("<" + section.toLatin1()), 1) << stored.constData();
    EXPECT_EQ(stored.count("Folder settings for a mobile"), 1);
}

TEST(Settings, NamesThatXmlCannotHoldSurviveARestart)
{
    const QStringList sections = {u"DEBUG_351234567890123"_qs, u"3512 4567/89"_qs,
                                  u"Addon_Map Pro"_qs, u"Addon_x_x41_"_qs};
    {
        QellSettings settings(settingsFile(), false);
        for (const QString& section : sections) {
            ASSERT_TRUE(settings.setValue(section, u"C:"_qs, section));
            ASSERT_TRUE(settings.setValue(section, u"Ä"_qs, u"umlaut"_qs));
        }
        ASSERT_TRUE(settings.saveSettings());
    }
    ASSERT_TRUE(wellFormed(settingsFile()));
    QellSettings settings(settingsFile(), false);
    for (const QString& section : sections) {
        EXPECT_EQ(settings.values(section, u"C:"_qs), section);
        EXPECT_EQ(settings.values(section, u"Ä"_qs), u"umlaut"_qs);
    }
    EXPECT_EQ(settings.values(u"WindowPosition"_qs, u"x"_qs), u"100"_qs);
}

TEST(Settings, RemovingASectionLeavesTheOthers)
{
    QellSettings settings(settingsFile(), false);
    settings.setValue(u"Addon_WebUpdate"_qs, u"Version"_qs, u"1.0"_qs);
    settings.removeSection(u"Addon_WebUpdate"_qs);
    EXPECT_FALSE(settings.containsKey(u"Addon_WebUpdate"_qs, u"Version"_qs));
    EXPECT_EQ(settings.values(u"WebUpdate"_qs, u"LastCheck"_qs), u"0"_qs);
}

TEST(XmlNames, EncodingIsUndoneAndLeavesPlainNamesAlone)
{
    const struct
    {
        QString plain;
        QString encoded;
    } cases[] = {
        {u"WindowPosition"_qs, u"WindowPosition"_qs},
        {u"Imei_35"_qs, u"Imei_35"_qs},
        {u"C:"_qs, u"C_x003A_"_qs},
        {u"35"_qs, u"_x0033_5"_qs},
        {u"a b"_qs, u"a_x0020_b"_qs},
        {u"_x"_qs, u"_x005F_x"_qs},
    };
    for (const auto& name : cases) {
        EXPECT_EQ(QellXml::encodeName(name.plain), name.encoded);
        EXPECT_EQ(QellXml::decodeName(name.encoded), name.plain);
    }
}

TEST(XmlHelpers, AttributesAreReadAndChangedOnEveryElementOfTheTag)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(u"<r><a/><a v=\"2\"/><b k=\"x\" v=\"3\"/><b k=\"y\"/></r>"_qs));
    EXPECT_EQ(QellXml::attributeValues(&document, u"a"_qs, u"v"_qs),
              QStringList({QString(), u"2"_qs}));
    EXPECT_EQ(QellXml::attributeValuesWhere(&document, u"b"_qs, u"k"_qs, u"x"_qs, u"v"_qs),
              QStringList({u"3"_qs}));
    EXPECT_TRUE(QellXml::attributeValuesWhere(&document, u"b"_qs, {}, {}, u"v"_qs).isEmpty());

    QDomDocument changed = document.cloneNode().toDocument();
    EXPECT_FALSE(QellXml::replaceAttributeValue(&changed, u"r"_qs, u"v"_qs, u"9"_qs));
    EXPECT_FALSE(QellXml::containsAttribute(&changed, u"r"_qs, u"v"_qs));
    QellXml::setAttributeOnAll(&changed, u"a"_qs, u"v"_qs, u"9"_qs);
    EXPECT_EQ(QellXml::attributeValues(&changed, u"a"_qs, u"v"_qs),
              QStringList({u"9"_qs, u"9"_qs}));
    QellXml::removeElements(&changed, u"b"_qs);
    EXPECT_FALSE(QellXml::containsElement(&changed, u"b"_qs));
    QellXml::addComment(&changed, u"nowhere"_qs, u"missing"_qs);
    EXPECT_FALSE(changed.toString().contains(u"nowhere"_qs));
}

TEST(XmlHelpers, ASavedDocumentStartsWithItsDeclarationInUtf8)
{
    QDomDocument document;
    QellXml::addDeclaration(&document);
    QellXml::addRootElement(&document, u"UISettings"_qs);
    QellXml::addElement(&document, u"Name"_qs, u"Ångström"_qs);
    ASSERT_TRUE(QellSettings::save(&document, settingsFile()));
    const QByteArray saved = support::readFile(settingsFile());
    EXPECT_TRUE(saved.startsWith("<?xml version='1.0' encoding='UTF-8'?>"));
    EXPECT_TRUE(saved.contains("Ångström"));
}

TEST(Settings, AProcessKilledWhileItSavesLeavesAFileThatParses)
{
    {
        QellSettings settings(settingsFile(), false);
        ASSERT_TRUE(settings.saveSettings());
    }
    const QString saverProgram =
        QCoreApplication::applicationDirPath() + u"/harvane_settingssaver"_qs;
    for (int round = 0; round < 10; ++round) {
        QProcess saver;
        saver.start(saverProgram, {settingsFile()});
        ASSERT_TRUE(saver.waitForReadyRead(30000)) << "round " << round;
        ASSERT_EQ(saver.readLine(), "saved\n");
        // Each round kills it at another point of a save.
        ::usleep(useconds_t(round * 7000));
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished(30000));
        EXPECT_EQ(saver.exitStatus(), QProcess::CrashExit) << "it saved until it was killed";
        EXPECT_TRUE(wellFormed(settingsFile())) << "after round " << round;
    }
    // The killed processes had saved meanwhile: the file holds what they wrote.
    EXPECT_TRUE(support::readFile(settingsFile()).contains("Imei_35"));
}
