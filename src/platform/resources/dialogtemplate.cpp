#include "platform/resources/dialogtemplate.h"

#include "platform/resources/jsonfields.h"

namespace platform {
namespace {

constexpr int kCharacterWidth = 6;
constexpr int kCharacterHeight = 13;

std::optional<std::uint32_t> readStyle(const QJsonObject& object, QStringView name)
{
    const std::optional<std::int64_t> style = json::readInteger(object, name);
    if (!style || *style < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(*style);
}

std::optional<DialogFont> readFont(const QJsonObject& dialog)
{
    const QJsonValue value = dialog.value(u"font");
    if (value.isUndefined())
        return DialogFont();
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject font = value.toObject();
    const std::optional<QString> family = json::readText(font, u"family");
    const std::optional<std::int64_t> size = json::readInteger(font, u"size");
    const std::optional<std::int64_t> weight = json::readInteger(font, u"weight", 400);
    const std::optional<bool> italic = json::readFlag(font, u"italic");
    if (!family || !size || !weight || !italic || *size < 0 || *size > 1000 || *weight < 0
        || *weight > 1000)
        return std::nullopt;
    return DialogFont{*family, static_cast<int>(*size), static_cast<int>(*weight), *italic};
}

std::optional<DialogItem> readItem(const QJsonObject& object)
{
    const std::optional<QString> className = json::readText(object, u"class");
    const std::optional<std::int64_t> id = json::readInteger(object, u"id");
    const std::optional<QString> text = json::readText(object, u"text");
    const std::optional<std::uint32_t> style = readStyle(object, u"style");
    const std::optional<std::uint32_t> extendedStyle = readStyle(object, u"extendedStyle");
    const std::optional<std::vector<int>> rectangle =
        json::readCoordinates(object, u"rectangle", 4);
    if (!className || className->isEmpty() || !id || *id < -1 || *id > 0xFFFF || !text || !style
        || !extendedStyle || !rectangle)
        return std::nullopt;
    const std::vector<int>& r = *rectangle;
    return DialogItem{*className,     static_cast<std::int32_t>(*id), *text, *style,
                      *extendedStyle, QRect(r[0], r[1], r[2], r[3])};
}

} // namespace

const DialogItem* DialogTemplate::item(std::int32_t id) const
{
    for (const DialogItem& candidate : items) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

QPoint dialogUnitsToPixels(QPoint point)
{
    return {point.x() * kCharacterWidth / 4, point.y() * kCharacterHeight / 8};
}

QSize dialogUnitsToPixels(QSize size)
{
    return {size.width() * kCharacterWidth / 4, size.height() * kCharacterHeight / 8};
}

QRect dialogUnitsToPixels(const QRect& rectangle)
{
    return {dialogUnitsToPixels(rectangle.topLeft()), dialogUnitsToPixels(rectangle.size())};
}

std::optional<DialogTemplate> readDialogTemplate(QByteArrayView json)
{
    const std::optional<QJsonObject> object = json::readObject(json);
    if (!object)
        return std::nullopt;
    const std::optional<std::uint32_t> style = readStyle(*object, u"style");
    const std::optional<std::uint32_t> extendedStyle = readStyle(*object, u"extendedStyle");
    const std::optional<QString> caption = json::readText(*object, u"caption");
    const std::optional<DialogFont> font = readFont(*object);
    const std::optional<std::vector<int>> position = json::readCoordinates(*object, u"position", 2);
    const std::optional<std::vector<int>> size = json::readCoordinates(*object, u"size", 2);
    const std::optional<std::vector<QJsonObject>> items = json::readObjects(*object, u"items");
    if (!style || !extendedStyle || !caption || !font || !position || !size || !items)
        return std::nullopt;

    DialogTemplate dialog{*style,
                          *extendedStyle,
                          *caption,
                          *font,
                          QPoint((*position)[0], (*position)[1]),
                          QSize((*size)[0], (*size)[1]),
                          {}};
    for (const QJsonObject& itemObject : *items) {
        std::optional<DialogItem> item = readItem(itemObject);
        if (!item)
            return std::nullopt;
        dialog.items.push_back(std::move(*item));
    }
    return dialog;
}

} // namespace platform
