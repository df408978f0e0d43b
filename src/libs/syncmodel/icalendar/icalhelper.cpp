#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/stream.h"

#include "platform/atomicfile.h"
#include "platform/disksync.h"
#include "platform/storage/memorystream.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

namespace syncmodel {

namespace {

/// iCalendar text, iCalendar unfolding, the components inside VCALENDAR one by one, and those
/// of kinds that the phone has no use for kept, so that they are written back.
constexpr std::uint32_t kReadOptions =
    VSF_BACKSLASH_TEXT | VSF_UNFOLD_STRICT | VSF_BARE_OBJECTS | VSF_KEEP_OTHER_OBJECTS;
constexpr std::uint32_t kWriteOptions = VSF_BACKSLASH_TEXT | VSF_BARE_OBJECTS;
/// The system's "There is not enough space on the disk".
constexpr HRESULT kDiskFull = HRESULT(0x80070070u);

const QString kHeaderLines = u"BEGIN:VCALENDAR\r\n"
                             u"VERSION:2.0\r\n"
                             u"PRODID:-//Microsoft Corporation//Windows Calendar 1.0//EN\r\n"
                             u"CALSCALE:GREGORIAN\r\n"
                             u"METHOD:PUBLISH\r\n"_qs;
const QString kEndLine = u"END:VCALENDAR\r\n"_qs;
const QString kCalendarSuffix = u".ics"_qs;
const QString kTemporarySuffix = u".Quenlo"_qs;
const QString kBackupSuffix = u".QuenloBackup"_qs;

/// The path with its ".ics" suffix (when it has one) replaced by another.
QString companionPath(const QString& path, const QString& suffix)
{
    const bool calendarSuffix = path.endsWith(kCalendarSuffix, Qt::CaseInsensitive);
    return (calendarSuffix ? path.chopped(kCalendarSuffix.size()) : path) + suffix;
}

/// The text without the UTF-8 byte-order mark that some programs write at the start of a file: it
/// is no part of the calendar's first line. A mark anywhere else stays, as the bytes of a line.
QByteArray withoutUtf8Mark(const QByteArray& bytes)
{
    static constexpr QByteArrayView kUtf8Mark = "\xEF\xBB\xBF";
    return bytes.startsWith(kUtf8Mark) ? bytes.sliced(kUtf8Mark.size()) : bytes;
}

bool isFold(const QByteArray& line)
{
    return line.startsWith(' ') || line.startsWith('\t');
}

/// The lines of a calendar without their CR.
QList<QByteArray> physicalLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

/// The lines of a calendar, each with its folds joined: a writer may fold a line anywhere, inside
/// a property's name or BEGIN:VEVENT too. A fold after a blank line continues nothing and stays
/// a line of its own.
QList<QByteArray> unfoldedLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : physicalLines(bytes)) {
        if (isFold(line) && !lines.isEmpty() && !lines.last().isEmpty())
            lines.last() += line.mid(1);
        else
            lines.push_back(line);
    }
    return lines;
}

/// True when the text holds a BEGIN:VCALENDAR line and, after it, an END:VCALENDAR line.
bool isWholeCalendar(const QByteArray& bytes)
{
    const QList<QByteArray> lines = unfoldedLines(bytes);
    bool begun = false;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed().toUpper();
        if (!begun)
            begun = line == "BEGIN:VCALENDAR";
        else if (line == "END:VCALENDAR")
            return true;
    }
    return false;
}

/// Whether a line of a calendar is a property: a name of letters, digits, dashes or underscores,
/// then its parameters or its value.
bool isPropertyLine(const QByteArray& line)
{
    qsizetype end = 0;
    while (end < line.size()
           && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '-'
               || line[end] == '_'))
        ++end;
    return end > 0 && end < line.size() && (line[end] == ':' || line[end] == ';');
}

/// The line at `at` with the folds after it joined until its name ends, by the ":" or ";" after
/// it: a line whose name goes on in a fold, "LOCATIO" before " N:Room 3", is a property too.
QByteArray withNameUnfolded(const QList<QByteArray>& lines, qsizetype at)
{
    const auto endsName = [](QByteArrayView part) {
        return part.contains(':') || part.contains(';');
    };
    QByteArray line = lines[at];
    bool nameEnded = endsName(line);
    for (qsizetype next = at + 1; !nameEnded && next < lines.size() && isFold(lines[next]);
         ++next) {
        const QByteArray part = lines[next].mid(1);
        line += part;
        nameEnded = endsName(part);
    }
    return line;
}

