#pragma once

#include "phone/contentconnection.h"

#include <memory>
#include <optional>
#include <vector>

class CContact;

namespace corbane {

/// Asks a phone which contacts have a number, over a connection that stays open between searches.
class NumberSearch
{
public:
    NumberSearch();
    ~NumberSearch();

    /// Nothing when the phone cannot be reached. The contacts have no uid, and live as long as this
    /// object.
    std::optional<QList<CContact*>> find(const QString& imei, const QString& number);
    void closeConnection() { m_connection.reset(); }

private:
    std::optional<phone::ContentConnection> m_connection;
    std::vector<std::unique_ptr<CContact>> m_found;
};

} // namespace corbane
