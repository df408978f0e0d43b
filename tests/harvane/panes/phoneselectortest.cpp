#include "../phone/phonefixture.h"

#include "harvane/base/constants.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/devices/phonedelays.h"
#include "harvane/dialogs/busy/busybar.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/phonepane/memorylevelcheckerthread.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/widgets/wordwrapbutton.h"
#include "phone/api/codes.h"
#include "platform/abandonedthread.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/volumes.h"

#include "support/files.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/threadspy.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrl>

using namespace harvane;
using support::waitUntil;

namespace {

/// The events that the statistics library keeps.
QJsonArray keptEvents()
{
    QFile events(platform::knownFolder(platform::Folder::AppData) + u"/Pormica/events.json"_qs);
    if (!events.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(events.readAll()).array();
}

/// The values of a kept event by their names, each with its group.
QMap<QString, QString> valuesOf(const QJsonObject& event)
{
    QMap<QString, QString> values;
    for (const QJsonValue value : event[u"values"].toArray()) {
        EXPECT_EQ(value[u"group"], event[u"group"]);
        EXPECT_EQ(value[u"type"], u"string"_qs);
        values.insert(value[u"name"].toString(), value[u"value"].toString());
    }
    return values;
}

QString selectedPhone()
{
    return platform::Registry::user()
        .string(QLatin1String(kPortmootKey), u"selectedPhone"_qs)
        .value_or(u"<none>"_qs);
}

class PhonePane : public test::PhoneFixture
{
protected:
    PhonePane() { pane->initialize(); }

    bool hasEntry(const QString& serial) const
    {
        for (int i = 0; i < pane->phoneSelector->count(); ++i)
            if (pane->phoneSelector->itemData(i).toList().value(0).toString() == serial)
                return true;
        return false;
    }

    std::unique_ptr<QellPhoneSelector> pane = std::make_unique<QellPhoneSelector>();
};

} // namespace

TEST_F(PhonePane, ListsThePhonesAndPublishesTheSelectedOne)
{
    support::VirtualPhone first({"--name", "Ada's phone"});
    ASSERT_TRUE(waitUntil([&] { return hasEntry(first.serial()); }));
    EXPECT_TRUE(waitUntil([&] { return selectedPhone() == first.serial(); }));
    EXPECT_EQ(pane->selectedSerial(), first.serial());
    EXPECT_EQ(pane->phoneSelector->itemData(0, Qt::ToolTipRole).toString(), u"Ada's phone"_qs);
    EXPECT_TRUE(pane->connectMobileButton->isHidden());
    EXPECT_TRUE(pane->phoneSelector->isEnabled());
    EXPECT_EQ(pane->selectedFriendlyName(), u"Ada's phone"_qs);

    support::VirtualPhone second({"--name", "Ada's phone"});
    ASSERT_TRUE(waitUntil([&] { return hasEntry(second.serial()); }));
    EXPECT_EQ(pane->phoneSelector->count(), 2);
    EXPECT_EQ(pane->phoneSelector->view()->maximumHeight(), 40);
    EXPECT_EQ(selectedPhone(), first.serial());

    // Of two phones of one name, a rename reaches only the renamed one's entry; the tool tips
    // hold the whole names.
    const auto nameOf = [&](const QString& serial) {
        for (int i = 0; i < pane->phoneSelector->count(); ++i)
            if (pane->phoneSelector->itemData(i).toList().value(0).toString() == serial)
                return pane->phoneSelector->itemData(i, Qt::ToolTipRole).toString();
        return QString();
    };
    second.set({"name", "Bob's phone"});
    EXPECT_TRUE(waitUntil([&] { return nameOf(second.serial()) == u"Bob's phone"_qs; }));
    EXPECT_EQ(nameOf(first.serial()), u"Ada's phone"_qs);
}

/// Once the user has accepted the update of the phone's support, the launcher does not ask again
/// while the installation runs, though a check of the phone meanwhile still finds it outdated.
TEST_F(PhonePane, AnAcceptedSupportUpdateIsNotAskedForAgainWhileItIsInstalled)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitUntil([&] { return pane->selectedSerial() == phone.serial(); }));
    phone.set({"service", "Messages", "outdated"});
    phone.fault({"slow", "1000", "--function", "SARVInstallDeviceService"});
    pane->show();
    int questions = 0;
    support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
        ++questions;
        box.buttonYes->click();
    });
    // A question asked again is declined; the busy box that may show meanwhile is closed.
    for (int further = 0; further < 3; ++further) {
        support::whenModal([&](QDialog& dialog) {
            if (auto* box = qobject_cast<QellMessageBox*>(&dialog)) {
                ++questions;
                box->buttonNo->click();
            } else {
                dialog.reject();
            }
        });
    }

    pane->doSupportNeeded(true, phone.serial());
    ASSERT_EQ(questions, 1);
    // The next check of the phone, such as the one after each memory update.
    pane->doSupportNeeded(true, phone.serial());
    EXPECT_EQ(questions, 1) << "asked again while the accepted installation runs";
}

