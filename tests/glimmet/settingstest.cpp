/*
 * Puts the settings code through its rules, from the bare XML document up to the record that
 * supplies defaults. The parser tests build a document in memory, and one of them saves it to a
 * temporary folder. The fixture tests share a store whose general document is loaded before the
 * test body runs; the phone document is made by InitPhone, then read by LoadPhone or filled by
 * setters and written by SavePhone. The files lie below the application data folder, and some are
 * written by hand to give the reader a chosen version, keyword or damage.
 */
#include "glimmet/record/wizardsettingshandler.h"
#include "glimmet/settings/xmlparser.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "platform/folders.h"
#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/process.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace glimmet;

namespace {

const QString kManufacturer = u"Kavrel"_qs;
const QString kSerial = u"351234567890123"_qs;

QString baseFolder()
{
    return platform::knownFolder(platform::Folder::AppData) + u"/Kavrel/Glimmet/"_qs;
}

// The serial is a folder name in this path, which is why the store has to refuse serials that
// would lead elsewhere.
QString phoneFile(const QString& serial = kSerial)
{
    return baseFolder() + serial + u"/Settings.xml"_qs;
}

// Lays down a phone file without going through the store, so a test can hold the reader to text
// that the store itself might not write. It goes to the folder of kSerial, whatever the values
// are.
void writePhoneFile(const QByteArray& values, const QByteArray& version = "1.0")
{
    QDir().mkpath(baseFolder() + kSerial);
    // The values go in unescaped as the attributes of GeneralSettings, so they must already be in
    // the form Images="0", with a blank between two of them.
    support::writeFile(phoneFile(), "<?xml version='1.0' encoding='UTF-8'?>\n<UISettings Version=\""
                                        + version + "\">\n  <GeneralSettings " + values
                                        + "/>\n</UISettings>\n");
}

/// xmllint, as an independent reader, accepts the file.
bool wellFormed(const QString& path)
{
    return support::run(u"xmllint"_qs, {u"--noout"_qs, path}).exitCode == 0;
}

// Gives a test a store with its general document ready. The phone document is left to the test,
// because InitPhone has to come before each direct LoadPhone.
class Settings : public testing::Test
{
protected:
    void SetUp() override
    {
        // Success is 1 here, not true. A failed assertion in SetUp keeps the test body from
        // running on a store that is only half prepared.
        ASSERT_EQ(store.InitGeneral(), 1);
        ASSERT_EQ(store.LoadGeneral(), 1);
    }

