// The byte forms that peers rely on, element by element.

#include "fixture.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/headerobject.h"
#include "syncml/commands/searchobject.h"
#include "syncml/commands/sourceitemobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/objects/credobject.h"

#include "syncmodel/devinf/smldeviceobject.h"

#include <gtest/gtest.h>

using namespace syncml;
using namespace syncml::test;

namespace {

// Checks CSMLParser and the command objects against fixed bytes and texts. The CodePages tests
// cover tokens and names, public identifiers, and the header and copy of a message; the
// ElementBytes tests fill one object at a time and compare what it writes as XML and as WBXML. In
// WBXML a token has its meaning only within the current code page, so nested elements switch pages
// and have to switch back. Where a test reads a result as well, it tells complete, partial and
// refused output apart.
struct TokenCase
{
    std::uint8_t token;
    std::int32_t codePage;
    HRESULT result;
    const char16_t* name;
};

TEST(CodePages, TokensReadAsTheTablesSay)
{
    // The parser is given the stream's address, so the stream is declared first and outlives it.
    CStreamHandler stream;
    CSMLParser parser(&stream);
    // Bit 0x40 of a WBXML tag says that content follows: 0x6D is 0x2D with that bit, and both read
    // as SyncML. The bit alone does not decide the result, for Final gives 2 even with it set, as
    // 0x52. An unknown token still succeeds, under a placeholder name; an unknown page fails.
    const TokenCase cases[] = {
        {0x6D, 0, 0, u"SyncML"},
        {0x2D, 0, 2, u"SyncML"},
        {0x52, 0, 2, u"Final"},
        {0x43, 0, 1, u""},
        {0x45, 1, 0, u"Anchor"},
        {0x6F, 2, 0, u"MaxSize"},
        {0x74, 2, 2, u"SupportHierarchicalSync"},
        {0x7F, 0, 0, u"*Unknown Tag*"},
        {0x42, 0, 0, u"*Unknown Tag*"},
        {0x45, 3, syncmodel::E_INVALIDARG, u""},
    };
    for (const TokenCase& c : cases) {
        QString name;
        // The token is cast to int because a uint8_t would print as a character.
        EXPECT_EQ(parser.TokenToName(c.token, &name, c.codePage), c.result) << int(c.token);
        // A failed lookup promises no name, so the name is compared only when the result is not
        // negative.
        if (c.result >= 0) {
            EXPECT_EQ(name, QString::fromUtf16(c.name)) << int(c.token);
        }
    }
}

TEST(CodePages, NamesWrittenAsTheTablesSay)
{
    CStreamHandler stream;
    CSMLParser parser(&stream);
    // Starts at a value that no check expects, so a call that stores nothing is noticed.
    std::uint8_t token = 0xFF;
    EXPECT_EQ(parser.NameToToken(u"Status"_qs, {}, &token, 0), 0);
    EXPECT_EQ(token, 0x69);
    // Attributes set bit 0x80: 0x69 becomes 0xE9. The page given as -1 is accepted and still finds
    // the name.
    EXPECT_EQ(parser.NameToToken(u"Status"_qs, u"a='1'"_qs, &token, -1), 0);
    EXPECT_EQ(token, 0xE9);
    EXPECT_EQ(parser.NameToToken(u"Final"_qs, {}, &token, 0), 0);
    EXPECT_EQ(token, 0x12);
    // A name that the page lacks fails and also clears the token, so the earlier 0x12 does not
    // linger.
    EXPECT_EQ(parser.NameToToken(u"NextNonce"_qs, {}, &token, 1), syncmodel::E_FAIL);
    EXPECT_EQ(token, 0);
    EXPECT_EQ(parser.NameToToken(u"FieldLevel"_qs, {}, &token, 1), 0);
    EXPECT_EQ(token, 0x16);
    // Names are matched with their case. The next call shows that an unknown page gives another
    // error than an unknown name.
    EXPECT_EQ(parser.NameToToken(u"status"_qs, {}, &token, 0), syncmodel::E_FAIL);
    EXPECT_EQ(parser.NameToToken(u"Status"_qs, {}, &token, 7), syncmodel::E_INVALIDARG);
}

TEST(CodePages, PublicIdentifiersChooseThePage)
{
    CStreamHandler stream;
    CSMLParser parser(&stream);
    EXPECT_EQ(parser.SetPublicId(4131), 0);
    EXPECT_EQ(parser.GetCodePage(), kDevInfPage);
    EXPECT_EQ(parser.SetPublicId(4609), 0);
    EXPECT_EQ(parser.GetCodePage(), kSyncMLPage);
    EXPECT_EQ(parser.SetPublicId(77), syncmodel::E_FAIL);
    EXPECT_EQ(parser.SetPublicIdText(CByteStream(QByteArray("-//SYNCML//DTD DevInf 1.2//EN"))), 0);
    EXPECT_EQ(parser.GetCodePage(), kDevInfPage);
    // One letter short of the identifier above: the text has to match to its end, a prefix is not
    // enough.
    EXPECT_EQ(parser.SetPublicIdText(CByteStream(QByteArray("-//SYNCML//DTD DevInf 1.2//E"))),
              syncmodel::E_FAIL);

    // The same root token is refused on one page and accepted on the other, so the page must be
    // set before the root is checked. Accepting it switches both the parser and its stream to
    // WBXML.
    parser.SetCodePage(kSyncMLPage);
    EXPECT_EQ(parser.CheckRoot(0x0A), syncmodel::E_FAIL);
    EXPECT_FALSE(parser.IsWbxml());
    parser.SetCodePage(kDevInfPage);
    EXPECT_EQ(parser.CheckRoot(0x0A), 0);
    EXPECT_TRUE(parser.IsWbxml());
    EXPECT_TRUE(stream.IsWbxml());
}

TEST(CodePages, HeaderOfAMessageWithItsIdentifierAsText)
{
    CStreamHandler stream;
    CSMLParser parser(&stream);
    const CProtocolMode mode(kSyncML12);
    // The last byte of the hex is the length of the string table: 29 characters and the closing
    // zero make 30, or 0x1E.
    const QByteArray expected =
        hex("02 00 00 6A 1E") + QByteArray("-//SYNCML//DTD SyncML 1.2//EN") + '\0';
    EXPECT_EQ(parser.BuildWbxmlHeader(&mode).bytes(), expected);
    EXPECT_TRUE(parser.BuildWbxmlHeader(nullptr).IsEmpty());
}

TEST(CodePages, NumericIdentifiersAnswerInKind)
{
    // A WBXML message whose public identifier is the number of SyncML 1.1.
    CStreamHandler stream;
    stream.AppendInput(std::make_unique<CByteStream>(hex("02 9F 53 6A 00 6D 01")));
    CSMLParser parser(&stream);
    // Parsing comes first because it is what makes the parser answer with a number; the same call
    // on a fresh parser writes the identifier as text.
    ASSERT_EQ(parser.ParseStream(false, false, false), 0);
    const CProtocolMode mode(kSyncML12);
    // The answer follows the mode and not the message read. The number is written in groups of
    // seven bits: A4 01 is 0x24 * 128 + 1 = 4609, the value that selects kSyncMLPage in
    // SetPublicId.
    EXPECT_EQ(parser.BuildWbxmlHeader(&mode).bytes(), hex("02 A4 01 6A 00"));
    syncmodel::CSMLDeviceObject device;
    device.SetText(syncmodel::CSMLDeviceObject::kVerDTD, u"1.2"_qs);
    ASSERT_GT(device.Write(true, &parser, &mode), 0);
    CByteStream document;
    device.GetOutput(document);
    // A device document gets a number of its own, 0x24 * 128 + 3 = 4611. Its root 4A is the token
    // 0x0A, which CheckRoot accepts on the DevInf page, with the content bit set.
    EXPECT_TRUE(document.bytes().startsWith(hex("02 A4 03 6A 00 4A")));
}

TEST(CodePages, MessagesStartWithTheirDeclaration)
{
    CStreamHandler stream;
    CSMLParser parser(&stream);
    const CProtocolMode mode(kSyncML11);
    const CByteStream body(QByteArray("<SyncML></SyncML>"));
    ASSERT_EQ(parser.WriteMessage(&body, &mode), 0);
    EXPECT_EQ(stream.GetOutput()->bytes(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SyncML></SyncML>");
    EXPECT_EQ(parser.WriteMessage(nullptr, &mode), syncmodel::E_FAIL);
    const CByteStream empty;
    EXPECT_EQ(parser.WriteMessage(&empty, &mode), syncmodel::E_FAIL);
    // Keeping a copy was not asked for, so there is none even after a message that was written.
    EXPECT_FALSE(parser.TakeSentCopy());
}

TEST(CodePages, SentCopyOfTheWholeMessageForTheLog)
{
    CStreamHandler stream;
    CSMLParser parser(&stream);
    CXMLParser& writer = parser; // as the session holds its reader
    const CProtocolMode mode(kSyncML12);
    const CByteStream body(hex("6D 01 01"));
    // Both switches are set before the write: the copy is made while the message goes out, and it
    // has to hold the WBXML header too.
    writer.SetKeepSentCopy(true);
    writer.SetWbxml(true);
    ASSERT_EQ(writer.WriteMessage(&body, &mode), 0);
    const std::unique_ptr<CByteStream> copy = writer.TakeSentCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->bytes(), stream.GetOutput()->bytes());
    EXPECT_TRUE(copy->bytes().startsWith(parser.BuildWbxmlHeader(&mode).bytes()));
    EXPECT_TRUE(copy->bytes().endsWith(body.bytes()));
    // Taking the copy hands over its ownership, so a second call finds nothing.
    EXPECT_FALSE(writer.TakeSentCopy());
}

TEST(ElementBytes, FinalMarker)
{
    CXMLObject final;
    final.SetName(u"Final"_qs);
    final.SetType(syncmodel::kXmlEmptyElement);
    EXPECT_EQ(written(final, false), "<Final/>");
    // The bare token without bit 0x40, as NameToToken gives it for Final; an empty element needs
    // no closing 01.
    EXPECT_EQ(written(final, true), hex("12"));
}

TEST(ElementBytes, Header)
{
    CSMLHeaderObject header;
    header.SetVerDTD(u"1.2"_qs);
    header.SetVerProto(u"SyncML/1.2"_qs);
    header.SetSessionID(u"1"_qs);
    header.SetMsgID(3);
    header.SetTargetLocURI(u"IMEI:1234"_qs);
    header.SetSourceLocURI(u"./server"_qs);
    // Starts at a value that the call has to replace, so a result that was not written fails the
    // check.
    HRESULT result = -1;
    EXPECT_EQ(content(header, false, kSyncML12, &result),
              "<VerDTD>1.2</VerDTD><VerProto>SyncML/1.2</VerProto><SessionID>1</SessionID>"
              "<MsgID>3</MsgID><Target><LocURI>IMEI:1234</LocURI></Target>"
              "<Source><LocURI>./server</LocURI></Source>");
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(content(header, true).startsWith(hex("71 03 31 2E 32 00 01")));

    // A name cannot stand in for the address: without its LocURI the whole Source is left out, and
    // the result turns from 0 to 1 instead of failing.
    header.SetSourceLocURI({});
    header.SetSourceLocName(u"Phone"_qs);
    EXPECT_FALSE(content(header, false, kSyncML12, &result).contains("Source"));
    EXPECT_EQ(result, 1);
}

TEST(ElementBytes, Status)
{
    CSMLStatusObject status;
    status.SetCmdIDNumber(1);
    status.SetCmdRef(u"0"_qs);
    status.SetCmd(u"SyncHdr"_qs);
    status.SetTargetRef(u"./server"_qs);
    status.SetSourceRef(u"IMEI:1234"_qs);
    status.SetStatusCode(212);
    HRESULT result = -1;
    // MsgRef was not set and is written as 1.
    EXPECT_EQ(content(status, false, kSyncML12, &result),
              "<CmdID>1</CmdID><MsgRef>1</MsgRef><CmdRef>0</CmdRef><Cmd>SyncHdr</Cmd>"
              "<TargetRef>./server</TargetRef><SourceRef>IMEI:1234</SourceRef><Data>212</Data>");
    EXPECT_EQ(result, 0);
    const QByteArray wbxml = content(status, true);
    // MsgRef and Data go out as opaque data, C3 with a length and the bytes: 212 is C3 03 32 31
    // 32. CmdID and LocURI use a string ended by zero instead, 03 to 00.
    EXPECT_TRUE(wbxml.contains(hex("5C C3 01 31 01")));
    EXPECT_TRUE(wbxml.endsWith(hex("4F C3 03 32 31 32 01")));
}

TEST(ElementBytes, StatusWithNothingToAnswerIsRefused)
{
    CSMLStatusObject status;
    status.SetMsgRef(4);
    HRESULT result = 0;
    content(status, false, kSyncML12, &result);
    EXPECT_EQ(result, syncmodel::E_FAIL);
    // A refused object leaves no output at all, not even an empty tag.
    EXPECT_TRUE(written(status, false).isEmpty());
}

TEST(ElementBytes, ItemWithOnlyASource)
{
    CSMLItemObject item;
    item.SetSourceLocURI(u"5"_qs);
    HRESULT result = -1;
    EXPECT_EQ(content(item, false, kSyncML12, &result),
              "<Source><LocURI>5</LocURI></Source><Data></Data>");
    // Data is written even when it is empty, and the result 1 reports it as incomplete. In WBXML
    // that is 4F with 01 right behind it; the last 01 closes the item, whose own tag 54 written
    // adds.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(written(item, true), hex("54 67 57 03 35 00 01 01 4F 01 01"));
}

TEST(ElementBytes, ItemPartsByVersion)
{
    CSMLItemObject item;
    item.SetTargetLocURI(u"1"_qs);
    item.SetTargetLocName(u"My Phone"_qs);
    item.SetTargetParentLocURI(u"p"_qs);
    item.SetMoreData(true);
    EXPECT_TRUE(content(item, false).contains("<LocName><![CDATA[My Phone]]></LocName>"));
    // Each version adds a part: MoreData comes with 1.1 and TargetParent with 1.2. For an older
    // peer the part is dropped without an error.
    for (const auto& [version, moreData, parent] :
         {std::tuple{kSyncML10, false, false}, std::tuple{kSyncML11, true, false},
          std::tuple{kSyncML12, true, true}}) {
        const QByteArray text = content(item, false, version);
        EXPECT_EQ(text.contains("<MoreData/>"), moreData) << version;
        EXPECT_EQ(text.contains("<TargetParent>"), parent) << version;
    }
}

TEST(ElementBytes, ItemAnchors)
{
    CSMLItemObject item;
    item.SetTargetLocURI(u"./contacts"_qs);
    // Once an anchor exists it takes the place of the text. While it is empty, Data is left out
    // altogether and the text does not come back.
    item.CreateAnchor();
    item.SetDataText(u"ignored"_qs);
    EXPECT_FALSE(content(item, false).contains("<Data>"));
    item.GetAnchor()->SetNext(u"42"_qs);
    EXPECT_TRUE(
        content(item, false)
            .endsWith(
                "<Data><Anchor xmlns='syncml:metinf'><Next xmlns='syncml:metinf'>42</Next></Anchor>"
                "</Data>"));
    // 4F occurs twice with two meanings: Data on page 0 and, after the switch 00 01, Next on page
    // 1. The switch back, 00 00, comes before the 01 that closes Data.
    EXPECT_TRUE(content(item, true).endsWith(hex("4F 00 01 45 4F C3 02 34 32 01 01 00 00 01")));
}

TEST(ElementBytes, AlertAndSourceItem)
{
    CSMLAlertObject alert;
    alert.SetCmdIDNumber(2);
    alert.SetAlertCode(200);
    // The list has to be created before GetItems is used; Add then takes over the item.
    alert.CreateItems();
    auto item = std::make_unique<CSMLItemObject>();
    item->SetTargetLocURI(u"./contacts"_qs);
    alert.GetItems()->Add(std::move(item));
    EXPECT_TRUE(content(alert, false).startsWith("<CmdID>2</CmdID><Data>200</Data><Item>"));
    EXPECT_TRUE(content(alert, true).contains(hex("4F C3 03 32 30 30 01 54")));

    // A Meta without a code or items is not enough for an alert, whereas the Replace in the next
    // test is written with a Meta alone.
    CSMLAlertObject metaOnly;
    metaOnly.CreateMeta();
    HRESULT result = 0;
    content(metaOnly, false, kSyncML12, &result);
    EXPECT_EQ(result, syncmodel::E_FAIL);

    CSMLSourceItemObject source;
    source.SetLocURI(u"./contacts"_qs);
    source.SetLocName(u"Phone book"_qs);
    EXPECT_EQ(content(source, false),
              "<Source><LocURI>./contacts</LocURI><LocName><![CDATA[Phone book]]></LocName>"
              "</Source>");
    EXPECT_EQ(content(source, true),
              hex("67 57 03") + "./contacts" + hex("00 01 56 03") + "Phone book" + hex("00 01 01"));
    source.SetLocURI({});
    EXPECT_TRUE(content(source, false, kSyncML12, &result).isEmpty());
    EXPECT_EQ(result, 1);
}

TEST(ElementBytes, AddAndDelete)
{
    CSMLAddObject add;
    add.SetCmdIDNumber(3);
    add.SetNoResp(true);
    add.CreateItems();
    auto item = std::make_unique<CSMLItemObject>();
    item->SetSourceLocURI(u"5"_qs);
    add.GetItems()->Add(std::move(item));
    // NoResp is the single byte 1D, without content or an end, between the closed CmdID and the
    // item.
    EXPECT_EQ(content(add, true), hex("4B 03 33 00 01 1D 54 67 57 03 35 00 01 01 4F 01 01"));
    EXPECT_TRUE(content(add, false).startsWith("<CmdID>3</CmdID><NoResp/><Item>"));

    CSMLDeleteObject remove;
    remove.SetCmdIDNumber(4);
    remove.SetArchive(true);
    remove.SetSftDel(true);
    EXPECT_EQ(content(remove, true), hex("4B 03 34 00 01 07 26"));
    EXPECT_EQ(content(remove, false), "<CmdID>4</CmdID><Archive/><SftDel/>");

    CSMLReplaceObject replace;
    HRESULT result = 0;
    content(replace, false, kSyncML12, &result);
    EXPECT_EQ(result, syncmodel::E_FAIL);
    replace.CreateMeta();
    replace.GetMeta()->SetType(u"text/x-vcard"_qs);
    EXPECT_TRUE(content(replace, false).startsWith("<Meta>"));
}

TEST(ElementBytes, MetaOnBothPages)
{
    CSMLMetaObject meta;
    meta.SetType(u"text/x-vcard"_qs);
    EXPECT_EQ(written(meta, false), "<Meta><Type xmlns='syncml:metinf'>text/x-vcard</Type></Meta>");
    // 0C counts the 12 characters of text/x-vcard. Two 01 close Type and Meta, and only then does
    // 00 00 return to page 0; without it the next element would be read on the wrong page.
    EXPECT_EQ(written(meta, true), hex("5A 00 01 53 C3 0C") + "text/x-vcard" + hex("01 01 00 00"));

    CSMLMetaObject sizes;
    sizes.SetMaxObjSize(10000);
    // Version 1.0 gets no MaxObjSize, so a Meta that holds nothing else comes out empty. An anchor
    // set beside it is still written for that version.
    EXPECT_TRUE(content(sizes, false, kSyncML10).isEmpty());
    EXPECT_TRUE(content(sizes, false, kSyncML11).contains("MaxObjSize"));
    sizes.SetLastAnchor(u"7"_qs);
    EXPECT_TRUE(content(sizes, false, kSyncML10)
                    .contains("<Anchor xmlns='syncml:metinf'>"
                              "<Last xmlns='syncml:metinf'>7</Last>"
                              "</Anchor>"));
    EXPECT_FALSE(content(sizes, false).contains("Mem"));
}

TEST(ElementBytes, CredentialData)
{
    CSMLCredObject cred;
    cred.SetData(u"QUJDREVG"_qs);
    HRESULT result = -1;
    EXPECT_EQ(content(cred, true, kSyncML12, &result), hex("4F C3 08") + "QUJDREVG" + hex("01"));
    // Without a Meta to name the kind of credential the data is still written, but the result is
    // 1; it becomes 0 once the type is set.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(content(cred, false), "<Data><![CDATA[QUJDREVG]]></Data>");
    cred.CreateMeta();
    cred.GetMeta()->SetType(u"syncml:auth-basic"_qs);
    EXPECT_TRUE(content(cred, false, kSyncML12, &result).startsWith("<Meta>"));
    EXPECT_EQ(result, 0);
}

TEST(ElementBytes, SearchDataAndOrder)
{
    CSMLSearchObject search;
    search.SetCmdIDNumber(9);
    search.SetTargetLocURI(u"./results"_qs);
    search.SetData(u"ab"_qs);
    search.CreateMeta();
    search.GetMeta()->SetType(u"text/plain"_qs);
    EXPECT_TRUE(content(search, true).endsWith(hex("4F C3 02 61 62 01")));
    const QByteArray text = content(search, false);
    EXPECT_TRUE(text.endsWith("<Data><![CDATA[ab]]></Data>"));
    // The order of output is fixed and does not follow the setters: Meta was set last, yet it
    // precedes Target, and Data closes the element.
    EXPECT_LT(text.indexOf("<Meta>"), text.indexOf("<Target>"));
}

} // namespace
