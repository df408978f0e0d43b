// Whole runs of the synchronizer between the phone engine on node 0, over a virtual phone, and
// the address book engine on node 1.

#include "wabfixture.h"

#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"
#include "platform/storage/memorystream.h"
#include "platform/storage/stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

#include <signal.h>

using namespace platform;
using namespace support;
using namespace syncmodel;
using namespace wabtest;

namespace {

constexpr int kContactCount = 300;

QByteArray bytesOfSetup(CBaseSetup& setup)
{
    setup.SetModified();
    const auto stream = createMemoryStream();
    setup.Save(stream.get());
    return bytesOf(stream.get());
}

std::map<QString, QByteArray> contactFiles()
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(sharedContacts()).entryList(QDir::Files))
        files[name] = readFile(sharedContacts() + u'/' + name);
    return files;
}

/// The surnames of the contact files as an independent reader finds them, sorted.
QStringList surnamesByPython()
{
    const Finished finished =
        runPython(u"import sys, os, json\n"
                  "names = []\n"
                  "for name in os.listdir(sys.argv[1]):\n"
                  "    entry = json.load(open(os.path.join(sys.argv[1], name), encoding='utf-8'))\n"
                  "    names.append(entry['properties'].get('3A11001F', ''))\n"
                  "print('\\n'.join(sorted(names)))\n"_qs,
                  {sharedContacts()});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    return QString::fromUtf8(finished.output).split(u'\n', Qt::SkipEmptyParts);
}

class AddressBookWholeRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device.seed(kContactCount, 0, 0);
        device.select();
        profile = scratchPath(u"profile.qsf"_qs);
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(profile, 0), 0);
        CSynchSetup setup;
        setup.Load(synch->ReadSetup(-1));
        setup.SetDataTypeEnabled(kContacts, 1);
        setup.SetApplicationKey(0, kContacts, u"DRAVEK"_qs);
        setup.SetApplicationKey(1, kContacts, u"WADRB"_qs);
        setup.SetDeleteThreshold(30000);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        CKavrelSetup phone;
        const QByteArray own[] = {bytesOfSetup(phone), engineSettings()};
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

    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    QString profile;
    ComponentPtr<RecordingSink> sink;
};

} // namespace

TEST_F(AddressBookWholeRun, ThePhonesContactsReachTheAddressBookAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    const Finished dump = run(u"vwab"_qs, {u"dump"_qs, u"--file"_qs, addressBook()});
    ASSERT_EQ(dump.exitCode, 0) << dump.errors.constData();
    EXPECT_EQ(QJsonDocument::fromJson(dump.output).array().size(), kContactCount);
    const QStringList surnames = surnamesByPython();
    EXPECT_EQ(surnames.size(), kContactCount);
    EXPECT_EQ(surnames.count(QString()), 0);

    const auto before = contactFiles();
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(contactFiles(), before);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
}

TEST_F(AddressBookWholeRun, AnAddressBookWhoseListingFailsEndsTheRunAndThePhoneKeepsEveryContact)
{
    ASSERT_EQ(synchronise(), 0);
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    const auto files = contactFiles();
    writeFile(sharedContacts() + u'/' + files.begin()->first, "{\"format\": ");
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(AddressBookWholeRun, ARunKilledWhileWritingLeavesWholeContactsAndTheNextRunEndsIt)
{
    QProcess killed;
    killed.setProgram(QCoreApplication::applicationDirPath() + u"/synch_run"_qs);
    killed.setArguments({profile});
    killed.start();
    ASSERT_TRUE(killed.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (QDir(sharedContacts()).entryList(QDir::Files).size() < kContactCount / 3
           && waited.elapsed() < 300000 && killed.state() == QProcess::Running)
        QThread::msleep(2);
    ASSERT_EQ(killed.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(killed.processId()), SIGKILL);
    killed.waitForFinished();
    // Every file that is there is a whole contact, as vwab and an independent reader find it.
    const Finished dump = run(u"vwab"_qs, {u"dump"_qs, u"--file"_qs, addressBook()});
    ASSERT_EQ(dump.exitCode, 0) << dump.errors.constData();
    const qsizetype written = QJsonDocument::fromJson(dump.output).array().size();
    EXPECT_GT(written, 0);
    EXPECT_EQ(surnamesByPython().size(), written);

    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(surnamesByPython().size(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}
