/*
 * Puts up modal warnings and questions and returns the answers as plain values: a bool, or the
 * kind of task to start. Settings are kept in two forms: flags under one fixed key that silence a
 * notice or question, and transfer preferences under a general key plus one for the current phone.
 * A transfer question with a remembered answer returns it without opening a dialog.
 */
#include "flickwell/window/notices.h"

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/phone/phonedispatcher.h"
#include "flickwell/dialogs/messagedialog.h"

#include <QCoreApplication>

namespace flickwell::notices {
namespace {

// A bare name is completed by preferenceKeys; a name that already begins with Settings/ is a whole
// key and is the same for all phones.
constexpr char kNewToPc[] = "NewToPC";
constexpr char kNewToPcConfirmed[] = "Settings/NewToPCConfirm";
constexpr char kCollectionToPhone[] = "MyCollectionToPhone";
constexpr char kLossAcknowledged[] = "Settings/RemoveDeviceDoNotAsk";

// The numbers are what the settings hold, so changing one would give stored answers another
// meaning. Ask is also the fallback when nothing is stored.
enum CollectionToPhone { CollectionOnly = 0, PhoneAsWell = 1, Ask = 3 };

struct Reply
{
    bool yes;
    bool remember;
};

// The checked codes carry both facts at once: MD_CANCELCHECKED gives yes false and remember true,
// a refusal to be remembered. A code not named here gives false for both.
Reply replyOf(int answer)
{
    return {answer == MD_OK || answer == MD_OKCHECKED,
            answer == MD_OKCHECKED || answer == MD_CANCELCHECKED};
}

void warn(const QString& text)
{
    CMessageDialog::showMessage(MD_OKONLY, QObject::tr("Warning"), text);
}

bool confirm(const QString& text)
{
    return replyOf(CMessageDialog::showMessage(MD_OKCANCEL, QObject::tr("Warning"), text)).yes;
}

/// Whether the user wants never to see it again.
bool showDismissable(const QString& text, bool ticked)
{
    return replyOf(CMessageDialog::showMessage(MD_OKONLY, QObject::tr("Kavrel Flickwell"), text,
                                               QObject::tr("Do not show this again."), {}, ticked))
        .remember;
}

void notifyUnlessDismissed(const QString& key, const QString& text, bool ticked)
{
    // The setting means "still show", so a missing key counts as true. The dialog opens only when
    // the first test passes, and nothing is written unless the box is ticked, so an unticked
    // notice comes back next time.
    if (productSettings().value(key, true).toBool() && showDismissable(text, ticked))
        productSettings().setValue(key, false);
}

Reply askRememberable(const QString& text, const QString& yesToolTip)
{
    CMessageDialog dialog(
        MD_OKCANCEL, QObject::tr("Warning"), text,
        QObject::tr("Remember my answer and do not ask me again."),
        QObject::tr(
            "You can later modify your file transfer settings in Zorv settings > Transfers."));
    dialog.setButtonToolTip(0, yesToolTip);
    dialog.setButtonToolTip(1, QObject::tr("No"));
    dialog.exec();
    return replyOf(dialog.answer());
}

/// The general key, then the current phone's, which holds over it.
QStringList preferenceKeys(const QString& name)
{
    QStringList keys{"Settings/" + name};
    if (const QString phone = FileManager::instance()->currentPhoneId(); !phone.isEmpty())
        keys.append("Settings/" + phone + '/' + name);
    return keys;
}

// Each key is read with the value found so far as its default, so a missing key changes nothing.
// With fallback 3, a general 1 and no phone key the result is 1; a phone key of 0 turns it into 0.
int transferPreference(const QString& name, int fallback)
{
    int value = fallback;
    for (const QString& key : preferenceKeys(name))
        value = productSettings().value(key, value).toInt();
    return value;
}

// Writes the phone's key along with the general one. With the general one alone, an older value
// for this phone would still win in transferPreference.
void storeTransferPreference(const QString& name, int value)
{
    for (const QString& key : preferenceKeys(name))
        productSettings().setValue(key, value);
}

} // namespace

void showPhoneNotice(bool phoneListed)
{
    // Each case has its own key, so dismissing one leaves the other alive. The first starts
    // ticked, so a plain OK silences it for good; the second returns until the user ticks it.
    if (phoneListed) {
        notifyUnlessDismissed(
            "Settings/OptimizedForPhoneNotify",
            QObject::tr(
                "Kavrel Flickwell automatically converts videos to a size suitable for your "
                "phone.\n\nYou can define your quality preferences in Video quality settings."),
            /*ticked=*/true);
    } else {
        notifyUnlessDismissed(
            "Settings/NoPhoneConnectedNotify",
            QObject::tr(
                "Have you already connected your mobile phone to Kavrel Flickwell? Kavrel "
                "Flickwell can convert videos to correct format if it knows the target phone."),
            /*ticked=*/false);
    }
}

void showAlreadyTransferring(int count)
{
    warn(QObject::tr("%1 file(s) are already being transferred.").arg(count));
}

void showMemoryFull()
{
    warn(QObject::tr("Phone memory is full. To be able to transfer files to the phone, first "
                     "remove some files from the phone memory."));
}

void showConnectionLost(const PhoneDispatcher& phones, const QString& serial)
{
    if (productSettings().value(kLossAcknowledged, 0).toInt() != 0 || phones.deviceInfo(serial))
        return;

    const QString text = QObject::tr(
        "Connection to %1 has been lost.\n\nWhen there are no phones connected, you can still "
        "convert video files for the phone you have selected in the phone selection menu.");
    CMessageDialog dialog(MD_OKONLY, QObject::tr("Kavrel Flickwell"),
                          text.arg(QCoreApplication::translate("CTrevikWindow", "phone")),
                          QObject::tr("Do not show this again."));
    dialog.setCheckState(Qt::Checked);
    dialog.setButtonToolTip(MD_OKBUTTON, QObject::tr("Ok"));
    // The phone's return makes the notice untrue, and the questions about its videos come after
    // it; they would open behind the notice.
    QObject::connect(&phones, &PhoneDispatcher::sig_deviceAdded, &dialog,
                     [&dialog, serial](const QString& added) {
                         // Other phones leave the notice open. The dialog is the connection's
                         // context object, so the connection ends with it and the captured
                         // reference is not used afterwards.
                         if (added == serial)
                             dialog.reject();
                     });
    dialog.exec();
    // The box starts ticked, so only MD_OKCHECKED counts; replyOf would take MD_CANCELCHECKED for
    // an acknowledgement too.
    if (dialog.answer() == MD_OKCHECKED)
        productSettings().setValue(kLossAcknowledged, 1);
}

void showPhoneNotConnected()
{
    notifyUnlessDismissed("Settings/Copy2PhoneDisconnectedNotify",
                          QObject::tr("Phone is not connected to PC. Transfer failed."),
                          /*ticked=*/false);
}

bool askToOverwrite()
{
    return confirm(QObject::tr("Are you sure you want to overwrite the existing file?"));
}

bool askToRecoverScanResults()
{
    return confirm(QObject::tr("Do you wish to recover previous scan results?"));
}

bool askToFetchNewVideos()
{
    if (transferPreference(kNewToPc, 0) != 0)
        return true;
    // A stored 0 and no stored value look alike above, so this flag tells a remembered no from a
    // question never settled. It is one flag for all phones.
    if (productSettings().value(kNewToPcConfirmed, 0).toInt() != 0)
        return false;

    const Reply reply =
        askRememberable(QObject::tr("Kavrel Flickwell has found new videos on your phone. Do you "
                                    "want to transfer them to the PC?"),
                        QObject::tr("Ok"));
    productSettings().setValue(kNewToPcConfirmed, int(reply.remember));
    if (reply.remember)
        storeTransferPreference(kNewToPc, reply.yes);
    return reply.yes;
}

std::optional<TaskKind> decideCollectionToPhone(const QStringList& fileNames)
{
    int choice = transferPreference(kCollectionToPhone, Ask);
    if (choice == Ask) {
        const QString text =
            QObject::tr("Following file(s) %1 will be transferred to My video collection.\n\nDo "
                        "you want to transfer the file(s) to the connected phone as well?");
        const Reply reply = askRememberable(text.arg(fileNames.join(", ")), QObject::tr("Yes"));
        choice = reply.yes ? PhoneAsWell : CollectionOnly;
        if (reply.remember)
            storeTransferPreference(kCollectionToPhone, choice);
    }

    // After a question choice is 0 or 1, so only a stored number such as 2 falls through to no
    // task.
    if (choice == CollectionOnly)
        return TaskKind::ConvertToCollection;
    if (choice == PhoneAsWell)
        return TaskKind::ConvertToPhone;
    return std::nullopt;
}

} // namespace flickwell::notices
