/*
 * Puts items and sync modes into words for the user and turns a mode's name back into its code.
 * One table serves both directions of the mode lookup, so a name that is shown can also be typed
 * in.
 */
#include "virtualphone/syncml/client/sessionreport.h"

#include "phone/api/calendar.h"

#include <algorithm>

namespace virtualphone::syncml {
namespace {

struct ModeName
{
    int code;
    QStringView name;
};

constexpr ModeName kModes[] = {
    {200, u"two-way"},
    {201, u"slow"},
    {202, u"one-way-from-phone"},
    {203, u"refresh-from-phone"},
    {204, u"one-way-from-server"},
    {205, u"refresh-from-server"},
};

/// What names an item in a list, on one line.
QString titleOf(const Item& item)
{
    // The last lambda takes every kind of item not named above it and gives no title, so
    // describeItem falls back on the uid.
    return std::visit(
        Overloaded{
            [](const Contact& contact) { return contact.displayName(); },
            [](const CalendarEntry& entry) { return textOf(entry.fields, phone::field::kSubject); },
            [](const Note& note) { return note.text.section(u'\n', 0, 0); },
            [](const Bookmark& bookmark) { return bookmark.title; },
            [](const Email& email) { return email.subject; },
            [](const auto&) { return QString(); },
        },
        item.content);
}

} // namespace

QString describeItem(const QByteArray& uid, const Item& item)
{
    // Line breaks and runs of blanks become single blanks, which keeps the title on one line; a
    // title of blanks alone counts as none.
    const QString title = titleOf(item).simplified();
    return title.isEmpty() ? QString::fromLatin1(uid)
                           : u"%1 \"%2\""_qs.arg(QString::fromLatin1(uid), title);
}

QString modeName(int code)
{
    const auto found = std::ranges::find(kModes, code, &ModeName::code);
    return found == std::end(kModes) ? QString::number(code) : found->name.toString();
}

std::optional<int> modeOfName(QStringView name)
{
    // The name must match exactly, including its case.
    const auto found = std::ranges::find(kModes, name, &ModeName::name);
    return found == std::end(kModes) ? std::nullopt : std::optional(found->code);
}

} // namespace virtualphone::syncml
