/*
 * Passes the same bytes to the file list parser and the profile parser and ignores both results,
 * so what counts is that neither crashes.
 */
#include "flickwell/core/collection/cachefiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Drops Qt's messages, which malformed input could otherwise print on each run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    flickwell::parseFileList(document, flickwell::kScanResultsSection);
    flickwell::parseProfiles(document);
    return 0;
}
