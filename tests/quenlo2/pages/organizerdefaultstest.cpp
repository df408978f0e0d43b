// The defaults of a Lotus Organizer partnership: the user's last file and its sections, read
// through the Organizer stand-in's programming library before the page has a window.

#include "pagesfixture.h"

#include "quenlo2/pimsetup/organizerdefaults.h"
#include "quenlo2/pimsetup/orghelper.h"

#include "support/files.h"

#include <QFile>
#include <QFileInfo>

#include "platform/registry.h"
#include "syncmodel/results.h"

using namespace quenlo2;

namespace {

using syncmodel::kPcNode;
// The registry key of the user's last file: PrepareOrganizerSetup reads its value "File1" when
// asked for version 6, while versions 5 and 7 do not depend on it here.
const QString kOrganizer6Settings = u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings"_qs;

// SetUp writes a file with one section of type 256, two of 1024 and one of 768, but sets no
// registry value, so each test decides for itself whether there is a last file.
class OrganizerDefaults : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        setups.SetPimApplication(kPimOrganizer).SetDeviceProtocol(kProtocolSyncML);
        file = support::writeFile(u"organizer/home.or6"_qs,
                                  R"({"format": "Organizer file", "file": 7, "sections": [
                {"name": "Termine", "type": 256, "records": []},
                {"name": "Leute", "type": 1024, "records": []},
                {"name": "Kunden", "type": 1024, "records": []},
                {"name": "Aufgaben", "type": 768, "records": []}]})");
    }

    QString file;
    // Starts empty and is passed by reference; PrepareOrganizerSetup puts a loaded helper here
    // when it succeeds in reading the last file.
    std::unique_ptr<COrgHelper> helper;
};

} // namespace

TEST_F(OrganizerDefaults, TheLastFileGivesTheFirstSectionOfEachType)
{
    ASSERT_TRUE(platform::Registry::user().setString(kOrganizer6Settings, u"File1"_qs, file));
    ASSERT_EQ(PrepareOrganizerSetup(setups, helper, 6), syncmodel::S_OK);
    ASSERT_TRUE(helper && helper->IsLoaded());
    const syncmodel::COrgSetup& record = *setups.GetOrgSetup();
    EXPECT_EQ(record.GetFilename(), file);
    EXPECT_EQ(record.GetSection(0), u"Termine"_qs);
    // Two sections have type 1024, "Leute" and "Kunden"; the one that stands first in the file
    // wins.
    EXPECT_EQ(record.GetSection(4), u"Leute"_qs);
    EXPECT_EQ(record.GetSection(3), u"Aufgaben"_qs);
    // The file has no section for index 1 or 7, so the usual English names stay in the record.
    EXPECT_EQ(record.GetSection(1), u"Planner"_qs);
    EXPECT_EQ(record.GetSection(7), u"Notepad"_qs);

    const syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
    // The key reads "ORG50" although version 6 was prepared; the version itself is kept apart, in
    // GetAppVersion.
    EXPECT_EQ(setup.GetApplicationKey(kPcNode, syncmodel::kNotes), u"ORG50"_qs);
    EXPECT_EQ(setup.GetAppVersion(kPcNode, 0), 6);
    EXPECT_EQ(setup.GetUseShadowTimes(kPcNode), 0);
    EXPECT_TRUE(setup.IsNotesEnabled());
    EXPECT_FALSE(setup.IsEmailEnabled());
}

