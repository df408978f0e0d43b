#include "palisade/process/singleinstanceguard.h"

#include "palisade/process/commandlineprocessor.h"
#include "palisade/streams/stringlist.h"

CSingleInstanceGuard::CSingleInstanceGuard(const QString& applicationName,
                                           CCommandLineProcessor* processor)
    : m_instance(applicationName + u"msgWnd"_qs)
    , m_processor(processor)
{}

void CSingleInstanceGuard::serve()
{
    m_instance.serve([this](const QByteArray& payload) { return onCopyData(payload); });
}

int CSingleInstanceGuard::forwardArguments(const QStringList& arguments)
{
    return m_instance.handOver(palisade::encodeStrings(arguments), platform::kForever).value_or(-1);
}

int CSingleInstanceGuard::onCopyData(const QByteArray& payload)
{
    const QStringList arguments = palisade::decodeStrings(payload);
    return m_processor && !arguments.isEmpty() ? m_processor->processCommandLine(arguments) : 0;
}
