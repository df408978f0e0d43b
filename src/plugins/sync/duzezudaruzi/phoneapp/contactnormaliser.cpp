#include "contactnormaliser.h"

#include "synchapp2.h"

#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncmodel/bytes/base64encdec.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/propertylist.h"

#include <QStringList>

namespace duzezudaruzi {
namespace {

using syncmodel::CEntry;
using syncmodel::CvData;
using syncmodel::CvProperty;

constexpr std::uint32_t kPreserveLabelAndAddress = 0x1;
constexpr std::uint32_t kAdrProperty = 0x10;
constexpr std::uint32_t kLabelProperty = 0x20;
constexpr std::uint32_t kAdjustLineBreaks = 0x10;
constexpr std::uint32_t kTidyProperties = 0x1000;
constexpr std::uint32_t kBareSyncMLReference = 0x40000000;
constexpr int kStreetComponent = 2;
constexpr int kAddressComponents = 7;
constexpr int kAnsiCodePage = 0;

/// What steers a contact's conversion, read once a call.
struct ContactSettings
{
    std::uint32_t versitFlags = 0;
    std::uint32_t vCardProperties = 0;
    std::uint32_t options = 0;

    /// The phone keeps addresses only as one-text labels.
    bool labelsOnly() const
    {
        return !(versitFlags & kPreserveLabelAndAddress) && (vCardProperties & kLabelProperty)
               && !(vCardProperties & kAdrProperty);
    }
};

ContactSettings settingsOf(const CSynchApp2& application)
{
    ContactSettings settings;
    settings.options = application.GetClientOptions();
    if (const CSMLEngineSession* session = application.GetEngineSession()) {
        settings.versitFlags = session->m_SynchSetup.GetVersitFlags();
        settings.vCardProperties =
            session->m_SyncMLSetup.GetSetup().GetAccessor()->GetVCardProperties();
    }
    return settings;
}

bool isContact(const CEntry* entry)
{
    return entry && entry->GetData() && entry->GetData()->GetCount() > 0
           && entry->GetType() == syncmodel::kVCard;
}

std::unique_ptr<CEntry> withUidOf(const CEntry& entry)
{
    auto copy = std::make_unique<CEntry>(entry.GetAction(), entry.GetType());
    if (const CvProperty* uid = entry.GetUid()) {
        copy->GetUid()->SetParameters(uid->GetParameters());
        copy->GetUid()->SetValue(uid->GetValue());
    }
    return copy;
}

/// A Base64 note's text, decoded and read as UTF-8; null when it decodes to nothing.
std::unique_ptr<CvProperty> decodedNote(const CvProperty& note)
{
    const QByteArray encoded = note.GetValue().toLatin1();
    const syncmodel::CByteStream input(encoded.constData(), int(encoded.size()));
    std::unique_ptr<syncmodel::CByteStream> decoded;
    if (syncmodel::CBase64EncDec().Decode(&input, decoded) < 1 || !decoded)
        return {};
    QString parameters = note.GetParameters();
    syncmodel::RemoveParam(parameters, u"ENCODING=BASE64"_qs);
    syncmodel::RemoveParam(parameters, u"BASE64"_qs);
    return std::make_unique<CvProperty>(
        note.GetName(), parameters,
        QString::fromUtf8(reinterpret_cast<const char*>(decoded->GetData()), decoded->GetLength()));
}

bool isBase64(const CvProperty& property)
{
    return syncmodel::FindParam(property.GetParameters(), u"ENCODING=BASE64"_qs) >= 0
           || syncmodel::FindParam(property.GetParameters(), u"BASE64"_qs) >= 0;
}

std::unique_ptr<CvProperty> copyFromPhone(const CvProperty& property)
{
    if (property.GetName() == u"NOTE" && isBase64(property)) {
        if (auto decoded = decodedNote(property))
            return decoded;
    }
    QString value = property.GetValue();
    if (property.GetName() == u"X-CLASS")
        value = value.toUpper();
    return std::make_unique<CvProperty>(property.GetName(), property.GetParameters(), value);
}

void adjustLineBreaks(CvProperty& property)
{
    static const QStringList kTextProperties{u"N"_qs,     u"FN"_qs,   u"ADR"_qs, u"LABEL"_qs,
                                             u"TITLE"_qs, u"NOTE"_qs, u"ORG"_qs, u"X-NICKNAME"_qs};
    if (!kTextProperties.contains(property.GetName()))
        return;
    QString value = property.GetValue();
    value.replace(u"\r\n"_qs, u"\n"_qs);
    value.replace(u"\n"_qs, u"\r\n"_qs);
    property.SetValue(value);
}

/// A label as the street of an address of seven components.
void labelToAddress(CvProperty& label)
{
    if (label.GetValue().isEmpty())
        return;
    syncmodel::CvCompoundValue address(kAddressComponents, true);
    for (int i = 0; i < kAddressComponents; ++i)
        address.SetComponent(i, i == kStreetComponent ? label.GetValue() : QString());
    QString value;
    address.Join(value, true);
    QString parameters;
    syncmodel::CopyEncodingParameters(parameters, label.GetParameters());
    label.SetName(u"ADR"_qs);
    label.SetParameters(parameters);
    label.SetValue(value);
}

void dropTransferParameters(CvProperty& property, std::uint32_t options)
{
    QString parameters = property.GetParameters();
    if (property.GetName() == u"TEL" && syncmodel::IsVoiceTel(&property))
        syncmodel::RemoveParam(parameters, u"VOICE"_qs);
    else if (property.GetName() == u"EMAIL")
        syncmodel::RemoveParam(parameters, u"INTERNET"_qs);
    if (parameters.contains(u"X-SYNCMLREF"_qs)) {
        // The phone's reference number is the property's position among its repeats.
        parameters.remove((options & kBareSyncMLReference) ? u"X-SYNCMLREF"_qs
                                                           : u"X-SYNCMLREF="_qs);
    }
    property.SetParameters(parameters);
}

} // namespace

std::unique_ptr<CEntry> NormaliseContactFromPhone(const CEntry* entry,
                                                  const CSynchApp2& application)
{
    if (!isContact(entry))
        return {};
    const ContactSettings settings = settingsOf(application);
    auto copy = withUidOf(*entry);
    CvData& data = *copy->GetData();

    const CvData& source = *entry->GetData();
    for (int i = 0; i < source.GetCount(); ++i) {
        const CvProperty& property = *source.GetAt(i);
        if (property.GetName() != u"REV")
            data.AddProperty(copyFromPhone(property));
    }

    for (int i = 0; i < data.GetCount(); ++i) {
        CvProperty& property = *data.GetAt(i);
        if (settings.options & kAdjustLineBreaks) {
            adjustLineBreaks(property);
            if (property.GetName() == u"LABEL" && settings.labelsOnly())
                labelToAddress(property);
        }
        dropTransferParameters(property, settings.options);
    }

    if (settings.options & kTidyProperties)
        syncmodel::TidyPropertyList(data);
    syncmodel::UseShortQuotedPrintable(data);
    syncmodel::NumberRepeatedProperties(data, false);
    data.UpdateHash();
    return copy;
}

} // namespace duzezudaruzi
