/*
 * Stores the flag before emitting, so receivers that query it see the new value.
 */
#include "tessaly/model/media/servicehandler.h"

void CServiceHandler::SetServiceConnected(qint32 service, bool connected)
{
    m_connected.insert(service, connected);
    emit ServiceStatusChanged(service);
}
