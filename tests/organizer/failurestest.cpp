// Opening fails, with the texts that say why, for a wrong password, a file that another program
// holds, a missing section and a library that cannot be used; a damaged file fails the run; a
// change or deletion that a full or held file does not take is not answered as done.

#include "orgfixture.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/setup/synchsetup.h"

#include "organizer/orgapilibrary.h"

#include "platform/registry.h"
#include "platform/storage/storageerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace orgtest;
using namespace syncmodel;

namespace {

const QString kOrganizer6 = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\org6.exe"_qs;

QString formatted(int id, const QString& argument)
{
    return engineString(id).replace(u"%s"_qs, argument);
}

void setFault(const QString& command, const QString& path)
{
    const support::Finished finished = support::run(u"vorganizer"_qs, {command, path});
    ASSERT_EQ(finished.exitCode, 0) << finished.errors.constData();
}

QString contact(const QString& uid, const QString& name)
{
    return u"BEGIN:VCARD\r\nUID:%1\r\nN:%2\r\nEND:VCARD\r\n"_qs.arg(uid, name);
}

QStringList storedNames(OrgEngine& engine)
{
    QStringList names;
    for (const auto& entry : engine.read(kContacts))
        names.append(valueOf(*entry, u"N"_qs).section(u';', 0, 0));
    return names;
}

} // namespace

TEST(OrgFailures, AWrongFilePasswordIsReportedWithTheAdviceAndTheRightOneOpens)
{
    const QString path = createFile(u"locked.or6"_qs, u"secret"_qs);
    {
        OrgEngine engine(path, u"guess"_qs);
        EXPECT_EQ(engine.open(), kSynchAppNotServed);
        ASSERT_EQ(engine.sink().reports.size(), 1);
        const QString report = engine.sink().reports.front();
        EXPECT_TRUE(report.startsWith(formatted(8008, path))) << report.toStdString();
        EXPECT_TRUE(report.endsWith(engineString(8039))) << report.toStdString();
        std::int32_t result = 0;
        engine.read(kAppointments, &result);
        EXPECT_LT(result, 0);
    }
    OrgEngine engine(path, u"secret"_qs);
    EXPECT_EQ(engine.open(), 0);
    EXPECT_TRUE(engine.sink().reports.isEmpty());
}

TEST(OrgFailures, AFileThatAnotherProgramHoldsDoesNotOpen)
{
    const QString path = createFile(u"held.or6"_qs);
    OrgEngine first(path);
    ASSERT_EQ(first.open(), 0);
    QLockFile other(path + u".lock"_qs);
    EXPECT_FALSE(other.tryLock(0));
    first.close();
    ASSERT_TRUE(other.tryLock(0));
    OrgEngine second(path);
    EXPECT_EQ(second.open(), kSynchAppNotServed);
    ASSERT_EQ(second.sink().reports.size(), 1);
    EXPECT_TRUE(second.sink().reports.front().endsWith(engineString(8039)));
}

TEST(OrgFailures, AFileWhoseLockAKilledProgramLeftHalfWrittenOpens)
{
    const QString path = createFile(u"killed.or6"_qs);
    // What a program killed halfway through writing its lock leaves: its process id, its name
    // and part of its host's, which no longer names this host.
    support::writeFile(path + u".lock"_qs, QByteArray::number(QCoreApplication::applicationPid())
                                               + "\nsync-once\n"
                                               + QSysInfo::machineHostName().toUtf8().left(2));
    OrgEngine engine(path);
    EXPECT_EQ(engine.open(), 0);
    EXPECT_TRUE(engine.sink().reports.isEmpty());
    QLockFile other(path + u".lock"_qs);
    EXPECT_FALSE(other.tryLock(0)) << "the file was opened without its lock";
}

