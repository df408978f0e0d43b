#pragma once

#include "corbane/contacts/contact.h"
#include "corbane/contacts/contactgroup.h"
#include "corbane/contacts/contactstore.h"
#include "phone/apiscope.h"
#include "platform/export.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

class CAsyncManager;

namespace corbane {
class ContactWatch;
class NumberSearch;
} // namespace corbane

/// The contacts and contact groups of one phone. It owns every contact and group that it hands out.
/// Used from the GUI thread only.
class KAVREL_EXPORT CContactManager : public QObject
{
    Q_OBJECT

public:
    /// The flags of `Read`.
    enum ReadFlag {
        ReadContacts = 1,
        ReadGroups = 2,
        ReadCachedLists = 4, ///< The connectivity layer may list the items from its cache.
        ReadInBackground = 8,
        ReadEverythingInBackground = 15,
    };

    /// The events of `ContactsEvent`.
    enum Event {
        ReadStarted = 0, ///< The loaded contacts and groups are about to be deleted.
        ReadFinished = 1,
        ContactRemoved = 2, ///< Understood by the recipient dialog; the manager never emits it.
    };

    explicit CContactManager(QObject* parent = nullptr);
    /// Cancels a running read and waits for it only briefly, serving none of its requests: the
    /// owner ends it with `EndOperations` first.
    ~CContactManager() override;

    /// Cancels a running read, stops following the phone, reads no more, and returns at once;
    /// `OperationsEnded` follows from the event loop once the read has gone. Meanwhile the manager
    /// serves the read's requests; the contacts loaded before stay.
    void EndOperations();

    void SetPhoneImei(const QString& imei) { m_imei = imei; }
    const QString& GetPhoneImei() const { return m_imei; }

    /// Whether the content library could be loaded.
    bool IsInitialized() const { return bool(m_contentApi); }
    /// Tries again when it could not.
    void Initialize();

    /// Reads the contacts and groups anew. The loaded ones stay until the new ones have all
    /// arrived; then `ReadStarted` and `ReadFinished` follow each other, and the old ones are
    /// deleted after both. A read asked for while one runs follows it, once, in the background.
    /// False, with nothing changed, when the manager is not initialised, has no IMEI, or is asked
    /// for nothing.
    bool Read(int flags);
    /// Whether any read has finished.
    bool IsContactsLoaded() const { return m_contactsLoaded; }
    /// From a successful `Read` until the new contacts take the place of the old, or until a
    /// load ends that could not finish.
    bool IsReading() const { return m_reading; }

    // Each of the pointers is null when there is no such contact or group.
    int GetContactCount() const { return m_contacts.count(); }
    CContact* GetContactAt(int index) const { return m_contacts.at(index); }
    CContact* GetContactByUID(const QString& uid) const { return m_contacts.withUid(uid); }
    CContact* FindContact(int id) const { return m_contacts.withId(id); }
    int GetContactGroupCount() const { return static_cast<int>(m_groups.size()); }
    /// The groups are sorted by name.
    CContactGroup* GetContactGroupAt(int index) const;

    /// The loaded contacts with a name or number that starts with the text.
    QList<CContact*> FindMatchingContacts(const QString& text) const;
    /// The contacts that have this number or e-mail address. While none are loaded the phone is
    /// asked, which blocks. Answers are remembered until five seconds after the last new question.
    QList<CContact*> FindMatchingContactsByNumber(const QString& number);
    /// The contact that the number stands for; null when contacts of different names have it.
    CContact* FindContact(const QString& number);

    /// Reads again, for all managers, which name order the user chose in the contacts view. While
    /// no choice is stored the order stays as it was: first name first at the start.
    static void NameOrderChanged();
    /// Changes the order for every contact of the process; the caller stores the choice.
    static void SetNameOrder(bool firstNameFirst);
    /// True when the first name comes first. Safe from any thread; changed on the GUI thread only.
    static bool GetNameOrder();

signals:
    void ContactsEvent(int a_iEvent, CContact* ap_contact);
    /// The end that `EndOperations` asked for has come.
    void OperationsEnded();

protected slots:
    void LoadContactsRequest_CreateNewContactInstance(CContact** app_contact);
    void LoadContactsRequest_InsertContact(CContact* ap_contact);
    void LoadContactsRequest_CreateNewContactGroupInstance(CContactGroup** app_group);
    void LoadContactsRequest_InsertContactGroup(CContactGroup* ap_group);
    void LoadContactsRequest_Finished();
    void CloseCASearchHandle();

private:
    void startLoading(int flags);
    void finishRead();
    /// A load that ended without finishing: the loaded contacts stay as they were.
    void abandonRead(int loadId);
    void startRequestedRead();
    /// Once contacts are loaded, each change of them on the phone reads them again, so that
    /// whoever shows their names follows.
    void watchPhone();
    /// Where an inserted contact goes: to the running read, else straight to the loaded ones.
    corbane::ContactStore& arrivingContacts();

    phone::ApiScope m_contentApi{phone::Api::Content};
    bool m_contactsLoaded = false;
    bool m_reading = false;
    bool m_ending = false;
    /// The flags of a read asked for while one ran; 0 when none.
    int m_readAgain = 0;
    int m_loadId = 0;
    QString m_imei;
    corbane::ContactStore m_contacts;
    std::vector<std::unique_ptr<CContactGroup>> m_groups;
    // What the running read has delivered so far.
    corbane::ContactStore m_incoming;
    std::vector<std::unique_ptr<CContactGroup>> m_incomingGroups;
    // Made for a load and not yet handed back by it.
    std::vector<std::unique_ptr<CContact>> m_looseContacts;
    std::vector<std::unique_ptr<CContactGroup>> m_looseGroups;
    std::unique_ptr<corbane::NumberSearch> m_search;
    QHash<QString, QList<CContact*>> m_numberCache;
    QTimer m_searchTimer;
    std::unique_ptr<CAsyncManager> m_operations;
    std::unique_ptr<corbane::ContactWatch> m_watch;
};