    CXMLSettingsHandler store{kManufacturer};
};

TEST(XmlParser, NamesWithBlanksOrSlashesAndEmptyValuesAreRefused)
{
    CXMLParser document;
    // Without Init there is no document to take the attribute, so the call is refused.
    EXPECT_FALSE(document.SetAttribute(u"a"_qs, u"b"_qs, u"c"_qs));
    ASSERT_TRUE(document.Init());
    ASSERT_TRUE(document.CreateRoot(u"Root"_qs));
    EXPECT_FALSE(document.CreateRoot(u"Again"_qs));
    ASSERT_TRUE(document.AddElement(u"Root"_qs, u"Values"_qs));
    EXPECT_FALSE(document.AddElement(u"Root"_qs, u"Two words"_qs));
    EXPECT_FALSE(document.SetAttribute(u"Val/ues"_qs, u"a"_qs, u"1"_qs));
    EXPECT_FALSE(document.SetAttribute(u"Values"_qs, u"a b"_qs, u"1"_qs));
    ASSERT_TRUE(document.SetAttribute(u"Values"_qs, u"a"_qs, u"1"_qs));
    // A second value for the same name replaces the first one, so 2 is read back.
    ASSERT_TRUE(document.SetAttribute(u"Values"_qs, u"a"_qs, u"2"_qs));
    EXPECT_EQ(document.GetAttribute(u"Values"_qs, u"a"_qs), u"2");
    // An empty value can be set, but it reads back as null, just like an attribute that was never
    // there. Callers cannot tell the two apart.
    ASSERT_TRUE(document.SetAttribute(u"Values"_qs, u"empty"_qs, QString()));
    EXPECT_TRUE(document.GetAttribute(u"Values"_qs, u"empty"_qs).isNull());
    EXPECT_TRUE(document.GetAttribute(u"Values"_qs, u"missing"_qs).isNull());

    // 300 characters have to come back uncut, so a value may not pass through a short buffer of
    // fixed size.
    const QString longValue(300, u'x');
    ASSERT_TRUE(document.SetAttribute(u"Values"_qs, u"long"_qs, longValue));
    EXPECT_EQ(document.GetAttribute(u"Values"_qs, u"long"_qs), longValue);

    ASSERT_TRUE(document.AddKeyedElement(u"Root"_qs, u"Item"_qs, u"id"_qs, u"k1"_qs));
    // The key makes an item unique: a second Item with id k1 is refused, though another Item with
    // a different id may stand beside it.
    EXPECT_FALSE(document.AddKeyedElement(u"Root"_qs, u"Item"_qs, u"id"_qs, u"k1"_qs));
    // No Item with the id k2 exists yet, so SetKeyedValue has to add it before it can set the
    // value. The last lookup, with K2, shows that keys are matched by case.
    EXPECT_TRUE(CXMLSettingsHandler::SetKeyedValue(u"Root"_qs, u"Item"_qs, u"id"_qs, u"k2"_qs,
                                                   u"v"_qs, u"two"_qs, document));
    EXPECT_EQ(document.GetKeyedAttribute(u"Item"_qs, u"id"_qs, u"k2"_qs, u"v"_qs), u"two");
    EXPECT_TRUE(document.GetKeyedAttribute(u"Item"_qs, u"id"_qs, u"K2"_qs, u"v"_qs).isNull());
}

TEST(XmlParser, ASaveThatTheDiskCannotHoldFailsAndLeavesTheFileAsItWas)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"Settings.xml"_qs);
    CXMLParser document;
    ASSERT_TRUE(document.Init());
    ASSERT_TRUE(document.CreateRoot(u"UISettings"_qs));
    ASSERT_TRUE(document.AddElement(u"UISettings"_qs, u"GeneralSettings"_qs));
    ASSERT_TRUE(document.SetAttribute(u"GeneralSettings"_qs, u"Target"_qs, u"/home/ann"_qs));
    ASSERT_TRUE(document.Save(path));
    const QByteArray before = support::readFile(path);

    // The document now differs from the saved file, so a save that overwrote even a part of it
    // would show in the comparison below.
    ASSERT_TRUE(document.SetAttribute(u"GeneralSettings"_qs, u"Target"_qs, QString(200, u'x')));
    {
        // The limit ends with this block, so it covers the failing save and nothing after it.
        const support::FileSizeLimit full(16);
        EXPECT_FALSE(document.Save(path));
    }
    EXPECT_EQ(support::readFile(path), before);
}

