/*
 * Derives notes, bookmarks and mails from an index by walking through small tables of different
 * lengths. pick() wraps the index around a table, and dayBefore() turns a number of days back and
 * a clock time into a date record. Notes and mails stand alone, while a bookmark depends on the
 * folders its caller has already made: the number of each new folder must be added to the list
 * before the next bookmark is asked for.
 */
#include "phone/api/conversions.h"
#include "virtualphone/vphone/samples/inventeditems.h"

namespace virtualphone {
namespace {

constexpr QStringView kNoteSubjects[] = {
    u"Shopping list",
    u"Ideas for the garden",
    u"Packing for the coast",
    u"Books to read",
    u"Questions for the landlord",
    u"Recipe: lentil soup",
    u"Gift ideas",
    u"Bike repairs",
};

constexpr QStringView kNoteLines[] = {
    u"milk, bread, two lemons",
    u"ask Inés about the seeds",
    u"swimsuit and the blue towel",
    u"the one about the lighthouse",
    u"the boiler makes a noise at night",
    u"cumin, not caraway",
    u"a scarf for Aino",
    u"the back brake squeaks",
};

constexpr QStringView kSites[] = {
    u"news.example.org",    u"trains.example.com", u"weather.example.net", u"library.example.org",
    u"recipes.example.com", u"maps.example.net",   u"bank.example.com",    u"music.example.org",
};

constexpr QStringView kFolderNames[] = {u"News", u"Travel", u"Work", u"Kitchen", u"Music"};

constexpr QStringView kPeople[] = {u"alice.whitlow", u"ines.olmo", u"aino.jarvela", u"tom.berg",
                                   u"sara.quint"};

constexpr QStringView kMailSubjects[] = {u"Tickets for Friday", u"Minutes of the review",
                                         u"Holiday photos", u"Invoice 2041", u"Re: the garden"};

constexpr std::uint32_t kMailFolders[] = {kEmailInbox, kEmailSent, kEmailDraft, kEmailOutbox};

template<std::size_t size>
QString pick(const QStringView (&table)[size], int index)
{
    // The table's size is deduced from the array, so rows can be added freely. The cast to
    // unsigned keeps even a negative index inside the table.
    return table[std::size_t(index) % size].toString();
}

template<std::size_t size>
std::uint32_t pick(const std::uint32_t (&table)[size], int index)
{
    return table[std::size_t(index) % size];
}

QString address(int index)
{
    return pick(kPeople, index) + u"@example.org"_qs;
}

// The time is taken as UTC, so the record is the same in whichever zone this runs.
Date dayBefore(QDate today, int days, QTime time)
{
    return phone::toDateRecord(QDateTime(today.addDays(-days), time, Qt::UTC));
}

} // namespace

Note inventNote(int index, QDate today)
{
    QString text = pick(kNoteSubjects, index) + u'\n' + pick(kNoteLines, index);
    // From the ninth note on the subjects and lines come round again, and the number keeps the
    // texts apart: index 8 is the first one's text with "(8)" below.
    if (index >= int(std::size(kNoteSubjects)))
        text += u"\n(%1)"_qs.arg(index);
    // Dates go back 29 days at most and then start over. Index 37 lies 7 days back, at 16:15.
    return Note{text, dayBefore(today, index % 30, QTime(9 + index % 10, 15))};
}

Bookmark inventBookmark(int index, const std::vector<qint64>& folders)
{
    if (index % 5 == 0) {
        const int folder = index / 5;
        QString name = pick(kFolderNames, folder);
        // The names have run out by the sixth folder, so index 25 makes folder 5, called "News 5".
        if (folder >= int(std::size(kFolderNames)))
            name += u' ' + QString::number(folder);
        // A parent of 0 stands for none. Folder 1, at index 5, goes into folder 0; folder 2, at
        // index 10, has no parent again.
        const qint64 parent = folder % 2 == 1 && !folders.empty() ? folders.back() : 0;
        return Bookmark{name, {}, true, parent};
    }
    const QString site = pick(kSites, index);
    // The title is the first label of the site and the index, such as "music 7".
    return Bookmark{site.section(u'.', 0, 0) + u' ' + QString::number(index),
                    u"https://%1/%2"_qs.arg(site).arg(index), false,
                    folders.empty() ? 0 : folders.back()};
}

std::pair<Email, std::uint32_t> inventMail(int index, QDate today)
{
    const std::uint32_t folder = pick(kMailFolders, index);
    const bool isIncoming = folder == kEmailInbox;
    Email mail;
    // Every other round of the folders leaves its incoming mail unread.
    mail.isRead = !isIncoming || index / int(std::size(kMailFolders)) % 2 == 0;
    mail.from = isIncoming ? address(index) : address(4 - index % 5);
    mail.to = {isIncoming ? u"me@example.org"_qs : address(index)};
    mail.subject = pick(kMailSubjects, index);
    mail.body = u"Hello,\n\nmail number %1 of the invented ones.\n\nBest wishes"_qs.arg(index);
    // Unlike the notes, mails go back one more day with each index, without starting over.
    mail.date = dayBefore(today, index, QTime(8 + index % 12, 30));
    // As 3 and 4 share no factor, attachments reach all four folders in turn: index 2 is a draft,
    // 5 was sent, 8 is in the inbox and 11 in the outbox.
    if (index % 3 == 2)
        mail.attachments.push_back(
            {u"notes-%1.txt"_qs.arg(index), u"text/plain"_qs,
             QByteArray("An attachment of mail ") + QByteArray::number(index)});
    return {mail, folder};
}

} // namespace virtualphone
