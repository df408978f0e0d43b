// What a partnership reads of the user's notes.ini through the helper: the ID file, the first
// address book, and the mail server and file, and the runtime's error when it did not start.

#include "notesfixture.h"

#include "support/files.h"

#include "platform/sections/sharedsection.h"

#include <QDir>
#include <QFile>

#include <cstring>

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

TEST_F(NotesTest, ServersAreListedPortByPortAndTheirDatabasesFromTheirFolder)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(QDir().mkpath(dataFolder() + u"/Mail01"_qs));
    api().OSSetEnvironmentVariable("Ports", "TCPIP,NOSUCHPORT");
    QStringList servers{u"kept"_qs};
    EXPECT_EQ(helper().GetServerList(servers, {}), 0);
    EXPECT_EQ(servers.first(), u"kept"_qs);
    EXPECT_TRUE(servers.contains(u"Mail01"_qs)) << servers.join(u", "_qs).toStdString();

    QStringList databases{u"old.nsf"_qs};
    EXPECT_EQ(helper().ListDatabases(databases, u"Local"_qs, {}), 0);
    EXPECT_TRUE(databases.contains(u"mail.nsf"_qs)) << databases.join(u", "_qs).toStdString();
    EXPECT_TRUE(databases.contains(u"names.nsf"_qs));
    EXPECT_FALSE(databases.contains(u"old.nsf"_qs));
}

TEST_F(NotesTest, TheServerListLendsThePasswordOnlyForItsCall)
{
    ASSERT_TRUE(start());
    const auto openBlock = [] {
        return platform::SharedSection::open(notes::CNotesHelper::kPasswordBlockName,
                                             notes::CNotesHelper::kPasswordBlockSize);
    };
    notes::DHANDLE list = notes::NULLHANDLE;
    EXPECT_EQ(helper().GetServerListOnPort("TCPIP", list, u"secret"_qs), notes::NOERROR);
    api().OSMemFree(list);
    EXPECT_FALSE(openBlock());

    // A block that another caller holds answers the runtime as it is.
    auto held = platform::SharedSection::create(notes::CNotesHelper::kPasswordBlockName,
                                                notes::CNotesHelper::kPasswordBlockSize);
    ASSERT_TRUE(held);
    std::memcpy(held->data(), "theirs", 7);
    EXPECT_EQ(helper().GetServerListOnPort("TCPIP", list, u"secret"_qs), notes::NOERROR);
    api().OSMemFree(list);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(held->data())), QByteArray("theirs"));
}
