#pragma once

#include "harvane/devices/phonetypes.h"

#include <QByteArray>
#include <QEvent>

namespace harvane {

/// A request about one message to its phone's message thread: delete it, or mark it read. The
/// event keeps its own copy of the message's identifier.
class CMessageEvent : public QEvent
{
public:
    CMessageEvent(PhoneThreadEvent type, const BYTE* uid, DWORD length);

    const BYTE* uid() const { return reinterpret_cast<const BYTE*>(m_uid.constData()); }
    DWORD uidLength() const { return static_cast<DWORD>(m_uid.size()); }

private:
    QByteArray m_uid;
};

} // namespace harvane
