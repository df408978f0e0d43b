/*
 * Drives the device service with virtual phones and checks what its listeners hear, what the
 * window title says and how the phone selector behaves. Phones come and go asynchronously, so the
 * tests wait for a recorded call or a count before they look. SelectDevice with 0 opens the
 * selector and returns only when that has closed, so the steps on the selector are queued on a
 * timer beforehand and run meanwhile. Each such test must close the selector on its own, whatever
 * its checks found, or the call would not return.
 */
#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/deviceservice/csdwrapper.h"
#include "ostrel/deviceservice/titlebarhelper.h"
#include "ostrel/skin/skinmessages.h"
#include "phone/api/codes.h"
#include "phone/info/csdconfigurationprovider.h"
#include "phone/info/deviceentries.h"

#include "support/phone/virtualphone.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

using ostrel::CCSDWrapper;
using support::VirtualPhone;
using support::waitUntil;

constexpr int kSelectButton = 2001;
constexpr int kCloseButton = 2003;
constexpr int kHelpButton = 2007;

/// What the service told, in order.
class Recorder : public ostrel::CCSDWrapperListener
{
public:
    void OnDeviceAttached(const QString& serial, const QString& model, const QString& name,
                          const QString&, const QString&) override
    {
        calls.append(u"attached "_qs + serial);
        lastModel = model;
        lastName = name;
    }
    void OnUnsupportedDeviceAttached() override { calls.append(u"unsupported"_qs); }
    void OnDeviceDetached(const QString& serial) override
    {
        calls.append(u"detached "_qs + serial);
    }

    // Matches by the start of the call, so a prefix alone counts the calls for whichever phone,
    // and "attached" doesn't count "detached".
    int count(const QString& prefix) const
    {
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const QString& call) { return call.startsWith(prefix); }));
    }

    QStringList calls;
    QString lastModel;
    QString lastName;
};

// Fixture with a shown top-level window, the service and a recorder. Binding is left to the tests,
// since some need phones plugged in before it and others after.
class DeviceService : public ostreltest::SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        window.setWindowTitle(u"Image import"_qs);
        window.resize(300, 200);
        window.show();
        service.AddListener(&recorder);
        service.SetSelectionMode(2);
        service.SetSupportedDevices(u"Harvane"_qs);
    }
    void TearDown() override
    {
        // The recorder is declared after the service and so destroyed first. It has to be taken
        // off the service here, or the service would be left with a listener that is gone.
        service.Terminate();
        service.RemoveListener(&recorder);
        SkinTest::TearDown();
    }

    // The selector is recognised as the visible top-level window that holds a tree. Null means
    // that none is open, which the tests use both to wait for it and to see it gone.
    static QWidget* selectorWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->findChild<QTreeWidget*>())
                return widget;
        return nullptr;
    }
    // Buttons are told apart by control id, so the lookup does not depend on their captions.
    static QPushButton* button(QWidget* selector, int id)
    {
        for (QPushButton* candidate : selector->findChildren<QPushButton*>())
            if (int(ostrel::controlId(candidate)) == id)
                return candidate;
        return nullptr;
    }
    /// The rows' names and whether each is greyed as unsupported.
    static QList<std::pair<QString, bool>> rows(QWidget* selector)
    {
        const auto* list = selector->findChild<QTreeWidget*>();
        // Support is read from the colour of the name in column 1, compared with the theme's own
        // grey, since that is what the user gets to see.
        const QColor grey = colour(30605);
        QList<std::pair<QString, bool>> result;
        for (int index = 0; index < list->topLevelItemCount(); ++index) {
            const QTreeWidgetItem* row = list->topLevelItem(index);
            result.append({row->text(1), row->foreground(1).color() == grey});
        }
        return result;
    }
    /// What the Device column says of each row.
    static QStringList devices(QWidget* selector)
    {
        const auto* list = selector->findChild<QTreeWidget*>();
        QStringList result;
        for (int index = 0; index < list->topLevelItemCount(); ++index)
            result.append(list->topLevelItem(index)->text(2));
        return result;
    }
    static QColor colour(std::uint32_t id)
    {
        const ostrel::COLORREF value = HarvaneLoadColor(nullptr, id);
        // A COLORREF keeps red in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue
        // 0x33. The shift binds tighter than the mask, so no brackets are needed.
        return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
    }

    QWidget window;
    CCSDWrapper service;
    Recorder recorder;
};

