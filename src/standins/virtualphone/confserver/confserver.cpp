// The configuration server. It knows the virtual phone's models and how each one synchronises,
// and takes its other values from the machine's registry. The daily time stamp lives here too.

#include "phone/api/confserver.h"
#include "platform/registry.h"
#include "virtualphone/confserver/syncvalues.h"
#include "virtualphone/core/phonestore.h"

namespace virtualphone {
namespace {

const QString kValuesKey = u"Software\\Kavrel\\ConfServer"_qs;

QString withoutSerial(const QString& text)
{
    // Without a separator indexOf gives -1, and left(-1) returns the whole text, so a bare model
    // name passes through unchanged.
    return text.left(text.indexOf(phone::kSerialSeparator));
}

class ConfServer : public platform::Component<phone::IConfServerQuery, phone::IConfServerValues>
{
public:
    bool prepare() override { return true; }
    bool setManufacturer(const QString&) override { return true; }

    std::optional<QStringList> models(const QString& key) override
    {
        // An empty key, or one that begins with the separator, asks for the supported models
        // without naming a product. Another product gives nullopt, not an empty list.
        const QString product = withoutSerial(key);
        if (!product.isEmpty() && product != QStringView(kProduct))
            return std::nullopt;
        QStringList names;
        for (const Model& model : virtualphone::models()) {
            if (model.isSupported)
                names.append(model.name.toString());
        }
        return names;
    }

    /// A phone goes by its model, with or without the manufacturer, or by the name it was given.
    std::optional<QStringList> modelsByName(const QString& phoneName) override
    {
        QStringList names;
        for (const Model& model : virtualphone::models()) {
            if (phoneName == model.name
                || phoneName == u"%1 %2"_qs.arg(QStringView(kManufacturer), model.name))
                names.append(model.name.toString());
        }
        for (const PhoneState& state : loadPhones()) {
            if (state.name == phoneName)
                names.append(state.model->name.toString());
        }
        // A phone that was given its model's name is found by both loops, and several phones may
        // share a name and a model; each model is told once.
        names.removeDuplicates();
        return names.isEmpty() ? std::nullopt : std::optional(names);
    }

    std::optional<QString> value(const QString& section, const QString& key) override
    {
        // A section is a subkey: section "A" is read from ConfServer\A, while configValue reads
        // the values that lie directly in ConfServer.
        return platform::Registry::machine().string(kValuesKey + u'\\' + section, key);
    }

    std::optional<QString> deviceValue(const QString& phone, const QString& key) override
    {
        // These two keys are answered from the model named in the text. Any other key, or a text
        // whose first part names no model, such as a bare serial, goes on to capabilityValue,
        // which also looks up saved phones and their properties.
        const Model* model = findModel(withoutSerial(phone));
        if (model && key == u"Generation")
            return model->generation.toString();
        if (model && key == u"JavaAppFolder")
            return u"C:\\Data\\Applications\\"_qs;
        return capabilityValue(phone, key);
    }

    std::optional<QString> capabilityText(const QString& phone) override
    {
        return virtualphone::capabilityText(phone);
    }

    std::optional<QString> configValue(const QString& key) override
    {
        return platform::Registry::machine().string(kValuesKey, key);
    }

    std::optional<QStringList> objectValues(const QString& phone, const QString& object,
                                            const QString&, const QString& valueName) override
    {
        // The answer is a list of one value at most; the third argument plays no part in it.
        const std::optional<QString> value = objectValue(phone, object, valueName);
        return value ? std::optional(QStringList{*value}) : std::nullopt;
    }
};

/// In the user's part of the registry, to the second.
class DailyTimeStamp : public platform::Component<phone::IDailyTimeStamp>
{
public:
    std::optional<QDateTime> storedDate() override
    {
        const std::optional<QString> text = platform::Registry::user().string(kKey, kName);
        const QDateTime date = text ? QDateTime::fromString(*text, Qt::ISODate) : QDateTime();
        // fromString gives an invalid date for a text it can't read, so a missing value and a
        // damaged one both count as no stored date.
        return date.isValid() ? std::optional(date) : std::nullopt;
    }

    bool storeDate(const QDateTime& date) override
    {
        // An invalid date is refused before the registry is written, so the stored one stays as it
        // was.
        return date.isValid()
               && platform::Registry::user().setString(kKey, kName, date.toString(Qt::ISODate));
    }

private:
    static inline const QString kKey = u"Software\\Kavrel\\ConfServer\\TimeStamp"_qs;
    static inline const QString kName = u"Date"_qs;
};

} // namespace
} // namespace virtualphone

// Each call for a known class makes a new object and returns it through identity(). An unknown
// class id gives null, which the caller has to check.
platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == phone::kConfServerClass)
        return (new virtualphone::ConfServer)->identity();
    if (classId == phone::kTimeStampClass)
        return (new virtualphone::DailyTimeStamp)->identity();
    return nullptr;
}
