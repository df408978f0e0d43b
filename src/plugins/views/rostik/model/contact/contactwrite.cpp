// Writing and deleting a contact on the phone.

#include "rostik/model/contact/contactitem.h"

#include "phone/contentconnection.h"
#include "rostik/common/helpers.h"
#include "rostik/model/contact/fieldlabels.h"

#include <QHash>

namespace {

using phone::Code;

std::uint32_t bitsOf(Code code)
{
    return std::uint32_t(code);
}

/// The folder of the connection's contacts; its id, or the failure.
phone::Result<std::uint32_t> folderOf(const phone::ContentConnection& connection)
{
    const auto root = connection.rootFolder();
    if (!root)
        return root.error();
    return root->id;
}

/// Commits the operation. The status of the first change, and its uid when `uid` is given.
Code commitFirst(const phone::ContentOperation& operation, CUid* uid)
{
    phone::Filled<phone::ItemIdList, phone::CAFreeIdListStructure> results;
    const Code code = phone::CACommitOperations(operation.handle(), results.out());
    if (phone::failed(code) || results->count == 0 || !results->ids)
        return code;
    const phone::CA_ITEM_ID& first = results->ids[0];
    if (first.status != 0)
        return phone::toCode(first.status);
    if (uid)
        uid->set(std::int32_t(first.uidLength), first.uid);
    return code;
}

/// One change of a contact over a connection of its own.
template<typename Change>
Code changeAlone(const QString& serial, CUid* uid, Change change)
{
    const auto connection = phone::ContentConnection::open(serial, phone::Target::Contacts);
    if (!connection)
        return connection.error();
    const auto folder = folderOf(*connection);
    if (!folder)
        return folder.error();
    const auto operation = connection->begin();
    if (!operation)
        return operation.error();
    if (const Code code = change(operation->handle(), *folder); phone::failed(code))
        return code;
    return commitFirst(*operation, uid);
}

/// Where a labelled value goes: a text field, or a part of a postal address.
struct LabelTarget
{
    enum Kind { Text, Birthday, AddressPart } kind = Text;
    std::uint32_t category = 0;
    std::uint32_t subType = 0;
    int part = 0; ///< For an address part: its index in the AddressParts.
};

using AddressParts =
    std::array<QString, 7>; // P.O. box, extension, street, code, city, state, country

QString keyOf(const char* label)
{
    return rostik::stripLabelColon(labelText(label));
}

QHash<QString, LabelTarget> labelTargets()
{
    QHash<QString, LabelTarget> targets;
    for (const LabelledField& field : kLabelledFields)
        targets.insert(keyOf(field.label), {LabelTarget::Text, field.category, field.subType});
    targets.insert(keyOf(kBirthdayLabel), {LabelTarget::Birthday});
    for (const AddressLabels& kind :
         {kGeneralAddressLabels, kBusinessAddressLabels, kHomeAddressLabels}) {
        const char* parts[] = {kind.poBox, kind.extension, kind.street, kind.postalCode,
                               kind.city,  kind.state,     kind.country};
        for (int index = 0; index < 7; ++index) {
            targets.insert(keyOf(parts[index]), {LabelTarget::AddressPart, phone::kCategoryAddress,
                                                 kind.subType, index});
        }
    }
    return targets;
}

} // namespace

std::uint32_t CContactItem::Write(phone::CAOperationHandle operation, std::uint32_t folderId) const
{
    if (!operation)
        return bitsOf(phone::ESARV_INVALID_HANDLE);
    phone::CA_DATA_CONTACT record;
    if (!ToContactData(record))
        return bitsOf(phone::ESARV_BAD_ARGUMENT);
    const phone::CA_ITEM_ID id = MakeItemId(folderId);
    const Code code = phone::CAWriteItem(operation, &id, 0, phone::kFormatRecord, &record);
    ReleaseContactData(record);
    return bitsOf(code);
}

std::uint32_t CContactItem::DeleteItem(phone::CAOperationHandle operation,
                                       std::uint32_t folderId) const
{
    if (!operation)
        return bitsOf(phone::ESARV_INVALID_HANDLE);
    const phone::CA_ITEM_ID id = MakeItemId(folderId);
    return bitsOf(phone::CADeleteItem(operation, &id, 0));
}

std::uint32_t CContactItem::Save(const QString& serial)
{
    if (serial.isEmpty())
        return bitsOf(phone::ESARV_BAD_ARGUMENT);
    CUid committed;
    const Code code = changeAlone(serial, &committed, [this](auto operation, auto folder) {
        return phone::toCode(Write(operation, folder));
    });
    if (phone::succeeded(code) && committed.length() > 0)
        m_uid = committed;
    return bitsOf(code);
}

bool CContactItem::Delete(const QString& serial) const
{
    if (serial.isEmpty())
        return false;
    const Code code = changeAlone(serial, nullptr, [this](auto operation, auto folder) {
        return phone::toCode(DeleteItem(operation, folder));
    });
    return code == phone::SARV_OK;
}

std::uint32_t CContactItem::SetFromLabelledValues(const QStringList& labels,
                                                  const QStringList& values,
                                                  phone::CAOperationHandle operation,
                                                  std::uint32_t folderId)
{
    if (labels.isEmpty() || values.isEmpty() || labels.size() != values.size())
        return bitsOf(phone::ESARV_BAD_ARGUMENT);

    static const QHash<QString, LabelTarget> targets = labelTargets();
    std::map<std::uint32_t, AddressParts> addresses = {{phone::field::kGeneralAddress, {}},
                                                       {phone::field::kHomeAddress, {}},
                                                       {phone::field::kBusinessAddress, {}}};
    CContactItem changed = *this;
    bool recognised = false;
    for (qsizetype index = 0; index < labels.size(); ++index) {
        const auto target = targets.find(labels[index]);
        if (target == targets.end())
            continue;
        recognised = true;
        if (target->kind == LabelTarget::Text)
            changed.SetField(target->category, target->subType, values[index]);
        else if (target->kind == LabelTarget::Birthday)
            changed.SetBirthdayText(values[index]);
        else
            addresses[target->subType][std::size_t(target->part)] = values[index];
    }
    if (!recognised)
        return bitsOf(phone::ESARV_BAD_ARGUMENT);

    for (const std::uint32_t subType : {phone::field::kGeneralAddress, phone::field::kHomeAddress,
                                        phone::field::kBusinessAddress}) {
        const AddressParts& p = addresses[subType];
        changed.SetPostalAddressParts(subType, p[0], p[1], p[2], p[4], p[5], p[3], p[6]);
    }
    *this = changed;

    const std::uint32_t result = Write(operation, folderId);
    if (phone::succeeded(phone::toCode(result)))
        return 0;
    Clear();
    return phone::toCode(result) == phone::ESARV_CONNECTION_LOST ? result : 0;
}
