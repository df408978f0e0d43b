// Formulas and searches: one pass over a database, reporting what matches; with a time, also
// what changed since then and no longer matches, and the deletion records, with the match flag
// clear.

#include "notes/api/exports.h"
#include "notes/api/runtime.h"

#include "notes/store/timedate.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

using namespace notesruntime;

namespace {

struct SummaryItem
{
    QByteArray name;
    WORD type;
    QByteArray value;
};

QByteArray summaryBuffer(const std::vector<SummaryItem>& items)
{
    QByteArray heads;
    QByteArray bodies;
    WORD count = 0;
    for (const SummaryItem& item : items) {
        const qsizetype valueLength = qsizetype(sizeof item.type) + item.value.size();
        const qsizetype grown = qsizetype(sizeof(ITEM_TABLE)) + heads.size() + bodies.size()
                                + qsizetype(sizeof(ITEM)) + item.name.size() + valueLength;
        if (grown > 0xFFFF)
            break;
        const ITEM head{WORD(item.name.size()), WORD(valueLength)};
        heads.append(reinterpret_cast<const char*>(&head), sizeof head);
        bodies.append(item.name);
        bodies.append(reinterpret_cast<const char*>(&item.type), sizeof item.type);
        bodies.append(item.value);
        ++count;
    }
    const ITEM_TABLE table{WORD(sizeof(ITEM_TABLE) + heads.size() + bodies.size()), count};
    QByteArray buffer(reinterpret_cast<const char*>(&table), sizeof table);
    return buffer + heads + bodies;
}

QByteArray noteSummary(const Note& note)
{
    std::vector<SummaryItem> items;
    for (const notesstore::Item& item : note.items) {
        if (item.flags & ITEM_SUMMARY || note.noteClass != NOTE_CLASS_DOCUMENT)
            items.push_back({item.name, item.type, item.value});
    }
    return summaryBuffer(items);
}

SEARCH_MATCH matchOf(const Note& note, bool matches)
{
    SEARCH_MATCH match{};
    match.NoteID = note.id;
    match.OriginatorID = note.oid;
    match.NoteClass = note.noteClass;
    match.SERetFlags = matches ? SE_FMATCH : 0;
    return match;
}

bool classWanted(WORD noteClass, WORD mask)
{
    return (noteClass & mask & ~NOTE_CLASS_PRIVATE) != 0;
}

STATUS searchDatabase(const Database& database, const notesstore::Formula* formula, WORD flags,
                      WORD classMask, const TIMEDATE* since, NSFSEARCHPROC callback,
                      void* parameter)
{
    const QDate today = QDate::currentDate();
    std::vector<NOTEID> ids;
    ids.reserve(database.notes().size());
    for (const auto& [id, note] : database.notes())
        ids.push_back(id);
    for (const NOTEID id : ids) {
        const Note* note = database.find(id);
        if (!note || !classWanted(note->noteClass, classMask))
            continue;
        if (since && notesstore::compare(note->modified, *since) <= 0)
            continue;
        const bool matches = !note->deleted && (!formula || formula->matches(*note, today));
        if (!matches && !since)
            continue;
        SEARCH_MATCH match = matchOf(*note, matches);
        QByteArray summary =
            (flags & SEARCH_SUMMARY) && !note->deleted ? noteSummary(*note) : QByteArray();
        match.SummaryLength = WORD(summary.size());
        const STATUS status =
            callback(parameter, &match,
                     summary.isEmpty() ? nullptr : reinterpret_cast<ITEM_TABLE*>(summary.data()));
        if (status != NOERROR)
            return status;
    }
    return NOERROR;
}

/// A directory search reports each database below the folder, its path and title in the
/// summary.
STATUS searchDirectory(const QString& folder, NSFSEARCHPROC callback, void* parameter)
{
    const QDir base(folder);
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QDir current(pending.takeFirst());
        for (const QFileInfo& entry : current.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!QFileInfo::exists(entry.filePath() + u"/database.json"_qs)) {
                pending.append(entry.filePath());
                continue;
            }
            auto opened = Database::open(entry.filePath());
            const auto* database = std::get_if<std::shared_ptr<Database>>(&opened);
            const QByteArray path = base.relativeFilePath(entry.filePath()).toUtf8();
            const QByteArray title = database ? (*database)->title().toUtf8() : QByteArray();
            QByteArray summary =
                summaryBuffer({{"$Path", TYPE_TEXT, path}, {"$TITLE", TYPE_TEXT, title}});
            SEARCH_MATCH match{};
            match.SERetFlags = SE_FMATCH;
            match.SummaryLength = WORD(summary.size());
            if (const STATUS status =
                    callback(parameter, &match, reinterpret_cast<ITEM_TABLE*>(summary.data())))
                return status;
        }
    }
    return NOERROR;
}

