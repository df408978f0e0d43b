#include "harvane/devices/messageevent.h"

namespace harvane {

CMessageEvent::CMessageEvent(PhoneThreadEvent type, const BYTE* uid, DWORD length)
    : QEvent(static_cast<QEvent::Type>(type))
    , m_uid(reinterpret_cast<const char*>(uid), uid ? qsizetype(length) : 0)
{}

} // namespace harvane