TEST_F(DeviceService, RefusesWindowsItCannotBindTo)
{
    EXPECT_EQ(service.Initialize(nullptr), ostrel::kCsdInvalidArgument);
    QWidget child(&window);
    // A child widget is refused with another code than null: the service binds to top-level
    // windows only.
    EXPECT_EQ(service.Initialize(&child), ostrel::kCsdFailed);
    EXPECT_EQ(service.SelectDevice(1), ostrel::kCsdNotBound);

    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    // A bound service can't be bound again, and a window that has a service takes no second one.
    EXPECT_EQ(service.Initialize(&window), ostrel::kCsdFailed);
    CCSDWrapper second;
    EXPECT_EQ(second.Initialize(&window), ostrel::kCsdFailed);
}

TEST_F(DeviceService, TheTitleBarFollowsTheOneSupportedPhone)
{
    ostrel::CTitleBarHelper title;
    ASSERT_EQ(title.SetWindow(&window), 1);
    title.SetApplicationName(u"Image import"_qs, 1);
    const QString noPhone = Ostrel_LoadString(34);
    // The title already says that there is no phone, although the service isn't bound yet.
    EXPECT_EQ(window.windowTitle(), u"Image import - "_qs + noPhone);
    service.AddListener(&title);

    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    // Plugged in after binding, so the phone reaches the service as a change and not through the
    // first listing.
    const VirtualPhone phone({u"--name"_qs, u"Anna's phone"_qs, u"--model"_qs, u"KV-500"_qs});
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"attached"_qs) == 1; }));
    EXPECT_EQ(recorder.calls, QStringList{u"attached "_qs + phone.serial()});
    EXPECT_EQ(recorder.lastModel, u"KV-500"_qs);
    EXPECT_EQ(window.windowTitle(), u"Image import - Connected to Anna's phone"_qs);
    EXPECT_EQ(service.GetSupportedDeviceCount(), 1);

    phone.unplug();
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"detached"_qs) == 1; }));
    EXPECT_EQ(recorder.calls.last(), u"detached "_qs + phone.serial());
    EXPECT_EQ(window.windowTitle(), u"Image import - "_qs + noPhone);
    // The title helper is a local and ends before TearDown, so it must leave the service here.
    service.RemoveListener(&title);
}

TEST_F(DeviceService, AnUnsupportedPhoneAloneIsToldAsSuch)
{
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    const VirtualPhone phone({u"--model"_qs, u"XP-1"_qs});
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"unsupported"_qs) == 1; }));
    // A phone of an unsupported model brings a call of its own and never counts as attached.
    EXPECT_EQ(recorder.count(u"attached"_qs), 0);
    EXPECT_EQ(service.GetSupportedDeviceCount(), 0);
    EXPECT_EQ(service.SelectDevice(1), ostrel::kCsdNotSupported);
}

TEST_F(DeviceService, APhoneInTheWrongUsbModeDoesNotHideTheUsableOne)
{
    // The model is a supported one; only the USB mode rules the phone out. Its name puts it ahead
    // of the usable phone, so taking simply the first in the list would pick the wrong one.
    const VirtualPhone wrongMode({u"--name"_qs, u"Aa wrong mode"_qs, u"--model"_qs, u"KV-40"_qs});
    wrongMode.set({u"usb-mode"_qs, u"3"_qs});
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    const VirtualPhone usable({u"--name"_qs, u"Zz usable"_qs, u"--model"_qs, u"KV-500"_qs});
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"attached"_qs) == 1; }))
        << recorder.calls.join(u", "_qs).toStdString();
    EXPECT_EQ(recorder.calls.last(), u"attached "_qs + usable.serial());
    EXPECT_EQ(recorder.lastName, u"Zz usable"_qs);
    // The phone in the wrong mode is left out of the supported count too.
    EXPECT_EQ(service.GetSupportedDeviceCount(), 1);
}

