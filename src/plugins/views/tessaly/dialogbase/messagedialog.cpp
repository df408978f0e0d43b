/*
 * Runs the life of a message window from framing to release. `SetPhone` fixes which phone the
 * window belongs to, and `SetMessage` chooses between editing a message directly and editing a
 * copy registered with the message's manager. The caption's close button and the Escape key both
 * lead to `CloseDialog`, which the derived dialog decides. The destructor undoes the registration
 * through `releaseMessage`.
 */
#include "tessaly/dialogbase/messagedialog.h"

#include "corbane/frame/commondialogframe.h"
#include "phone/devicemanager.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/messageutils.h"

#include <QCloseEvent>
#include <QKeyEvent>

AMessageDialog::AMessageDialog(CContext* context, QWidget* parent)
    : QDialog(parent)
    , mp_context(context)
{
    // The frame reads the size-grip request when it frames the window, and the caption's buttons
    // need the framed caption.
    mp_frame = new CCommonDialogFrame(this);
    mp_frame->showSizeGrip();
    mp_frame->frameWidget(this, nullptr);
    mp_frame->showStandardButtons(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
}

AMessageDialog::~AMessageDialog()
{
    delete mp_frame;
    mp_frame = nullptr;
    mp_phone = nullptr;
    releaseMessage();
    mp_source = nullptr;
    mp_context = nullptr;
}

bool AMessageDialog::SetPhone(CPhoneDevice* phone)
{
    mp_phone = phone;
    // Only the first serial number that is not empty is kept. Opened on phone A and later given
    // phone B, the dialog still belongs to A, and `ownPhoneOrNone(B)` is null.
    if (phone && m_ownSerial.isEmpty())
        m_ownSerial = phone->GetSerialNumber();
    return phone != nullptr;
}

CPhoneDevice* AMessageDialog::ownPhoneOrNone(CPhoneDevice* current) const
{
    // Without a recorded serial number there is nothing to compare, so the given phone passes.
    if (current && !m_ownSerial.isEmpty() && current->GetSerialNumber() != m_ownSerial)
        return nullptr;
    return current;
}

bool AMessageDialog::ownPhoneStillConnected() const
{
    return phone::isConnected(m_ownSerial);
}

bool AMessageDialog::SetMessage(AMessage* message)
{
    mp_message = message;
    if (!message)
        return false;

    // A draft edited in place has no source. Another message is copied if it has a manager, and
    // taken as it is if it has none.
    if (message->IsUnsavedDraft() && EditsDraftsInPlace()) {
        mp_source = nullptr;
    } else if (CMessageManager* manager = CMessageUtils::GetMessageManager(message)) {
        mp_source = message;
        mp_message = message->Clone(false);
        manager->InsertUnsavedMessage(mp_message);
    }

    // Parsing comes after the copying, so it is the working message that gets parsed. Messages of
    // other types skip this and succeed.
    auto* multimedia = qobject_cast<CMessageMMS*>(mp_message);
    if (multimedia && !multimedia->IsSmilParsed())
        return multimedia->ParseSmil();
    return true;
}

void AMessageDialog::SetMMSSupported(bool) {}

bool AMessageDialog::EditsDraftsInPlace() const
{
    return false;
}

AMessage* AMessageDialog::GetMessage() const
{
    return mp_message.data();
}

AMessage* AMessageDialog::source() const
{
    return mp_source.data();
}

QUuid AMessageDialog::GetMessageUuid() const
{
    return mp_message ? mp_message->GetUuid() : QUuid();
}

void AMessageDialog::closeEvent(QCloseEvent* event)
{
    // `CloseDialog` closes the window itself, which brings a second close event here. The flag
    // accepts that one at once instead of asking again.
    if (m_closing || CloseDialog(CloseByUser))
        event->accept();
    else
        event->ignore();
}

void AMessageDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is the same as the caption's close button: it never rejects the dialog by itself.
    if (event->key() == Qt::Key_Escape) {
        CloseDialog(CloseByUser);
        return;
    }
    QDialog::keyPressEvent(event);
}

void AMessageDialog::retireMessage(AMessage* message)
{
    if (!message || message == mp_message)
        return;
    if (CMessageManager* manager = CMessageUtils::GetMessageManager(message))
        manager->RemoveUnsavedMessage(message);
    if (message->IsCopy())
        message->deleteLater();
}

void AMessageDialog::releaseMessage()
{
    // The member is cleared before the manager is called, so `GetMessage` already answers null
    // while the message is being given up.
    AMessage* message = std::exchange(mp_message, nullptr);
    if (!message)
        return;
    // An unsaved message that the manager gives up, a new one edited in place too, has no other
    // owner.
    CMessageManager* manager = CMessageUtils::GetMessageManager(message);
    // The manager must drop its entry before the deletion, or it would hold a dangling pointer.
    const bool givenUp = manager && manager->RemoveUnsavedMessage(message);
    if (givenUp || message->IsCopy())
        delete message;
}
