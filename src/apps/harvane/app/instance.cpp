#include "harvane/app/instance.h"

#include "harvane/app/application.h"
#include "harvane/base/log.h"
#include "harvane/base/util.h"

namespace harvane {

QellMutex* applicationMutex = nullptr;

namespace {

constexpr qsizetype kLongestParameters = 100;

QString instanceName()
{
    return u"QellMutex_MFG_%1"_qs.arg(QellUtil::uiManufacturer());
}

} // namespace

QellMutex::QellMutex() = default;

QellMutex::~QellMutex() = default;

QByteArray QellMutex::encodeParameters(const QStringList& arguments)
{
    const QString text = arguments.join(u' ');
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar character : text) {
        bytes.append(char(character.unicode() & 0xFF));
        bytes.append(char(character.unicode() >> 8));
    }
    return bytes;
}

QString QellMutex::decodeParameters(const QByteArray& request)
{
    QString text;
    const qsizetype units = std::min(request.size() / 2, kLongestParameters);
    for (qsizetype i = 0; i < units; ++i) {
        const auto low = uchar(request.at(2 * i));
        const auto high = uchar(request.at(2 * i + 1));
        const char16_t unit = char16_t(low | (high << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

bool QellMutex::initObjectOrSendParams(QellApplication* application, const QStringList& arguments)
{
    m_instance = std::make_unique<platform::SingleInstance>(instanceName());
    if (!m_instance->isFirst()) {
        const auto answer = m_instance->handOver(encodeParameters(arguments));
        if (!answer)
            QellUtil::log(u"initObjectOrSendParams - 5"_qs);
        // A launcher that ended before it answered leaves this one the first.
        if (!m_instance->isFirst())
            return false;
    }
    if (exitRequested) {
        m_instance.reset();
        return false;
    }
    // Only the first launcher starts a new log: a later one keeps the running one's lines.
    if (launcherLog)
        launcherLog->startNewFile();
    QellUtil::log(u"initObjectOrSendParams - this is the first launcher"_qs);
    m_instance->serve([application](const QByteArray& request) {
        application->handleParameters(decodeParameters(request));
        return 0;
    });
    return true;
}

} // namespace harvane