TEST_F(DeviceService, TheSelectorOffersOnlySupportedPhones)
{
    const VirtualPhone anna({u"--name"_qs, u"Anna"_qs, u"--model"_qs, u"KV-500"_qs});
    const VirtualPhone bo({u"--name"_qs, u"Bo"_qs, u"--model"_qs, u"KV-40"_qs});
    const VirtualPhone other({u"--name"_qs, u"Cleo"_qs, u"--model"_qs, u"XP-1"_qs});
    // Bo is chosen before the service starts. Anna comes first by name, so an attached call for Bo
    // shows that the stored choice was followed.
    bo.select();
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    ASSERT_TRUE(waitUntil([&] { return service.GetDeviceCount() >= 3; }));
    // Two supported phones: the registry's choice becomes current without the user.
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"attached"_qs) == 1; }))
        << recorder.calls.join(u", "_qs).toStdString();
    EXPECT_EQ(recorder.calls.last(), u"attached "_qs + bo.serial());
    EXPECT_EQ(service.GetSupportedDeviceCount(), 2);

    // A failed ASSERT in a lambda leaves only that lambda, and one that never ran fails nothing.
    // The flag is set at the very end, so the test can tell that the look was completed.
    bool looked = false;
    const auto look = [&](QWidget* selector) {
        ASSERT_TRUE(waitUntil([&] { return rows(selector).size() == 3; }));
        const QList<std::pair<QString, bool>> listed{
            {u"Anna"_qs, false}, {u"Bo"_qs, false}, {u"Cleo"_qs, true}};
        EXPECT_EQ(rows(selector), listed);
        EXPECT_EQ(devices(selector), (QStringList{u"KV-500"_qs, u"KV-40"_qs, u"XP-1"_qs}));
        auto* list = selector->findChild<QTreeWidget*>();
        ASSERT_FALSE(list->selectedItems().isEmpty());
        EXPECT_EQ(list->selectedItems().first()->text(1), u"Bo"_qs);
        EXPECT_TRUE(button(selector, kSelectButton)->isEnabled());
        support::screenshot(*selector, u"phone-selector"_qs);

        // Row 2 is Cleo, the unsupported phone. It can be made the current row, but the Select
        // button goes grey with it.
        list->setCurrentItem(list->topLevelItem(2));
        EXPECT_FALSE(button(selector, kSelectButton)->isEnabled());

        // A phone going while the selector is open leaves the unsupported one grey.
        anna.unplug();
        // The removal arrives while the selector is open, so the list has to shrink by itself.
        // Cleo moves up to row 1 and must take the grey along.
        ASSERT_TRUE(waitUntil([&] { return rows(selector).size() == 2; }));
        const QList<std::pair<QString, bool>> left{{u"Bo"_qs, false}, {u"Cleo"_qs, true}};
        EXPECT_EQ(rows(selector), left);

        // Tab goes from Close to Help and from Help back to the list.
        button(selector, kCloseButton)->setFocus();
        // The focus is awaited before a key is sent, because the key goes to whichever widget has
        // it.
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), button(selector, kHelpButton));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), list);
        looked = true;
    };
    // Queued before SelectDevice is called, because that call blocks. The timer fires in the event
    // loop that runs while the selector is open.
    QTimer::singleShot(0, [&] {
        QWidget* selector = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (selector = selectorWindow()) != nullptr; }));
        // Closed whatever the look found, so that the selection returns.
        look(selector);
        QTest::mouseClick(button(selector, kCloseButton), Qt::LeftButton);
    });
    EXPECT_EQ(service.SelectDevice(0), ostrel::kCsdNoneSelected);
    EXPECT_TRUE(looked);
    // Closing without a choice leaves Bo current and tells the listeners nothing new.
    EXPECT_EQ(recorder.count(u"attached"_qs), 1);
    // The main window must be usable again once the selector is gone.
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(DeviceService, TheSelectorGreysAPhoneInTheWrongUsbMode)
{
    const VirtualPhone wrongMode({u"--name"_qs, u"Aa wrong mode"_qs, u"--model"_qs, u"KV-40"_qs});
    wrongMode.set({u"usb-mode"_qs, u"3"_qs});
    const VirtualPhone usable({u"--name"_qs, u"Zz usable"_qs, u"--model"_qs, u"KV-500"_qs});
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"attached"_qs) == 1; }));

    bool looked = false;
    QTimer::singleShot(0, [&] {
        QWidget* selector = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (selector = selectorWindow()) != nullptr; }));
        // The checks sit in a lambda called on the spot, so that a failed ASSERT leaves only them
        // and the click that closes the selector still happens.
        [&] {
            ASSERT_TRUE(waitUntil([&] { return rows(selector).size() == 2; }));
            // Its model is supported, but the phone cannot be used as it is connected.
            const QList<std::pair<QString, bool>> listed{{u"Aa wrong mode"_qs, true},
                                                         {u"Zz usable"_qs, false}};
            EXPECT_EQ(rows(selector), listed);
            auto* list = selector->findChild<QTreeWidget*>();
            ASSERT_FALSE(list->selectedItems().isEmpty());
            EXPECT_EQ(list->selectedItems().first()->text(1), u"Zz usable"_qs);
            EXPECT_TRUE(button(selector, kSelectButton)->isEnabled());
            support::screenshot(*selector, u"phone-selector-wrong-usb-mode"_qs);
            // Going to the greyed row and back shows that the Select button follows the current
            // row both ways. It ends on the usable phone, which the click below then chooses.
            list->setCurrentItem(list->topLevelItem(0));
            EXPECT_FALSE(button(selector, kSelectButton)->isEnabled());
            list->setCurrentItem(list->topLevelItem(1));
            EXPECT_TRUE(button(selector, kSelectButton)->isEnabled());
            looked = true;
        }();
        QTest::mouseClick(button(selector, kSelectButton), Qt::LeftButton);
    });
    EXPECT_EQ(service.SelectDevice(0), ostrel::kCsdOk);
    EXPECT_TRUE(looked);
    // The selector was left with Select and not Close, so the usable phone is the one told last.
    EXPECT_EQ(recorder.calls.last(), u"attached "_qs + usable.serial());
    EXPECT_EQ(recorder.lastName, u"Zz usable"_qs);
}

