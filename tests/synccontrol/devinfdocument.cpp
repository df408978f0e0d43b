/*
 * Runs device information bytes through the SyncML parser into a device object and keeps all three
 * together for the test.
 */
#include "devinfdocument.h"

#include <QFile>

#include <gtest/gtest.h>

namespace synccontroltest {

std::unique_ptr<DevInfDocument> readDevInf(const QByteArray& bytes, bool wbxml)
{
    auto document = std::make_unique<DevInfDocument>();
    document->stream = std::make_unique<syncmodel::CStreamHandler>(syncmodel::CByteStream(bytes));
    // The parser gets a bare pointer, so the document owns the stream too; declared first, the
    // stream is destroyed last.
    document->parser = std::make_unique<syncml::CSMLParser>(document->stream.get());
    document->parser->SetWbxml(wbxml);
    document->parser->SetCodePage(syncml::kDevInfPage);
    document->parser->ParseStream(false, false, true);
    document->parser->GetTokens().PairTags({}, true);
    document->result =
        document->device.ParseDevInf(&document->parser->GetTokens(), document->stream.get());
    return document;
}

QByteArray dataFile(const char* name)
{
    QFile file(QStringLiteral(SYNCCONTROL_TEST_DATA "/") + QLatin1String(name));
    // EXPECT does not stop here: a missing file fails the test and yields an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace synccontroltest