/// The busy box stands for the installation until its outcome is told: a memory update meanwhile,
/// such as the one a second after the window shows, leaves it on the screen.
TEST_F(PhonePane, TheBusyBoxOfASupportInstallationOutlastsAMemoryUpdate)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitUntil([&] { return pane->selectedSerial() == phone.serial(); }));
    phone.set({"service", "Messages", "outdated"});
    // The installation waits until the box has been looked at.
    phone.fault({"hang", "--function", "SARVInstallDeviceService"});
    pane->show();
    support::whenModal<QellMessageBox>([](QellMessageBox& box) { box.buttonYes->click(); });
    bool looked = false;
    bool kept = false;
    support::whenModal<QellBusyBar>([&](QellBusyBar& box) {
        const QPointer<QellBusyBar> shown = &box;
        pane->updateMobileMemory();
        support::processPendingEvents();
        kept = shown && shown->isVisible() && pane->busyDialog() == shown;
        looked = true;
        phone.clearFaults();
        if (shown)
            shown->reject();
    });

    pane->doSupportNeeded(true, phone.serial());
    ASSERT_TRUE(waitUntil([&] { return looked; })) << "no busy box";
    EXPECT_TRUE(kept) << "the busy box went while the installation ran";
}

TEST_F(PhonePane, ClosingThePaneEmptiesTheSelectedPhone)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    pane.reset();
    EXPECT_EQ(selectedPhone(), QString());
}

TEST_F(PhonePane, TheNextRunSelectsThePhoneThatTheUserChose)
{
    support::VirtualPhone first;
    support::VirtualPhone second;
    ASSERT_TRUE(waitUntil([&] { return hasEntry(first.serial()) && hasEntry(second.serial()); }));
    ASSERT_EQ(pane->selectedSerial(), first.serial());
    const int chosen = pane->phoneSelector->findData(QVariantList{second.serial(), QString()});
    ASSERT_GE(chosen, 0);
    pane->phoneSelector->setCurrentIndex(chosen);
    emit pane->phoneSelector->activated(chosen);

    pane = std::make_unique<QellPhoneSelector>();
    pane->initialize();
    ASSERT_TRUE(waitUntil([&] { return hasEntry(first.serial()) && hasEntry(second.serial()); }));
    EXPECT_TRUE(waitUntil([&] { return pane->selectedSerial() == second.serial(); }));
    EXPECT_EQ(selectedPhone(), second.serial());
}

