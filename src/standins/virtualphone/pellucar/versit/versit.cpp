/*
 * Turns text into phone items and back, choosing the reader or writer by the item's kind. The text
 * is parsed into a tree of components, and those with the right name go to the reader for their
 * format. read, readClassic and readReplacement share readAll, where one bad item makes the whole
 * result empty. readSyncNote and unfollowedRule walk the tree themselves, as they need a single
 * note or just the rules.
 */
#include "virtualphone/pellucar/versit/versit.h"

#include "virtualphone/pellucar/versit/clock.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/repeatrule.h"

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
        // The item joins the list before it is measured, so after a false the list still holds the
        // one that was refused, and those before it. readAll clears them.
        if (!item || !fitsRecord(items.emplace_back(*item)))
            return false;
    }
    return true;
}

bool collectKind(Kind kind, const Component& root, std::vector<Content>& items, bool withTodos,
                 Leftovers* leftovers, const CalendarEntry* held)
{
    if (kind == Kind::Contact)
        return collect(
            root, "VCARD", [&](const Component& card) { return readCard(card, leftovers); }, items);
    if (kind == Kind::TextMessage)
        return collect(root, "VMSG", readMessage, items);
    if (kind == Kind::Note)
        return collect(
            root, "VNOTE", [&](const Component& note) { return readNote(note, leftovers); }, items);
    // A kind without a branch of its own ends as false, and so as an empty list.
    return kind == Kind::CalendarEntry
           && std::ranges::all_of(root.children, [&](const Component& calendar) {
                  const auto readOne = [&](const Component& entry) {
                      // The clock is worked out anew for each entry, from its calendar and the
                      // entry itself.
                      return readEvent(entry, Clock::ofCalendar(calendar, &entry), leftovers, held);
                  };
                  // Components of other names are passed over without failing the text. Within one
                  // calendar the events are collected before the to-dos, so a VTODO written ahead
                  // of a VEVENT still comes after it in the list.
                  return calendar.name != "VCALENDAR"
                         || (collect(calendar, "VEVENT", readOne, items)
                             && (!withTodos || collect(calendar, "VTODO", readOne, items)));
              });
}

std::vector<Content> readAll(Kind kind, QByteArrayView text, bool withTodos, Leftovers* leftovers,
                             const CalendarEntry* held = nullptr)
{
    std::vector<Content> items;
    // Leftovers are gathered here first and handed on only when the whole text was read, so a text
    // that fails adds nothing to the caller's.
    Leftovers found;
    const std::optional<Component> root = parseDocument(text);
    if (!root || !collectKind(kind, *root, items, withTodos, &found, held))
        items.clear();
    else if (leftovers)
        leftovers->add(found);
    return items;
}

} // namespace

std::vector<Content> read(Kind kind, QByteArrayView text)
{
    return readAll(kind, text, false, nullptr);
}

std::vector<Content> readClassic(Kind kind, QByteArrayView text, Leftovers* leftovers)
{
    return readAll(kind, text, true, leftovers);
}

std::optional<Content> readReplacement(Kind kind, QByteArrayView text, const Content& held,
                                       Leftovers* leftovers)
{
    Leftovers found;
    // For a `held` that is no calendar entry, get_if gives null, and the text is read as if
    // nothing were held.
    std::vector<Content> items =
        readAll(kind, text, true, &found, std::get_if<CalendarEntry>(&held));
    if (items.size() != 1)
        return std::nullopt;
    // Added only after the count is known to be one: a text with two items leaves the caller's
    // leftovers as they were.
    if (leftovers)
        leftovers->add(found);
    return std::move(items.front());
}

std::optional<Note> readSyncNote(QByteArrayView text, Leftovers* leftovers)
{
    const std::optional<Component> root = parseDocument(text);
    if (!root)
        return std::nullopt;
    // The pointers lead into the tree that `root` owns, so they hold only as long as it does.
    std::vector<const Component*> notes;
    for (const Component& child : root->children) {
        if (child.name == "VNOTE")
            notes.push_back(&child);
        else if (child.name == "VNOTES") {
            // Notes in a container count together with those outside it: one of each makes two,
            // and the text is refused.
            for (const Component& note : child.children) {
                if (note.name == "VNOTE")
                    notes.push_back(&note);
            }
        }
    }
    if (notes.size() != 1)
        return std::nullopt;
    return readTitledNote(*notes.front(), leftovers);
}

QString unfollowedRule(QByteArrayView text)
{
    const std::optional<Component> root = parseDocument(text);
    if (!root)
        return {};
    for (const Component& calendar : root->children) {
        for (const Component& entry : calendar.children) {
            const QString rule = entry.text("RRULE");
            CalendarEntry scratch;
            // The rule is read into a scratch entry that is then dropped, as only the yes or no
            // matters here. Both texts go into one arg call, which fills the places in a single
            // pass, so a "%2" within a summary stays as it is.
            if (!rule.isEmpty() && !readRepeatRule(rule, QDateTime::currentDateTimeUtc(), scratch))
                return u"\"%1\" repeats by the rule \"%2\""_qs.arg(entry.text("SUMMARY"), rule);
        }
    }
    return {};
}

QByteArray writeClassic(const Content& content, TimeForm form)
{
    if (const auto* contact = std::get_if<Contact>(&content))
        return writeCard(*contact, CardVersion::V21);
    if (const auto* entry = std::get_if<CalendarEntry>(&content))
        return writeCalendar(*entry, CalendarStyle::WithTodos, form, PhoneMarks::Left);
    return write(content);
}

QByteArray write(const Content& content)
{
    // The last lambda takes each type that has none of its own, so a type newly added to Content
    // compiles without a writer and gives empty text.
    return std::visit(Overloaded{[](const Contact& contact) { return writeCard(contact); },
                                 [](const CalendarEntry& entry) { return writeCalendar(entry); },
                                 [](const Message& message) { return writeMessage(message); },
                                 [](const Note& note) { return writeNote(note); },
                                 [](const auto&) { return QByteArray(); }},
                      content);
}

} // namespace virtualphone::versit
