#include "platform/resources/accelerators.h"

#include "platform/resources/jsonfields.h"

#include <array>

namespace platform {
namespace {

struct NamedKey
{
    const char16_t* name;
    Qt::Key key;
};

constexpr std::array kNamedKeys{
    NamedKey{u"Left", Qt::Key_Left},     NamedKey{u"Right", Qt::Key_Right},
    NamedKey{u"Up", Qt::Key_Up},         NamedKey{u"Down", Qt::Key_Down},
    NamedKey{u"Tab", Qt::Key_Tab},       NamedKey{u"Return", Qt::Key_Return},
    NamedKey{u"Enter", Qt::Key_Enter},   NamedKey{u"Escape", Qt::Key_Escape},
    NamedKey{u"Space", Qt::Key_Space},   NamedKey{u"Backspace", Qt::Key_Backspace},
    NamedKey{u"Delete", Qt::Key_Delete}, NamedKey{u"Insert", Qt::Key_Insert},
    NamedKey{u"Home", Qt::Key_Home},     NamedKey{u"End", Qt::Key_End},
    NamedKey{u"PageUp", Qt::Key_PageUp}, NamedKey{u"PageDown", Qt::Key_PageDown},
    NamedKey{u"Plus", Qt::Key_Plus},     NamedKey{u"Minus", Qt::Key_Minus},
};

struct NamedModifier
{
    const char16_t* name;
    Qt::KeyboardModifier modifier;
};

constexpr std::array kNamedModifiers{
    NamedModifier{u"Ctrl", Qt::ControlModifier},
    NamedModifier{u"Shift", Qt::ShiftModifier},
    NamedModifier{u"Alt", Qt::AltModifier},
};

constexpr int kLastFunctionKey = 24;

std::optional<Qt::Key> readKey(QStringView name)
{
    if (name.size() == 1) {
        const QChar character = name[0].toUpper();
        if ((character >= u'A' && character <= u'Z') || (character >= u'0' && character <= u'9'))
            return static_cast<Qt::Key>(character.unicode());
    }
    if (name.size() >= 2 && (name[0] == u'F' || name[0] == u'f')) {
        bool isNumber = false;
        const int number = name.mid(1).toInt(&isNumber);
        if (isNumber && number >= 1 && number <= kLastFunctionKey && name[1] != u'0')
            return static_cast<Qt::Key>(Qt::Key_F1 + number - 1);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (name.compare(QStringView(named.name), Qt::CaseInsensitive) == 0)
            return named.key;
    }
    return std::nullopt;
}

std::optional<Qt::KeyboardModifier> readModifier(QStringView name)
{
    for (const NamedModifier& named : kNamedModifiers) {
        if (name.compare(QStringView(named.name), Qt::CaseInsensitive) == 0)
            return named.modifier;
    }
    return std::nullopt;
}

} // namespace

std::optional<QKeyCombination> readKeyCombination(QStringView text)
{
    const QList<QStringView> words = text.split(u'+');
    Qt::KeyboardModifiers modifiers;
    for (qsizetype index = 0; index + 1 < words.size(); ++index) {
        const std::optional<Qt::KeyboardModifier> modifier = readModifier(words[index].trimmed());
        if (!modifier)
            return std::nullopt;
        modifiers |= *modifier;
    }
    const std::optional<Qt::Key> key = readKey(words.last().trimmed());
    if (!key)
        return std::nullopt;
    return QKeyCombination(modifiers, *key);
}

std::optional<AcceleratorTable> readAccelerators(QByteArrayView json)
{
    const std::optional<QJsonObject> object = json::readObject(json);
    if (!object)
        return std::nullopt;
    const std::optional<std::vector<QJsonObject>> entries =
        json::readObjects(*object, u"accelerators");
    if (!entries)
        return std::nullopt;
    AcceleratorTable table;
    for (const QJsonObject& entry : *entries) {
        const std::optional<QString> keyText = json::readText(entry, u"key");
        const std::optional<std::int64_t> command = json::readInteger(entry, u"command");
        if (!keyText || !command || *command < 0 || *command > 0xFFFF)
            return std::nullopt;
        const std::optional<QKeyCombination> keys = readKeyCombination(*keyText);
        if (!keys)
            return std::nullopt;
        table.push_back(Accelerator{*keys, static_cast<std::uint16_t>(*command)});
    }
    return table;
}

} // namespace platform
