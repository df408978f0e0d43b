#pragma once

// The faults that a stand-in's store shows on request, so that a test can see how a program
// copes with a store that another program holds, that has no room left, that answers slowly or
// that is damaged. A store's setting lies in "<store>.faults" beside the store's file or folder;
// the tools write it and the libraries read it again at every call, so a change takes effect
// while a program holds the store.

#include <QString>
#include <QStringList>

#include <optional>

namespace standinfaults {

struct StoreFaults
{
    /// Another program holds the store: opening it, or writing to it, answers the API's
    /// sharing error.
    bool locked = false;
    /// No room is left: a write answers the API's disk-full error and changes nothing.
    bool full = false;
    /// The store cannot be read: opening it answers the API's damage error.
    bool damaged = false;
    /// Every call waits this long first; a call that writes, where the library holds it, as long
    /// again once its write is done.
    int slowMilliseconds = 0;

    bool any() const { return locked || full || damaged || slowMilliseconds > 0; }
};

/// The file that holds the faults of the store at `store` (a file or a folder).
QString faultsPath(const QString& store);

/// The store's faults now; none set when the setting is missing or does not read.
StoreFaults readFaults(const QString& store);
/// Stores the setting; a setting without any fault removes the file.
bool writeFaults(const QString& store, const StoreFaults& faults);

/// What a library does at the start of each call into the store: the faults now, after the
/// wait that a slow store asks for.
StoreFaults enterStore(const QString& store);

/// What a library keeps over each call that writes to the store: as the call ends, the wait that
/// a slow store asks for then, again. A slow store's writes are then done a while before their
/// calls return, so that a test that watches them can act between a write and whatever the
/// program does next, even after the last write of its task.
class WriteHold
{
public:
    explicit WriteHold(QString store);
    ~WriteHold();
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;

private:
    QString m_store;
};

/// The tools' commands over a store:
///
///     lock | full | damage       set that fault
///     slow MILLISECONDS          every call waits that long
///     clear                      no fault any more
///
/// `arguments` are the command's words after the store. None when `command` is none of these;
/// else the tool's exit code, with a message on the standard error for a wrong use.
std::optional<int> runFaultCommand(const QString& tool, const QString& command,
                                   const QString& store, const QStringList& arguments);

/// The usage lines of those commands, for a tool whose store is named by `storeWord`.
QString faultCommandUsage(const QString& tool, const QString& storeWord);

} // namespace standinfaults
