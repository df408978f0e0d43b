#include "platform/messages/messagereceiver.h"

#include "platform/messages/receivertable.h"

#include <QObject>

namespace platform {

MessageReceiver::MessageReceiver(QObject* object, const QString& className, const QString& title,
                                 WindowHandle parent)
    : m_handle(ReceiverTable::instance().add(object, className, title, parent))
{
    if (!m_handle)
        return;
    // The object may go first; after that no message may reach it.
    m_destroyed = QObject::connect(
        object, &QObject::destroyed, object,
        [handle = m_handle] { ReceiverTable::instance().remove(handle); }, Qt::DirectConnection);
}

MessageReceiver::~MessageReceiver()
{
    QObject::disconnect(m_destroyed);
    ReceiverTable::instance().remove(m_handle);
}

} // namespace platform
