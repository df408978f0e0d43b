// What the codec writes, read by independent readers: xmllint takes every text message, and
// wbxml2xml decodes every WBXML message into the elements and values of its text twin.

#include "messages.h"

#include "support/process.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace syncml;
using namespace syncml::test;

namespace {

const QString kCompare = QStringLiteral(SYNCML_TEST_DATA "/samexml.py");

QString save(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

/// xmllint accepts the text message, wbxml2xml decodes the WBXML one, and both hold the same.
void expectTwins(const QByteArray& text, const QByteArray& wbxml, const std::string& label)
{
    QTemporaryDir folder;
    const QString textPath = save(folder, u"message.xml"_qs, text);
    const QString wbxmlPath = save(folder, u"message.wbxml"_qs, wbxml);
    const QString decodedPath = folder.filePath(u"decoded.xml"_qs);

    const support::Finished lint = support::run(u"xmllint"_qs, {u"--noout"_qs, textPath});
    EXPECT_EQ(lint.exitCode, 0) << label << lint.errors.toStdString();
    const support::Finished decode =
        support::run(u"wbxml2xml"_qs, {u"-o"_qs, decodedPath, wbxmlPath});
    ASSERT_EQ(decode.exitCode, 0) << label << decode.errors.toStdString();
    QFile script(kCompare);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const support::Finished same =
        support::runPython(QString::fromUtf8(script.readAll()), {textPath, decodedPath});
    EXPECT_EQ(same.exitCode, 0) << label << same.output.toStdString() << same.errors.toStdString();
}

TEST(Readers, EveryCommandOfEveryVersionInBothEncodings)
{
    for (const std::int16_t version : {kSyncML10, kSyncML11, kSyncML12}) {
        for (const bool numericIds : {false, true}) {
            const std::string label =
                "version " + std::to_string(version)
                + (numericIds ? ", numeric identifiers" : ", identifiers as text");
            const QByteArray text = everyCommand(version, false, numericIds);
            const QByteArray wbxml = everyCommand(version, true, numericIds);
            expectTwins(text, wbxml, label);
            // A numeric identifier is what a message read before gave; text XML has none.
            EXPECT_EQ(wbxml.at(1) == 0, !numericIds) << label;
        }
    }
}

TEST(Readers, MarkupInValuesStaysData)
{
    const QByteArray note = "BEGIN:VNOTE\r\nBODY:a ]]> b & c < d \xce\x9a\xce\xb1\xce\xbb\xce\xb7"
                            "\xce\xbc\xce\xad\xcf\x81\xce\xb1\r\nEND:VNOTE\r\n";
    const QString uri = u"./note?a=1&b=<2>"_qs;
    QTemporaryDir folder;
    const QString textPath =
        save(folder, u"message.xml"_qs, markupNote(kSyncML12, false, note, uri));
    const QString wbxmlPath =
        save(folder, u"message.wbxml"_qs, markupNote(kSyncML12, true, note, uri));
    const QString decodedPath = folder.filePath(u"decoded.xml"_qs);
    EXPECT_EQ(support::run(u"xmllint"_qs, {u"--noout"_qs, textPath}).exitCode, 0);
    ASSERT_EQ(support::run(u"wbxml2xml"_qs, {u"-o"_qs, decodedPath, wbxmlPath}).exitCode, 0);
    // The decoder writes opaque data in one CDATA section without splitting it at "]]>", so its
    // text is no XML here; the values in it are the bytes sent.
    QFile decoded(decodedPath);
    ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
    const QByteArray text = decoded.readAll().replace("\r\n", "\n");
    EXPECT_TRUE(text.contains(QByteArray(note).replace("\r\n", "\n")));
    EXPECT_TRUE(text.contains("<LocURI>./note?a=1&amp;b=&lt;2&gt;</LocURI>"));
}

} // namespace
