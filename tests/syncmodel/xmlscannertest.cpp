// The XML and WBXML scanner on SyncML messages and device information, in text and as encoded
// by an independent encoder, whole and fed a byte at a time.

#include "syncmodel/xml/xmlparser.h"

#include "support/wbxml.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace syncmodel;

namespace {

/// Token names of the documents' elements: SyncML with MetInf, and DevInf 1.1.
const std::map<std::pair<int, int>, QString> kSyncMLTokens = {
    {{0, 0x05}, u"Add"_qs},        {{0, 0x06}, u"Alert"_qs},     {{0, 0x0B}, u"CmdID"_qs},
    {{0, 0x0F}, u"Data"_qs},       {{0, 0x12}, u"Final"_qs},     {{0, 0x14}, u"Item"_qs},
    {{0, 0x16}, u"LocName"_qs},    {{0, 0x17}, u"LocURI"_qs},    {{0, 0x1A}, u"Meta"_qs},
    {{0, 0x1B}, u"MsgID"_qs},      {{0, 0x25}, u"SessionID"_qs}, {{0, 0x27}, u"Source"_qs},
    {{0, 0x2A}, u"Sync"_qs},       {{0, 0x2B}, u"SyncBody"_qs},  {{0, 0x2C}, u"SyncHdr"_qs},
    {{0, 0x2D}, u"SyncML"_qs},     {{0, 0x2E}, u"Target"_qs},    {{0, 0x31}, u"VerDTD"_qs},
    {{0, 0x32}, u"VerProto"_qs},   {{1, 0x05}, u"Anchor"_qs},    {{1, 0x0A}, u"Last"_qs},
    {{1, 0x0C}, u"MaxMsgSize"_qs}, {{1, 0x0F}, u"Next"_qs},      {{1, 0x13}, u"Type"_qs},
};
// The key is the code page and the token without its two top flag bits, the form in which
// TokenToName looks a tag up. The entries here are on page 0, so a tag of another page is not
// found.
const std::map<std::pair<int, int>, QString> kDevInfTokens = {
    {{0, 0x05}, u"CTCap"_qs},
    {{0, 0x06}, u"CTType"_qs},
    {{0, 0x07}, u"DataStore"_qs},
    {{0, 0x09}, u"DevID"_qs},
    {{0, 0x0A}, u"DevInf"_qs},
    {{0, 0x0B}, u"DevTyp"_qs},
    {{0, 0x11}, u"Man"_qs},
    {{0, 0x12}, u"MaxGUIDSize"_qs},
    {{0, 0x15}, u"Mod"_qs},
    {{0, 0x17}, u"ParamName"_qs},
    {{0, 0x18}, u"PropName"_qs},
    {{0, 0x1A}, u"Rx-Pref"_qs},
    {{0, 0x1D}, u"SourceRef"_qs},
    {{0, 0x1E}, u"SwV"_qs},
    {{0, 0x1F}, u"SyncCap"_qs},
    {{0, 0x20}, u"SyncType"_qs},
    {{0, 0x22}, u"Tx-Pref"_qs},
    {{0, 0x24}, u"VerCT"_qs},
    {{0, 0x25}, u"VerDTD"_qs},
    {{0, 0x28}, u"UTC"_qs},
    {{0, 0x2A}, u"SupportLargeObjs"_qs},
};

/// A reader of one of the two document kinds.
class TestReader : public CXMLParser
{
public:
    // The token map is copied into the reader. The root is kept both by name and by token, and the
    // tests on text input pass 0 for the token and still scan.
    TestReader(const QString& root, const std::map<std::pair<int, int>, QString>& tokens,
               std::uint8_t rootToken)
        : m_tokens(tokens)
        , m_rootToken(rootToken)
    {
        SetRootName(root);
        SetCodePage(0);
    }

    // Counts the calls of BuildObjects. The scan helpers expect exactly one for a document,
    // however many pieces its bytes came in.
    int built = 0;

