// What a partnership reads of the user's notes.ini through the helper: the ID file, the first
// address book, and the mail server and file, and the runtime's error when it did not start.

#include "notesfixture.h"

#include "support/files.h"

#include <QFile>

using namespace notestest;

TEST_F(NotesTest, TheUsersSettingsAreReadFromNotesIni)
{
    ASSERT_TRUE(start());
    EXPECT_FALSE(helper().GetKeyFileName().isEmpty());

    api().OSSetEnvironmentVariable("NAMES", "names.nsf,people.nsf");
    api().OSSetEnvironmentVariable("MailServer", "CN=Mail01/OU=Hub/O=Kavrel");
    api().OSSetEnvironmentVariable("MailFile", "mail\\ada.nsf");
    QString error = u"untouched"_qs;
    QString file;
    EXPECT_EQ(helper().GetNamesFile(&error, file), 0);
    EXPECT_EQ(file, u"names.nsf"_qs);
    api().OSSetEnvironmentVariable("NAMES", "people.nsf");
    EXPECT_EQ(helper().GetNamesFile(nullptr, file), 0);
    EXPECT_EQ(file, u"people.nsf"_qs);
    QString server;
    EXPECT_EQ(helper().GetMailServerAndFile(&error, server, file), 0);
    EXPECT_EQ(server, u"Mail01/Hub/Kavrel"_qs);
    EXPECT_EQ(file, u"mail\\ada.nsf"_qs);
    EXPECT_EQ(error, u"untouched"_qs);
}

TEST_F(NotesTest, WithoutARuntimeNothingIsReadAndAFailedStartGivesItsText)
{
    notes::CNotesHelper unloaded;
    QString file = u"kept"_qs;
    EXPECT_EQ(unloaded.GetNamesFile(nullptr, file), 0);
    EXPECT_EQ(file, u"kept"_qs);
    EXPECT_EQ(unloaded.GetKeyFileName(), QString());

    ASSERT_TRUE(QFile::remove(iniPath()));
    EXPECT_FALSE(start());
    QString error;
    QString server;
    EXPECT_EQ(helper().GetMailServerAndFile(&error, server, file), notes::CNotesHelper::kNotLoaded);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(file, u"kept"_qs);
}