/// The name of a property line, in upper case.
QByteArray propertyName(const QByteArray& line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    return line.left(end).trimmed().toUpper();
}

/// The properties whose values are free text, the only values in which a writer may leave a
/// line break unfolded. A line that is no property after any other value, such as a start, a
/// rule, a UID or encoded bytes, is a garbled part of the file: joined to that value, it would
/// leave the entry without a start, a changed UID or an attachment of other bytes.
const QByteArrayList kFreeTextProperties = {"SUMMARY", "DESCRIPTION", "LOCATION",
                                            "COMMENT", "CONTACT",     "RESOURCES"};

/// Where the value of a property line begins: at the first ":" after its name outside the quotes
/// of a parameter's value; the line's size where its name and parameters go on in a fold.
qsizetype valueColon(const QByteArray& line)
{
    bool quoted = false;
    for (qsizetype at = propertyName(line).size(); at < line.size(); ++at) {
        if (line[at] == '"')
            quoted = !quoted;
        else if (line[at] == ':' && !quoted)
            return at;
    }
    return line.size();
}

/// The parameters of a property line, from the first ";" after its name to the ":" that begins
/// its value; empty without any.
QString parametersOf(const QByteArray& line)
{
    const qsizetype name = propertyName(line).size();
    return QString::fromUtf8(line.mid(name, valueColon(line) - name));
}

/// Whether a property of a name of its writer's own holds free text: its values are text unless
/// its VALUE parameter names another type, and bytes where it is encoded.
bool isOwnTextProperty(const QByteArray& line)
{
    if (!propertyName(line).startsWith("X-"))
        return false;
    const QString parameters = parametersOf(line);
    const QString type = ParameterValue(parameters, u"VALUE"_qs).toUpper();
    return (type.isEmpty() || type == u"TEXT")
           && ParameterValue(parameters, u"ENCODING"_qs).isEmpty();
}

/// Whether a property line, its folds joined, holds a value of free text.
bool isTextValueLine(const QByteArray& line)
{
    return isPropertyLine(line)
           && (kFreeTextProperties.contains(propertyName(line)) || isOwnTextProperty(line));
}

/// Whether a line that is no property is text that its writer broke out of the value before it,
/// as some programs leave a line break of a value unfolded: UTF-8 with no control character but
/// a tab, which the bytes of a garbled part of a disk seldom are.
bool isBrokenOffText(const QByteArray& line)
{
    const auto control = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    };
    return !isPropertyLine(line) && line.isValidUtf8() && std::ranges::none_of(line, control);
}

/// The calendar with each line that its writer broke out of a value of free text, after the
/// value's own line and any blank lines, joined back to the value as the line breaks that they
/// stood for.
QByteArray withBrokenLinesJoined(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype blanks = 0;
    bool afterValue = false;
    QByteArray property;
    const QList<QByteArray> physical = physicalLines(bytes);
    for (qsizetype at = 0; at < physical.size(); ++at) {
        const QByteArray& line = physical[at];
        if (afterValue && line.trimmed().isEmpty()) {
            ++blanks;
            continue;
        }
        const bool folded = isFold(line);
        if (afterValue && !folded && isBrokenOffText(withNameUnfolded(physical, at))) {
            lines.last() += QByteArray("\\n").repeated(blanks + 1) + line;
            blanks = 0;
            continue;
        }
        for (; blanks > 0; --blanks)
            lines.push_back({});
        // A property's parameters may go on in its folds; its value, which may fill thousands of
        // them, tells nothing of its type.
        if (!folded)
            property = line;
        else if (valueColon(property) == property.size())
            property += line.mid(1);
        afterValue = isTextValueLine(property);
        lines.push_back(line);
    }
    for (; blanks > 0; --blanks)
        lines.push_back({});
    return lines.join('\n');
}

/// True when every line of the calendar, from its BEGIN:VCALENDAR to the END:VCALENDAR that
/// closes it, is a property, the fold of one or blank, and each component ends by its own END
/// line. A disk that garbled a part of the file leaves lines that are none, or a component's END
/// without its BEGIN: the reader would skip them, and the entries in that part would read as
/// deleted.
bool linesRead(const QByteArray& bytes)
{
    std::vector<QByteArray> open;
    for (const QByteArray& line : unfoldedLines(bytes)) {
        const QByteArray upper = line.trimmed().toUpper();
        if (open.empty()) {
            if (upper == "BEGIN:VCALENDAR")
                open.push_back("VCALENDAR");
            continue;
        }
        if (upper.isEmpty() || isFold(line))
            continue;
        if (!isPropertyLine(line))
            return false;
        if (upper.startsWith("BEGIN:")) {
            open.push_back(upper.mid(6));
        } else if (upper.startsWith("END:")) {
            if (open.back() != upper.mid(4))
                return false;
            open.pop_back();
            if (open.empty())
                return true;
        }
    }
    return false;
}