TEST_F(PhonePane, AnEditedNameGoesToThePhoneAndARefusedOneIsUndone)
{
    support::VirtualPhone phone({"--name", "Old"});
    ASSERT_TRUE(waitUntil([&] { return hasEntry(phone.serial()); }));
    pane->phoneSelector->setItemText(0, u"New"_qs);
    pane->comboBoxItemChanged(0, u"Old"_qs, u"New"_qs);
    EXPECT_TRUE(waitUntil([&] {
        const QPointer<QellDevice> device = pane->deviceManagement()->getDevice(phone.serial());
        return device && device->friendlyName() == u"New"_qs;
    }));
    EXPECT_TRUE(waitUntil([&] { return pane->phoneSelector->itemText(0) == u"New"_qs; }));
    // The desktop shows the phone's memory under its new name.
    const QDir volumes(platform::volumesFolder());
    EXPECT_TRUE(QFileInfo(volumes.filePath(u"New"_qs)).isDir());
    EXPECT_FALSE(QFileInfo::exists(volumes.filePath(u"Old"_qs)));

    phone.failCall(u"SARVRenameFriendlyName"_qs, std::int32_t(0x80100010));
    pane->phoneSelector->setItemText(0, u"Refused"_qs);
    pane->comboBoxItemChanged(0, u"New"_qs, u"Refused"_qs);
    EXPECT_TRUE(waitUntil([&] { return pane->phoneSelector->itemText(0) == u"New"_qs; }));
    EXPECT_EQ(pane->phoneSelector->itemData(0, Qt::ToolTipRole).toString(), u"New"_qs);
}

TEST_F(PhonePane, TheMemoryGaugeListsAndSumsThePhonesMemories)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitUntil([&] { return pane->currentSerial() == phone.serial(); }));
    pane->updateMobileMemory();
    ASSERT_TRUE(waitUntil([&] { return !pane->memoryProgress->isHidden(); }));
    const QString table = pane->memoryProgress->toolTip();

    // Each memory's total and free megabytes, as the table shows them.
    const QRegularExpression row(
        u"<TR><TD>(?:Phone memory|Memory card) \\((.+?)\\) <TD ALIGN='right'>(\\d+) MB"
        u"<TR><TD>Free memory <TD ALIGN='right'>(\\d+) MB"_qs);
    QStringList drives;
    qint64 total = 0;
    qint64 free = 0;
    for (const QRegularExpressionMatch& match : row.globalMatch(table)) {
        drives.append(match.captured(1));
        total += match.captured(2).toLongLong();
        free += match.captured(3).toLongLong();
    }
    QStringList dumped;
    for (const QJsonValue& memory : phone.dump(u"memories"_qs))
        dumped.append(memory.toObject().value(u"drive"_qs).toString());
    EXPECT_EQ(drives, dumped) << table.toStdString();
    EXPECT_TRUE(table.contains(u"Phone memory (C:)"_qs));
    EXPECT_TRUE(table.contains(u"Memory card (E:)"_qs));
    ASSERT_GT(total, 0);
    EXPECT_TRUE(table.startsWith(u"<TABLE><TR><TD>Total memory <TD ALIGN='right'>%1 MB"
                                 u"<TR><TD>Total free memory <TD ALIGN='right'>%2 MB"_qs.arg(total)
                                     .arg(free)))
        << table.toStdString();
    EXPECT_NEAR(pane->memoryProgress->value(), 100.0 - 100.0 * double(free) / double(total), 1.0);
}