TEST_F(OrganizerDefaults, TheHelperLooksUpSectionsByEitherName)
{
    COrgHelper organizer(4);
    ASSERT_TRUE(organizer.IsLoaded());
    // Starts with old text to show that a successful lookup empties the list instead of leaving or
    // extending it. A failed lookup then gives the name with a line break after it.
    QString missing = u"old\n"_qs;
    EXPECT_EQ(organizer.SectionExists(file, {}, u"Kunden"_qs, missing, true), 1);
    EXPECT_EQ(missing, QString());
    EXPECT_EQ(organizer.SectionExists(file, {}, u"Notizen"_qs, missing, false), 0);
    EXPECT_EQ(missing, u"Notizen\n"_qs);
    // An unknown name is treated differently by the two directions: ToSectionName hands it back
    // unchanged, ToDisplayName gives an empty string.
    EXPECT_EQ(organizer.ToSectionName(file, {}, u"Nothing"_qs), u"Nothing"_qs);
    EXPECT_EQ(organizer.ToDisplayName(file, {}, u"Nothing"_qs), QString());

    // An open file stays in use until it is closed.
    const QString other =
        support::writeFile(u"organizer/other.or6"_qs,
                           R"({"format": "Organizer file", "file": 8, "sections": [
            {"name": "Only", "type": 256, "records": []}]})");
    // The lookups above left home.or6 open, so this one is answered from it although it names
    // other.or6. Only after CloseFile does the same call give "Only".
    EXPECT_EQ(organizer.FindFirstSectionOfType(other, {}, 256, true), u"Termine"_qs);
    EXPECT_EQ(organizer.CloseFile(), 0);
    EXPECT_EQ(organizer.FindFirstSectionOfType(other, {}, 256, true), u"Only"_qs);
}

TEST_F(OrganizerDefaults, WithoutALastFileOrForAnotherVersionTheUsualNamesStay)
{
    ASSERT_EQ(PrepareOrganizerSetup(setups, helper, 5), syncmodel::S_OK);
    EXPECT_EQ(setups.GetOrgSetup()->GetFilename(), u"Organizer/Lotus Organizer 5"_qs);
    EXPECT_EQ(setups.GetOrgSetup()->GetSection(0), u"Calendar"_qs);

    // The refused version still rewrites the record: the file name loses its last part and the
    // sections get their usual names.
    EXPECT_EQ(PrepareOrganizerSetup(setups, helper, 7), syncmodel::E_FAIL);
    EXPECT_EQ(setups.GetOrgSetup()->GetFilename(), u"Organizer/"_qs);
    EXPECT_EQ(setups.GetOrgSetup()->GetSection(4), u"Address"_qs);
    setups.SetPimApplication(kPimNotes);
    EXPECT_EQ(PrepareOrganizerSetup(setups, helper, 6), syncmodel::E_FAIL);
}

TEST_F(OrganizerDefaults, ANameLongerThanTheLibraryTakesOpensNoFileByItsFirst255Bytes)
{
    // A file whose path is exactly the library's 255 bytes, and a longer name beginning with it.
    const QString folder = QFileInfo(file).path() + u'/';
    // Fills the path up to 255 characters: a folder part of 40 characters, for example, gets 215
    // times "f".
    const QString fitting = folder + QString(255 - folder.size(), u'f');
    ASSERT_TRUE(QFile::copy(file, fitting));
    const QString overlong = fitting + u".or6"_qs;

    COrgHelper organizer(5);
    ASSERT_TRUE(organizer.IsLoaded());
    // A name cut to 255 bytes would open the copy at `fitting` and answer "Termine". This check
    // has to come before the lookup of `fitting`, since a file left open would answer for any
    // name.
    EXPECT_EQ(organizer.FindFirstSectionOfType(overlong, {}, 256, true), QString());
    EXPECT_FALSE(organizer.HasOpenFile());
    EXPECT_EQ(organizer.FindFirstSectionOfType(fitting, {}, 256, true), u"Termine"_qs);

    // The user's last file under that name gives the usual section names, not the other file's.
    ASSERT_TRUE(platform::Registry::user().setString(kOrganizer6Settings, u"File1"_qs, overlong));
    // An unusable last file is no failure: the setup succeeds with the usual names.
    ASSERT_EQ(PrepareOrganizerSetup(setups, helper, 6), syncmodel::S_OK);
    EXPECT_EQ(setups.GetOrgSetup()->GetSection(0), u"Calendar"_qs);
    EXPECT_EQ(setups.GetOrgSetup()->GetSection(4), u"Address"_qs);
}
