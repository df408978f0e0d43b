/*
 * Answers a question about a phone by resolving its text to a saved phone or a bare model, then
 * trying the phone's own property, and only then working out a value from the model, features and
 * settings. Capability keys go through one table of functions and, if none matches, through the
 * text sizes. The full listing puts the same keys through the same lookup, so it follows the same
 * precedence as a single question. Nothing is kept here between calls: each one resolves the phone
 * again. A text that leads to no model gives nullopt throughout.
 */
#include "virtualphone/confserver/syncvalues.h"

#include "phone/api/confserver.h"
#include "virtualphone/content/textsizes.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/syncml/client/settings.h"

#include <QStringList>

#include <algorithm>

namespace virtualphone {
namespace {

/// A phone that exists, or only a model.
struct Described
{
    const Model* model = nullptr;
    std::optional<PhoneState> phone;

    bool has(Feature feature) const
    {
        // A saved phone's features replace its model's as a whole; the two sets are not joined, so
        // a phone can lack what its model has.
        return (phone ? phone->features : model->features) & feature;
    }
    std::optional<QString> property(const QString& name) const
    {
        // Presence decides, not content: a property set to an empty text still replaces the
        // model's answer.
        if (phone && phone->properties.contains(name))
            return phone->properties.value(name);
        return std::nullopt;
    }
};

// "M1;IMEI:123" splits into the model name "M1" and the serial "123". A text without the separator
// is tried whole, first as a serial and then as a model name. On success the model is never null,
// which the functions below rely on; the phone may be absent.
std::optional<Described> describe(const QString& text)
{
    const qsizetype separator = text.indexOf(phone::kSerialSeparator);
    const QString serial =
        separator < 0 ? text : text.mid(separator + phone::kSerialSeparator.size());
    const QString modelName = separator < 0 ? QString() : text.left(separator);
    Described described;
    if (isValidSerial(serial))
        described.phone = loadPhone(serial);
    // Only a phone with exactly the asked serial counts. Any other is dropped, so that its
    // features and properties can't colour the answer.
    if (described.phone && described.phone->serial == serial)
        described.model = described.phone->model;
    else
        described.phone.reset();
    // A found phone's own model wins over the name written before its serial. That name is used
    // only when the serial leads to no phone.
    if (!described.model)
        described.model = findModel(separator < 0 ? text : modelName);
    if (!described.model)
        return std::nullopt;
    return described;
}

QString syncMLType(const Described& described)
{
    // A bare model has no settings of its own, so default ones stand in. syncMLVersion chooses the
    // same way, which keeps type and version in agreement.
    const syncml::ClientSettings settings =
        described.phone ? syncml::ClientSettings::of(*described.phone) : syncml::ClientSettings();
    return settings.encoding == syncml::Encoding::Wbxml ? u"application/vnd.syncml+wbxml"_qs
                                                        : u"application/vnd.syncml+xml"_qs;
}

QString syncMLVersion(const Described& described)
{
    const syncml::ClientSettings settings =
        described.phone ? syncml::ClientSettings::of(*described.phone) : syncml::ClientSettings();
    return QString::fromLatin1(syncml::versionText(settings.version));
}

/// Phones before the fifth generation keep bookmarks in the older form, which sorts before 1001.
QString bookmarksVersion(const Described& described)
{
    // The generation is compared as text: "4" sorts before "5" and gives 1000, while "5" itself
    // gives 1001.
    return described.model->generation < u"5" ? u"1000"_qs : u"1001"_qs;
}

QString flag(bool isSet)
{
    return isSet ? u"1"_qs : u"0"_qs;
}

struct Capability
{
    QStringView key;
    // A plain function pointer, so a lambda in the table can't capture anything. Returning nullopt
    // means that the key has no value for this phone and is left out of the listing.
    std::optional<QString> (*value)(const Described& described);
};

/// A phone synchronised without SyncML exchanges what its data servers hold, its calendar, to-dos,
/// contacts and notes: its mail and bookmarks stay on it.
bool synchronises(const Described& described, Feature feature)
{
    const bool throughItsServers = described.model->syncKind == SyncKind::Direct;
    return described.has(feature)
           && !(throughItsServers && (feature == Mail || feature == Bookmarks));
}

std::optional<QString> calendarKept(const Described& described)
{
    return flag(described.has(Calendar));
}

/// A phone synchronised without SyncML keeps its reminders on its calendar item server alone:
/// option 11, "Use Reminders", has the PC read and write them there.
std::optional<QString> dataOptions(const Described& described)
{
    if (described.model->syncKind != SyncKind::Direct || !described.has(Calendar))
        return std::nullopt;
    return u"11"_qs;
}

// The order here is the order of the lines in capabilityText. The flags answer "0" for a missing
// feature, whereas the folder mask, the data options and the nesting level then have no value at
// all.
const Capability kCapabilities[] = {
    {u"Harvane_MinStartTime",
     [](const Described&) { return std::optional(u"19800101T000000"_qs); }},
    {u"Harvane_AptSupported", calendarKept},
    {u"Harvane_EveSupported", calendarKept},
    {u"Harvane_AnnSupported", calendarKept},
    {u"Harvane_TodoSupported", calendarKept},
    {u"Harvane_ConSupported",
     [](const Described& described) { return std::optional(flag(described.has(Contacts))); }},
    {u"Harvane_NoteSupported",
     [](const Described& described) { return std::optional(flag(described.has(Notes))); }},
    {u"Harvane_EmailSupported",
     [](const Described& described) { return std::optional(flag(synchronises(described, Mail))); }},
    {u"Harvane_BkMkSupported",
     [](const Described& described) {
         return std::optional(flag(synchronises(described, Bookmarks)));
     }},
    {u"Harvane_FilesSupported",
     [](const Described& described) { return std::optional(flag(described.has(UserFolders))); }},
    {u"Harvane_FolderMask",
     [](const Described& described) {
         return synchronises(described, Mail) ? std::optional(u"1,2,3,4"_qs) : std::nullopt;
     }},
    {u"Harvane_DataOptions", dataOptions},
    {u"Harvane_BookmarkMaxNestingLevel",
     [](const Described& described) {
         return synchronises(described, Bookmarks) ? std::optional(u"4"_qs) : std::nullopt;
     }},
};

/// The size of a text of a phone synchronised without SyncML that `key` asks for, which the PC
/// cuts its texts to.
std::optional<QString> textSizeValue(const Described& described, QStringView key)
{
    if (described.model->syncKind != SyncKind::Direct)
        return std::nullopt;
    const std::span<const TextSize> sizes = textSizes();
    const auto found = std::ranges::find(sizes, key, &TextSize::capabilityKey);
    if (found == sizes.end())
        return std::nullopt;
    // A bare model has no phone to pass, so textSize gets null and has to answer for the kind
    // alone.
    return QString::number(textSize(described.phone ? &*described.phone : nullptr, found->kind));
}

} // namespace

std::optional<QString> objectValue(const QString& phone, const QString& object,
                                   const QString& valueName)
{
    const std::optional<Described> described = describe(phone);
    if (!described)
        return std::nullopt;
    // The property is named by object and value joined with a dot, such as "SyncML.Type". It is
    // tried before the checks on the model, so a property can answer even for a phone that doesn't
    // synchronise by SyncML.
    if (const auto own = described->property(object + u'.' + valueName))
        return own;
    const bool bySyncML = described->model->syncKind == SyncKind::SyncML;
    if (object == u"SyncML" && bySyncML && valueName == u"Type")
        return syncMLType(*described);
    if (object == u"SyncML" && bySyncML && valueName == u"Version")
        return syncMLVersion(*described);
    if (object == u"Bookmarks" && valueName == u"Version" && described->has(Bookmarks))
        return bookmarksVersion(*described);
    return std::nullopt;
}

std::optional<QString> capabilityValue(const QString& phone, const QString& key)
{
    const std::optional<Described> described = describe(phone);
    if (!described)
        return std::nullopt;
    // Comes before the table, so a property can also answer a key that neither the table nor the
    // sizes know.
    if (const auto own = described->property(key))
        return own;
    for (const Capability& capability : kCapabilities) {
        if (capability.key == key)
            return capability.value(*described);
    }
    return textSizeValue(*described, key);
}

std::optional<QString> capabilityText(const QString& phone)
{
    // Without this check an unknown phone would give an empty text instead of nullopt, since each
    // key would just be skipped.
    if (!describe(phone))
        return std::nullopt;
    QStringList keys;
    for (const Capability& capability : kCapabilities)
        keys << capability.key.toString();
    for (const TextSize& size : textSizes())
        keys << size.capabilityKey.toString();
    QString text;
    for (const QString& key : keys) {
        if (const std::optional<QString> value = capabilityValue(phone, key))
            text += key + u'=' + *value + u"\r\n"_qs;
    }
    return text;
}

} // namespace virtualphone