namespace {

using MemoryReading = test::PhoneFixture;

/// A reading whose phone answers busy once it has listed its memories waits for the phone, but
/// only until it is asked to stop.
TEST_F(MemoryReading, AReadingThatWaitsForABusyPhoneEndsWhenAskedTo)
{
    support::VirtualPhone phone;
    phoneDelays().busyMemoryRetry = 3'600'000;
    // The first opening lists the memories, the second would measure the first of them.
    phone.failCall(u"SARVOpenFS"_qs, std::int32_t(phone::ESARV_CONNECTION_BUSY), 2);
    MemoryLevelCheckerThread reading;
    reading.setParameters(phone.serial(), u"%1"_qs, u"%1"_qs, u"%1 %2 %3"_qs, u"%1 %2"_qs,
                          u"%1 %2"_qs, u"%1"_qs, false);
    support::ThreadSpy reported(&reading, &MemoryLevelCheckerThread::Sig_memValues);
    reading.start();
    reading.requestInterruption();
    EXPECT_TRUE(reading.wait(60'000));
    support::processPendingEvents();
    EXPECT_TRUE(reported.isEmpty());
}

} // namespace

/// The end of the pane does not wait for an update check that hangs in the phone's answer: the
/// check is left to end by itself, with no report.
TEST_F(PhonePane, ItsEndDoesNotWaitForAHangingUpdateCheck)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitUntil([&] { return pane->selectedSerial() == phone.serial(); }));
    phone.fault({u"hang"_qs, u"--function"_qs, u"SARVGetDeviceInfo"_qs});
    pane->startTrelwinCheck();
    ASSERT_TRUE(waitUntil([&] {
        return settings->values(QLatin1String(kWebUpdate), QLatin1String(kCheckPhoneSoftware))
               == u"0"_qs;
    }));

    QElapsedTimer ending;
    ending.start();
    pane.reset();
    EXPECT_LT(ending.elapsed(), 5000);

    phone.clearFaults();
    platform::joinAbandonedThreads();
}

/// A dropped text goes into the memory card's folder for other files, which the pane makes on the
/// phone's first drop, and the drop's summary is shown once it is there.
TEST_F(PhonePane, ADroppedFileGoesToThePhonesFolderForOtherFiles)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitUntil([&] { return pane->currentSerial() == phone.serial(); }));
    const QString section = u"Imei_"_qs + phone.serial();
    ASSERT_TRUE(
        waitUntil([&] { return !settings->values(section, u"MusicLocation"_qs).isEmpty(); }));

    const QString dropped = QDir(folder.path()).filePath(u"notes.txt"_qs);
    QFile file(dropped);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("dropped text");
    file.close();

    bool summarised = false;
    support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
        summarised = true;
        box.buttonAccept->click();
    });
    pane->filesDropped({QUrl::fromLocalFile(dropped)});
    ASSERT_TRUE(waitUntil([&] { return summarised; }));
    EXPECT_EQ(settings->values(section, u"FileLocation"_qs), u"E:\\Others\\"_qs);
    EXPECT_EQ(phone.fileContents(u"E:\\Others\\notes.txt"_qs), "dropped text");
    EXPECT_TRUE(QFile::exists(dropped));
    EXPECT_TRUE(waitUntil([&] { return pane->asyncManager().operationCount() == 0; }));
}

/// A drop on a phone in a USB mode without phone services switches the mode and asks for the
/// drop again; the files stay where they are until then.
TEST_F(PhonePane, ADropOnAPhoneInTheWrongUsbModeSwitchesItFirst)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitUntil([&] { return hasEntry(phone.serial()); }));
    phone.set({"usb-mode", "3"});
    ASSERT_TRUE(waitUntil([&] { return hasEntry(QString()); }));
    for (int i = 0; i < pane->phoneSelector->count(); ++i)
        if (pane->phoneSelector->itemData(i).toList().value(0).toString().isEmpty())
            pane->phoneSelector->setCurrentIndex(i);
    ASSERT_TRUE(pane->currentSerial().isEmpty());
    ASSERT_FALSE(pane->wrongModePid().isEmpty());

    QString asked;
    support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->text().contains(u"mode"_qs))
                asked = label->text();
        box.buttonAccept->click();
    });
    pane->filesDropped({QUrl::fromLocalFile(QDir(folder.path()).filePath(u"a.txt"_qs))});
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    EXPECT_TRUE(asked.contains(u"Phone connection mode changed"_qs)) << asked.toStdString();
    EXPECT_TRUE(
        waitUntil([&] { return bool(pane->deviceManagement()->getDevice(phone.serial())); }));
    EXPECT_EQ(pane->asyncManager().operationCount(), 0);
}