TEST_F(Settings, BothFilesAreWrittenWholeAndReadBack)
{
    store.SetWindowPosition(120, -4);
    store.SetPreviousPhone(kSerial);
    store.SetHideWelcome(true);
    ASSERT_EQ(store.SaveGeneral(), 1);

    ASSERT_EQ(store.InitPhone(), 1);
    // No file exists for this phone yet, so the load reports false. The document is still usable:
    // the setters below fill it and SavePhone writes it.
    EXPECT_FALSE(store.LoadPhone(kSerial));
    // Blanks and Cyrillic letters show that the path survives the UTF-8 encoding and the quoting
    // of the attribute.
    store.SetTarget(u"/home/u/Bilder mit Leerzeichen/Привет"_qs);
    store.SetTargetStructure(kStructureShootingMonth);
    store.SetViewer(kViewerMediaPlayer);
    store.SetImages(false);
    store.SetLatestBackup(QDate(2009, 7, 1));
    ASSERT_EQ(store.SavePhone(kSerial), 1);
    EXPECT_TRUE(wellFormed(baseFolder() + u"Settings.xml"_qs));
    EXPECT_TRUE(wellFormed(phoneFile()));

    // A second store starts with nothing in memory, so the values it returns must have come from
    // the two files.
    CXMLSettingsHandler again(kManufacturer);
    ASSERT_EQ(again.InitGeneral(), 1);
    ASSERT_EQ(again.LoadGeneral(), 1);
    int x = 0;
    int y = 0;
    EXPECT_TRUE(again.GetWindowPosition(x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(120, -4));
    QString previous;
    EXPECT_TRUE(again.GetPreviousPhone(previous));
    EXPECT_EQ(previous, kSerial);
    EXPECT_TRUE(again.GetHideWelcome());

    ASSERT_EQ(again.InitPhone(), 1);
    ASSERT_TRUE(again.LoadPhone(kSerial));
    EXPECT_EQ(again.GetTarget(), u"/home/u/Bilder mit Leerzeichen/Привет");
    // Starts at a value that was not stored, so the check fails if the getter leaves the variable
    // alone.
    int structure = -1;
    again.GetTargetStructure(structure);
    EXPECT_EQ(structure, kStructureShootingMonth);
    EXPECT_FALSE(again.GetImages());
    QDate backup;
    EXPECT_TRUE(again.GetLatestBackup(backup));
    EXPECT_EQ(backup, QDate(2009, 7, 1));
    // The date is stored as a count of days: 39995 days lie between 30 December 1899 and 1 July
    // 2009.
    EXPECT_NE(support::readFile(phoneFile()).indexOf("LatestBackup=\"39995\""), -1);
}

// An unknown keyword and an absent one differ. The first turns the caller's value into 0, as
// monthly and USER in capitals do; the second leaves it alone, so the 9 set before the call is
// still there. The program name is emptied in all three cases.
TEST_F(Settings, KeywordsAreExactAndAnAbsentOneLeavesTheCallersValue)
{
    struct Case
    {
        QByteArray values;
        int structure;
        int viewer;
    };
    const Case cases[] = {
        {"TargetStructure=\"shooting\" Viewer=\"irfan\"", 2, 4},
        {"TargetStructure=\"monthly\" Viewer=\"USER\"", 0, 0},
        {"Images=\"1\"", 9, 9},
    };
    for (const Case& item : cases) {
        writePhoneFile(item.values);
        ASSERT_EQ(store.InitPhone(), 1);
        ASSERT_TRUE(store.LoadPhone(kSerial));
        int structure = 9;
        int viewer = 9;
        QString program = u"leftover"_qs;
        store.GetTargetStructure(structure);
        store.GetViewer(viewer, program);
        EXPECT_EQ(structure, item.structure) << item.values.toStdString();
        EXPECT_EQ(viewer, item.viewer) << item.values.toStdString();
        EXPECT_TRUE(program.isEmpty());
    }
}

// A file is taken only if it parses and has the right version. Otherwise LoadPhone returns false
// and leaves a fresh document, in which Images is off and the target is empty.
TEST_F(Settings, OnlyVersionOneInAnyCaseIsReadAndAnythingElseGivesANewDocument)
{
    writePhoneFile("Images=\"0\"", "1.0");
    ASSERT_EQ(store.InitPhone(), 1);
    EXPECT_TRUE(store.LoadPhone(kSerial));

    writePhoneFile("Images=\"0\"", "1.1");
    ASSERT_EQ(store.InitPhone(), 1);
    EXPECT_FALSE(store.LoadPhone(kSerial));
    EXPECT_FALSE(store.GetImages());
    EXPECT_TRUE(store.GetTarget().isEmpty());

    // The text breaks off inside an element, so it cannot be parsed. Saving afterwards must
    // replace it with a whole file that the next load accepts.
    support::writeFile(phoneFile(), "<UISettings Version=\"1.0\"><GeneralSettings Images=\"0\"");
    ASSERT_EQ(store.InitPhone(), 1);
    EXPECT_FALSE(store.LoadPhone(kSerial));
    store.SetImages(true);
    ASSERT_EQ(store.SavePhone(kSerial), 1);
    EXPECT_TRUE(wellFormed(phoneFile()));
    ASSERT_EQ(store.InitPhone(), 1);
    EXPECT_TRUE(store.LoadPhone(kSerial));
    EXPECT_TRUE(store.GetImages());
}

// The serial becomes a folder name, so dots that climb, separators of either kind and an empty
// name must be refused by the load and the save alike.
TEST_F(Settings, ASerialThatCouldLeaveTheSettingsFolderNamesNoFile)
{
    for (const QString& serial : {u".."_qs, u"."_qs, u"../../escape"_qs, u"a\\b"_qs, QString()}) {
        ASSERT_EQ(store.InitPhone(), 1);
        EXPECT_FALSE(store.LoadPhone(serial));
        EXPECT_EQ(store.SavePhone(serial), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(baseFolder() + u"../Settings.xml"_qs));
    EXPECT_FALSE(QFileInfo::exists(baseFolder() + u"../../escape"_qs));
    // A refused save may not even make a folder. The check needs a settings folder that was empty
    // before the test.
    EXPECT_EQ(QDir(baseFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Settings, TheDefaultTargetIsThePicturesFolderMadeWhenMissing)
{
    // As a user runs the program: without a root, in a home that has no pictures folder yet.
    QTemporaryDir home;
    const QByteArray root = qgetenv("KAVREL_ROOT");
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("KAVREL_ROOT");
    qputenv("HOME", home.path().toUtf8());
    // The folder is asked for while the changed environment holds. Both variables are put back
    // before the checks, so that later code in this process does not work in the temporary home.
    const QString target = CWizardSettingsHandler::GetDefaultFolder();
    qputenv("HOME", oldHome);
    qputenv("KAVREL_ROOT", root);
    EXPECT_EQ(target, home.filePath(u"Pictures"_qs));
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(Settings, AMissingPhoneFileGivesTheDefaultsAndAPresentOneItsValues)
{
    CWizardSettingsHandler record(store, u"Folder"_qs);
    // With no file the record starts from its own defaults: pictures and videos on, erasing off,
    // and a folder for the transfer day.
    EXPECT_FALSE(record.Load(kSerial));
    EXPECT_TRUE(record.GetImages());
    EXPECT_TRUE(record.GetVideos());
    EXPECT_FALSE(record.GetAutoLaunch());
    EXPECT_FALSE(record.GetErase());
    EXPECT_EQ(record.GetTargetStructure(), kStructureTransferDay);
    EXPECT_EQ(record.GetViewer(), kViewerMakersPlayer);
    EXPECT_EQ(record.GetTarget(), platform::knownFolder(platform::Folder::Pictures));
    QString text;
    EXPECT_FALSE(record.GetLatestBackupText(text));

    writePhoneFile("Videos=\"1\" Erase=\"1\" Viewer=\"exp\"");
    CWizardSettingsHandler other(store, u"Folder"_qs);
    EXPECT_TRUE(other.Load(kSerial));
    // Once a file exists, an attribute missing from it means off or none, not the default: Images
    // is absent here and reads as false, where the record without a file gave true. The target is
    // the exception and still falls back to the pictures folder.
    EXPECT_FALSE(other.GetImages());
    EXPECT_TRUE(other.GetVideos());
    EXPECT_TRUE(other.GetErase());
    EXPECT_EQ(other.GetViewer(), kViewerFolder);
    EXPECT_EQ(other.GetTargetStructure(), kStructureNone);
    EXPECT_EQ(other.GetTarget(), platform::knownFolder(platform::Folder::Pictures));
    EXPECT_EQ(other.GetLogFolder(kSerial), baseFolder() + kSerial + u'/');

    other.SetTarget(u"/tmp/elsewhere"_qs);
    other.SetLatestBackup(QDate(2026, 1, 2));
    ASSERT_TRUE(other.Save(kSerial));
    CWizardSettingsHandler third(store, u"Folder"_qs);
    EXPECT_TRUE(third.Load(kSerial));
    EXPECT_EQ(third.GetTarget(), u"/tmp/elsewhere");
    EXPECT_TRUE(third.GetLatestBackupText(text));
    EXPECT_FALSE(text.isEmpty());
}

// The record speaks of showing and the file of hiding, so the value is turned round on its way:
// SetShowWelcome(false) must end up as HideWelcome="1".
TEST_F(Settings, HideWelcomeReachesTheGeneralDocument)
{
    CWizardSettingsHandler record(store, u"Folder"_qs);
    EXPECT_TRUE(record.InitShowWelcome());
    record.SetShowWelcome(false);
    EXPECT_FALSE(record.InitShowWelcome());
    ASSERT_EQ(store.SaveGeneral(), 1);
    EXPECT_NE(support::readFile(baseFolder() + u"Settings.xml"_qs).indexOf("HideWelcome=\"1\""),
              -1);
}

// Leading blanks and a sign are accepted, reading stops at the first character that is no digit,
// and text without leading digits gives 0. A number too large for an int is held at INT_MAX rather
// than wrapping round.
TEST(SettingsValues, IntegersAreReadAsTheCLibraryDoes)
{
    EXPECT_EQ(leadingInteger(u"  42px"_qs), 42);
    EXPECT_EQ(leadingInteger(u"-10"_qs), -10);
    EXPECT_EQ(leadingInteger(u"+7"_qs), 7);
    EXPECT_EQ(leadingInteger(u"x1"_qs), 0);
    EXPECT_EQ(leadingInteger(u"99999999999"_qs), INT_MAX);
}

} // namespace
