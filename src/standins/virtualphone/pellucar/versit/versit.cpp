#include "virtualphone/pellucar/versit/versit.h"

#include "virtualphone/pellucar/versit/formats.h"

namespace virtualphone::versit {
namespace {

/// Adds the items of the components of that name; false when one of them is bad.
template<typename Read>
bool collect(const Component& parent, const char* name, Read readOne, std::vector<Content>& items)
{
    for (const Component& component : parent.children) {
        if (component.name != name)
            continue;
        const auto item = readOne(component);
        if (!item || !fitsRecord(items.emplace_back(*item)))
            return false;
    }
    return true;
}

bool collectKind(Kind kind, const Component& root, std::vector<Content>& items)
{
    if (kind == Kind::Contact)
        return collect(root, "VCARD", readCard, items);
    if (kind == Kind::TextMessage)
        return collect(root, "VMSG", readMessage, items);
    return kind == Kind::CalendarEntry
           && std::ranges::all_of(root.children, [&](const Component& calendar) {
                  return calendar.name != "VCALENDAR"
                         || collect(calendar, "VEVENT", readEvent, items);
              });
}

} // namespace

std::vector<Content> read(Kind kind, QByteArrayView text)
{
    std::vector<Content> items;
    const std::optional<Component> root = parseDocument(text);
    if (!root || !collectKind(kind, *root, items))
        items.clear();
    return items;
}

QByteArray write(const Content& content)
{
    return std::visit(Overloaded{[](const Contact& contact) { return writeCard(contact); },
                                 [](const CalendarEntry& entry) { return writeCalendar(entry); },
                                 [](const Message& message) { return writeMessage(message); },
                                 [](const Group&) { return QByteArray(); }},
                      content);
}

} // namespace virtualphone::versit
