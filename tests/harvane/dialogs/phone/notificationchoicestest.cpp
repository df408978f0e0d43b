// The settings' notification choices reach each phone's threads, against a phone that device
// management lists.

#include "../../phone/phonefixture.h"

#include "harvane/devices/devicemanagement.h"
#include "harvane/dialogs/settings/settingsdialog.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace harvane;
using support::waitUntil;

namespace {

// Members are built in the order phone, management, device and destroyed in reverse, so the phone
// exists before management looks for it and is still there when management goes. `settings` comes
// from the base fixture.
class NotificationChoices : public test::PhoneFixture
{
protected:
    NotificationChoices()
    {
        EXPECT_TRUE(management.initialize({}));
        EXPECT_TRUE(waitUntil([&] { return bool(management.getDevice(phone.serial())); }));
        // A constructor can't use ASSERT, so a phone that was not found in time leaves `device`
        // null, and the test body has to check it first.
        device = management.getDevice(phone.serial());
    }

    // Counts the entries of the phone's handle dump whose kind matches; each comparison adds 0 or
    // 1.
    int openHandles(const QString& kind) const
    {
        int count = 0;
        for (const QJsonValue handle : phone.dump(u"handles"_qs))
            count += handle[u"kind"_qs].toString() == kind;
        return count;
    }

    support::VirtualPhone phone;
    QellDeviceManagement management;
    QPointer<QellDevice> device;
};

} // namespace

TEST_F(NotificationChoices, WithoutCallNotificationsARingIsNotAnnouncedAndMessagesStillAre)
{
    ASSERT_TRUE(device);
    // The later wait for 0 proves something only if the call handle was open before the dialog
    // changed the choice.
    ASSERT_TRUE(waitUntil([&] { return openHandles(u"calls"_qs) == 1; }));
    QellSettingsDialog dialog(nullptr);
    dialog.addMobiles(management.devices());
    // The click has to wait for the event loop that exec() starts; exec() would block for good if
    // nothing closed the dialog from inside.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.ui.notifyCallCheckbox->setChecked(false);
        dialog.uiButtons.buttonAccept->click();
    });
    dialog.exec();
    EXPECT_EQ(settings->values(u"Notifications"_qs, u"NotifyCall"_qs), u"0"_qs);
    EXPECT_EQ(settings->values(u"Notifications"_qs, u"NotifySMS"_qs), u"1"_qs);

    // The call thread lets its notification go; the messages thread keeps reading.
    EXPECT_TRUE(waitUntil([&] { return openHandles(u"calls"_qs) == 0; }));
    // The spies start after the call handle is gone, so they record only what the ring and the
    // message below cause.
    QSignalSpy calls(&management, &QellDeviceManagement::Sig_incommingCall);
    QSignalSpy messages(device.data(), &QellDevice::updateMessages);
    phone.run(u"ring"_qs, {u"--from"_qs, u"0015550100"_qs});
    // The message follows the ring and serves as its marker: once it has arrived, an empty call
    // spy means that the ring was passed over, not that the test looked too early.
    phone.deliver(u"0015550100"_qs, u"news"_qs);
    EXPECT_TRUE(waitUntil([&] {
        return !messages.isEmpty() && device->messages() && device->messages()->size() == 1;
    }));
    EXPECT_TRUE(calls.isEmpty());
}
