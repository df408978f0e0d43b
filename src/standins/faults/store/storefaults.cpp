#include "storefaults.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <utility>

namespace standinfaults {

namespace {

const QString kLocked = u"locked"_qs;
const QString kFull = u"full"_qs;
const QString kDamaged = u"damaged"_qs;
const QString kSlow = u"slowMilliseconds"_qs;

/// A pause long enough to kill a run in the middle, short enough to end a test.
constexpr int kLongestPause = 60000;

QJsonObject toJson(const StoreFaults& faults)
{
    return {{kLocked, faults.locked},
            {kFull, faults.full},
            {kDamaged, faults.damaged},
            {kSlow, faults.slowMilliseconds}};
}

StoreFaults fromJson(const QJsonObject& object)
{
    StoreFaults faults;
    faults.locked = object[kLocked].toBool();
    faults.full = object[kFull].toBool();
    faults.damaged = object[kDamaged].toBool();
    faults.slowMilliseconds = std::clamp(object[kSlow].toInt(), 0, kLongestPause);
    return faults;
}

int usageError(const QString& tool, const QString& message)
{
    QTextStream(stderr) << tool << ": " << message << '\n';
    return 2;
}

std::optional<StoreFaults> changed(StoreFaults faults, const QString& command,
                                   const QStringList& arguments)
{
    if (command == u"lock"_qs && arguments.isEmpty())
        faults.locked = true;
    else if (command == u"full"_qs && arguments.isEmpty())
        faults.full = true;
    else if (command == u"damage"_qs && arguments.isEmpty())
        faults.damaged = true;
    else if (command == u"clear"_qs && arguments.isEmpty())
        faults = StoreFaults();
    else if (command == u"slow"_qs && arguments.size() == 1) {
        bool number = false;
        const int milliseconds = arguments[0].toInt(&number);
        if (!number || milliseconds < 0 || milliseconds > kLongestPause)
            return std::nullopt;
        faults.slowMilliseconds = milliseconds;
    } else
        return std::nullopt;
    return faults;
}

} // namespace

QString faultsPath(const QString& store)
{
    QString path = QDir::cleanPath(QFileInfo(store).absoluteFilePath());
    return path + u".faults"_qs;
}

StoreFaults readFaults(const QString& store)
{
    QFile file(faultsPath(store));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromJson(QJsonDocument::fromJson(file.readAll()).object());
}

bool writeFaults(const QString& store, const StoreFaults& faults)
{
    const QString path = faultsPath(store);
    if (!faults.any())
        return !QFileInfo::exists(path) || QFile::remove(path);
    return platform::replaceFile(path, QJsonDocument(toJson(faults)).toJson(), nullptr,
                                 platform::NewFileAccess::OwnerOnly);
}

StoreFaults enterStore(const QString& store)
{
    const StoreFaults faults = readFaults(store);
    if (faults.slowMilliseconds > 0)
        QThread::msleep(unsigned(faults.slowMilliseconds));
    return faults;
}

WriteHold::WriteHold(QString store)
    : m_store(std::move(store))
{}

WriteHold::~WriteHold()
{
    // Read again: a test may have cleared the fault while the write went on.
    enterStore(m_store);
}

std::optional<int> runFaultCommand(const QString& tool, const QString& command,
                                   const QString& store, const QStringList& arguments)
{
    static const QStringList commands{u"lock"_qs, u"full"_qs, u"damage"_qs, u"slow"_qs,
                                      u"clear"_qs};
    if (!commands.contains(command))
        return std::nullopt;
    if (store.isEmpty())
        return usageError(tool, u"%1 needs a store"_qs.arg(command));
    const std::optional<StoreFaults> faults = changed(readFaults(store), command, arguments);
    if (!faults)
        return usageError(
            tool, u"slow takes the milliseconds of each wait, from 0 to %1; the "
                  "other fault commands take nothing after the store"_qs.arg(kLongestPause));
    if (!writeFaults(store, *faults)) {
        QTextStream(stderr) << tool << ": cannot write " << faultsPath(store) << '\n';
        return 1;
    }
    return 0;
}

QString faultCommandUsage(const QString& tool, const QString& storeWord)
{
    return u"       %1 lock|full|damage|clear %2\n"
           "       %1 slow %2 MILLISECONDS\n"_qs.arg(tool, storeWord);
}

} // namespace standinfaults