TEST_F(DeviceService, ReturnInTheListChoosesTheSelectedPhone)
{
    const VirtualPhone anna({u"--name"_qs, u"Anna"_qs, u"--model"_qs, u"KV-500"_qs});
    const VirtualPhone bo({u"--name"_qs, u"Bo"_qs, u"--model"_qs, u"KV-40"_qs});
    const VirtualPhone other({u"--name"_qs, u"Cleo"_qs, u"--model"_qs, u"XP-1"_qs});
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    // With two supported phones and no stored choice none becomes current, so there is no attached
    // call to wait for; the count is awaited instead.
    ASSERT_TRUE(waitUntil([&] { return CCSDWrapper::LastSupportedCount() == 2; }));

    bool looked = false;
    QTimer::singleShot(0, [&] {
        QWidget* selector = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (selector = selectorWindow()) != nullptr; }));
        [&] {
            ASSERT_TRUE(waitUntil([&] { return rows(selector).size() == 3; }));
            auto* list = selector->findChild<QTreeWidget*>();
            // Makes the row current, sends the key to the list and lets pending events run, so
            // that a selector about to close has had the chance before its visibility is checked.
            const auto pressWhileOn = [&](int row, Qt::Key key) {
                list->setCurrentItem(list->topLevelItem(row));
                QTest::keyClick(list, key);
                QCoreApplication::processEvents();
            };
            // On the greyed phone neither key chooses, and the selector stays open.
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                pressWhileOn(2, key);
                EXPECT_TRUE(selector->isVisible());
            }
            // Set before the last key, because Return on Bo's row is expected to end the selector.
            looked = true;
            pressWhileOn(1, Qt::Key_Return);
        }();
        // If Return did not close the selector, Close does, so that SelectDevice returns and the
        // test fails instead of hanging.
        if (selectorWindow())
            QTest::mouseClick(button(selector, kCloseButton), Qt::LeftButton);
    });
    EXPECT_EQ(service.SelectDevice(0), ostrel::kCsdOk);
    EXPECT_TRUE(looked);
    // Reading the last call of an empty list is not allowed, so the test stops here if nothing was
    // told.
    ASSERT_FALSE(recorder.calls.isEmpty());
    EXPECT_EQ(recorder.calls.last(), u"attached "_qs + bo.serial());
}

TEST_F(DeviceService, SelectingAPhoneInTheWrongUsbModeByIdentifierFindsNoUsableRow)
{
    const VirtualPhone wrongMode({u"--name"_qs, u"Aa wrong mode"_qs, u"--model"_qs, u"KV-40"_qs});
    wrongMode.set({u"usb-mode"_qs, u"3"_qs});
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    const VirtualPhone usable({u"--name"_qs, u"Zz usable"_qs, u"--model"_qs, u"KV-500"_qs});
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"attached"_qs) == 1; }));

    // The test opens its own device manager and builds the list itself, because the service offers
    // it no way to learn the identifiers.
    const phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open();
    ASSERT_TRUE(manager);
    // Optional, because a plain number could not show that a phone was not found.
    std::optional<std::uint16_t> wrongModeId;
    std::optional<std::uint16_t> usableId;
    for (const phone::DeviceEntry& entry :
         phone::BuildDeviceList(*manager, phone::CCSDConfigurationProvider())) {
        // Only one phone is connected in the wrong mode, so the unusable entry must be it. The
        // other is recognised by its serial.
        if (entry.unusable)
            wrongModeId = entry.identifier;
        else if (entry.serial == usable.serial())
            usableId = entry.identifier;
    }
    // Both values are dereferenced below, so the test can't go on without them.
    ASSERT_TRUE(wrongModeId && usableId);

    // Its model is supported, but its row is not a usable choice: the current phone stays.
    EXPECT_EQ(service.SelectDevice(*wrongModeId, 0), ostrel::kCsdNoneSelected);
    // The refused choice adds no call: the list still holds just the one from the start.
    EXPECT_EQ(recorder.calls, QStringList{u"attached "_qs + usable.serial()});
    EXPECT_EQ(service.SelectDevice(*usableId, 0), ostrel::kCsdOk);
    EXPECT_EQ(recorder.calls.last(), u"attached "_qs + usable.serial());
    EXPECT_EQ(recorder.lastName, u"Zz usable"_qs);
}