TEST(OrgFailures, AChangeOrDeletionThatTheFileDoesNotTakeIsNotDoneAndIsTakenOnceItIsFree)
{
    // A full disk ends the run's writes as such; a file that another program holds refuses
    // only this entry.
    for (const auto& [fault, refused] :
         {std::pair{u"full"_qs, platform::STG_E_MEDIUMFULL}, {u"lock"_qs, kSynchAppNotServed}}) {
        SCOPED_TRACE(fault.toStdString());
        const QString path = createFile(u"refusing-%1.or6"_qs.arg(fault));
        OrgEngine engine(path);
        ASSERT_EQ(engine.open(), 0);
        ASSERT_EQ(engine.write(kContacts, kSynchAppAdd, contact({}, u"Older"_qs)), 0);
        const QString uid = uidOf(*engine.read(kContacts).front());

        setFault(fault, path);
        QByteArray reply;
        EXPECT_EQ(engine.write(kContacts, kSynchAppReplace, contact(uid, u"Newer"_qs), &reply),
                  refused)
            << reply.constData();
        EXPECT_EQ(engine.write(kContacts, kSynchAppDelete, contact(uid, {})), refused);
        EXPECT_EQ(storedNames(engine), QStringList{u"Older"_qs});

        setFault(u"clear"_qs, path);
        ASSERT_EQ(engine.write(kContacts, kSynchAppReplace, contact(uid, u"Newer"_qs), &reply), 0);
        EXPECT_TRUE(reply.contains("N:Newer")) << reply.constData();
        EXPECT_EQ(storedNames(engine), QStringList{u"Newer"_qs});
        ASSERT_EQ(engine.write(kContacts, kSynchAppDelete, contact(uid, {})), 0);
        EXPECT_TRUE(storedNames(engine).isEmpty());
        engine.close();
        const QList<QJsonObject> addresses = recordsOf(dumpFile(path), u"Address"_qs);
        EXPECT_TRUE(addresses.isEmpty());
    }
}

TEST(OrgFailures, AMissingSectionStopsTheOpenWithItsName)
{
    const QString path = createFile(u"sections.or6"_qs);
    OrgEngine engine(path, QString(),
                     [](COrgSetup& setup) { setup.SetSection(kToDos, u"Chores"_qs); });
    EXPECT_EQ(engine.open(), kSynchAppNotServed);
    ASSERT_EQ(engine.sink().reports.size(), 1);
    EXPECT_EQ(engine.sink().reports.front(), formatted(8041, u"Chores"_qs) + u'\n');
}

TEST(OrgFailures, APostOfficeThatCannotBeReachedStopsTheSessionWithItsText)
{
    const QString path = createFile(u"group.or6"_qs);
    const auto inGroup = [](const QString& postOffice) {
        return [postOffice](OrgTestSetup& setup) {
            OrgSetupBlock& block = setup.editableBlock();
            block.groupmode = 2;
            std::fill(std::begin(block.postOffice), std::end(block.postOffice), u'\0');
            std::copy_n(postOffice.utf16(), postOffice.size(), block.postOffice);
        };
    };
    {
        OrgEngine engine(path, QString(), inGroup(support::scratchPath(u"gone/office"_qs)));
        EXPECT_EQ(engine.open(), kSynchAppNotServed);
        ASSERT_EQ(engine.sink().reports.size(), 1);
        EXPECT_EQ(engine.sink().reports.front(), engineString(8010) + engineString(8014));
        std::int32_t result = 0;
        engine.read(kAppointments, &result);
        EXPECT_LT(result, 0);
    }
    const QString office = support::scratchPath(u"office"_qs);
    ASSERT_TRUE(QDir().mkpath(office));
    OrgEngine engine(path, QString(), inGroup(office));
    EXPECT_EQ(engine.open(), 0);
    EXPECT_TRUE(engine.sink().reports.isEmpty());
}

TEST(OrgFailures, APostOfficeThatCannotBeUsedStopsTheSessionWithTheTextOfItsCause)
{
    const QString path = createFile(u"group.or6"_qs);
    const QString office = support::scratchPath(u"shared"_qs);
    ASSERT_TRUE(QDir().mkpath(office));
    const auto inGroup = [&office](OrgTestSetup& setup) {
        OrgSetupBlock& block = setup.editableBlock();
        block.groupmode = 2;
        std::fill(std::begin(block.postOffice), std::end(block.postOffice), u'\0');
        std::copy_n(office.utf16(), office.size(), block.postOffice);
    };
    const auto setFault = [&office](const QString& command) {
        ASSERT_EQ(support::run(u"vorganizer"_qs, {command, office}).exitCode, 0);
    };
    const struct
    {
        QString fault;
        int text;
    } causes[] = {{u"lock"_qs, 8020}, {u"damage"_qs, 8022}};
    for (const auto& cause : causes) {
        SCOPED_TRACE(cause.fault.toStdString());
        setFault(cause.fault);
        OrgEngine engine(path, QString(), inGroup);
        EXPECT_EQ(engine.open(), kSynchAppNotServed);
        ASSERT_EQ(engine.sink().reports.size(), 1);
        EXPECT_EQ(engine.sink().reports.front(), engineString(8010) + engineString(cause.text));
        setFault(u"clear"_qs);
    }
    OrgEngine engine(path, QString(), inGroup);
    EXPECT_EQ(engine.open(), 0);
    EXPECT_TRUE(engine.sink().reports.isEmpty());
}