/// The VERSION of the calendar's own lines, before its first component; empty for none.
QString calendarVersion(const QByteArray& bytes)
{
    static const QByteArray kVersion = "VERSION:";
    bool begun = false;
    for (const QByteArray& raw : unfoldedLines(bytes)) {
        const QByteArray line = raw.trimmed();
        const QByteArray upper = line.toUpper();
        if (!begun) {
            begun = upper == "BEGIN:VCALENDAR";
        } else if (upper.startsWith("BEGIN:") || upper == "END:VCALENDAR") {
            return {};
        } else if (upper.startsWith(kVersion)) {
            return QString::fromUtf8(line.mid(kVersion.size()).trimmed());
        }
    }
    return {};
}

/// The properties of the calendar itself that every write puts in its header.
const QByteArrayList kHeaderProperties = {"VERSION", "PRODID", "CALSCALE", "METHOD"};

/// The lines of the calendar's own properties beside its components but those of the header,
/// each with its folds, as it came and ended by CR LF: the calendar's name and zone that another
/// program wrote into the file, which a write keeps.
QString calendarPropertyLines(const QByteArray& bytes)
{
    QByteArray kept;
    int depth = 0;
    bool keeping = false;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        const QByteArray upper = line.trimmed().toUpper();
        if (depth > 0 && (line.startsWith(' ') || line.startsWith('\t'))) {
            if (keeping)
                kept += line + "\r\n";
            continue;
        }
        keeping = false;
        if (upper.startsWith("BEGIN:")) {
            ++depth;
        } else if (upper.startsWith("END:")) {
            if (--depth <= 0)
                break;
        } else if (depth == 1 && !upper.isEmpty()
                   && !kHeaderProperties.contains(propertyName(line))) {
            keeping = true;
            kept += line + "\r\n";
        }
    }
    return QString::fromUtf8(kept);
}

/// Lines ended by CR LF, as the reader takes them; other programs end them by LF alone.
QByteArray withCrLf(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    bytes.replace('\n', "\r\n");
    return bytes;
}

bool writeWhole(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
}

/// Why a file of the calendar could not be opened or written: a full disk, a file or folder that
/// may not be changed, or a general failure.
HRESULT failureOf(QFileDevice::FileError error, const QString& path, qsizetype needed)
{
    if (platform::isDiskFull(error, path, needed))
        return kDiskFull;
    if (error == QFileDevice::OpenError || error == QFileDevice::PermissionsError)
        return E_ACCESSDENIED;
    return E_FAIL;
}

HRESULT failureOf(const QFileDevice& file, qsizetype needed)
{
    return failureOf(file.error(), file.fileName(), needed);
}

/// Why a call of the system on a file of the calendar failed, by its `errno`.
HRESULT failureOfCall(int error)
{
    if (error == ENOSPC)
        return kDiskFull;
    return error == EACCES || error == EPERM ? E_ACCESSDENIED : E_FAIL;
}

/// The components of a whole calendar's text, each as the calendar store keeps it: S_OK, E_FAIL
/// for a calendar that is not whole, or the reader's failure.
HRESULT readComponents(const QByteArray& bytes, std::vector<std::unique_ptr<CEntry>>& components)
{
    // A calendar cut short would read as the part before the cut, and the next save would
    // drop the rest: only a whole calendar is read.
    if (!isWholeCalendar(bytes))
        return E_FAIL;
    const platform::ComponentPtr<platform::IStream> memory =
        platform::createMemoryStream(withCrLf(bytes));
    if (!memory)
        return E_INVALIDARG;
    CvStream reader(memory.get());
    reader.SetOption(VSF_DECODE_QP, false);
    reader.SetOption(kReadOptions, true);
    for (;;) {
        int result = 0;
        std::unique_ptr<CEntry> component = reader.ReadEntry(0, &result);
        if (failed(result))
            return result;
        if (result != 0 || !component)
            return S_OK;
        component->RemoveControlChars();
        components.push_back(std::move(component));
    }
}

