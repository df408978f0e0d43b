#include "tessaly/model/utils/messagefileerrors.h"

#include "gantry/resultcodes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString text(const char* sentence)
{
    return QCoreApplication::translate("Error message", sentence,
                                       qPrintable(u"Error message: %1"_qs.arg(sentence)));
}

/// What the codec found wrong in a multimedia message.
QString multimediaProblem(int loadResult)
{
    switch (loadResult) {
    case gantry::kBadHeader:
        return text("Its header is damaged or is not that of a multimedia message.");
    case gantry::kBadBodyEntry:
    case gantry::kPartNotStored:
        return text("A part of the message is damaged or cut off.");
    case gantry::kEmptyFile:
        return text("The file is empty.");
    default:
        return text("It does not hold a multimedia message.");
    }
}

} // namespace

QString GetMessageFileErrorText(const QString& path, int loadResult)
{
    const QFileInfo file(path);
    if (!file.exists())
        return text("The file does not exist.");
    if (!file.isFile() || !file.isReadable())
        return text("The file cannot be read.");
    if (file.size() == 0)
        return text("The file is empty.");
    if (file.suffix().compare(u"mms", Qt::CaseInsensitive) == 0)
        return multimediaProblem(loadResult);
    if (file.suffix().compare(u"vmg", Qt::CaseInsensitive) == 0)
        return text("It does not hold a text message in the vMessage form.");
    return text("It is not a message file.");
}
