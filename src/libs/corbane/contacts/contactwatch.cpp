#include "corbane/contacts/contactwatch.h"

namespace corbane {
namespace {

bool changesContacts(std::uint32_t reason)
{
    switch (reason) {
    case phone::CA_REASON_ITEM_ADDED:
    case phone::CA_REASON_ITEM_DELETED:
    case phone::CA_REASON_ITEM_UPDATED:
    case phone::CA_REASON_ITEM_REPLACED:
        return true;
    default:
        return false;
    }
}

} // namespace

ContactWatch::ContactWatch(QObject* parent)
    : QObject(parent)
{}

ContactWatch::~ContactWatch()
{
    stop();
}

bool ContactWatch::start(const QString& imei)
{
    stop();
    auto connection = phone::ContentConnection::open(imei, phone::Target::Contacts);
    if (!connection)
        return false;
    auto registration = connection->listen(this);
    if (!registration)
        return false;
    m_connection.emplace(std::move(*connection));
    m_registration = std::move(*registration);
    return true;
}

void ContactWatch::stop()
{
    // No notice arrives once the registration has gone; the connection goes after it.
    m_registration.reset();
    m_connection.reset();
}

phone::Code ContactWatch::OnCANotify(std::uint32_t reason, std::uint32_t, const phone::CA_ITEM_ID*)
{
    if (reason == phone::CA_REASON_CONNECTION_LOST)
        QMetaObject::invokeMethod(this, &ContactWatch::stop, Qt::QueuedConnection);
    else if (changesContacts(reason))
        QMetaObject::invokeMethod(this, &ContactWatch::contactsChanged, Qt::QueuedConnection);
    return phone::SARV_OK;
}

} // namespace corbane
