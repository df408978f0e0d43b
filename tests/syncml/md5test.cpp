// MD5 credentials of the three SyncML versions, against Python's hashlib.

#include "syncml/objects/md5encoder.h"

#include "support/process.h"

#include "syncmodel/bytes/base64encdec.h"

#include <gtest/gtest.h>

using namespace syncml;

namespace {

const char kReference[] = R"(
import base64, hashlib, sys
user, password, nonce = sys.argv[1].encode(), sys.argv[2].encode(), bytes.fromhex(sys.argv[3])
md5 = lambda data: hashlib.md5(data).digest()
inner = md5(user + b":" + password)
print(base64.b64encode(md5(user + b":" + password + b":" + nonce)).decode())
print(base64.b64encode(md5(inner + b":" + nonce)).decode())
print(base64.b64encode(md5(base64.b64encode(inner) + b":" + nonce)).decode())
)";

// Gives an empty stream when the encoder returns no text, so a failure shows up as a mismatch and
// not as a null access.
CByteStream base64(const CByteStream& bytes)
{
    std::unique_ptr<CByteStream> text;
    syncmodel::CBase64EncDec().Encode(&bytes, bytes.GetLength(), text, false, false);
    return text ? *text : CByteStream();
}

CByteStream joined(std::initializer_list<CByteStream> parts)
{
    CByteStream whole;
    for (const CByteStream& part : parts)
        whole.Append(part);
    return whole;
}

/// The digest of 1.1 travels through text in the system code page, as the engine joins it with
/// the nonce: every byte value must come back.
CByteStream throughSystemCodePage(const CByteStream& bytes)
{
    // A byte lost on the way to text and back would change the 1.1 result, since the Python side
    // hashes the raw digest.
    CByteStream back;
    back.AppendString(bytes.GetString(syncmodel::kAnsiCodePage), syncmodel::kAnsiCodePage);
    return back;
}

TEST(Credentials, DigestsOfEveryVersionMatchHashlib)
{
    const CByteStream user(QByteArray("jo"));
    // The c is written as \x63 because a hexadecimal escape takes in every hex digit that follows:
    // \xa9 followed by a plain c would be read as one longer escape.
    const CByteStream password(QByteArray("s\xc3\xa9\x63ret"));
    const CByteStream colon(QByteArray(":"));
    // Bytes that Windows-1252 leaves unassigned, and a zero byte, inside the nonce.
    const CByteStream nonce(QByteArray::fromHex("81008d8f909dfe41"));

    CMD5Encoder md5;
    // Shared by 1.1 and 1.2, which differ only in how they turn this digest into bytes before
    // adding the nonce.
    const CByteStream inner = md5.Digest(joined({user, colon, password}));
    const CByteStream v10 = base64(md5.Digest(joined({user, colon, password, colon, nonce})));
    const CByteStream v11 =
        base64(md5.Digest(joined({throughSystemCodePage(inner), colon, nonce})));
    const CByteStream v12 = base64(md5.Digest(joined({base64(inner), colon, nonce})));

    // The nonce travels as hexadecimal because it holds a zero byte, which a command-line argument
    // cannot carry.
    const support::Finished python = support::runPython(
        QString::fromLatin1(kReference), {u"jo"_qs, QString::fromUtf8("s\xc3\xa9\x63ret"),
                                          QString::fromLatin1(nonce.bytes().toHex())});
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    // Trimming drops the final line end, which would otherwise add a fourth, empty entry.
    const QList<QByteArray> expected = python.output.trimmed().split('\n');
    ASSERT_EQ(expected.size(), 3);
    EXPECT_EQ(v10.bytes(), expected[0]);
    EXPECT_EQ(v11.bytes(), expected[1]);
    EXPECT_EQ(v12.bytes(), expected[2]);
}

TEST(Credentials, DigestOfNothingAndOfTwoBlocks)
{
    CMD5Encoder md5;
    // Digest takes empty input too: the padding alone fills one block.
    EXPECT_EQ(md5.Digest({}).GetHexString(), u"D41D8CD98F00B204E9800998ECF8427E"_qs);
    // 56 bytes need a second block for the padding.
    EXPECT_EQ(md5.Digest(CByteStream(QByteArray(56, 'a'))).GetHexString(),
              u"3B0C8AC703F828B04C6C197006D17218"_qs);
    // Init starts afresh on the encoder used above. The pieces of 30 and 26 bytes add up to the
    // same 56, so the result must equal the one-shot digest. With the padding byte and the eight
    // length bytes that makes 65, one more than a block of 64.
    md5.Init();
    md5.Update(CByteStream(QByteArray(30, 'a')));
    md5.Update(CByteStream(QByteArray(26, 'a')));
    EXPECT_EQ(md5.Final().GetHexString(), u"3B0C8AC703F828B04C6C197006D17218"_qs);
}

} // namespace
