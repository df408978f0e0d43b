/*
 * Checks the dialog that shows, row by row, which notifications a phone supports over each of its
 * connections. A device is built with a chosen list of media, three rows appear for each
 * connection, and every answer passed to onCheckDone settles the current row and moves on to the
 * next. The answers come from the device's signal in the first test and by hand in the second. The
 * dialog gets only a QPointer, so the test keeps ownership of the device and declares it before
 * the dialog.
 */
#include "harvane/devices/connectioninfo.h"
#include "harvane/devices/device.h"
#include "harvane/dialogs/notifications/supportednotifications.h"
#include "harvane/dialogs/webupdate/rolllabel.h"
#include "phone/api/common.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace harvane;

namespace {

// Adds one connection for each medium, in the order given, and sets nothing but its medium. An
// empty list gives a device without connections. The caller owns the result.
std::unique_ptr<QellDevice> deviceWith(const support::VirtualPhone& phone,
                                       const QList<std::uint32_t>& media)
{
    auto device =
        std::make_unique<QellDevice>(phone.serial(), u"Virtual"_qs, u"V-1"_qs, u"Kavrel"_qs);
    QList<QellConnectionInfo> connections;
    for (const std::uint32_t kind : media) {
        QellConnectionInfo connection;
        connection.media = kind;
        connections.append(connection);
    }
    device->setConnections(connections);
    return device;
}

// A row's picture rolls while its timer runs, so an active timer marks the row whose answer is
// still awaited.
bool isRolling(const CRollLabel* image)
{
    return image->timer.isActive();
}

} // namespace

TEST(SupportedNotifications, OneConnectionNamesItAndFillsItsThreeRows)
{
    const support::VirtualPhone phone;
    const auto device = deviceWith(phone, {phone::kMediaUsb});
    SupportedNotifications dialog(nullptr, QPointer<QellDevice>(device.get()));
    EXPECT_EQ(dialog.serialNumber(), phone.serial());
    // With a single connection the sentence below names it, as in "[USB]", and the separate
    // heading stays hidden.
    EXPECT_TRUE(dialog.labelConnectionType->isHidden());
    EXPECT_EQ(dialog.labelCurrentlySelectedDevice->text(),
              u"The currently selected device Virtual connected via [USB] supports the following "
              "notification types:"_qs);
    ASSERT_EQ(dialog.statusRows().size(), 3);
    EXPECT_TRUE(isRolling(dialog.statusRows()[0]));

    // Each check that the device finishes settles one row. One connection has three rows, so
    // currentRow() reaches 3 when the last answer is in.
    QObject::connect(device.get(), &QellDevice::Sig_SupportChecked, &dialog,
                     &SupportedNotifications::onCheckDone);
    // The wait runs inside exec(). A failed EXPECT doesn't return, so the click still ends the
    // dialog when the answers stay away.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(support::waitUntil([&] { return dialog.currentRow() == 3; }));
        dialog.buttonAccept->click();
    });
    dialog.exec();
    for (const CRollLabel* image : dialog.statusRows()) {
        EXPECT_FALSE(isRolling(image));
        EXPECT_FALSE(image->pixmap().isNull());
    }
}

TEST(SupportedNotifications, UsbAndBluetoothFillSixRowsInTheOrderOfTheAnswers)
{
    const support::VirtualPhone phone;
    // Bluetooth is listed first on purpose: the heading checked below is still the USB one, so
    // that label does not follow the order of the list.
    const auto device = deviceWith(phone, {phone::kMediaBluetooth, phone::kMediaUsb});
    SupportedNotifications dialog(nullptr, QPointer<QellDevice>(device.get()));
    EXPECT_EQ(dialog.labelConnectionType->text(), u"With USB cable connection:"_qs);
    EXPECT_TRUE(dialog.labelCurrentlySelectedDevice->text().startsWith(
        u"The currently selected device Virtual supports"_qs));
    // The second heading is looked up by its text among the labels of the content frame.
    const QList<QLabel*> labels = dialog.contentFrame->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == u"With Bluetooth cable connection:"_qs;
    }));
    const QList<CRollLabel*>& rows = dialog.statusRows();
    ASSERT_EQ(rows.size(), 6);

    // One answer stops the first row and leaves the second rolling.
    dialog.onCheckDone(true);
    EXPECT_FALSE(isRolling(rows[0]));
    EXPECT_TRUE(isRolling(rows[1]));
    // The loop's number is also the row that it answers: rows 1, 3 and 5 get false, rows 2 and 4
    // get true.
    for (int answer = 1; answer < 6; ++answer)
        dialog.onCheckDone(answer % 2 == 0);
    // A seventh answer finds no row left and has to change nothing: currentRow() stays at 6, one
    // past the last index.
    dialog.onCheckDone(true);
    EXPECT_EQ(dialog.currentRow(), 6);
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), isRolling));
    // Row 1 was answered false and row 2 true, so their pictures must differ. Copies of one pixmap
    // share a cache key, which makes the key enough to compare.
    EXPECT_EQ(rows[1]->pixmap().cacheKey() == rows[2]->pixmap().cacheKey(), false);
}

TEST(SupportedNotifications, WithoutAnAnsweringConnectionOnlyTheNoteShows)
{
    const support::VirtualPhone phone;
    const auto device = deviceWith(phone, {});
    SupportedNotifications dialog(nullptr, QPointer<QellDevice>(device.get()));
    // isVisible() is true only for a widget whose parents are shown too, so the checks below need
    // the dialog on screen.
    dialog.show();
    EXPECT_TRUE(dialog.statusRows().isEmpty());
    EXPECT_FALSE(dialog.labelNForCalls->isVisible());
    const QList<QLabel*> labels = dialog.contentFrame->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->isVisible() && label->text().startsWith(u"If you have several devices"_qs);
    }));

    // A null device is allowed and yields an empty serial number.
    SupportedNotifications empty(nullptr, nullptr);
    EXPECT_TRUE(empty.serialNumber().isEmpty());
}
