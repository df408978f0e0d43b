// The sync log's reader: the bytes as a log file, and as the document inside a log's wrapper.

#include "logml/enclogobject.h"
#include "logml/logobjectptrarray.h"
#include "logml/logreader.h"

#include <cstddef>
#include <cstdint>

namespace {

/// The bytes as the document inside a log file.
QByteArray wrapped(const QByteArray& document)
{
    logml::CEncLogObject wrapper;
    wrapper.m_data = syncmodel::CByteStream(document);
    wrapper.Encode(true, nullptr);
    syncmodel::CByteStream element;
    wrapper.GetOutput(element);
    return QByteArray("\x02\x00\x00\x6A\x1C-//LOGML//DTD LogML 1.0//EN", 32) + '\0'
           + element.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& file : {bytes, wrapped(bytes)}) {
        logml::CLogObjectPtrArray log;
        logml::ReadLog(file, log);
        log.GetWarningCount();
        log.BuildDocument(log.m_strHeaderTitle, {}, false);
    }
    return 0;
}