/// The value of a summary item and its type; none when the buffer does not hold it.
bool locate(const void* summary, const char* name, const char** value, WORD* length, WORD* type)
{
    if (!summary || !name)
        return false;
    const char* bytes = static_cast<const char*>(summary);
    ITEM_TABLE table{};
    std::memcpy(&table, bytes, sizeof table);
    qsizetype heads = sizeof table;
    qsizetype body = heads + qsizetype(table.Items) * qsizetype(sizeof(ITEM));
    if (body > table.Length)
        return false;
    for (WORD index = 0; index < table.Items; ++index) {
        ITEM item{};
        std::memcpy(&item, bytes + heads + index * sizeof item, sizeof item);
        if (body + item.NameLength + item.ValueLength > table.Length
            || item.ValueLength < sizeof(WORD))
            return false;
        if (QByteArray(bytes + body, item.NameLength).compare(name, Qt::CaseInsensitive) == 0) {
            std::memcpy(type, bytes + body + item.NameLength, sizeof(WORD));
            *value = bytes + body + item.NameLength + sizeof(WORD);
            *length = WORD(item.ValueLength - sizeof(WORD));
            return true;
        }
        body += item.NameLength + item.ValueLength;
    }
    return false;
}

} // namespace

STATUS NSFFormulaCompile(const char*, WORD, const char* formula, WORD formulaLength,
                         FORMULAHANDLE* compiled, WORD* compiledLength, STATUS* compileError, WORD*,
                         WORD*, WORD*, WORD*)
{
    if (!formula || !compiled)
        return ERR_RANGE;
    auto parsed = notesstore::Formula::compile(QByteArray(formula, formulaLength));
    if (!parsed) {
        if (compileError)
            *compileError = ERR_FORMULA_COMPILATION;
        return ERR_FORMULA_COMPILATION;
    }
    *compiled = Runtime::instance().add(CompiledFormula{std::move(parsed)});
    if (compiledLength)
        *compiledLength = formulaLength;
    if (compileError)
        *compileError = NOERROR;
    return NOERROR;
}

STATUS NSFSearch(DBHANDLE database, FORMULAHANDLE formula, const char*, WORD searchFlags,
                 WORD noteClassMask, const TIMEDATE* since, NSFSEARCHPROC callback, void* parameter,
                 TIMEDATE* until)
{
    Runtime& runtime = Runtime::instance();
    OpenDatabase* open = runtime.get<OpenDatabase>(database);
    if (!open || !callback)
        return ERR_INVALID_HANDLE;
    const CompiledFormula* compiled = runtime.get<CompiledFormula>(formula);
    if (formula != NULLHANDLE && !compiled)
        return ERR_INVALID_HANDLE;
    if (until)
        *until = notesstore::now();
    if (!open->database)
        return searchDirectory(open->directory, callback, parameter);
    // The database stays alive even when the callback closes its handle.
    const std::shared_ptr<Database> held = open->database;
    if (const STATUS refused = openRefusal(held->folder()); refused != NOERROR)
        return refused;
    return searchDatabase(*held, compiled ? compiled->formula.get() : nullptr, searchFlags,
                          noteClassMask, since, callback, parameter);
}

BOOL NSFLocateSummaryValue(const void* summary, const char* name, const char** value, WORD* length,
                           WORD* type)
{
    const char* found = nullptr;
    WORD foundLength = 0;
    WORD foundType = 0;
    if (!locate(summary, name, &found, &foundLength, &foundType))
        return 0;
    if (value)
        *value = found;
    if (length)
        *length = foundLength;
    if (type)
        *type = foundType;
    return 1;
}

BOOL NSFGetSummaryValue(const void* summary, const char* name, char* buffer, WORD size)
{
    const char* found = nullptr;
    WORD length = 0;
    WORD type = 0;
    if (!locate(summary, name, &found, &length, &type) || type != TYPE_TEXT)
        return 0;
    copyText(QByteArray(found, length), buffer, size);
    return 1;
}
