/*
 * Checks that CSV messages survive a round trip, comparing their number and not their content.
 */
#include "tessaly/model/csv/csvutils.h"
#include "tessaly/model/messages/amessage.h"

#include <QBuffer>
#include <QTextStream>

#include <cstdlib>

/// Reads messages from CSV text, writes them again, and reads that back: it must give as many.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QList<AMessage*> messages;
    int row = 0;
    if (CCSVUtils::ReadFileContent(&input, messages, row) != 0) {
        // A failed read must leave the list empty; this return frees no messages.
        if (!messages.isEmpty())
            std::abort();
        return 0;
    }

    QByteArray written;
    {
        // The scope ends before the text is read back, because the stream's destructor flushes its
        // buffered text into the byte array.
        QBuffer output(&written);
        output.open(QIODevice::WriteOnly);
        QTextStream stream(&output);
        stream.setEncoding(QStringConverter::Utf8);
        if (!CCSVUtils::WriteMessagesToCSV(messages, stream))
            std::abort();
    }
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    QList<AMessage*> reread;
    const int code = CCSVUtils::ReadFileContent(&again, reread, row);
    // With no messages to write, the second read may return any code.
    if (!messages.isEmpty() && (code != 0 || reread.size() != messages.size()))
        std::abort();
    // The lists hold plain pointers, so the messages are deleted here.
    qDeleteAll(messages);
    qDeleteAll(reread);
    return 0;
}
