#include "tessaly/model/phone/messagecarrier.h"

#include "tessaly/model/messages/amessage.h"

#include <QChildEvent>
#include <QThread>

void CMessageCarrier::Carry(AMessage* message)
{
    message->setParent(this);
}

void CMessageCarrier::Deliver(QThread* thread)
{
    if (children().isEmpty()) {
        delete this;
        return;
    }
    moveToThread(thread);
}

void CMessageCarrier::childEvent(QChildEvent* event)
{
    if (event->removed() && children().isEmpty())
        deleteLater();
}
