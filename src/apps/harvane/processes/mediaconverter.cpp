#include "harvane/processes/mediaconverter.h"

#include "harvane/base/constants.h"
#include "harvane/processes/processloader.h"

namespace harvane {

QellMediaConverter::QellMediaConverter(const QString& pipeName, const QString& phoneSerial,
                                       std::uint32_t phoneDeviceType)
    : m_pipeName(pipeName)
    , m_phoneSerial(phoneSerial)
    , m_phoneDeviceType(phoneDeviceType)
{}

QStringList QellMediaConverter::arguments(const QString& destination, int first, int second,
                                          int third, int fourth) const
{
    return {m_pipeName,
            sourceFile,
            destination,
            QString::number(first),
            QString::number(second),
            QString::number(third),
            QString::number(fourth),
            m_phoneSerial,
            m_phoneDeviceType == kSpecialDeviceType ? u"1"_qs : u"0"_qs};
}

bool QellMediaConverter::convert(const QString& destination, int first, int second, int third,
                                 int fourth)
{
    loader->startProcess(QLatin1String(kConverterProgram),
                         arguments(destination, first, second, third, fourth), this);
    return true;
}

void QellMediaConverter::setProgress(int p)
{
    emit progressChanged(p);
}

void QellMediaConverter::processDone(int)
{
    // The end record says nothing of its own: the end of the process follows.
}

void QellMediaConverter::doProcessCrashed(int err)
{
    emit errorEvent(err, u"Crash"_qs);
}

void QellMediaConverter::setStatus(int s)
{
    emit statusChanged(s);
}

void QellMediaConverter::setProgress2(int s, int v)
{
    emit progressChanged(s, v);
}

void QellMediaConverter::setError(int e, QString s)
{
    emit errorEvent(e, s);
}

} // namespace harvane