/// One component as the calendar file holds it; empty when it cannot be written.
QByteArray componentText(const CEntry& component)
{
    const platform::ComponentPtr<platform::IStream> memory = platform::createMemoryStream();
    if (!memory)
        return {};
    CvStream writer(memory.get());
    writer.SetOption(VSF_DECODE_QP, false);
    writer.SetOption(kWriteOptions, true);
    if (writer.WriteEntry(component, false) != 0)
        return {};
    return platform::streamContent(memory.get());
}

bool isDateParameter(const CvProperty* property)
{
    return CICalHelper::GetValueType(property) == u"DATE";
}

} // namespace

// Small shared helpers.

QString ParameterValue(const QString& parameters, const QString& name)
{
    const QStringList items = parameters.split(u';', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals > 0 && item.left(equals).toUpper() == name)
            return item.mid(equals + 1);
    }
    return {};
}

QString CleanTzid(const QString& tzid)
{
    QString clean = tzid;
    clean.remove(u'\\');
    while (clean.startsWith(u'"'))
        clean.remove(0, 1);
    while (clean.endsWith(u'"'))
        clean.chop(1);
    return clean;
}

CvProperty* FirstProperty(const CEntry* component, const QString& name)
{
    return component ? component->GetData()->Find(name) : nullptr;
}

CEntry* FirstSubComponent(const CEntry* component, std::int32_t kind)
{
    if (!component || !component->GetSubEntries())
        return nullptr;
    return component->GetSubEntries()->GetByType(kind);
}

std::unique_ptr<CvProperty> NewProperty(const QString& name, const QString& value,
                                        const QString& parameters)
{
    return std::make_unique<CvProperty>(name, parameters, value);
}

std::unique_ptr<CvProperty> CopyProperty(const CvProperty& property)
{
    return std::make_unique<CvProperty>(property.GetName(), property.GetParameters(),
                                        property.GetValue());
}

CDateTime ReadDateTime(const QString& text)
{
    if (text.size() < 8)
        return CDateTime::Invalid();
    CDateTime value;
    ParseIsoDateTime(&text, value);
    return value;
}

CDateTime ReadDateTimeAsIs(const QString& text)
{
    if (text.size() < 8)
        return CDateTime::Invalid();
    CDateTime value;
    ParseIsoDateTimeAsIs(&text, value);
    return value;
}

bool IsUtcValue(const CvProperty* property)
{
    return property && property->GetValue().endsWith(u'Z');
}

CDateTime ReadDate(const QString& text)
{
    constexpr int kDateDigits = 8;
    if (text.size() < kDateDigits)
        return CDateTime::Invalid();
    for (int at = 0; at < kDateDigits; ++at) {
        if (text.at(at) < u'0' || text.at(at) > u'9')
            return CDateTime::Invalid();
    }
    auto digit = [&](int at) { return text.at(at).unicode() - u'0'; };
    const int year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const int month = digit(4) * 10 + digit(5);
    const int day = digit(6) * 10 + digit(7);
    CDateTime date;
    if (!date.SetDateTime(year, month, day, 0, 0, 0))
        return CDateTime::Invalid();
    return date;
}

QString FormatLocal(const CDateTime& value)
{
    return value.IsValid() ? value.Format() : QString();
}

QString FormatUtc(const CDateTime& value)
{
    return value.IsValid() ? value.Format() + u'Z' : QString();
}

QString FormatDate(const CDateTime& value)
{
    return value.IsValid() ? value.Format().left(8) : QString();
}

std::vector<const CvProperty*> CarriedProperties(const CEntry* stored, const QStringList& taken)
{
    std::vector<const CvProperty*> carried;
    if (!stored)
        return carried;
    QStringList seen;
    for (const auto& property : stored->GetData()->Properties()) {
        const QString& name = property->GetName();
        if (taken.contains(name) && !seen.contains(name))
            seen << name;
        else if (name != u"DTSTAMP")
            carried.push_back(property.get());
    }
    return carried;
}

std::unique_ptr<CEntry> FinishComponent(std::unique_ptr<CEntry> component,
                                        std::unique_ptr<CEntry> alarm, const CEntry* stored,
                                        const std::vector<const CvProperty*>& carried)
{
    if (alarm)
        component->SubEntries().Add(std::move(alarm));
    if (stored && stored->GetSubEntries()) {
        bool firstAlarm = true;
        for (const auto& sub : *stored->GetSubEntries()) {
            if (sub->GetType() != kVAlarm || std::exchange(firstAlarm, false))
                continue;
            auto copy = std::make_unique<CEntry>(0, kVAlarm);
            for (const auto& property : sub->GetData()->Properties())
                copy->GetData()->AddProperty(CopyProperty(*property));
            component->SubEntries().Add(std::move(copy));
        }
    }
    for (const CvProperty* property : carried)
        component->GetData()->AddProperty(CopyProperty(*property));
    if (component->GetData()->GetCount() == 0)
        return nullptr;
    return component;
}

