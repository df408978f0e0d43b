#pragma once

// A profile made with vmapi and an access layer logged on to it, with the default folders
// opened by their kinds.

#include "mapi/helper/mapihelper.h"

#include "syncmodel/vobject/entry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

#include <memory>

namespace outlooktest {

using mapi::HRESULT;
using mapi::ULONG;

inline const QString kProfile = u"Work"_qs;

class MapiFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs vmapi; false with its errors in the test's output when it fails.
    static bool vmapi(const QStringList& arguments);
    /// The folder as `vmapi dump` shows it; empty when the dump fails.
    static QJsonObject dump(const QString& folder);
    /// The file of the message with that entry identifier, in the profile's folder.
    static QString messageFile(const QString& folder, const syncmodel::CByteStream& entryID);
    static QString profileFolder();
    /// Stores in the message's file a value of the property, by its tag in hexadecimal, that does
    /// not fit the property's type, as a damaged item holds one.
    static void damageValue(const QString& folder, const syncmodel::CByteStream& entryID,
                            const QString& tag);

    /// The entry identifiers of the store and of one of its default folders.
    syncmodel::CByteStream storeId();
    syncmodel::CByteStream folderId(std::uint16_t kind);
    /// Opens the default folder of the kind and makes it current.
    void openFolder(std::uint16_t kind);
    /// A new message of the class in the current folder, with a subject, saved.
    syncmodel::CByteStream addMessage(const QString& messageClass, const QString& subject);
    /// The message's entry identifier; empty when it has none.
    syncmodel::CByteStream entryIdOf(mapi::IMessage* message) const;
    /// Every entry of the current folder, changed or not.
    std::vector<syncmodel::CByteStream> listFolder(HRESULT* result = nullptr);

    std::unique_ptr<mapi::CMapiHelper> m_helper;
};

QString hexOf(const syncmodel::CByteStream& bytes);

/// An entry of that object type holding each property, by its name, without parameters.
std::unique_ptr<syncmodel::CEntry> entryWith(std::int32_t type,
                                             const QMap<QString, QString>& properties);

/// A message that another program deleted while it was open: every call answers
/// MAPI_E_OBJECT_DELETED.
class DeletedMessage : public platform::Component<mapi::IMessage>
{
public:
    HRESULT SaveChanges(ULONG) override { return kDeleted; }
    HRESULT GetProps(const mapi::SPropTagArray*, ULONG, ULONG* count,
                     mapi::SPropValue** values) override
    {
        *count = 0;
        *values = nullptr;
        return kDeleted;
    }
    HRESULT OpenProperty(ULONG, const platform::Guid&, ULONG, ULONG,
                         platform::IComponent**) override
    {
        return kDeleted;
    }
    HRESULT SetProps(ULONG, const mapi::SPropValue*, mapi::SPropProblemArray**) override
    {
        return kDeleted;
    }
    HRESULT DeleteProps(const mapi::SPropTagArray*, mapi::SPropProblemArray**) override
    {
        return kDeleted;
    }
    HRESULT GetIDsFromNames(ULONG, mapi::MAPINAMEID**, ULONG, mapi::SPropTagArray**) override
    {
        return kDeleted;
    }
    HRESULT GetLastError(HRESULT, ULONG, mapi::MAPIERROR** error) override
    {
        *error = nullptr;
        return kDeleted;
    }
    HRESULT GetAttachmentTable(ULONG, mapi::IMAPITable**) override { return kDeleted; }
    HRESULT OpenAttach(ULONG, const platform::Guid*, ULONG, mapi::IAttach**) override
    {
        return kDeleted;
    }
    HRESULT CreateAttach(const platform::Guid*, ULONG, ULONG*, mapi::IAttach**) override
    {
        return kDeleted;
    }
    HRESULT DeleteAttach(ULONG, ULONG, void*, ULONG) override { return kDeleted; }
    HRESULT GetRecipientTable(ULONG, mapi::IMAPITable**) override { return kDeleted; }
    HRESULT ModifyRecipients(ULONG, const mapi::ADRLIST*) override { return kDeleted; }
    HRESULT SubmitMessage(ULONG) override { return kDeleted; }
    HRESULT SetReadFlag(ULONG) override { return kDeleted; }

private:
    static constexpr HRESULT kDeleted = mapi::MAPI_E_OBJECT_DELETED;
};

} // namespace outlooktest
