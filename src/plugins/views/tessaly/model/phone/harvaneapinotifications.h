#pragma once

#include "phone/api/content.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

/// Follows the changes of one kind of message on one phone. The connectivity layer calls
/// `OnCANotify` on its own thread; the changes reach the GUI thread as signals with the changed
/// item read again.
class CHarvaneAPI_Notifications : public QObject, public phone::ICANotify
{
    Q_OBJECT

public:
    /// The content types: text and multimedia messages.
    static constexpr std::uint32_t kTextMessages = 4;
    static constexpr std::uint32_t kMultimediaMessages = 5;

    CHarvaneAPI_Notifications();
    ~CHarvaneAPI_Notifications() override;

    /// Nothing more for the serial already registered. `view` receives `ActivateAction_Refresh`.
    bool Register(const QString& serial, std::uint32_t contentType, QObject* view);
    void Unregister();
    const QString& GetSerialNumber() const { return m_serial; }
    void SetIgnore(bool ignore) { m_ignore = ignore; }

    phone::Code OnCANotify(std::uint32_t reason, std::uint32_t status,
                           const phone::CA_ITEM_ID* item) override;

    phone::Code ReadItem(const phone::CA_ITEM_ID* item, phone::CA_DATA_MSG* record, bool markRead);
    phone::Code ReadItem(const phone::CA_ITEM_ID* item, phone::CA_MMS_DATA* record, bool markRead);

public slots:
    void SetSMSToRead(phone::CA_ITEM_ID* pItemId);
    void SetMMSToRead(phone::CA_ITEM_ID* pItemId);

signals:
    void OnObjectUpdated(phone::CA_ITEM_ID* pItemId, phone::CA_DATA_MSG* pMsg);
    void OnObjectAdded(phone::CA_ITEM_ID* pItemId, phone::CA_DATA_MSG* pMsg);
    void OnObjectDeleted(phone::CA_ITEM_ID* pItemId);
    void OnObjectMoved(phone::CA_ITEM_ID* pItemId);
    void OnObjectUpdated(phone::CA_ITEM_ID* pItemId, phone::CA_MMS_DATA* pMsg);
    void OnObjectAdded(phone::CA_ITEM_ID* pItemId, phone::CA_MMS_DATA* pMsg);
    void RefreshAll();
    void Disconnect();
    // A copy of the changed item, which frees itself even when the GUI thread never takes it.
    void ObjectAddedAsync(std::shared_ptr<phone::CA_ITEM_ID> item);
    void ObjectDeletedAsync(std::shared_ptr<phone::CA_ITEM_ID> item);
    void ObjectUpdatedAsync(std::shared_ptr<phone::CA_ITEM_ID> item);
    void ObjectMovedAsync(std::shared_ptr<phone::CA_ITEM_ID> item);

private slots:
    void OnObjectAddedAsync(std::shared_ptr<phone::CA_ITEM_ID> item);
    void OnObjectDeletedAsync(std::shared_ptr<phone::CA_ITEM_ID> item);
    void OnObjectUpdatedAsync(std::shared_ptr<phone::CA_ITEM_ID> item);
    void OnObjectMovedAsync(std::shared_ptr<phone::CA_ITEM_ID> item);

private:
    void ObjectAdded(phone::CA_ITEM_ID* item);
    void ObjectUpdated(phone::CA_ITEM_ID* item);
    template<typename Record>
    void ReadAndEmit(phone::CA_ITEM_ID* item,
                     void (CHarvaneAPI_Notifications::*signal)(phone::CA_ITEM_ID*, Record*));
    template<typename Record>
    phone::Code ReadItemOf(std::uint32_t contentType, const phone::CA_ITEM_ID* item, Record* record,
                           bool markRead);

    phone::CAHandle m_handle = nullptr;
    std::uint32_t m_contentType = kTextMessages;
    QString m_serial;
    std::atomic<bool> m_ignore = false;
    std::atomic<bool> m_lost = false;
};
