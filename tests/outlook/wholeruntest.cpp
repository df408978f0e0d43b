// Whole runs of the synchronizer between the phone engine on node 0, over a virtual phone, and
// the Outlook engine on node 1, over a vmapi profile: both stores checked by their own dump
// tools, a run killed while it writes, and a profile that cannot be read.

#include "mapifixture.h"

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"
#include "platform/storage/memorystream.h"
#include "platform/storage/stream.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QThread>

#include <signal.h>

namespace outlooktest {
namespace {

using namespace platform;
using namespace support;
using namespace syncmodel;

constexpr int kContactCount = 300;
constexpr int kEventCount = 300;
constexpr std::int16_t kMonth = 30;
constexpr std::int16_t kRunTypes[] = {kAppointments, kEvents, kAnniversaries, kToDos, kContacts};

QByteArray bytesOfSetup(CBaseSetup& setup)
{
    setup.SetModified();
    const auto stream = createMemoryStream();
    setup.Save(stream.get());
    return bytesOf(stream.get());
}

/// A digest of every message file of the profile, to tell whether a run wrote anything.
QByteArray profileDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    for (QDirIterator it(folder, {u"*.msg"_qs}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files.append(it.next());
    files.sort();
    for (const QString& path : files) {
        hash.addData(path.toUtf8());
        hash.addData(readFile(path));
    }
    return hash.result();
}

/// The messages of a class in a profile folder, as an independent reader of the message files
/// counts them: every file must be whole JSON.
int classCountByPython(const QString& folder, const QString& messageClass)
{
    const Finished finished = runPython(
        u"import sys, json, os\n"
        "count = 0\n"
        "for name in os.listdir(sys.argv[1]):\n"
        "    if name.endswith('.msg'):\n"
        "        message = json.load(open(os.path.join(sys.argv[1], name), encoding='utf-8'))\n"
        "        if message['properties'].get('001A001F') == sys.argv[2]:\n"
        "            count += 1\n"
        "print(count)\n"_qs,
        {folder, messageClass});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    return finished.output.trimmed().toInt();
}

int messageFiles(const QString& folder)
{
    return int(QDir(folder).entryList({u"*.msg"_qs}, QDir::Files).size());
}

class OutlookWholeRun : public MapiFixture
{
protected:
    void SetUp() override
    {
        MapiFixture::SetUp();
        device.set({u"limit"_qs, u"events"_qs, u"0"_qs});
        device.seed(kContactCount, 0, kEventCount);
        device.select();
        profile = scratchPath(u"profile.qsf"_qs);
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(profile, 0), 0);
        CSynchSetup setup;
        setup.Load(synch->ReadSetup(-1));
        for (const std::int16_t type : kRunTypes) {
            setup.SetDataTypeEnabled(type, 1);
            setup.SetApplicationKey(0, type, u"DRAVEK"_qs);
            setup.SetApplicationKey(1, type, u"OUTLOOK2"_qs);
        }
        for (const std::int16_t type : {kAppointments, kEvents, kAnniversaries, kToDos}) {
            setup.SetStartTime(type, 1, kMonth);
            setup.SetEndTime(type, 6, kMonth);
        }
        setup.SetProgressReporting(2);
        setup.SetDeleteThreshold(30000);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        CKavrelSetup phone;
        COutlook2Setup outlook;
        outlook.SetProfile(kProfile);
        const CByteStream store = storeId();
        outlook.AddNewFolder(mapi::FolderKind::Calendar, u"Calendar"_qs, store,
                             folderId(mapi::FolderKind::Calendar));
        outlook.AddNewFolder(mapi::FolderKind::Todos, u"Tasks"_qs, store,
                             folderId(mapi::FolderKind::Todos));
        outlook.AddNewFolder(mapi::FolderKind::Contacts, u"Contacts"_qs, store,
                             folderId(mapi::FolderKind::Contacts));
        const QByteArray own[] = {bytesOfSetup(phone), bytesOfSetup(outlook)};
        for (int node = 0; node < 2; ++node) {
            IStream* stream =
                ComponentPtr<IComponent>(synch->ReadSetup(std::int16_t(node))).as<IStream>().get();
            ASSERT_TRUE(stream);
            stream->seek(0, SeekOrigin::Start);
            stream->write(own[node].constData(), std::uint32_t(own[node].size()));
        }
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    std::int32_t synchronise()
    {
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynch2"_qs).as<ISynch2>();
        EXPECT_TRUE(synch);
        sink = ComponentPtr<RecordingSink>(new RecordingSink);
        EXPECT_EQ(synch->Init2(profile, 0, nullptr), 0);
        const std::int32_t result = synch->Synchronise2(0, sink.get());
        synch->Term2();
        return result;
    }

    QByteArray phoneDump() const
    {
        return device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});
    }

    static int stored(const QString& folder)
    {
        return dump(folder).value(u"messages").toArray().size();
    }

    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    QString profile;
    ComponentPtr<RecordingSink> sink;
};

TEST_F(OutlookWholeRun, ThePhonesEntriesReachTheProfileAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
    EXPECT_EQ(classCountByPython(profileFolder() + u"/Contacts"_qs, u"IPM.Contact"_qs),
              kContactCount);
    EXPECT_GT(stored(u"Calendar"_qs) + stored(u"Tasks"_qs), kEventCount / 4);

    const QByteArray before = profileDigest(profileFolder());
    const QByteArray phoneBefore = phoneDump();
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(profileDigest(profileFolder()), before);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(OutlookWholeRun, AProfileThatCannotBeReadEndsTheRunAndThePhoneKeepsEveryEntry)
{
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    const QByteArray phoneBefore = phoneDump();
    ASSERT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);

    // A message file damaged by hand: the folder cannot be listed.
    const QString contacts = profileFolder() + u"/Contacts"_qs;
    const QString first = QDir(contacts).entryList({u"*.msg"_qs}, QDir::Files).value(0);
    ASSERT_FALSE(first.isEmpty());
    writeFile(contacts + u'/' + first, "{\"format\": \"message 1\", \"properties\": ");
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);

    // The folder gone altogether.
    ASSERT_TRUE(QDir(contacts).removeRecursively());
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(OutlookWholeRun, ARunKilledWhileWritingLeavesAReadableProfileAndTheNextRunEndsIt)
{
    QProcess killed;
    killed.setProgram(QCoreApplication::applicationDirPath() + u"/synch_run"_qs);
    killed.setArguments({profile});
    killed.start();
    ASSERT_TRUE(killed.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    const QString contacts = profileFolder() + u"/Contacts"_qs;
    while (messageFiles(contacts) < kContactCount / 3 && waited.elapsed() < 300000
           && killed.state() == QProcess::Running)
        QThread::msleep(2);
    ASSERT_EQ(killed.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(killed.processId()), SIGKILL);
    killed.waitForFinished();

    EXPECT_GT(classCountByPython(profileFolder() + u"/Contacts"_qs, u"IPM.Contact"_qs), 0);
    EXPECT_GT(stored(u"Contacts"_qs), 0);
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

} // namespace
} // namespace outlooktest