/// Each phone that comes is one connection event, numbered from 0 in the launcher's run.
TEST_F(PhonePane, EachConnectionIsCountedInTheStatistics)
{
    settings->setValue(u"Pormica"_qs, u"EnablePormica"_qs, u"1"_qs);
    support::VirtualPhone first;
    ASSERT_TRUE(waitUntil([&] { return hasEntry(first.serial()); }));
    support::VirtualPhone second;
    ASSERT_TRUE(waitUntil([&] { return keptEvents().size() == 2; }));

    const QJsonArray events = keptEvents();
    const QString serials[] = {first.serial(), second.serial()};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject event = events.at(i).toObject();
        EXPECT_EQ(event[u"event"], u"DeviceConnect"_qs);
        EXPECT_EQ(event[u"group"], u"dc%1"_qs.arg(i));
        const QMap<QString, QString> values = valuesOf(event);
        EXPECT_EQ(values.keys(), (QStringList{u"ConnectionType"_qs, u"IMEI"_qs, u"TimeStamp"_qs}));
        EXPECT_EQ(values[u"IMEI"_qs], serials[i]);
        EXPECT_EQ(values[u"ConnectionType"_qs], u"USB"_qs);
        EXPECT_TRUE(QRegularExpression(u"^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d$"_qs)
                        .match(values[u"TimeStamp"_qs])
                        .hasMatch())
            << values[u"TimeStamp"_qs].toStdString();
    }
}

/// A newly seen phone's folders come from the folders that it names, but for those stored with
/// their drive and a stock folder for applications; a stored music folder keeps them all.
TEST_F(PhonePane, ANewPhonesFoldersAreFilledInFromThoseItNames)
{
    struct Case
    {
        QStringList stored;   ///< Music, video, applications, other files.
        QStringList expected; ///< The same after the phone came.
    };
    const Case cases[] = {
        {{{}, {}, {}, {}},
         {u"C:\\Data\\Music\\"_qs, u"C:\\Data\\Videos\\"_qs, u"C:\\Data\\Installs\\"_qs,
          u"C:\\Data\\Other\\"_qs}},
        {{{}, u"E:\\Clips\\"_qs, u"stock\\Games"_qs, u"Mine"_qs},
         {u"C:\\Data\\Music\\"_qs, u"E:\\Clips\\"_qs, u"stock\\Games"_qs, u"C:\\Data\\Other\\"_qs}},
        {{u"Songs"_qs, {}, u"Apps"_qs, {}}, {u"Songs"_qs, {}, u"Apps"_qs, {}}},
    };
    const QString keys[] = {u"MusicLocation"_qs, u"VideoLocation"_qs, u"ApplicationLocation"_qs,
                            u"FileLocation"_qs};
    int round = 0;
    for (const Case& each : cases) {
        const QString serial = u"35000000000000%1"_qs.arg(++round);
        const QString section = u"Imei_"_qs + serial;
        for (int i = 0; i < 4; ++i)
            settings->setValue(section, keys[i], each.stored.at(i));
        const support::VirtualPhone phone(serial, {});
        ASSERT_TRUE(waitUntil([&] { return hasEntry(serial); }));
        // The worker answers in turn: this comes after the phone's folders.
        bool answered = false;
        pane->deviceManagement()->inWorker(
            pane.get(), [] { return true; }, [&](bool) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(settings->values(section, keys[i]), each.expected.at(i))
                << keys[i].toStdString() << " of case " << round;

        // As the settings dialog asks when it opens: the section stays one.
        bool written = false;
        pane->updatePhoneLocations([&] { written = true; });
        ASSERT_TRUE(waitUntil([&] { return written; }));
        const QByteArray file = support::readFile(QDir(folder.path()).filePath(u"Settings.xml"_qs));
        EXPECT_EQ(file.count(("<" + section + " ").toUtf8()), 1) << file.toStdString();
    }
}
