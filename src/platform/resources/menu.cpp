/*
 * Turns the JSON of a menu into a tree of MenuItem values. readMenu parses the text and starts
 * readItems at depth 0; readItems and readItem then call each other, one level deeper for each
 * sub-menu. A field of the wrong kind at any level gives none, which is passed up until readMenu
 * refuses the whole menu, so no partly read menu comes out.
 */
#include "platform/resources/menu.h"

#include "platform/resources/jsonfields.h"

#include <array>

namespace platform {
namespace {

struct NamedFlag
{
    const char16_t* name;
    MenuItem::Flag flag;
};

// Default has no name here, so the JSON can set it only through the number in "flags".
constexpr std::array kNamedFlags{
    NamedFlag{u"grayed", MenuItem::Grayed},
    NamedFlag{u"disabled", MenuItem::Disabled},
    NamedFlag{u"checked", MenuItem::Checked},
    NamedFlag{u"menuBarBreak", MenuItem::MenuBarBreak},
    NamedFlag{u"menuBreak", MenuItem::MenuBreak},
    NamedFlag{u"separator", MenuItem::Separator},
    NamedFlag{u"help", MenuItem::Help},
};

/// Deeper menus are refused, so that reading one never runs out of stack.
constexpr int kDeepestMenu = 16;

std::optional<std::uint32_t> readFlags(const QJsonObject& object)
{
    const std::optional<std::int64_t> number = json::readInteger(object, u"flags");
    if (!number || *number < 0)
        return std::nullopt;
    auto flags = static_cast<std::uint32_t>(*number);
    // Names only add bits to the number: "flags": 8 with "grayed": true gives 9, and "grayed":
    // false clears nothing.
    for (const NamedFlag& named : kNamedFlags) {
        const std::optional<bool> set = json::readFlag(object, QStringView(named.name));
        if (!set)
            return std::nullopt;
        if (*set)
            flags |= named.flag;
    }
    return flags;
}

std::optional<std::vector<MenuItem>> readItems(const QJsonObject& object, int depth);

std::optional<MenuItem> readItem(const QJsonObject& object, int depth)
{
    const std::optional<QString> text = json::readText(object, u"text");
    const std::optional<std::int64_t> id = json::readInteger(object, u"id");
    const std::optional<std::uint32_t> flags = readFlags(object);
    const std::optional<bool> popup = json::readFlag(object, u"popup");
    if (!text || !id || *id < 0 || !flags || !popup)
        return std::nullopt;
    std::optional<std::vector<MenuItem>> items = readItems(object, depth + 1);
    if (!items)
        return std::nullopt;
    return MenuItem{*text, static_cast<std::uint32_t>(*id), *flags, std::move(*items), *popup};
}

std::optional<std::vector<MenuItem>> readItems(const QJsonObject& object, int depth)
{
    const std::optional<std::vector<QJsonObject>> objects = json::readObjects(object, u"items");
    // Items without a sub-menu also come here, one level deeper, so past the limit an empty or
    // missing list must pass. Lists at depths 0 to 16 may hold items.
    if (!objects || (depth > kDeepestMenu && !objects->empty()))
        return std::nullopt;
    std::vector<MenuItem> items;
    for (const QJsonObject& itemObject : *objects) {
        std::optional<MenuItem> item = readItem(itemObject, depth);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

} // namespace

std::optional<Menu> readMenu(QByteArrayView json)
{
    const std::optional<QJsonObject> object = json::readObject(json);
    if (!object)
        return std::nullopt;
    std::optional<std::vector<MenuItem>> items = readItems(*object, 0);
    if (!items)
        return std::nullopt;
    return Menu{std::move(*items)};
}

} // namespace platform