TEST_F(DeviceService, AConnectionThatCannotHearOfChangesIsClosed)
{
    const VirtualPhone anna({u"--name"_qs, u"Anna"_qs});
    // The phone's call to register for changes is made to fail. The failure has to be used up by
    // the first start, since the second one below must succeed with the same phone.
    anna.failCall(u"SARVRegisterNotifyCallback"_qs, phone::ESARV_UNKNOWN_ERROR, 1);
    // Binding itself still reports success; the lost connection shows only in the missing phones.
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    // Left open, it would go on listing the phones of its start, unplugged or not.
    EXPECT_EQ(service.GetSupportedDeviceCount(), 0);
    EXPECT_TRUE(recorder.calls.isEmpty());

    // The next start opens a connection of its own, which follows the phones.
    service.Terminate();
    // Binding the same window again works because Terminate has released it.
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"attached"_qs) == 1; }));
    EXPECT_EQ(recorder.calls.last(), u"attached "_qs + anna.serial());
    EXPECT_EQ(service.GetSupportedDeviceCount(), 1);
}

TEST_F(DeviceService, TwoPhonesAndNoChoiceAskForOne)
{
    ostrel::CTitleBarHelper title;
    title.SetWindow(&window);
    // Without the application name the title is the status text alone, which lets the test compare
    // it whole with string 38.
    title.ShowApplicationName(0);
    service.AddListener(&title);
    const VirtualPhone anna({u"--name"_qs, u"Anna"_qs});
    const VirtualPhone bo({u"--name"_qs, u"Bo"_qs});
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    // No phone becomes current, so the supported count is the sign that both were seen.
    ASSERT_TRUE(waitUntil([&] { return CCSDWrapper::LastSupportedCount() == 2; }));
    EXPECT_EQ(recorder.count(u"attached"_qs), 0);
    // The title is brought up to date by hand, as no attached call has come that could have done
    // it.
    title.Update();
    EXPECT_EQ(window.windowTitle(), Ostrel_LoadString(38));
    // Where the selector is not to open, two candidates without a choice give the same code as an
    // unsupported phone.
    EXPECT_EQ(service.SelectDevice(1), ostrel::kCsdNotSupported);
    service.RemoveListener(&title);
}

TEST_F(DeviceService, SelectingByIdentifierRefusesAnUnsupportedPhone)
{
    const VirtualPhone other({u"--model"_qs, u"XP-1"_qs});
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"unsupported"_qs) == 1; }));
    // The test doesn't know which identifier the phone was given, so it tries eight. Each is
    // refused with the same code, whether or not it belongs to the phone.
    for (int identifier = 0; identifier < 8; ++identifier)
        EXPECT_EQ(service.SelectDevice(identifier, 0), ostrel::kCsdNotSupported);
    EXPECT_EQ(recorder.count(u"attached"_qs), 0);
}

TEST_F(DeviceService, TerminatingEndsAnOpenSelector)
{
    const VirtualPhone anna({u"--name"_qs, u"Anna"_qs});
    ASSERT_EQ(service.Initialize(&window), ostrel::kCsdOk);
    ASSERT_TRUE(waitUntil([&] { return recorder.count(u"attached"_qs) == 1; }));
    // Runs while the selector is open, so the service is ended from within the event loop that
    // SelectDevice is waiting in.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([&] { return selectorWindow() != nullptr; }));
        service.Terminate();
    });
    // Anna was already current when the selector was ended, and the call reports success, unlike
    // the selector left with Close, which gives kCsdNoneSelected.
    EXPECT_EQ(service.SelectDevice(0), ostrel::kCsdOk);
    EXPECT_EQ(selectorWindow(), nullptr);
    // The service is unbound by now. TearDown calls Terminate once more, so a second call has to
    // be harmless.
    EXPECT_EQ(service.SelectDevice(1), ostrel::kCsdNotBound);
}

} // namespace
