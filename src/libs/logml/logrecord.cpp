#include "logml/logrecord.h"

#include "logml/logtypes.h"

#include "platform/storage/memorystream.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/stream.h"
#include "syncmodel/vobject/valuetext.h"

namespace logml {
namespace {

using namespace syncmodel;

std::unique_ptr<CEntry> readEntry(const QByteArray& bytes, bool bare)
{
    platform::ComponentPtr<platform::IStream> memory = platform::createMemoryStream(bytes);
    if (!memory)
        return nullptr;
    CvStream reader(memory.get());
    reader.SetCodePage(kVersitUtf8);
    reader.SetOption(VSF_BARE_OBJECTS, bare);
    int result = 0;
    std::unique_ptr<CEntry> entry = reader.ReadEntry(0, &result);
    return result == 0 ? std::move(entry) : nullptr;
}

QString valueOf(const CvData& data, const char16_t* name)
{
    const CvProperty* property = data.Find(QString::fromUtf16(name));
    return property ? property->GetValue().trimmed() : QString();
}

QString personName(const QString& value)
{
    if (value.isEmpty())
        return {};
    const CvCompoundValue name(CvCompoundValue::kMaxComponents, true, &value);
    QString text;
    ComposeDisplayText(name, text, kDisplayName, 0);
    return text.trimmed();
}

/// The company, the first part of an organisation.
QString companyName(const QString& value)
{
    const CvCompoundValue organisation(2, true, &value);
    QString company;
    organisation.GetComponent(0, company);
    return company.trimmed();
}

QString contactName(const CvData& data)
{
    QString name = personName(valueOf(data, u"N"));
    if (name.isEmpty())
        name = valueOf(data, u"FN");
    if (name.isEmpty())
        name = companyName(valueOf(data, u"ORG"));
    return name;
}

} // namespace

std::unique_ptr<CEntry> ReadLogRecord(const QString& record, std::int32_t dataType)
{
    const QByteArray bytes = record.toUtf8();
    const bool bareFirst = dataType != kDataContact;
    std::unique_ptr<CEntry> entry = readEntry(bytes, bareFirst);
    return entry ? std::move(entry) : readEntry(bytes, !bareFirst);
}

QString RecordItemName(const QString& record, std::int32_t dataType)
{
    const std::unique_ptr<CEntry> entry = ReadLogRecord(record, dataType);
    const CvData* data = entry ? entry->GetData() : nullptr;
    if (!data)
        return {};
    switch (dataType) {
    case kDataContact:
        return contactName(*data);
    case kDataBookmark:
        return valueOf(*data, u"TITLE");
    case kDataEmail:
    case kDataNote:
        return valueOf(*data, u"SUBJECT");
    default:
        return valueOf(*data, u"SUMMARY");
    }
}

} // namespace logml
