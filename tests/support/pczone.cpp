/*
 * Swaps the process's TZ variable and calls tzset() after each change, so that the C library takes
 * the new zone up.
 */
#include "support/pczone.h"

#include <QtGlobal>

#include <ctime>

namespace support {

PcZone::PcZone(const char* zone)
    : m_wasSet(qEnvironmentVariableIsSet("TZ"))
    , m_previous(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

PcZone::~PcZone()
{
    if (m_wasSet)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace support