TEST(OrgFailures, ADamagedFileFailsTheRunAndNeverReadsAsEmpty)
{
    support::EngineUnderTest engine;
    engine.library = u"Vossa_Org50"_qs;
    engine.engineKey = u"ORG50"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.Org50.ISynchAppU"_qs;
    engine.dataType = kAppointments;
    const QString path = support::scratchPath(u"damaged.or6"_qs);
    engine.prepareStore = [path] {
        support::writeFile(path, {});
        QFile::remove(path);
        createFile(u"damaged.or6"_qs);
        return engineSettings(path);
    };
    engine.breakStore = [path] {
        const QByteArray whole = support::readFile(path);
        support::writeFile(path, whole.left(whole.size() / 2));
    };
    support::checkUnreadableStore(engine);
}

TEST(OrgFailures, ALibraryThatLacksAFunctionOrIsNotThereCannotBeUsed)
{
    const QString path = createFile(u"any.or6"_qs);
    const platform::Registry machine = platform::Registry::machine();
    ASSERT_TRUE(machine.setString(kOrganizer6, u"Path"_qs,
                                  QCoreApplication::applicationDirPath() + u"/lacking"_qs));
    {
        OrgEngine engine(path);
        EXPECT_EQ(engine.open(), kSynchAppNotServed);
        ASSERT_EQ(engine.sink().reports.size(), 1);
        EXPECT_EQ(engine.sink().reports.front(), engineString(8010) + engineString(8035));
    }
    ASSERT_TRUE(machine.setString(kOrganizer6, u"Path"_qs, support::scratchPath(u"nothing"_qs)));
    OrgEngine engine(path);
    EXPECT_EQ(engine.open(), kSynchAppNotServed);
    ASSERT_EQ(engine.sink().reports.size(), 1);
    EXPECT_EQ(engine.sink().reports.front(), engineString(8036));
}

TEST(OrgEngineLibrary, RegistersItselfWithoutAMailClientValue)
{
    support::EngineUnderTest engine;
    engine.library = u"Vossa_Org50"_qs;
    engine.engineKey = u"ORG50"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.Org50.ISynchAppU"_qs;
    engine.writesMapiValue = false;
    support::checkRegistration(engine);
}

TEST(OrgLibraryErrors, AWriteThatGoesAheadLeavesNoErrorOfAnEarlierRefusalBehind)
{
    const QString path = createFile(u"error-code.or6"_qs);
    {
        OrgEngine engine(path);
        ASSERT_EQ(engine.open(), 0);
        ASSERT_EQ(engine.write(kContacts, kSynchAppAdd, contact({}, u"Older"_qs)), 0);
        engine.close();
    }
    using namespace organizer;
    auto loaded = COrgApiLibrary::load(organizerFolderOf({u"org6.exe"_qs}));
    ASSERT_TRUE(loaded);
    COrgApiLibrary& library = *loaded;
    ASSERT_TRUE(library
                    .bind({OrgFunction::Init, OrgFunction::FileOpen, OrgFunction::SectionOpen,
                           OrgFunction::RecordOpen, OrgFunction::FieldUpdate,
                           OrgFunction::RecordClose, OrgFunction::FileClose, OrgFunction::Term})
                    .isEmpty());
    library.bindOptional(OrgFunction::GetErrorCode);
    ASSERT_TRUE(library.has(OrgFunction::GetErrorCode));
    const auto errorCode = library.get<OrgFunction::GetErrorCode>();

    std::int32_t error = 0;
    const OrgHandle session =
        library.get<OrgFunction::Init>()(0, nullptr, 0, 0, nullptr, nullptr, nullptr, 0, &error);
    ASSERT_NE(session, 0);
    const QByteArray filename = path.toLocal8Bit();
    const OrgHandle file =
        library.get<OrgFunction::FileOpen>()(session, 0, filename.constData(), "", 0, 0);
    ASSERT_NE(file, 0);
    const OrgHandle section = library.get<OrgFunction::SectionOpen>()(file, "Address");
    const OrgHandle record = library.get<OrgFunction::RecordOpen>()(section, kFirstRecord);
    ASSERT_NE(record, 0);
    const auto update = [&](const char* text) {
        library.get<OrgFunction::FieldUpdate>()(record, 1, std::int32_t(std::strlen(text)), text);
    };

    setFault(u"full"_qs, path);
    update("Newer");
    EXPECT_EQ(errorCode(), kDiskFull);

    // Once the disk has room, the write goes ahead and the full disk is no longer the answer
    // of a later refusal for another reason.
    setFault(u"clear"_qs, path);
    update("Newer");
    EXPECT_EQ(errorCode(), 0);
    library.get<OrgFunction::FieldUpdate>()(record, 0, 5, "Other");
    EXPECT_NE(errorCode(), kDiskFull);

    library.get<OrgFunction::RecordClose>()(record);
    library.get<OrgFunction::FileClose>()(file);
    library.get<OrgFunction::Term>()(session);
}
