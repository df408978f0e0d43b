/*
 * Base of the conversions: it keeps the source path and the destination, offers subclasses a write
 * that counts only when every byte went out, and reports m_result on deletion, so a run merely
 * sets that flag.
 */
#include "tessaly/conversion/conversionoperation.h"

#include <QFileInfo>
#include <QIODevice>

AMEE_ConversionOperation::AMEE_ConversionOperation(CAsyncManager* manager)
    : CAsyncOperation(manager, 0)
{}

AMEE_ConversionOperation::~AMEE_ConversionOperation()
{
    emit Progress(100);
    emit Finished(m_result);
}

void AMEE_ConversionOperation::SetData(QWidget*, const QString& sourcePath, QIODevice* destination,
                                       AMEE_ConversionData*)
{
    m_sourcePath = sourcePath;
    mp_destination = destination;
}

bool AMEE_ConversionOperation::WriteDestination(const QByteArray& bytes)
{
    if (!mp_destination->open(QIODevice::WriteOnly))
        return false;
    const bool written = mp_destination->write(bytes) == bytes.size();
    mp_destination->close();
    return written;
}

QString AMEE_ConversionOperation::OutputName(const QString& sourceName, bool formatChanged,
                                             const QString& extension)
{
    if (!formatChanged)
        return sourceName;
    // Only the last suffix is replaced: "a.b.bmp" with "jpg" becomes "a.b.jpg".
    return QFileInfo(sourceName).completeBaseName() + QLatin1Char('.') + extension;
}
