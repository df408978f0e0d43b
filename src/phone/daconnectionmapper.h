#pragma once

#include "phone/api/content.h"

#include <QString>

#include <map>
#include <mutex>
#include <thread>

namespace phone {

/// Keeps one connection to a phone's contacts for each thread that asks, until that thread
/// releases it or the process ends. The caller keeps content access initialised meanwhile.
class KAVREL_EXPORT CDAConnectionMapper
{
public:
    static CDAConnectionMapper& instance();

    CDAConnectionMapper() = default;
    virtual ~CDAConnectionMapper();

    /// Null when it cannot be opened; the next call then tries again.
    CAHandle GetConnection(const QString& serial);
    void ReleaseConnection(const QString& serial);
    /// Closes every connection, of every thread.
    void ReleaseAll();

private:
    std::mutex m_mutex;
    std::map<std::pair<QString, std::thread::id>, CAHandle> m_connections;
};

} // namespace phone
