/*
 * Has xml2wbxml encode the document in a temporary folder that is removed on return, and gives
 * back the bytes of its output file; a failing tool is noted, but the output is still read.
 */
#include "support/wbxml.h"

#include "support/files.h"
#include "support/process.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace support {

QByteArray wbxmlOf(const QByteArray& xml, bool stringTable)
{
    const QTemporaryDir folder;
    const QString input = writeFile(folder.filePath(u"in.xml"_qs), xml);
    const QString output = folder.filePath(u"out.wbxml"_qs);
    QStringList arguments{u"-o"_qs, output, input};
    if (!stringTable)
        arguments.prepend(u"-n"_qs);
    const Finished encoded = run(u"xml2wbxml"_qs, arguments);
    EXPECT_EQ(encoded.exitCode, 0) << encoded.errors.toStdString();
    return readFile(output);
}

} // namespace support
