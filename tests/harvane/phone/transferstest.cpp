#include "phonefixture.h"

#include "harvane/devices/device.h"
#include "harvane/operations/asyncmanager.h"
#include "harvane/operations/asyncoperationconvert.h"
#include "harvane/operations/asyncoperationcopytophone.h"
#include "harvane/operations/asyncoperationinstallapplication.h"

#include "support/files.h"
#include "support/media.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>

using namespace harvane;
using support::waitUntil;

namespace {

/// Drops files on a phone as the phone pane does, and answers the operations' questions.
class Transfers : public test::PhoneFixture
{
protected:
    /// Every question is answered with `answer`; the texts are kept.
    void answerWith(QellAsyncOperation* operation, int answer)
    {
        QObject::connect(
            operation, &QellAsyncOperation::Sig_message, &context,
            [this, answer](const QString& text, int, int* retVal, QellAsyncOperation* asking) {
                questions.append(text);
                if (manager.holds(asking))
                    asking->answer(retVal, answer);
            },
            Qt::QueuedConnection);
    }

    QellAsyncOperationCopyToPhone* copy(const QString& source, const QString& target,
                                        int dependency = -1, bool converted = false)
    {
        auto* operation = new QellAsyncOperationCopyToPhone(&manager, dependency, source, target,
                                                            &device, false, converted);
        outcome(operation);
        return operation;
    }

    void outcome(QellAsyncOperation* operation)
    {
        const int id = operation->operationId();
        QObject::connect(operation, &QellAsyncOperation::Sig_operationSuccess, &context,
                         [this, id] { succeeded.append(id); });
        QObject::connect(operation, &QellAsyncOperation::Sig_operationFailed, &context,
                         [this, id] { failed.append(id); });
        QObject::connect(operation, &QellAsyncOperation::Sig_operationCancelled, &context,
                         [this, id] { cancelled.append(id); });
    }

    void run(QellAsyncOperation* operation, int answer = 1)
    {
        answerWith(operation, answer);
        manager.addOperation(operation);
    }

    bool done()
    {
        return waitUntil([&] { return manager.operationCount() == 0; });
    }

    QStringList conversionFolders() const
    {
        return QDir(QellAsyncOperationConvert::temporaryFolder())
            .entryList({"harvane-conversion-*"}, QDir::AllEntries);
    }

    QTemporaryDir pc;
    support::VirtualPhone phone;
    QellDevice device{phone.serial(), {}, {}, {}};
    QellAsyncManager manager;
    QObject context;
    QStringList questions;
    QList<int> succeeded;
    QList<int> failed;
    QList<int> cancelled;
};

TEST_F(Transfers, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    phone.putFile("E:\\note.txt", "old");
    const QString note = support::writeFile(QDir(pc.path()).filePath("note.txt"), "new");
    for (const auto& [answer, contents] : {std::pair{8, "old"}, std::pair{4, "new"}}) {
        questions.clear();
        run(copy(note, "\\\\E:\\"), answer);
        manager.scheduleThreads();
        ASSERT_TRUE(done());
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions.first(),
                  "The file note.txt already exists. Do you want to overwrite the existing file?");
        EXPECT_EQ(phone.fileContents("E:\\note.txt"), contents);
    }
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(succeeded.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(note));
}

TEST_F(Transfers, AMissingFolderTriesTheAlternateAndAFullPhoneIsSaidSo)
{
    const QString song = support::writeFile(QDir(pc.path()).filePath("song.txt"), "la");
    QellAsyncOperationCopyToPhone* toAlternate = copy(song, "\\\\E:\\Gone\\");
    toAlternate->setAlternateFolder("\\\\E:\\");
    QSignalSpy sent(toAlternate, &QellAsyncOperation::Sig_fileSent);
    run(toAlternate);
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    EXPECT_EQ(sent.value(0).value(0).toString(), "\\\\E:\\");
    EXPECT_EQ(phone.fileContents("E:\\song.txt"), "la");
    EXPECT_TRUE(questions.isEmpty());

    phone.fault({"full"});
    run(copy(song, "\\\\E:\\Music\\"));
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains("(E:\\Music\\)")) << questions.first().toStdString();
}

TEST_F(Transfers, AnApplicationIsInstalledAndListedByThePhone)
{
    const QString game = support::writeFile(QDir(pc.path()).filePath("game.jar"), "java");
    auto* install =
        new QellAsyncOperationInstallApplication(&manager, game, "\\\\E:\\", &device, false);
    outcome(install);
    run(install);
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    EXPECT_EQ(succeeded.size(), 1);
    const QJsonArray applications = phone.dump("applications");
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(applications[0]["type"].toInt(), 2);
}

/// Only what Ferrule ended without an error reaches the phone, and nothing stays behind.
TEST_F(Transfers, AConvertedSongReachesThePhoneAndAFakeOneStopsItsCopy)
{
    const QString tone = support::makeTone("tone.wav", 2);
    const QString fake = support::writeFile(QDir(pc.path()).filePath("fake.mp3"), "not music");
    for (const QString& source : {tone, fake}) {
        auto* conversion = new QellAsyncOperationConvert(
            &manager, source, QellAsyncOperationConvert::temporaryFolder(), 1, 0, 0, 0,
            phone.serial(), 0);
        run(conversion);
        run(copy(conversion->outputFile(), "\\\\E:\\", conversion->operationId(), true));
    }
    manager.scheduleThreads();
    ASSERT_TRUE(done());

    EXPECT_EQ(succeeded.size(), 1);
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_NEAR(support::probe(phone.pcPath("E:\\tone.m4a")).seconds, 2.0, 0.1);
    EXPECT_TRUE(phone.fileContents("E:\\fake.m4a").isEmpty());
    EXPECT_EQ(questions,
              QStringList{"Unable to convert the file fake.mp3 to mobile optimised format."});
    EXPECT_TRUE(conversionFolders().isEmpty()) << conversionFolders().join(", ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(tone));
}

} // namespace
