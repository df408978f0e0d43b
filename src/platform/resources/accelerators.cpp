#include "platform/resources/accelerators.h"

#include "platform/resources/jsonfields.h"

#include <array>

namespace platform {
namespace {

template<typename Value>
struct Named
{
    const char16_t* name;
    Value value;
};

constexpr std::array<Named<Qt::Key>, 18> kNamedKeys{{
    {u"Left", Qt::Key_Left},
    {u"Right", Qt::Key_Right},
    {u"Up", Qt::Key_Up},
    {u"Down", Qt::Key_Down},
    {u"Tab", Qt::Key_Tab},
    {u"Return", Qt::Key_Return},
    {u"Enter", Qt::Key_Enter},
    {u"Escape", Qt::Key_Escape},
    {u"Space", Qt::Key_Space},
    {u"Backspace", Qt::Key_Backspace},
    {u"Delete", Qt::Key_Delete},
    {u"Insert", Qt::Key_Insert},
    {u"Home", Qt::Key_Home},
    {u"End", Qt::Key_End},
    {u"PageUp", Qt::Key_PageUp},
    {u"PageDown", Qt::Key_PageDown},
    {u"Plus", Qt::Key_Plus},
    {u"Minus", Qt::Key_Minus},
}};

constexpr std::array<Named<Qt::KeyboardModifier>, 3> kNamedModifiers{{
    {u"Ctrl", Qt::ControlModifier},
    {u"Shift", Qt::ShiftModifier},
    {u"Alt", Qt::AltModifier},
}};

/// The value of that name, in any letter case.
template<typename Value, std::size_t count>
std::optional<Value> valueNamed(const std::array<Named<Value>, count>& table, QStringView name)
{
    for (const Named<Value>& named : table) {
        if (name.compare(QStringView(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    }
    return std::nullopt;
}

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
    return valueNamed(kNamedKeys, name);
}

} // namespace

std::optional<QKeyCombination> readKeyCombination(QStringView text)
{
    const QList<QStringView> words = text.split(u'+');
    Qt::KeyboardModifiers modifiers;
    for (qsizetype index = 0; index + 1 < words.size(); ++index) {
        const std::optional<Qt::KeyboardModifier> modifier =
            valueNamed(kNamedModifiers, words[index].trimmed());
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