// The object.

CICalHelper::CICalHelper()
{
    m_TimeZoneTable.Load();
}

std::array<CComponentList*, kCalendarTypes> CICalHelper::calendarCollections()
{
    return {&m_Appointments, &m_AllDayEvents, &m_Anniversaries, &m_Todos};
}

std::array<const CComponentList*, kCalendarTypes> CICalHelper::calendarCollections() const
{
    return {&m_Appointments, &m_AllDayEvents, &m_Anniversaries, &m_Todos};
}

std::array<const CComponentList*, kCalendarTypes + 1> CICalHelper::writtenCollections() const
{
    return {&m_OtherComponents, &m_Appointments, &m_AllDayEvents, &m_Anniversaries, &m_Todos};
}

CComponentList& CICalHelper::Collection(int index)
{
    return index >= 0 && index < kCalendarTypes ? *calendarCollections()[std::size_t(index)]
                                                : m_OtherComponents;
}

const CComponentList& CICalHelper::Collection(int index) const
{
    return index >= 0 && index < kCalendarTypes ? *calendarCollections()[std::size_t(index)]
                                                : m_OtherComponents;
}

QString CICalHelper::NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString CICalHelper::UtcStamp()
{
    CDateTime now;
    GetCurrentDateTime(now, true);
    return FormatUtc(now);
}

// Reading.

HRESULT CICalHelper::ReadCalendar(const QString& path)
{
    for (CComponentList* list : calendarCollections())
        list->DeleteAll();
    m_OtherComponents.DeleteAll();
    m_strReadVersion.clear();
    m_calendarLines.clear();
    if (path.isEmpty())
        return E_INVALIDARG;
    if (!QFileInfo(path).isFile())
        return E_HANDLE;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return E_ACCESSDENIED;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return E_ACCESSDENIED;
    file.close();
    return ReadCalendarText(bytes);
}

HRESULT CICalHelper::ReadCalendarText(const QByteArray& text)
{
    const QByteArray bytes = withBrokenLinesJoined(withoutUtf8Mark(text));
    for (CComponentList* list : calendarCollections())
        list->DeleteAll();
    m_OtherComponents.DeleteAll();
    m_strReadVersion.clear();
    m_calendarLines.clear();
    if (bytes.isEmpty())
        return S_FALSE;
    if (!isWholeCalendar(bytes))
        return E_FAIL;
    // Another version holds its values in other forms, which would read as other entries.
    m_strReadVersion = calendarVersion(bytes);
    if (!m_strReadVersion.isEmpty() && m_strReadVersion != u"2.0")
        return kOtherCalendarVersion;
    if (!linesRead(bytes))
        return E_FAIL;
    std::vector<std::unique_ptr<CEntry>> components;
    if (const HRESULT read = readComponents(bytes, components); read != S_OK)
        return read;
    for (std::unique_ptr<CEntry>& component : components) {
        const short index = ClassifyComponent(component.get());
        Collection(index).Add(std::move(component));
    }
    m_calendarLines = calendarPropertyLines(bytes);
    return S_OK;
}

std::vector<const CEntry*> CICalHelper::ComponentsNotReadBack(const QString& path) const
{
    std::vector<const CEntry*> written;
    for (const CComponentList* list : writtenCollections()) {
        for (const auto& component : *list)
            written.push_back(component.get());
    }
    QFile file(path);
    std::vector<std::unique_ptr<CEntry>> readBack;
    if (!file.open(QIODevice::ReadOnly) || readComponents(file.readAll(), readBack) != S_OK)
        return written;
    QHash<QByteArray, int> found;
    for (const std::unique_ptr<CEntry>& component : readBack)
        ++found[componentText(*component)];
    std::vector<const CEntry*> missing;
    for (const CEntry* component : written) {
        const auto match = found.find(componentText(*component));
        if (match == found.end() || match.value() == 0)
            missing.push_back(component);
        else
            --match.value();
    }
    return missing;
}

QByteArray CICalHelper::ComponentText(const CEntry& component)
{
    return componentText(component);
}

