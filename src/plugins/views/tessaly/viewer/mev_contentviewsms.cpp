/*
 * Shows the text of a text message in a read-only edit that fills the view.
 */
#include "tessaly/viewer/mev_contentviewsms.h"

#include "tessaly/model/messages/messagesms.h"
#include "tessaly/viewer/viewertextedit.h"

CMEV_ContentViewSMS::CMEV_ContentViewSMS(CContext* context, QWidget* parent)
    : AMEV_ContentView(context, parent)
    , mp_text(makeViewerTextEdit(this, false))
{}

void CMEV_ContentViewSMS::Initialize(CPhoneDevice* phone, AMessage* message)
{
    AMEV_ContentView::Initialize(phone, message);
    if (mp_message)
        return;
    // Null for a message of another type; the edit then stays empty, and a later Initialize can
    // still set the message.
    mp_message = dynamic_cast<CMessageSMS*>(message);
    if (mp_message)
        mp_text->setPlainText(mp_message->GetText());
}

void CMEV_ContentViewSMS::GetTabOrderWidgets(QList<QWidget*>& widgets)
{
    widgets.append(mp_text);
}

int CMEV_ContentViewSMS::GetContentType() const
{
    return AMessage::KindText;
}
