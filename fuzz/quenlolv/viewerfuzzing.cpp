/*
 * Drives the log viewer without its window: bytes go through a temporary file into a document,
 * whose tree is pruned, paged and searched. WrappedLog() makes input for that same path from a
 * bare document.
 */
#include "viewerfuzzing.h"

#include "quenlolv/viewer/logdocument.h"
#include "quenlolv/viewer/logloader.h"

#include "logml/enclogobject.h"

#include <QTemporaryFile>

namespace quenlolvfuzzing {

void ShowLogFile(const QByteArray& bytes)
{
    QTemporaryFile file;
    if (!file.open())
        return;
    file.write(bytes);
    // Flushes the bytes before ReadLogFile() opens the file by name.
    file.close();
    quenlolv::ViewerContext context;
    // Each id gives distinct text with placeholders: 7 becomes "7 %d %s".
    context.strings = [](std::uint32_t id) { return QString::number(id) + u" %d %s"_qs; };
    quenlolv::CLogDocument document(context);
    document.AddLog(quenlolv::ReadLogFile(file.fileName(), nullptr));
    document.PruneTree();
    for (int item = 0; item < document.tree().size(); ++item)
        document.PageText(item);
    document.FindFrom(document.tree().summaryNode(), u"needle"_qs, false);
}

QByteArray WrappedLog(const QByteArray& document)
{
    logml::CEncLogObject wrapper;
    wrapper.m_data = syncmodel::CByteStream(document);
    wrapper.Encode(true, nullptr);
    syncmodel::CByteStream element;
    wrapper.GetOutput(element);
    // The length is explicit because the header contains zero bytes: 5 bytes and 27 characters
    // make 32.
    return QByteArray("\x02\x00\x00\x6A\x1C-//LOGML//DTD LogML 1.0//EN", 32) + '\0'
           + element.bytes();
}

} // namespace quenlolvfuzzing