    // The low six bits name the tag and bit 0x40 says that content follows. On page 0 of the
    // SyncML table 0x6D gives 0x2D, SyncML, with content, while a plain 0x2D is the same tag as an
    // empty element. Bit 0x80, for attributes, does not change the answer.
    HRESULT TokenToName(std::uint8_t token, QString* name, std::int32_t codePage) override
    {
        const int low = token & 0x3F;
        // WBXML repeats its global tokens 0 to 4 with the flag bits set, so the test runs on the
        // masked value: 0x83 and 0xC3 both give 3. Looking them up as tags would fail the
        // document.
        if (low <= 4)
            return kGlobalToken;
        const auto found = m_tokens.find({codePage, low});
        // An unknown pair of page and token leaves the name as the caller had it and returns a
        // failure.
        if (found == m_tokens.end())
            return E_FAIL;
        *name = found->second;
        return (token & 0x40) ? kElementToken : kEmptyElementToken;
    }
    HRESULT BuildObjects() override
    {
        ++built;
        return S_OK;
    }
    // The compare does not mask, so m_rootToken has to hold the bare token, as the 0x2D in
    // kDocuments, without the content flag.
    HRESULT CheckRoot(std::uint8_t token) override { return token == m_rootToken ? S_OK : E_FAIL; }

private:
    std::map<std::pair<int, int>, QString> m_tokens;
    std::uint8_t m_rootToken;
};

// One tag as the tests compare it. The level counts from the document's first real tag, so a
// declaration ahead of the root makes no difference between text and WBXML. The content stays
// empty for end tags, empty elements and elements with children.
struct Element
{
    QString text;
    int level;
    QString content;
    bool operator==(const Element&) const = default;
};

// GoogleTest finds this by its name and argument type when it prints a value, and difference()
// uses it for its own message.
void PrintTo(const Element& element, std::ostream* out)
{
    *out << element.text.toStdString() << "@" << element.level << " '"
         << element.content.toStdString() << "'";
}

/// The document's tags without declarations, with the content of every leaf element.
std::vector<Element> elementsOf(TestReader& reader, CStreamHandler& stream)
{
    std::vector<Element> elements;
    const CTagPtrArray& tags = reader.GetTokens();
    // Stands for "no tag seen yet"; the first tag that is no declaration sets it to its own level
    // and so gets level 0.
    int base = -1;
    for (int i = 0; i < tags.GetSize(); ++i) {
        const CTag* tag = tags.GetAt(i);
        // Declarations are skipped inside the loop and not removed beforehand, because i has to
        // stay the index in the tag array that GetMatchIndex and GetContentText refer to.
        if (tag->GetText().startsWith(u"<?"_qs) || tag->GetText().startsWith(u"<!"_qs))
            continue;
        if (base < 0)
            base = tag->GetLevel();
        QString content;
        // A leaf is a start tag whose end tag is the very next tag. In <r><t>x</t></r> the match
        // of t is 2 at index 1, so its text is read; the match of r is 3 at index 0, so r gets no
        // content.
        if (tag->GetKind() == kStartTag && tag->GetMatchIndex() == i + 1)
            tags.GetContentText(i, &stream, &content, kUtf8CodePage);
        elements.push_back({tag->GetText(), tag->GetLevel() - base, content});
    }
    return elements;
}

// A file that does not open is reported here, but the function goes on and returns empty bytes, as
// an ASSERT cannot be used in a function with a return value.
QByteArray readData(const QString& name)
{
    QFile file(QStringLiteral(SYNCMODEL_TEST_DATA) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A document to scan and what a reader needs for it. The token table is pointed to, so it has to
// outlive the entry; the file name also labels failures.
struct Document
{
    const char* file;
    QString root;
    const std::map<std::pair<int, int>, QString>* tokens;
    std::uint8_t rootToken;
};

const Document kDocuments[] = {{"syncml.xml", u"SyncML"_qs, &kSyncMLTokens, 0x2D},
                               {"devinf.xml", u"DevInf"_qs, &kDevInfTokens, 0x0A}};

// The stream has to live until elementsOf is done, because the content of a tag is read out of the
// stream and is not held in the tag array.
std::vector<Element> scanWhole(const Document& document, const QByteArray& bytes)
{
    TestReader reader(document.root, *document.tokens, document.rootToken);
    // With round brackets in place of the braces this line would declare a function that takes a
    // CByteStream called bytes.
    CStreamHandler stream{CByteStream(bytes)};
    reader.SetStreamHandler(&stream);
    EXPECT_EQ(reader.ParseStream(false, false, false), S_OK) << document.file;
    EXPECT_EQ(reader.built, 1);
    return elementsOf(reader, stream);
}

// Puts a cut between every two bytes, so that names, references, section openings and multi-byte
// lengths are all split at some point. The result has to equal that of scanWhole.
std::vector<Element> scanByteByByte(const Document& document, const QByteArray& bytes)
{
    TestReader reader(document.root, *document.tokens, document.rootToken);
    CStreamHandler stream;
    reader.SetStreamHandler(&stream);
    bool completed = false;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        stream.AppendInput(std::make_unique<CByteStream>(bytes.constData() + at, 1));
        // The second argument is false for the first byte and true from then on, which makes the
        // later calls carry on with the scan already begun.
        const HRESULT result = reader.ParseStream(false, at > 0, false);
        // The document can be complete before the last byte, for instance when a line end follows
        // the root. S_OK is therefore accepted at any position and remembered, and a later
        // kScanIncomplete does not undo it.
        EXPECT_TRUE(result == kScanIncomplete || result == S_OK) << at;
        completed = completed || result == S_OK;
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(reader.built, 1);
    return elementsOf(reader, stream);
}

/// Empty when equal, else the first difference.
std::string difference(const std::vector<Element>& got, const std::vector<Element>& expected)
{
    // Runs to the longer of the two lists, so a missing or surplus element counts as a difference.
    // If three elements agree and a fourth </r> was expected, the result is "element 3:  instead
    // of </r>@0 ''", with nothing on the side that has ended.
    for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        if (i >= got.size() || i >= expected.size() || !(got[i] == expected[i])) {
            std::ostringstream out;
            out << "element " << i << ": ";
            if (i < got.size())
                PrintTo(got[i], &out);
            out << " instead of ";
            if (i < expected.size())
                PrintTo(expected[i], &out);
            return out.str();
        }
    }
    return {};
}

} // namespace

// The text scanned in one piece is the reference for three other scans: the WBXML whole, and both
// forms byte by byte. The checks on fixed contents further down keep the reference itself from
// being wrong in the same way as the others.
TEST(XmlScanner, TextAndWbxmlGiveTheSameTagsAndContentsWholeAndByteByByte)
{
    for (const Document& document : kDocuments) {
        const QByteArray xml = readData(QString::fromLatin1(document.file));
        const QByteArray wbxml = support::wbxmlOf(xml);
        ASSERT_FALSE(wbxml.isEmpty());
        const std::vector<Element> fromText = scanWhole(document, xml);
        // Two empty lists would compare as equal, so the reference must first be shown to hold a
        // real document.
        ASSERT_GT(fromText.size(), 20u);
        EXPECT_EQ(difference(scanWhole(document, wbxml), fromText), "") << document.file;
        EXPECT_EQ(difference(scanByteByByte(document, xml), fromText), "") << document.file;
        EXPECT_EQ(difference(scanByteByByte(document, wbxml), fromText), "") << document.file;
    }
    const std::vector<Element> syncml = scanWhole(kDocuments[0], readData(u"syncml.xml"_qs));
    // Gives the first content that is not empty among the elements with that tag, since the same
    // tag can also occur with children, where elementsOf leaves the content empty. Without a match
    // the result is an empty string.
    auto contentOf = [&](const QString& text) {
        for (const Element& element : syncml) {
            if (element.text == text && !element.content.isEmpty())
                return element.content;
        }
        return QString();
    };
    EXPECT_EQ(contentOf(u"<LocName>"_qs), u"Tom & Jerry"_qs);
    bool foundCard = false;
    for (const Element& element : syncml)
        foundCard = foundCard || element.content.contains(u"TEL;CELL:+4412345 <work>"_qs);
    EXPECT_TRUE(foundCard);
}

TEST(XmlScanner, ATagThatTheCodePageLacksIsReadByItsNameInTheStringTable)
{
    // The independent encoder writes a tag that its code page lacks as a literal: the name in the
    // string table, with content or empty.
    const QByteArray xml = "<DevInf xmlns=\"syncml:devinf\"><VerDTD>1.1</VerDTD>"
                           "<Colour>teal</Colour><Man>Kavrel</Man><Shade/><Mod>KV-500</Mod>"
                           "</DevInf>";
    const QByteArray wbxml = support::wbxmlOf(xml);
    // If the encoder had a token for the tag, the comparison below would pass without ever reading
    // a literal.
    ASSERT_TRUE(wbxml.contains("Colour")) << "the encoder wrote the tag as a literal";
    const Document& document = kDocuments[1];
    const std::vector<Element> fromText = scanWhole(document, xml);
    EXPECT_EQ(difference(scanWhole(document, wbxml), fromText), "");
    EXPECT_EQ(difference(scanByteByByte(document, wbxml), fromText), "");
    // Five start tags, five end tags and the empty Shade make eleven. Counted from <DevInf> at 0,
    // Colour opens at 3 and Shade stands at 7. The xmlns attribute is not part of the root's text.
    ASSERT_EQ(fromText.size(), 11u);
    // The brackets around the Element keep the macro from taking the commas inside the braces as
    // its own argument separators.
    EXPECT_EQ(fromText[3], (Element{u"<Colour>"_qs, 1, u"teal"_qs}));
    EXPECT_EQ(fromText[7].text, u"<Shade/>"_qs);
}

TEST(XmlScanner, ReferencesAndSplitCdataReadAsOneText)
{
    // References are resolved once and only outside CDATA: &amp;amp; becomes &amp;, while the
    // &amp; within the section stays as it is. A section ends at its first ]]>, so the first one
    // yields "1&amp;<2]]" and the second ">3"; joined they give the ]]> that a single section
    // cannot hold.
    const QByteArray xml = "<a>x &amp;amp; <![CDATA[1&amp;<2]]]]><![CDATA[>3]]> y&#x41;</a>";
    TestReader reader(u"a"_qs, kSyncMLTokens, 0);
    CStreamHandler stream{CByteStream(xml)};
    reader.SetStreamHandler(&stream);
    ASSERT_EQ(reader.ParseStream(false, false, false), S_OK);
    // The start and the end tag of a are the whole array; the two sections add no tags of their
    // own.
    ASSERT_EQ(reader.GetTokens().GetSize(), 2);
    QString text;
    ASSERT_EQ(reader.GetTokens().GetContentText(0, &stream, &text, kUtf8CodePage), S_OK);
    EXPECT_EQ(text, u"x &amp; 1&amp;<2]]>3 yA"_qs);

    CByteStream bytes;
    // The same content as bytes has to go through the same joining and resolving as the text.
    ASSERT_EQ(reader.GetTokens().GetContentBytes(0, &stream, &bytes), S_OK);
    EXPECT_EQ(bytes.bytes(), QByteArray("x &amp; 1&amp;<2]]>3 yA"));
}

TEST(XmlScanner, CommentsCdataAndDeclarations)
{
    // The > inside the comment must not end it, and neither the comment nor the section may show
    // up as a tag. That leaves four: the declaration, r, e and the end of r.
    const QByteArray xml = "<?xml version=\"1.0\"?><!-- a > b --><r><![CDATA[z]]><e k='1'/></r>";
    TestReader reader(u"r"_qs, kSyncMLTokens, 0);
    CStreamHandler stream{CByteStream(xml)};
    reader.SetStreamHandler(&stream);
    ASSERT_EQ(reader.ParseStream(false, false, false), S_OK);
    const CTagPtrArray& tags = reader.GetTokens();
    ASSERT_EQ(tags.GetSize(), 4);
    EXPECT_EQ(tags.GetAt(0)->GetText(), u"<?xml>"_qs);
    EXPECT_EQ(tags.GetAt(1)->GetText(), u"<r>"_qs);
    EXPECT_TRUE(tags.GetAt(1)->HasCdata());
    EXPECT_EQ(tags.GetAt(2)->GetKind(), kEmptyTag);
    // The closing slash of an empty element with attributes stays with the last attribute, and the
    // tag's text is without it. That is why the search for an empty e between 1 and 3 finds
    // nothing although the tag's kind is kEmptyTag.
    EXPECT_EQ(tags.GetAt(2)->GetAttributes(), QStringList{u"k='1'/"_qs});
    EXPECT_EQ(tags.FindTag(u"e"_qs, kEmptyTag, 1, 3), -1);
    EXPECT_EQ(tags.GetAt(1)->GetMatchIndex(), 3);

    TestReader cut(u"r"_qs, kSyncMLTokens, 0);
    CStreamHandler partial{CByteStream(QByteArray("<r><![CDATA[never ends"))};
    cut.SetStreamHandler(&partial);
    // With the third argument true, input that stops inside a section is an error. The scans that
    // pass false get kScanIncomplete for cut input, as more may follow.
    EXPECT_EQ(cut.ParseStream(false, false, true), E_UNEXPECTED);
}

TEST(XmlScanner, AnOpeningThatBeginsNoCdataSectionStaysText)
{
    struct Case
    {
        const char* content;
        const char16_t* text;
    };
    // An opening that turns out not to be <![CDATA[ has to be given back as text, including when
    // the end tag comes right after its first few characters. In the fifth case the second <
    // starts a real section within the failed opening, giving "<![" and then "y". In the last one
    // the section's own "<![b" is plain content.
    const Case cases[] = {
        {"a<![bcdefg", u"a<![bcdefg"},
        {"a<![b", u"a<![b"},
        {"<![", u"<!["},
        {"<![INCLUDE[x]]>", u"<![INCLUDE[x]]>"},
        {"<![<![CDATA[y]]>", u"<![y"},
        {"x<![CDATA[<![b]]>z", u"x<![bz"},
    };
    const Document document{"", u"r"_qs, &kSyncMLTokens, 0};
    for (const Case& test : cases) {
        const QByteArray xml = QByteArray("<r><t>") + test.content + "</t></r>";
        // r has a child, so its content is empty here, and the text under test is expected at t
        // alone, one level down.
        const std::vector<Element> expected = {{u"<r>"_qs, 0, {}},
                                               {u"<t>"_qs, 1, QString::fromUtf16(test.text)},
                                               {u"</t>"_qs, 1, {}},
                                               {u"</r>"_qs, 0, {}}};
        EXPECT_EQ(difference(scanWhole(document, xml), expected), "") << test.content;
        EXPECT_EQ(difference(scanByteByByte(document, xml), expected), "") << test.content;
    }
}

// Lengths and indexes in the data reach past its end. The expected results differ: a bad table
// index or an integer of too many bytes fails, while an opaque item that claims more bytes than
// are there is merely incomplete.
TEST(XmlScanner, DamagedWbxmlFailsTheDocumentWithoutReadingPastIt)
{
    // The byte arrays are given with their lengths because some hold zero bytes, at which a plain
    // C string would end.
    const QByteArray header("\x03\x01\x6A", 3);
    // In the first case the table is two bytes long and the reference asks for offset 5. The
    // literal is split after \x02 because the a that follows is a hex digit and would join the
    // escape. 8F FF FF FF 7F is 0xFFFFFFFF in seven-bit groups, the largest 32-bit length, so that
    // adding it to a position in 32 bits would wrap round.
    const struct
    {
        const char* name;
        QByteArray bytes;
        HRESULT result;
    } cases[] = {
        {"table index beyond the table",
         header
             + QByteArray("\x02"
                          "a\0"
                          "\x6D\x83\x05\x01",
                          7),
         E_FAIL},
        {"six-byte integer", header + QByteArray("\x81\x81\x81\x81\x81\x01", 6), E_FAIL},
        {"table longer than the data", header + QByteArray("\x8F\xFF\xFF\xFF\x7F", 5), S_OK},
        {"opaque longer than the data",
         header + QByteArray("\x00\x6D\xC3\x8F\xFF\xFF\xFF\x7F\x01", 9), kScanIncomplete},
    };
    for (const auto& c : cases) {
        TestReader reader(u"SyncML"_qs, kSyncMLTokens, 0x2D);
        CStreamHandler stream{CByteStream(c.bytes)};
        reader.SetStreamHandler(&stream);
        EXPECT_EQ(reader.ParseStream(false, false, false), c.result) << c.name;
    }
}

TEST(StreamHandler, ReadsBytesAndWbxmlPrimitives)
{
    CStreamHandler stream{CByteStream(QByteArray("AB"))};
    std::uint8_t byte = 0;
    EXPECT_EQ(stream.MoveNext(&byte), S_OK);
    EXPECT_EQ(byte, 'A');
    EXPECT_EQ(stream.MoveNext(&byte), S_OK);
    // The end of the input is reported as S_FALSE, not as an error. The next read after it starts
    // again at the first byte, as the A below shows.
    EXPECT_EQ(stream.MoveNext(&byte), S_FALSE);
    EXPECT_TRUE(stream.IsConsumed());
    EXPECT_EQ(stream.MoveNext(&byte), S_OK);
    EXPECT_EQ(byte, 'A');

    // The literal is split because A, B and C are hex digits and would otherwise belong to the
    // \x03 escape.
    CStreamHandler opaque{CByteStream(QByteArray("\x03"
                                                 "ABC\x01"))};
    CByteStream out;
    std::uint32_t length = 0;
    // The first byte is the length, 3, and exactly that many bytes are taken, which leaves the
    // reader on the 0x01 behind them.
    EXPECT_EQ(opaque.ReadOpaque(out, &length), S_OK);
    EXPECT_EQ(out.bytes(), QByteArray("ABC"));
    EXPECT_EQ(opaque.MoveNext(&byte), S_OK);
    EXPECT_EQ(byte, 0x01);

    CStreamHandler five{CByteStream(QByteArray("12345"))};
    // The argument is the position of the last byte to go, not a count: 2 drops the positions 0, 1
    // and 2 of "12345" and keeps "45".
    five.DiscardInput(2);
    EXPECT_EQ(five.GetInput()->bytes(), QByteArray("45"));
    five.DiscardInput(4);
    // A stream with no input left reports the size -1 and not 0.
    EXPECT_EQ(five.GetInputSize(), -1);

    CStreamHandler headers;
    headers.SetHeaderLines({u"Content-Type: application/vnd.syncml+xml; charset=UTF-8"_qs});
    // The parameters after the semicolon are not part of the content type.
    EXPECT_EQ(headers.GetContentType(), u"application/vnd.syncml+xml"_qs);
    EXPECT_EQ(MapTypeCode(17), 0);
    EXPECT_EQ(MapTypeCode(3), 8);

    const QString nonce = MakeNonce();
    EXPECT_EQ(nonce.size(), 8);
    EXPECT_EQ(nonce, nonce.toUpper());
    EXPECT_NE(MakeNonce(), MakeNonce());
}

TEST(XmlWriting, OpaqueItemsAndElements)
{
    CByteStream out;
    EXPECT_EQ(WriteWbxmlOpaque(out, CByteStream(QByteArray(200, 'x'))), 0);
    // 200 is 1 * 128 + 72, so the length takes two bytes: 0x81, the 1 with the continuation bit,
    // and 0x48, the 72. With the 0xC3 in front that makes 3 + 200 = 203 bytes.
    EXPECT_EQ(out.bytes().left(3), QByteArray("\xC3\x81\x48"));
    EXPECT_EQ(out.GetLength(), 203);
    // An empty item returns 1 where a filled one returns 0. The stream then holds just the two new
    // bytes, so the call replaces what was written before and does not append.
    EXPECT_EQ(WriteWbxmlOpaque(out, CByteStream()), 1);
    EXPECT_EQ(out.bytes(), QByteArray("\xC3\x00", 2));
    CByteStream element;
    // The text comes before the element's name in the arguments, and the < is written as it
    // stands, without a reference.
    WriteTextElement(element, u"1 < 2"_qs, u"Data"_qs);
    EXPECT_EQ(element.bytes(), QByteArray("<Data>1 < 2</Data>"));
    // 0xC5 is 0x05 with the flags 0x80 and 0x40; both are cleared when neither attributes nor
    // content follow.
    EXPECT_EQ(WbxmlTagByte(0xC5, false, false), 0x05);
}

TEST(XmlScanner, TheContentTypeOrTheFirstByteDecidesTheFormat)
{
    // Without a header a leading 0x03 means WBXML and a < means text. A header takes precedence:
    // in the last case the bytes are plain text, yet the reader goes by the header and treats them
    // as binary.
    const struct
    {
        const char* contentType;
        QByteArray bytes;
        bool wbxml;
    } cases[] = {
        {"", "<SyncML></SyncML>", false},
        {"", QByteArray("\x03\x01\x6A\x00\x6D\x01", 6), true},
        {"Content-Type: application/vnd.syncml+xml; charset=UTF-8", "<SyncML></SyncML>", false},
        {"Content-Type: application/vnd.syncml+wbxml", "<SyncML></SyncML>", true},
    };
    for (const auto& c : cases) {
        TestReader reader(u"SyncML"_qs, kSyncMLTokens, 0x2D);
        CStreamHandler stream{CByteStream(c.bytes)};
        if (*c.contentType)
            stream.SetHeaderLines({QString::fromLatin1(c.contentType)});
        reader.SetStreamHandler(&stream);
        // The result is left unchecked on purpose, since text read as WBXML need not scan; the
        // choice of format is what counts here.
        reader.ParseStream(false, false, false);
        EXPECT_EQ(reader.GetTokens().IsBinary(), c.wbxml) << c.contentType;
    }
}

TEST(XmlScanner, TagSearchLooksAtDirectChildrenOnly)
{
    // The indexes used below: a 0 and 11, c 1 and 3, the b inside c 2, the other b 4, the first x
    // 5 and 6, the second x 7 and 8, y 9 and 10.
    const QByteArray xml = "<a><c><b/></c><b/><x k='1'>1</x><x>2</x><y k='2'>3</y></a>";
    TestReader reader(u"a"_qs, kSyncMLTokens, 0);
    CStreamHandler stream{CByteStream(xml)};
    reader.SetStreamHandler(&stream);
    ASSERT_EQ(reader.ParseStream(false, false, false), S_OK);
    const CTagPtrArray& tags = reader.GetTokens();
    ASSERT_EQ(tags.GetSize(), 12);
    // The range 0 to 11 is the whole of a, so its children are searched, while 1 to 3 is the
    // element c itself. In the last row the range runs backwards, which finds nothing.
    const struct
    {
        const char* name;
        int kind;
        int from;
        int to;
        int found;
    } cases[] = {
        {"b", kEmptyTag, 0, 11, 4}, // the one inside c is stepped over
        {"b", kEmptyTag, 1, 3, 2},  // a range of one element is searched inside
        {"x", kStartTag, 0, 11, 5}, // attributes are not part of the tag's text
        {"x", kStartTag, 6, 11, 7},  {"y", kStartTag, 0, 11, 9}, {"y", kEndTag, 0, 11, 10},
        {"z", kStartTag, 0, 11, -1}, {"x", kStartTag, 8, 6, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tags.FindTag(QString::fromLatin1(c.name), c.kind, c.from, c.to), c.found)
            << c.name << " " << c.kind << " " << c.from << "-" << c.to;
    }
}

TEST(XmlScanner, AStrayEndTagLeavesThePairingByLevel)
{
    // A stray end tag puts every later tag a level lower; the pairing stays the same, and a
    // phone's message of many unclosed tags behind it is paired in one pass, not one pass a tag.
    QByteArray xml = "</z><SyncML><a><b></b></a>";
    constexpr int kUnclosed = 200000;
    for (int i = 0; i < kUnclosed; ++i)
        xml += "<c>";
    xml += "</SyncML>";
    TestReader reader(u"SyncML"_qs, kSyncMLTokens, 0);
    CStreamHandler stream{CByteStream(xml)};
    reader.SetStreamHandler(&stream);
    ASSERT_EQ(reader.ParseStream(false, false, false), S_OK);
    const CTagPtrArray& tags = reader.GetTokens();
    // The six tags from </z> to </a>, the unclosed ones and </SyncML>.
    ASSERT_EQ(tags.GetSize(), 6 + kUnclosed + 1);
    EXPECT_EQ(tags.GetAt(0)->GetLevel(), -1);
    EXPECT_EQ(tags.GetAt(2)->GetMatchIndex(), 5);
    EXPECT_EQ(tags.GetAt(3)->GetMatchIndex(), 4);
    EXPECT_EQ(tags.GetAt(6)->GetMatchIndex(), -1);
    // The unclosed tags each add a level, so </SyncML> lies far deeper than its start tag, and
    // pairing by level does not bring the two together.
    EXPECT_EQ(tags.GetAt(1)->GetMatchIndex(), -1);
}

namespace {

using LevelledTags = std::initializer_list<std::pair<const char*, int>>;

/// The match index of every tag after pairing the texts at the levels given.
std::vector<int> pairedByName(LevelledTags tags, bool sameLevelOnly)
{
    // Builds the array without a scan, so that levels can be set that go with no real document.
    // They have to be in place before PairTags, which compares them; the array takes over the
    // tags.
    CTagPtrArray array;
    for (const auto& [text, level] : tags) {
        auto tag = std::make_unique<CTag>(QString::fromLatin1(text), 0, -1, -1);
        tag->SetLevel(level);
        array.Add(std::move(tag));
    }
    array.PairTags({}, sameLevelOnly);
    std::vector<int> matches;
    for (int i = 0; i < array.GetSize(); ++i)
        matches.push_back(array.GetAt(i)->GetMatchIndex());
    return matches;
}

} // namespace

TEST(XmlScanner, PairingByNameCountsNestedTagsOfTheSameText)
{
    // An inner a at another level counts for the outer one, whose end tag at the inner level is
    // no candidate when only the same level pairs: the outer a stays unpaired then.
    const LevelledTags nested = {{"<r>", 0},  {"<a>", 1},  {"<b>", 2},  {"<a>", 3},
                                 {"</a>", 3}, {"</b>", 2}, {"</a>", 1}, {"</r>", 0}};
    EXPECT_EQ(pairedByName(nested, false), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    // With the same level required, the outer a at index 1 counts the inner one at 3 but not its
    // end tag at 4. The end tag at 6 then closes only one of two, so 1 and 6 stay at -1.
    EXPECT_EQ(pairedByName(nested, true), (std::vector<int>{7, -1, 5, 4, 3, 2, -1, 0}));

    // An empty element with attributes has the text of a start tag and counts as one.
    const LevelledTags empty = {{"<a>", 0}, {"<a k='1'/>", 1}, {"</a>", 0}, {"</a>", -1}};
    // The start tag and the empty element count as two open tags. The end tag at 2 closes one and
    // the one at 3 the other, so index 0 pairs with 3. That end tag is at level -1, so with the
    // same level required nothing pairs.
    EXPECT_EQ(pairedByName(empty, false), (std::vector<int>{3, -1, -1, 0}));
    EXPECT_EQ(pairedByName(empty, true), (std::vector<int>{-1, -1, -1, -1}));

    // Unclosed tags cost no walk to the end each.
    constexpr int kUnclosed = 200000;
    CTagPtrArray unclosed;
    // Index 0 is <a> at level 0, the next 200000 are <x>, each a level deeper, and the last is
    // </a> back at level 0. The pair spans the whole array.
    for (int i = 0; i < kUnclosed + 2; ++i) {
        const bool last = i == kUnclosed + 1;
        auto tag = std::make_unique<CTag>(last     ? u"</a>"_qs
                                          : i == 0 ? u"<a>"_qs
                                                   : u"<x>"_qs,
                                          i, -1, -1);
        tag->SetLevel(last ? 0 : i);
        unclosed.Add(std::move(tag));
    }
    unclosed.PairTags({}, false);
    EXPECT_EQ(unclosed.GetAt(0)->GetMatchIndex(), kUnclosed + 1);
    EXPECT_EQ(unclosed.GetAt(1)->GetMatchIndex(), -1);
}

TEST(XmlScanner, CopiedAndMovedTagsKeepTheirAttributesAndSections)
{
    CTag withWords(u"<a x='1' y>"_qs, 10, -1, -1);
    withWords.AddCdataSection(20, 5);
    const CTag plain(u"<b>"_qs, 30, -1, -1);

    CTag copy(withWords);
    // Starts as a copy of the plain tag, so that the assignment after it has to bring in
    // attributes and sections that the target did not have.
    CTag assigned = plain;
    assigned = withWords;
    for (const CTag* tag : {&withWords, &copy, &assigned}) {
        EXPECT_EQ(tag->GetText(), u"<a>"_qs);
        EXPECT_EQ(tag->GetAttributes(), (QStringList{u"x='1'"_qs, u"y"_qs}));
        // The tag starts at 10 and is 11 characters long as written, attributes included, although
        // GetText gives the short form <a>.
        EXPECT_EQ(tag->GetContentOffset(), 21);
        EXPECT_TRUE(tag->HasCdata());
    }
    // A shift of the copy must leave the original at 10, which shows that the two share no state.
    copy.ShiftOffsets(5);
    EXPECT_EQ(withWords.GetStartOffset(), 10);

    // Assigning a plain tag has to clear the attributes and sections left from the previous value.
    assigned = plain;
    EXPECT_TRUE(assigned.GetAttributes().isEmpty());
    EXPECT_FALSE(assigned.HasCdata());
    const CTag moved(std::move(copy));
    // 10 from the original plus the shift of 5 made on the copy before the move.
    EXPECT_EQ(moved.GetStartOffset(), 15);
    EXPECT_EQ(moved.GetAttributes().size(), 2);
    EXPECT_TRUE(moved.HasCdata());
}
