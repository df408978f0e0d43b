/*
 * Reads a file into the items that a phone can hold, choosing the reader by the file's suffix and,
 * for calendars, by its text as well. iCalendar text goes to `readICalendar`, multimedia messages
 * to the codec, and the rest to the classic versit reader. A file that yields nothing, or a
 * vCalendar whose series the phone cannot follow, ends in a CommandError; smaller losses are named
 * in the caller's Leftovers.
 */
#include "virtualphone/vphone/items/itemfiles.h"

#include "gantry/mmscodec2.h"
#include "phone/api/conversions.h"
#include "syncmodel/icalendar/calendarimport.h"
#include "virtualphone/pellucar/versit/versit.h"
#include "virtualphone/vphone/command.h"
#include "virtualphone/vphone/items/calendarfile.h"
#include "virtualphone/vphone/items/calendarleftovers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <set>

namespace virtualphone {
namespace {

using namespace phone;

// A file suffix in lower case, without its dot, and the kind of item that such a file holds.
struct FileType
{
    QStringView name;
    Kind kind;
};

constexpr FileType kFileTypes[] = {
    {u"vcf", Kind::Contact}, {u"vcs", Kind::CalendarEntry}, {u"ics", Kind::CalendarEntry},
    {u"vnt", Kind::Note},    {u"vmg", Kind::TextMessage},   {u"mms", Kind::MultimediaMessage}};

// Returns no items when the header or the parts cannot be parsed, which `readItemFile` then
// reports as a damaged file.
std::vector<Content> readMultimediaMessage(const QByteArray& bytes)
{
    gantry::CMMSCodec2 codec;
    gantry::CMMSHeader& header = *codec.GetHeader();
    const int size = int(bytes.size());
    // The header's length, which is where the parts begin: with 120 bytes of header in a file of
    // 500, the parts are the 380 bytes from offset 120.
    const int body = codec.ParseHeaderData(bytesOf(bytes), size, &header);
    if (body <= 0
        || codec.ParseMultipartFiles(bytesOf(bytes) + body, size - body,
                                     codec.GetMultipartContainer())
               < 0)
        return {};

    // Every message type other than a send request is taken as received and unread.
    const bool isOutgoing = header.GetMessageType() == gantry::kMessageTypeSendRequest;
    Message message = isOutgoing ? Message::fromMultimedia(bytes, kMessageOutgoing, kMessageRead)
                                 : Message::fromMultimedia(bytes, kMessageReceived, kMessageUnread);
    // Only the first recipient of an outgoing message is kept as its address.
    int firstRecipient = 0;
    if (const char16_t* address = isOutgoing ? header.GetNextTo(firstRecipient) : header.GetFrom())
        message.addresses.push_back({fromWide(address)});
    // A header date of 0 counts as no date, and the current time takes its place.
    message.date =
        toDateRecord(header.GetDate() ? QDateTime::fromSecsSinceEpoch(header.GetDate(), Qt::UTC)
                                      : QDateTime::currentDateTimeUtc());
    return {message};
}

/// Whether a calendar file holds an iCalendar 2.0 calendar beside a vCalendar 1.0 one: each is read
/// by its own rules, so neither reader takes the file.
bool mixesCalendarVersions(const QByteArray& bytes)
{
    // The optional "\r" is needed because "$" matches just before "\n", and lines may end in
    // "\r\n". The group keeps the first digit: versions 2.0, 2.0 and 1.0 give the set {1, 2},
    // whose size of 2 means a mixture.
    static const QRegularExpression version(u"^VERSION:[ \\t]*([12])\\.0[ \\t]*\\r?$"_qs,
                                            QRegularExpression::MultilineOption
                                                | QRegularExpression::CaseInsensitiveOption);
    std::set<QString> versions;
    for (const QRegularExpressionMatch& match : version.globalMatch(QString::fromUtf8(bytes)))
        versions.insert(match.captured(1));
    return versions.size() > 1;
}

} // namespace

std::vector<Content> readItemFile(const QString& path, versit::Leftovers* leftovers)
{
    const Kind kind = choose(kFileTypes, QFileInfo(path).suffix().toLower(), u"file type"_qs).kind;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CommandError(u"cannot read %1: %2"_qs.arg(path, file.errorString()));

    const QByteArray bytes = file.readAll();
    if (kind == Kind::CalendarEntry && mixesCalendarVersions(bytes))
        throw CommandError(u"%1 holds an iCalendar 2.0 calendar and a vCalendar 1.0 one, which "
                           "go in files of their own; nothing was added"_qs.arg(path));
    // The text decides, not the suffix, so iCalendar text in a .vcs file is read here too. The
    // checks below are for vCalendar 1.0 and do not apply to it.
    if (kind == Kind::CalendarEntry && syncmodel::IsICalendarText(bytes))
        return readICalendar(path, bytes, leftovers);
    std::vector<Content> items = kind == Kind::MultimediaMessage
                                     ? readMultimediaMessage(bytes)
                                     : versit::readClassic(kind, bytes, leftovers);
    // Looks for a rule that explains the empty result, so that the user learns of it instead of
    // being told that the file is damaged.
    if (items.empty() && kind == Kind::CalendarEntry) {
        if (const QString rule = versit::unfollowedRule(bytes); !rule.isEmpty())
            throw CommandError(
                u"%1: %2, which the phone cannot follow; nothing was added"_qs.arg(path, rule));
    }
    if (items.empty())
        throw CommandError(
            u"%1 is damaged, or not what its name says; nothing was added"_qs.arg(path));
    // Refuses the whole file even though its items were read, because the series would fall on
    // wrong dates.
    if (const QString dates = kind == Kind::CalendarEntry ? unfollowedDates(bytes) : QString();
        !dates.isEmpty())
        throw CommandError(
            u"%1: %2, which the phone cannot follow; nothing was added"_qs.arg(path, dates));
    // The zones cost no item, so they are only named, and only for a caller that passed Leftovers.
    if (kind == Kind::CalendarEntry && leftovers)
        nameUnreadableZones(bytes, *leftovers);
    return items;
}

} // namespace virtualphone
