#include "support/qtmessages.h"

#include <QMutex>
#include <QMutexLocker>

namespace support {
namespace {

QMutex capturedMutex;
QStringList captured;

/// The offscreen platform has no window masks or size hints, and says so whenever one is set.
bool isOffscreenNote(const QString& text)
{
    return text.startsWith(u"This plugin does not support");
}

void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg || isOffscreenNote(text))
        return;
    const QMutexLocker lock(&capturedMutex);
    captured.append(text);
}

} // namespace

QtMessages::QtMessages()
{
    {
        const QMutexLocker lock(&capturedMutex);
        captured.clear();
    }
    m_previous = qInstallMessageHandler(keep);
}

QtMessages::~QtMessages()
{
    qInstallMessageHandler(m_previous);
}

QStringList QtMessages::warnings() const
{
    const QMutexLocker lock(&capturedMutex);
    return captured;
}

} // namespace support
