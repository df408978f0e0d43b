#include "smlserver/support/wiremessages.h"

#include "support/process.h"
#include "support/surroundings.h"

#include <QFile>

namespace smlservertest {

QByteArray messageAsXml(const QByteArray& message)
{
    if (message.isEmpty() || message.front() == '<')
        return message;
    const QString path = support::scratchPath(u"message.wbxml"_qs);
    const QString xml = support::scratchPath(u"message.xml"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(message);
    file.close();
    QFile::remove(xml);
    const support::Finished decoded = support::run(u"wbxml2xml"_qs, {u"-o"_qs, xml, path});
    QFile output(xml);
    if (decoded.exitCode != 0 || !output.open(QIODevice::ReadOnly))
        return {};
    return output.readAll();
}

QByteArray messagesAsXml(const QByteArrayList& messages)
{
    QByteArray all;
    for (const QByteArray& message : messages)
        all += messageAsXml(message);
    all.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    return all;
}

} // namespace smlservertest
