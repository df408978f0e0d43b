// Whole runs of the synchronizer between the phone engine on node 0, over a virtual phone, and
// the notes engine on node 1, over a data folder of the runtime stand-in.

#include "notesfixture.h"

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"
#include "platform/storage/memorystream.h"
#include "platform/storage/stream.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <signal.h>

using namespace notestest;
using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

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

/// The documents of a form in a database, as an independent reader of the note files counts
/// them: every file must be whole JSON, deletion records are left out.
int formCountByPython(const QString& database, const QString& form)
{
    const Finished finished = runPython(
        u"import sys, json, os\n"
        "folder = os.path.join(sys.argv[1], 'notes')\n"
        "count = 0\n"
        "for name in os.listdir(folder):\n"
        "    note = json.load(open(os.path.join(folder, name), encoding='utf-8'))\n"
        "    if note.get('deleted'):\n"
        "        continue\n"
        "    for item in note['items']:\n"
        "        if item['name'].lower() == 'form' and item.get('value') == sys.argv[2]:\n"
        "            count += 1\n"
        "print(count)\n"_qs,
        {database, form});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    return finished.output.trimmed().toInt();
}

/// A digest of every file below a folder, to tell whether a run wrote anything.
QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(it.next());
    files.sort();
    for (const QString& path : files) {
        if (path.endsWith(u"notes.ini"_qs))
            continue;
        hash.addData(path.toUtf8());
        hash.addData(readFile(path));
    }
    return hash.result();
}

class NotesWholeRun : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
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
            setup.SetApplicationKey(1, type, u"NOTES50"_qs);
        }
        for (const std::int16_t type : {kAppointments, kEvents, kAnniversaries, kToDos}) {
            setup.SetStartTime(type, 1, kMonth);
            setup.SetEndTime(type, 6, kMonth);
        }
        setup.SetDeleteThreshold(30000);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        CKavrelSetup phone;
        CNotesSetup notes;
        notes.SetFile(kAppointments, u"mail.nsf"_qs);
        notes.SetFile(kContacts, u"names.nsf"_qs);
        const QByteArray own[] = {bytesOfSetup(phone), bytesOfSetup(notes)};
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

    QString database(const QString& file) const { return dataFolder() + u'/' + file; }

    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    QString profile;
    ComponentPtr<RecordingSink> sink;
};

} // namespace

TEST_F(NotesWholeRun, ThePhonesEntriesReachTheDatabasesAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(formCountByPython(database(u"names.nsf"_qs), u"Person"_qs), kContactCount);
    const int appointments = formCountByPython(database(u"mail.nsf"_qs), u"Appointment"_qs)
                             + formCountByPython(database(u"mail.nsf"_qs), u"Task"_qs);
    EXPECT_GT(appointments, kEventCount / 4);
    const Finished dumped =
        run(u"vnotes"_qs, {u"dump"_qs, u"--ini="_qs + iniPath(), u"names.nsf"_qs});
    ASSERT_EQ(dumped.exitCode, 0);
    EXPECT_GE(QJsonDocument::fromJson(dumped.output)[u"notes"_qs].toArray().size(), kContactCount);

    const QByteArray before = folderDigest(dataFolder());
    const QByteArray phoneBefore = phoneDump();
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(folderDigest(dataFolder()), before);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(NotesWholeRun, ADatabaseThatCannotBeOpenedEndsTheRunAndThePhoneKeepsEveryEntry)
{
    const QByteArray phoneBefore = phoneDump();
    ASSERT_TRUE(QDir(database(u"names.nsf"_qs)).removeRecursively());
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);

    writeFile(database(u"mail.nsf"_qs) + u"/database.json"_qs, "{\"title\": ");
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(NotesWholeRun, ARunKilledWhileWritingLeavesReadableDatabasesAndTheNextRunEndsIt)
{
    QProcess killed;
    killed.setProgram(QCoreApplication::applicationDirPath() + u"/synch_run"_qs);
    killed.setArguments({profile});
    killed.start();
    ASSERT_TRUE(killed.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    const QDir contacts(database(u"names.nsf"_qs) + u"/notes"_qs);
    while (int(contacts.entryList(QDir::Files).size()) < kContactCount / 3
           && waited.elapsed() < 300000 && killed.state() == QProcess::Running)
        QThread::msleep(2);
    ASSERT_EQ(killed.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(killed.processId()), SIGKILL);
    killed.waitForFinished();

    const int written = formCountByPython(database(u"names.nsf"_qs), u"Person"_qs);
    EXPECT_GT(written, 0);
    EXPECT_EQ(run(u"vnotes"_qs, {u"dump"_qs, u"--ini="_qs + iniPath(), u"names.nsf"_qs}).exitCode,
              0);

    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(formCountByPython(database(u"names.nsf"_qs), u"Person"_qs), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}
