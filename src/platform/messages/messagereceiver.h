#pragma once

#include "platform/export.h"
#include "platform/messages/windowhandle.h"

#include <QMetaObject>
#include <QString>

class QObject;

namespace platform {

/// Gives a QObject a WindowHandle for as long as this lives, so that window messages reach it as
/// MessageEvents, on its thread. A receiver without a parent is top-level: it gets broadcasts,
/// and other processes list it. The object stays on its thread while it has a handle; destroying
/// it also ends the registration.
class KAVREL_EXPORT MessageReceiver
{
public:
    /// `className` and `title` are what others find it by. No handle when `object` is null.
    MessageReceiver(QObject* object, const QString& className, const QString& title = {},
                    WindowHandle parent = {});
    ~MessageReceiver();

    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    WindowHandle handle() const { return m_handle; }

private:
    WindowHandle m_handle;
    QMetaObject::Connection m_destroyed;
};

} // namespace platform
