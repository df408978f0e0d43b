#pragma once

// Single values and ids of a contact, with the buffer and error rules of the contacts store, the
// files behind contacts, and the repair of contacts that share one id.

#include "wincontacts/contacts.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/results.h"
#include "syncmodel/vobject/ownedarray.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace windowspim {

using syncmodel::HRESULT;

/// One contact of a duplicate search.
struct CDuplicateID
{
    /// The id before "/PATH:" (the whole id when it has none).
    QString m_strContactId;
    QString m_strFullId;
    /// The text after "/PATH:", still quoted.
    QString m_strPath;
    syncmodel::CDateTime m_dtCreated = syncmodel::CDateTime(1899, 12, 30);
};

using CDuplicateIDArray = syncmodel::COwnedArray<CDuplicateID>;

class CContactHelper
{
public:
    HRESULT GetPropertyNames(wincontacts::IContactPropertyCollection* names, QStringList& out);
    HRESULT CreateArrayNode(wincontacts::IContactProperties* properties, const QString& collection,
                            QString& element);
    /// An empty value removes the property (a path that is not there counts as removed). With
    /// `createMissing` a path that is not there gets a new element of its collection.
    HRESULT SetStringProperty(wincontacts::IContactProperties* properties, const QString& path,
                              const QString& value, bool createMissing);
    HRESULT GetStringProperty(wincontacts::IContactProperties* properties, const QString& path,
                              QString& out);
    HRESULT GetContactPath(wincontacts::IContact* contact, QString& out);
    /// With `cut`, the id before "/PATH:".
    HRESULT GetContactId(wincontacts::IContact* contact, QString& out, bool cut);
    HRESULT SetBinaryProperty(wincontacts::IContactProperties* properties, const QString& path,
                              const QString& contentType, const QByteArray& bytes);
    HRESULT GetBinaryProperty(wincontacts::IContactProperties* properties, const QString& path,
                              QString& contentType, QByteArray& bytes);
    /// Renames the file after the new name, adding " (n)" when that name is taken: 0,
    /// E_INVALIDARG, or E_FAIL (also for the name it already has).
    HRESULT RenameContactFile(const QString& oldPath, const QString& newName,
                              QString* newPath = nullptr);
    /// The contacts whose id another, older contact has too: all but the oldest of each group.
    HRESULT FindDuplicateIds(wincontacts::IContactManager* manager, CDuplicateIDArray& out);
    /// Gives the contact's file a new id, replacing the file at once; the contact is released.
    HRESULT AssignNewContactId(wincontacts::IContact* contact);
};

/// Every "\", "/", ":", "*", "?", double quote, "<", ">" and "|" replaced (removed for 0), then
/// blanks trimmed.
void CleanFileName(QString& text, QChar replacement);

/// The id before "/PATH:".
QString CutContactId(const QString& id);

} // namespace windowspim
