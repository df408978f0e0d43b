#include "harvane/devices/contactkeys.h"

#include "phone/api/calls.h"
#include "phone/api/contacts.h"

#include <span>

namespace harvane {
namespace {

using namespace phone;
using namespace phone::field;

QString textOf(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

bool isNameField(std::uint32_t kind)
{
    return kind == kName || kind == kFirstName || kind == kMiddleName || kind == kLastName
           || kind == kFormattedName || kind == kTitle;
}

bool isNumberField(std::uint32_t kind)
{
    return kind >= kGeneralPhone && kind <= kAssistantPhone;
}

/// "<00…>" and "<+…>" become "<…>".
QString withoutInternationalPrefix(QString part)
{
    if (part.startsWith(u"<00"))
        part.remove(1, 2);
    else if (part.startsWith(u"<+"))
        part.remove(1, 1);
    return part;
}

QString normalisedNumber(const QString& callingNumber)
{
    QString number = callingNumber.trimmed();
    if (number.startsWith(u"00"))
        number.remove(0, 2);
    else if (number.startsWith(u'+'))
        number.remove(0, 1);
    return u'<' + number + u'>';
}

bool isBareNumber(const QString& part)
{
    return part.startsWith(u'<') && part.endsWith(u'>');
}

} // namespace

QString contactKey(const CA_DATA_CONTACT& contact)
{
    QString key;
    for (const CA_FIELD_RECORD& field : std::span(contact.personalFields, contact.personalCount)) {
        if (isNameField(field.subType))
            key += textOf(field.value.text).trimmed() + u';';
    }
    for (const CA_FIELD_RECORD& field : std::span(contact.numberFields, contact.numberCount)) {
        if (isNumberField(field.subType))
            key += u'<' + textOf(field.value.text).trimmed() + ">;";
    }
    return key;
}

QString keyForName(const QStringList& keys, const QString& name)
{
    if (name.isEmpty())
        return {};
    const QStringList words = name.split(u' ');
    for (const QString& key : keys) {
        const bool holdsAll =
            std::ranges::all_of(words, [&](const QString& word) { return key.contains(word); });
        if (holdsAll)
            return key;
    }
    return {};
}

QString nameForNumber(const QStringList& keys, const QString& callingNumber)
{
    if (callingNumber.isEmpty())
        return {};
    const QString wanted = normalisedNumber(callingNumber);
    for (const QString& key : keys) {
        const QStringList parts = key.split(u';');
        const QString& name = parts.first();
        if (isBareNumber(name))
            continue;
        for (const QString& part : parts) {
            if (withoutInternationalPrefix(part.trimmed()) == wanted)
                return name;
        }
    }
    return {};
}

QString callText(const CallInfo& call)
{
    QString name;
    QString numbers;
    for (const CallEntry& entry : std::span(call.entries, call.entries ? call.entryCount : 0)) {
        if (entry.kind == kCallEntryName)
            name = textOf(entry.text);
        else if (entry.kind == kCallEntryNumber)
            numbers += textOf(entry.text) + u';';
    }
    return name + ": " + numbers;
}

} // namespace harvane