std::unique_ptr<CEntry> CICalHelper::ReadComponentText(const QByteArray& text)
{
    std::vector<std::unique_ptr<CEntry>> components;
    if (readComponents("BEGIN:VCALENDAR\r\n" + text + "END:VCALENDAR\r\n", components) != S_OK
        || components.size() != 1)
        return nullptr;
    return std::move(components.front());
}

short CICalHelper::ClassifyComponent(const CEntry* component)
{
    if (!component)
        return kOtherComponents;
    if (component->GetType() == kVTodo)
        return kToDos;
    if (component->GetType() != kVEvent)
        return kOtherComponents;
    const CvProperty* start = FirstProperty(component, u"DTSTART"_qs);
    const CvProperty* end = FirstProperty(component, u"DTEND"_qs);
    std::unique_ptr<CvProperty> madeEnd;
    if (!end) {
        madeEnd = DurationToEnd(FirstProperty(component, u"DURATION"_qs), start, u"DTEND"_qs);
        end = madeEnd ? madeEnd.get() : start;
    }
    if (!start || !isDateParameter(start) || !end || !isDateParameter(end))
        return kAppointments;
    const std::unique_ptr<CvProperty> rule =
        RRuleToVCal(FirstProperty(component, u"RRULE"_qs), start);
    // An anniversary is one day a year; a day event on several months a year is none, and goes
    // to the phone as its first day.
    if (rule && phoneHoldsRule(*rule)) {
        CvRepeat repeat;
        repeat.Parse(rule->GetValue());
        if (repeat.frequency == CvRepeat::kYearlyByMonth && repeat.interval == 1)
            return kAnniversaries;
    }
    return kEvents;
}

// Writing.

HRESULT CICalHelper::WriteCalendar(const QString& path)
{
    if (path.isEmpty())
        return E_INVALIDARG;
    const platform::ComponentPtr<platform::IStream> memory = platform::createMemoryStream();
    if (!memory)
        return E_FAIL;
    CvStream writer(memory.get());
    writer.SetOption(VSF_DECODE_QP, false);
    writer.SetOption(kWriteOptions, true);
    CvWriteRequest header;
    header.prefix = kHeaderLines + m_calendarLines;
    writer.WriteValue(header);
    for (const CComponentList* list : writtenCollections()) {
        for (const auto& component : *list) {
            if (writer.WriteEntry(*component, false) != 0)
                return E_FAIL;
        }
    }
    CvWriteRequest end;
    end.prefix = kEndLine;
    writer.WriteValue(end);
    const QByteArray bytes = platform::streamContent(memory.get());

    // The new calendar goes to the temporary file first; the old one is copied to the backup;
    // the rename then replaces the calendar in one step, so that it is whole at every moment.
    // The temporary file is on the disk before the rename, which a power cut could otherwise
    // keep without the content, leaving an empty calendar.
    const QString temporaryPath = companionPath(path, kTemporarySuffix);
    QFile temporary(temporaryPath);
    if (!temporary.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return failureOf(temporary, bytes.size());
    if (!writeWhole(temporary, bytes)) {
        const HRESULT failure = failureOf(temporary, bytes.size());
        temporary.close();
        QFile::remove(temporaryPath);
        return failure;
    }
    if (!platform::syncFile(temporary.handle())) {
        const HRESULT failure = failureOfCall(errno);
        temporary.close();
        QFile::remove(temporaryPath);
        return failure;
    }
    temporary.close();
    if (QFileInfo(path).exists()) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly))
            return failureOf(old, 0);
        const QString backupPath = companionPath(path, kBackupSuffix);
        platform::removeAbandonedReplacements(backupPath);
        const QByteArray oldBytes = old.readAll();
        QFileDevice::FileError error = QFileDevice::NoError;
        if (!platform::replaceFile(backupPath, oldBytes, &error))
            return failureOf(error, backupPath, oldBytes.size());
    }
    if (std::rename(QFile::encodeName(temporaryPath).constData(),
                    QFile::encodeName(path).constData())
        != 0) {
        const HRESULT failure = failureOfCall(errno);
        QFile::remove(temporaryPath);
        return failure;
    }
    // The caller drops what the calendar's journal kept once the write succeeded: the rename
    // must be on the disk first, or a power cut could bring the old calendar back without it.
    if (!platform::syncFolder(QFileInfo(path).absolutePath()))
        return failureOfCall(errno);
    return S_OK;
}

} // namespace syncmodel
