// A contact's conversions to and from the records of the phone's libraries, and its vCard form.

#include "rostik/model/contact/contactitem.h"

#include "corbane/filedialogs/commonfiledialog.h"
#include "phone/api/conversions.h"
#include "phone/versitconverter.h"
#include "platform/atomicfile.h"
#include "rostik/common/helpers.h"

#include <QCoreApplication>
#include <QFile>

#include <span>

namespace {

using FieldArray = std::span<const phone::CA_FIELD_RECORD>;

FieldArray fieldsOf(const phone::CA_FIELD_RECORD* records, std::uint8_t count)
{
    return {records, records ? std::size_t(count) : 0};
}

/// A new array of the store's fields, or null for an empty store.
phone::CA_FIELD_RECORD* newFieldArray(const CContactItem::Fields& store)
{
    if (store.empty())
        return nullptr;
    auto* records = new phone::CA_FIELD_RECORD[store.size()];
    std::size_t index = 0;
    for (const auto& [subType, field] : store)
        field.toFieldRecord(records[index++]);
    return records;
}

void releaseFieldArray(phone::CA_FIELD_RECORD*& records, std::uint8_t count)
{
    if (!records)
        return;
    for (phone::CA_FIELD_RECORD& record : std::span(records, count))
        CDataItem::releaseFieldRecord(record);
    delete[] records;
    records = nullptr;
}

} // namespace

CContactItem::CContactItem(const phone::CA_ITEM_ID& id, const phone::CA_DATA_CONTACT& record)
{
    m_uid.set(std::int32_t(id.uidLength), id.uid);
    if (record.size != sizeof(phone::CA_DATA_CONTACT))
        return;
    for (const phone::CA_FIELD_RECORD& field :
         fieldsOf(record.personalFields, record.personalCount))
        m_personal.insert_or_assign(field.subType, CDataItem(field));
    readNumbers(record.numberFields, record.numberCount);
    for (const phone::CA_FIELD_RECORD& field : fieldsOf(record.generalFields, record.generalCount))
        m_general.emplace(field.subType, CDataItem(field));
    for (const phone::CA_FIELD_RECORD& field : fieldsOf(record.addressFields, record.addressCount))
        m_addresses.emplace(field.subType, CDataItem(field));
}

void CContactItem::readNumbers(const phone::CA_FIELD_RECORD* records, std::size_t count)
{
    std::map<QString, std::uint32_t> subTypeOfNumber;
    QString defaultNumber;
    for (const phone::CA_FIELD_RECORD& field : fieldsOf(records, std::uint8_t(count))) {
        const CDataItem item(field);
        m_numbers.emplace(item.subType(), item);
        if (item.subType() == phone::field::kDefaultNumber) {
            m_hasDefaultNumber = true;
            defaultNumber = item.text();
        } else {
            subTypeOfNumber.try_emplace(item.text(), item.subType());
        }
    }
    if (m_hasDefaultNumber) {
        const auto found = subTypeOfNumber.find(defaultNumber);
        m_defaultNumberSubType = found == subTypeOfNumber.end() ? 0 : found->second;
    }
}

bool CContactItem::ToContactData(phone::CA_DATA_CONTACT& record) const
{
    record = {};
    const std::size_t personal = m_personal.size();
    for (const std::size_t count :
         {personal, m_numbers.size(), m_addresses.size(), m_general.size()}) {
        if (count > phone::kMaxFieldCount)
            return false;
    }
    Fields personalStore(m_personal.begin(), m_personal.end());
    record.personalCount = std::uint8_t(personal);
    record.personalFields = newFieldArray(personalStore);
    record.numberCount = std::uint8_t(m_numbers.size());
    record.numberFields = newFieldArray(m_numbers);
    record.addressCount = std::uint8_t(m_addresses.size());
    record.addressFields = newFieldArray(m_addresses);
    record.generalCount = std::uint8_t(m_general.size());
    record.generalFields = newFieldArray(m_general);
    return true;
}

void CContactItem::ReleaseContactData(phone::CA_DATA_CONTACT& record)
{
    releaseFieldArray(record.personalFields, record.personalCount);
    releaseFieldArray(record.numberFields, record.numberCount);
    releaseFieldArray(record.addressFields, record.addressCount);
    releaseFieldArray(record.generalFields, record.generalCount);
}

phone::CA_ITEM_ID CContactItem::MakeItemId(std::uint32_t folderId) const
{
    return {.folderId = folderId, .uidLength = std::uint32_t(m_uid.length()), .uid = m_uid.data()};
}

bool CContactItem::ToVersit(QByteArray& text) const
{
    text.clear();
    phone::CA_DATA_CONTACT record;
    if (!ToContactData(record))
        return false;
    const phone::VersitConverter converter;
    if (auto converted = converter.toText(record))
        text = std::move(*converted);
    ReleaseContactData(record);
    return !text.isEmpty();
}

bool CContactItem::FromVersit(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    const phone::VersitConverter converter;
    const auto record = converter.fromText<phone::CA_DATA_CONTACT>(text);
    if (!record)
        return false;
    *this = CContactItem(phone::CA_ITEM_ID{}, **record);
    return true;
}

bool CContactItem::SaveVCardFile(const QString& path, QWidget* parent) const
{
    QByteArray text;
    if (!ToVersit(text))
        return false;
    QFileDevice::FileError error = QFileDevice::NoError;
    const bool written = platform::replaceFile(path, text, &error);
    if (!written && parent)
        rostik::showFileCreationError(parent, error);
    return written;
}

QString CContactItem::WriteTempVCard() const
{
    QByteArray text;
    if (!ToVersit(text))
        return {};
    const QString extension = u".vcf"_qs;
    QString path = CCommonFileDialog::GetUniqueTempFileName(GetDisplayName(), extension);
    if (path.isEmpty()) {
        QString base = QCoreApplication::translate("Label text", "Contact");
        if (CCommonFileDialog::ContainsIllegalCharacters(base))
            base = u"Contact"_qs;
        path = CCommonFileDialog::GetUniqueTempFileName(base, extension);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        file.remove();
        return {};
    }
    return path;
}

bool CContactItem::LoadVCardFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return FromVersit(file.readAll());
}
