/*
 * Names, reads and replaces the file that remembers a folder pair's last run. load() and save()
 * leave the text form to the functions and the writer of pairstatetext, and turn their success or
 * failure into phone codes.
 */
#include "virtualphone/foldersync/pairstate.h"

#include "virtualphone/core/phonestore.h"
#include "virtualphone/foldersync/pairstatetext.h"

#include "platform/atomicfile.h"

#include <QCryptographicHash>
#include <QFile>

namespace virtualphone::foldersync {

using namespace phone;

QString keyOf(const QStringList& parts)
{
    return parts.join(QChar(kKeySeparator)).toCaseFolded();
}

QString PairState::fileFor(const QString& serial, const QString& pcFolder, const QString& phonePath)
{
    // Only the phone's path is case-folded, so "\Music" and "\music" share a file, while a PC path
    // in another case gets another. The hash gives a name of fixed length without path separators.
    const QByteArray pair = (pcFolder + u'\n' + phonePath.toCaseFolded()).toUtf8();
    const QByteArray name = QCryptographicHash::hash(pair, QCryptographicHash::Sha1).toHex();
    return phoneFolder(serial) + u"/foldersync/"_qs + QString::fromLatin1(name) + u".json"_qs;
}

Code PairState::load(const QString& file, const TakeRecord& take)
{
    QFile input(file);
    if (!input.exists())
        return SARV_OK;
    if (!input.open(QIODevice::ReadOnly))
        return ESARV_FILE_DATA_INVALID;
    // The layout that save() writes is read as it comes; any other JSON of the same form whole.
    if (readStateText(input, take))
        return SARV_OK;
    // The first reader may have handed over records before it failed. Reading again from the start
    // repeats them, so `take` must bear duplicates.
    if (!input.seek(0) || !readAnyStateText(input.readAll(), take))
        return ESARV_FILE_DATA_INVALID;
    return SARV_OK;
}

Code PairState::save(const QString& file, const std::function<void(StateTextWriter&)>& write)
{
    QFileDevice::FileError error = QFileDevice::NoError;
    const auto writeText = [&write](QIODevice& device) {
        StateTextWriter writer(device);
        write(writer);
        // Adds the closing braces and writes what is still buffered, so it has to come after the
        // last record; it also reports any earlier failed write.
        return writer.finish();
    };
    if (platform::replaceFile(file, writeText, &error))
        return SARV_OK;
    // Any failure other than opening, a failed write of the text included, is answered as lack of
    // room.
    return error == QFileDevice::OpenError ? ESARV_FILE_NO_PERMISSION_ON_PC
                                           : ESARV_NOT_ENOUGH_MEMORY;
}

} // namespace virtualphone::foldersync
