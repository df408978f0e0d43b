#pragma once

#include "phone/contentconnection.h"

#include <QObject>

#include <optional>

namespace corbane {

/// Tells, on the thread it lives in, when contacts on a phone were added, changed or deleted,
/// whoever changed them. It stops by itself when the phone goes away.
class ContactWatch : public QObject, private phone::ICANotify
{
    Q_OBJECT

public:
    explicit ContactWatch(QObject* parent = nullptr);
    ~ContactWatch() override;

    /// False when the phone's contacts cannot be watched.
    bool start(const QString& imei);
    void stop();
    bool isWatching() const { return m_connection.has_value(); }

signals:
    void contactsChanged();

private:
    /// Runs on a thread of the phone's library.
    phone::Code OnCANotify(std::uint32_t reason, std::uint32_t status,
                           const phone::CA_ITEM_ID* item) override;

    std::optional<phone::ContentConnection> m_connection;
    phone::Registration m_registration;
};

} // namespace corbane
