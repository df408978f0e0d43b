/*
 * Turns the numbers of a folder synchronisation into text for progress and log entries. Operations
 * and failing calls are looked up in two constant tables; the strings come from the application
 * object by number, or stand here as literals for diagnostics. An error code passes through
 * `ReportFolderSyncError`, which fetches its message and detail and hands them to
 * `LogFolderSyncError` for the sink. A number without a text gives an empty string unless
 * diagnostics are on.
 */
#include "operationtexts.h"

#include "sync/fenlow/module/fenlowapp.h"

#include "syncmodel/connectivity/connectivityerrors.h"
#include "syncmodel/progress/synchprogress.h"

#include "phone/api/conversions.h"

#include "platform/resources/formatmessage.h"

namespace fenlow {
namespace {

constexpr int kRunTitleString = 20127;
constexpr std::int16_t kErrorEntry = 8;

struct FunctionName
{
    int function;
    const char16_t* name;
};

// Read only with diagnostics on. `kFunctionRun` and `kFunctionSynchronize` have no row, as both
// take the run's title from the language strings.
constexpr FunctionName kFunctionNames[] = {
    {kFunctionItemCreate, u"FolderSyncItemCreate()"},
    {kFunctionFilePreDelete, u"FolderSyncItemRegisterFilePreDeleteIF()"},
    {kFunctionFolderPreDelete, u"FolderSyncItemRegisterFolderPreDeleteIF()"},
    {kFunctionConflictResolver, u"FolderSyncRegisterConflictResolverIF()"},
    {kFunctionFileFilter, u"FolderSyncRegisterFileFilterIF()"},
    {kFunctionFolderFilter, u"FolderSyncRegisterFolderFilterIF()"},
    {kFunctionNotification, u"FolderSyncRegisterNotificationIF()"},
    {kFunctionOpen, u"DAOpenFolderSync()"},
    {kFunctionInitialize, u"FSyncAPI_Initialize()"},
};

/// How an operation's text names its item.
enum class ItemName { None, LastComponent, FailedName };

struct OperationText
{
    std::uint32_t operation;
    int string;
    /// The string for a folder; 0 when the same.
    int folderString;
    ItemName item;
};

// Deleted, modified and added items are named by their last component, the two failures by the
// whole path. The other rows pass an empty name to the format.
constexpr OperationText kOperationTexts[] = {
    {phone::kFolderSyncReadFailed, 20128, 0, ItemName::None},
    {phone::kFolderSyncComparing, 20129, 0, ItemName::None},
    {phone::kFolderSyncPreparing, 20130, 0, ItemName::None},
    {phone::kFolderSyncCopying, 20131, 0, ItemName::None},
    {phone::kFolderSyncDeleted, 20132, 20135, ItemName::LastComponent},
    {phone::kFolderSyncModified, 20133, 20136, ItemName::LastComponent},
    {phone::kFolderSyncAdded, 20134, 20137, ItemName::LastComponent},
    {phone::kFolderSyncEnded, 20138, 0, ItemName::None},
    {phone::kFolderSyncStateSaved, 20139, 0, ItemName::None},
    {phone::kFolderSyncFileFailed, 20140, 0, ItemName::FailedName},
    {phone::kFolderSyncFolderFailed, 20141, 0, ItemName::FailedName},
    {phone::kFolderSyncStateFailed, 20142, 0, ItemName::None},
    {phone::kFolderSyncConnectionLost, 4006, 0, ItemName::None},
};

// Null for an operation that the table lacks; the caller then falls back to the unknown text or to
// nothing.
const OperationText* operationTextOf(std::uint32_t operation)
{
    for (const OperationText& text : kOperationTexts) {
        if (text.operation == operation)
            return &text;
    }
    return nullptr;
}

QString itemPath(const phone::FolderSyncChange* item)
{
    return item ? phone::fromWide(item->path) : QString();
}

// With no item or an empty path, diagnostics put a placeholder in the name's place; otherwise the
// name stays empty.
QString failedName(std::uint32_t operation, const phone::FolderSyncChange* item)
{
    QString name = itemPath(item);
    if (name.isEmpty() && CFenlowApp::instance().diagnostics())
        name =
            operation == phone::kFolderSyncFileFailed ? u"Unknown file"_qs : u"Unknown folder"_qs;
    return name;
}

QString itemNameOf(const OperationText& text, const phone::FolderSyncChange* item)
{
    switch (text.item) {
    case ItemName::None:
        return {};
    case ItemName::LastComponent:
        return LastPathComponent(itemPath(item));
    case ItemName::FailedName:
        return failedName(text.operation, item);
    }
    return {};
}

} // namespace

QString FolderSyncFunctionName(int function)
{
    CFenlowApp& application = CFenlowApp::instance();
    const bool diagnostics = application.diagnostics();
    QString name;
    if (function == kFunctionRun || function == kFunctionSynchronize) {
        name = application.string(kRunTitleString);
    } else if (diagnostics) {
        for (const FunctionName& entry : kFunctionNames) {
            if (entry.function == function)
                name = QString::fromUtf16(entry.name);
        }
    }
    // Catches numbers missing from the table, and an empty title string too. Number 12 gives
    // "Unknown function: 0x0000000C".
    if (name.isEmpty() && diagnostics)
        name = platform::formatMessage(u"Unknown function: 0x%08lX", std::uint32_t(function));
    return name;
}

QString LastPathComponent(const QString& path)
{
    QString trimmed = path;
    // A trailing separator would otherwise be the last one found and leave an empty name. "E:\"
    // becomes "E:", and a path of backslashes alone becomes empty.
    while (trimmed.endsWith(u'\\'))
        trimmed.chop(1);
    const qsizetype separator = trimmed.lastIndexOf(u'\\');
    return separator < 0 ? trimmed : trimmed.mid(separator + 1);
}

QString FolderSyncOperationText(std::uint32_t operation, const phone::FolderSyncChange* item)
{
    CFenlowApp& application = CFenlowApp::instance();
    QString format;
    QString itemName;
    if (const OperationText* text = operationTextOf(operation)) {
        const bool folder = item && item->kind == phone::kFolderSyncFolder;
        // An added folder takes string 20137 and an added file 20134; a copying folder keeps
        // 20131, as its row has 0 for the folder string. Without an item the plain string is used.
        const int string = folder && text->folderString ? text->folderString : text->string;
        format = application.string(string);
        itemName = itemNameOf(*text, item);
    }
    // Reached for an operation without a row and for a string that came back empty.
    if (format.isEmpty()) {
        if (!application.diagnostics())
            return {};
        return platform::formatMessage(u"Unknown operation: 0x%08lX", operation);
    }
    return platform::formatMessage(format, itemName);
}

void ConnectivityErrorTexts(std::uint32_t code, QString& message, QString* detail)
{
    CFenlowApp& application = CFenlowApp::instance();
    syncmodel::GetConnectivityErrorTexts(code, application.resources(), application.loggingLevel(),
                                         message, detail);
}

// The sink must be attached as well as present. An empty function name, as the calls other than
// the run have without diagnostics, does not hold the entry back.
void LogFolderSyncError(syncmodel::ISynchProgress3* progress, int function, const QString& message,
                        const QString& detail)
{
    if (!progress || !progress->IsAttached() || message.isEmpty())
        return;
    progress->LogEx(kErrorEntry, 1, 0, 0, FolderSyncFunctionName(function), message, detail);
}

// A code whose message comes back empty leaves no entry, because `LogFolderSyncError` drops it.
void ReportFolderSyncError(syncmodel::ISynchProgress3* progress, int function, std::uint32_t code)
{
    QString message;
    QString detail;
    ConnectivityErrorTexts(code, message, &detail);
    LogFolderSyncError(progress, function, message, detail);
}

} // namespace fenlow
