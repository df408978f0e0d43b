#pragma once

#include <QByteArray>

namespace support {

/// The PC's time zone for as long as the object lives, as TZ names it: "Europe/Berlin", "UTC".
/// The zone it replaces comes back when it ends, also when the test stops early.
class PcZone
{
public:
    explicit PcZone(const char* zone);
    ~PcZone();
    PcZone(const PcZone&) = delete;
    PcZone& operator=(const PcZone&) = delete;

private:
    bool m_wasSet;
    QByteArray m_previous;
};

} // namespace support
