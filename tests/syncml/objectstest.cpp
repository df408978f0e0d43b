// Element objects read from messages and written again.

#include "fixture.h"
#include "messages.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/filterobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/commands/mapobject.h"
#include "syncml/commands/resultobject.h"
#include "syncml/commands/searchobject.h"
#include "syncml/commands/sourceitemobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/commands/syncobject.h"
#include "syncml/objects/cmdobject.h"
#include "syncml/omads/omaemailobject.h"
#include "syncml/omads/omaxmlparser.h"

#include "syncmodel/devinf/propertyobject.h"

#include <gtest/gtest.h>

using namespace syncml;
using namespace syncml::test;

namespace {

// Reads single commands into their objects, checks the fields, and writes them again as text or
// WBXML for a given protocol version. body puts the commands into a minimal message, a Reading
// parses it and first finds an object by type, from a start index if one is given. content returns
// what goes inside an element and written the element with its own tags, so a test that feeds
// content back has to add the tags. The Move test and the OMA tests drive the parsers by hand:
// parse the stream, pair the tags, then let an object read the range between two tag indexes.
QByteArray body(const char* commands)
{
    return QByteArray("<SyncML><SyncHdr><VerDTD>1.2</VerDTD></SyncHdr><SyncBody>") + commands
           + "</SyncBody></SyncML>";
}

// Bytes and strings must come back exactly as given, in text XML and in WBXML.
TEST(RoundTrip, MarkupAndGreekComeBackInBothEncodings)
{
    // The note holds "]]>", which would end a CDATA section early, besides bare markup characters,
    // UTF-8 Greek and CR LF line ends that must not be turned into LF.
    const QByteArray note = "BEGIN:VNOTE\r\nBODY:a ]]> b & c < d \xce\x9a\xce\xb1\xce\xbb\xce\xb7"
                            "\xce\xbc\xce\xad\xcf\x81\xce\xb1\r\nEND:VNOTE\r\n";
    // The literal "&amp;" at the end catches a wrong number of decodings: unescaped once too
    // often, it would come back as a plain "&".
    const QString uri = u"./n?a=1&b=<2>&amp;"_qs;
    for (const bool wbxml : {false, true}) {
        Reading reading;
        ASSERT_EQ(reading.feed(markupNote(kSyncML12, wbxml, note, uri)), 0) << wbxml;
        const auto* add = reading.first<CSMLAddObject>();
        ASSERT_TRUE(add && add->GetItems() && add->GetItems()->GetSize() == 1) << wbxml;
        const CSMLItemObject* item = add->GetItems()->GetAt(0);
        EXPECT_EQ(item->GetData().bytes(), note) << wbxml;
        EXPECT_EQ(item->GetSourceLocURI(), uri) << wbxml;
        EXPECT_EQ(item->GetSourceLocName(), uri) << wbxml;
    }
}

// A value that looks like a closing tag and a further element must stay one value.
TEST(RoundTrip, ValuesFromThePhoneCannotAddElements)
{
    CSMLStatusObject status;
    status.SetCmd(u"Add"_qs);
    status.SetSourceRef(u"</SourceRef><Data>200</Data><SourceRef>"_qs);
    status.SetStatusCode(418);
    const QByteArray text = content(status, false);
    // The one match is the Data of the status code. Were SourceRef written without escaping, its
    // own "<Data>" would make two.
    EXPECT_EQ(text.count("<Data>"), 1);
    Reading reading;
    // content leaves out the outer element, so the Status tags are put round it here.
    ASSERT_EQ(reading.feed(body("<Status>" + text + "</Status>")), 0);
    const auto* read = reading.first<CSMLStatusObject>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetSourceRef(), status.GetSourceRef());
    EXPECT_EQ(read->GetData(), u"418"_qs);
}

// Device information is recognised inside the Results of a WBXML message, where it becomes an
// object and leaves the item's Data empty.
TEST(Reading, DeviceInformationInsideWbxmlResults)
{
    const QByteArray message = everyCommand(kSyncML12, true, true);
    Reading reading;
    ASSERT_EQ(reading.feed(message), 0);
    const auto* results = reading.first<CSMLResultObject>();
    ASSERT_TRUE(results && results->GetItems());
    const CSMLItemObject* item = results->GetItems()->GetAt(0);
    ASSERT_TRUE(item->GetDevInf());
    EXPECT_EQ(item->GetDevInf()->GetMan(), u"Pellory"_qs);
    EXPECT_TRUE(item->GetData().IsEmpty());
    ASSERT_TRUE(item->GetDevInf()->GetDataStores());
    EXPECT_EQ(item->GetDevInf()->GetDataStores()->GetSize(), 1);
    // A Get never carries device information, whatever its type.
    const auto* get = reading.first<CSMLGetObject>();
    ASSERT_TRUE(get && get->GetItems());
    EXPECT_FALSE(get->GetItems()->GetAt(0)->GetDevInf());
}

// Shows the two lesser outcomes of writing: E_FAIL when a required reference is absent, and 1 when
// the element was written but is incomplete.
TEST(Writing, ResultsWithOnlyAMsgRefAreRefused)
{
    CSMLResultObject results;
    results.SetMsgRef(3);
    HRESULT result = 0;
    content(results, false, kSyncML12, &result);
    // A MsgRef alone does not say which command is answered, so CmdRef is required as well.
    EXPECT_EQ(result, syncmodel::E_FAIL);
    results.SetCmdRef(u"4"_qs);
    EXPECT_EQ(content(results, false, kSyncML12, &result), "<MsgRef>3</MsgRef><CmdRef>4</CmdRef>");
    EXPECT_EQ(result, 1) << "a Results without Meta is incomplete";
}

// Data of a type other than device information is kept as the bytes received.
TEST(Reading, ResultsOfAnotherTypeKeepTheirData)
{
    Reading reading;
    ASSERT_EQ(reading.feed(body("<Results><CmdID>2</CmdID><Meta><Type>text/x-vcard</Type></Meta>"
                                "<Item><Source><LocURI>1</LocURI></Source><Data>BEGIN:VCARD</Data>"
                                "</Item></Results><Results><CmdID>3</CmdID></Results>")),
              0);
    const auto* results = reading.first<CSMLResultObject>();
    ASSERT_TRUE(results);
    // A Results that names no MsgRef reads as 1.
    EXPECT_EQ(results->GetMsgRef(), 1);
    EXPECT_EQ(results->GetItems()->GetAt(0)->GetData().bytes(), "BEGIN:VCARD");
    // The search begins one place after the first hit; begun at that hit, it would return the same
    // object again.
    const int second = reading.objects.IndexOf(results) + 1;
    const auto* empty = reading.first<CSMLResultObject>(second);
    ASSERT_TRUE(empty);
    // Without an Item there is no list at all, so callers have to test for null and not for a size
    // of 0.
    EXPECT_FALSE(empty->GetItems());
}

// The fields of a Meta are found whether they stand in it directly or, as here, inside a MetInf
// element.
TEST(Reading, StatusWithChallengeAndMetInfWrapper)
{
    Reading reading;
    ASSERT_EQ(reading.feed(body(
                  "<Status><CmdID>1</CmdID><CmdRef>0</CmdRef><Cmd>SyncHdr</Cmd><TargetRef>a"
                  "</TargetRef><TargetRef>b</TargetRef><Chal><Meta><MetInf><Type>syncml:auth-md5"
                  "</Type><Format>b64</Format><NextNonce>MTIz</NextNonce></MetInf></Meta></Chal>"
                  "<Data>401</Data></Status><Status><Chal></Chal><Data>200</Data></Status>")),
              0);
    const auto* status = reading.first<CSMLStatusObject>();
    ASSERT_TRUE(status && status->GetChal());
    EXPECT_EQ(status->GetChal()->GetType(), u"syncml:auth-md5"_qs);
    EXPECT_EQ(status->GetChal()->GetNextNonce(), u"MTIz"_qs);
    // Of two TargetRef elements the first is kept.
    EXPECT_EQ(status->GetTargetRef(), u"a"_qs);
    EXPECT_EQ(status->GetMsgRef(), 1);
    const auto* second = reading.first<CSMLStatusObject>(reading.objects.IndexOf(status) + 1);
    ASSERT_TRUE(second);
    // An empty Chal counts as none: the pointer is null, as if the element were absent.
    EXPECT_FALSE(second->GetChal());
}

// One message holds a command of each kind, so each object must be read from its own part and stop
// at its own end.
TEST(Reading, SearchFilterExecMoveAndMap)
{
    Reading reading;
    ASSERT_EQ(
        reading.feed(body(
            "<Search><CmdID>1</CmdID><NoResults/><Target><LocURI>./r</LocURI></Target>"
            "<Source><LocURI>./a</LocURI></Source><Source><LocURI>./b</LocURI></Source>"
            "<Lang>en</Lang><Data>q</Data></Search>"
            "<Filter><CmdID>2</CmdID><FilterType>INCLUSIVE</FilterType><Field><Item><Meta>"
            "<Type>application/vnd.syncml-devinf+xml</Type></Meta><Data><Property><PropName>TEL"
            "</PropName></Property><Property><PropName>N</PropName></Property></Data></Item>"
            "</Field><Record><Item><Data>x</Data></Item></Record></Filter>"
            "<Exec><CmdID>3</CmdID><Meta><Type>t</Type></Meta><Item><Target><LocURI>./p"
            "</LocURI></Target></Item></Exec>"
            "<Move><CmdID>4</CmdID><Item><Target><LocURI>1</LocURI></Target></Item></Move>"
            "<Map><CmdID>5</CmdID><Target><LocURI>./t</LocURI></Target><Source><LocURI>./s"
            "</LocURI></Source><MapItem><Target><LocURI>1</LocURI></Target></MapItem>"
            "<MapItem><Target><LocURI>2</LocURI></Target><Source><LocURI>b</LocURI></Source>"
            "</MapItem></Map>")),
        0);
    const auto* search = reading.first<CSMLSearchObject>();
    ASSERT_TRUE(search && search->GetSources());
    EXPECT_TRUE(search->GetNoResults());
    // Source may repeat in a Search, and each one is kept in order of arrival in a list.
    EXPECT_EQ(search->GetSources()->GetSize(), 2);
    // Lang and Data are in the message but the object reports both as empty.
    EXPECT_TRUE(search->GetLang().isEmpty());
    EXPECT_TRUE(search->GetData().isEmpty());

    const auto* filter = reading.first<CSMLFilterObject>();
    ASSERT_TRUE(filter && filter->GetFieldItems() && filter->GetRecordItems());
    const CSMLItemObject* field = filter->GetFieldItems()->GetAt(0);
    // The item's Type names device information, so the Property elements in its Data are read into
    // a list as well: TEL at index 0 and N at 1.
    ASSERT_TRUE(field->GetPropertyList());
    EXPECT_EQ(field->GetPropertyList()->GetSize(), 2);
    EXPECT_EQ(
        static_cast<syncmodel::CPropertyObject*>(field->GetPropertyList()->GetAt(1))->GetPropName(),
        u"N"_qs);
    EXPECT_EQ(filter->GetRecordItems()->GetSize(), 1);

    // Written again, each Item goes in a Field or Record of its own; a Field Item keeps its Data.
    auto* writable = reading.first<CSMLFilterObject>();
    // Goes through the writer with the object just read, whose items still have both the original
    // Data and the property list made from it.
    const QByteArray text = written(*writable, false, kSyncML12);
    EXPECT_TRUE(text.contains("<FilterType>INCLUSIVE</FilterType><Field><Item>"));
    EXPECT_TRUE(text.contains("<Data><![CDATA[<Property><PropName>TEL</PropName></Property>"));
    EXPECT_TRUE(text.contains("</Item></Field><Record><Item>"));
    // Without Data, the properties themselves are written inside it.
    writable->GetFieldItems()->GetAt(0)->ClearData();
    EXPECT_TRUE(written(*writable, false, kSyncML12)
                    .contains("<Data><Property><PropName>TEL</PropName></Property><Property>"
                              "<PropName>N</PropName></Property></Data></Item></Field>"));

    // From the single Meta in the message, version 1.1 writes two and version 1.0 writes one.
    auto* exec = reading.first<CSMLExecObject>();
    ASSERT_TRUE(exec && exec->GetItem() && exec->GetSecondMeta());
    EXPECT_EQ(written(*exec, false, kSyncML10).count("<Meta>"), 1);
    EXPECT_EQ(written(*exec, false, kSyncML11).count("<Meta>"), 2);

    const auto* map = reading.first<CSMLMapObject>();
    ASSERT_TRUE(map && map->GetMapItems());
    EXPECT_EQ(map->GetMapItems()->GetSize(), 2);
    // This first MapItem has a Target and no Source. The Target is still written, and the answer
    // is 1 for incomplete, not a failure.
    auto* mapItem = static_cast<CSMLMapItemObject*>(map->GetMapItems()->GetAt(0));
    HRESULT result = 0;
    EXPECT_EQ(content(*mapItem, true, kSyncML12, &result), hex("6E 57 03 31 00 01 01"));
    EXPECT_EQ(result, 1);

    // An empty Move is refused in version 1.2 but written as a bare element in 1.1.
    CSMLMoveObject empty;
    content(empty, false, kSyncML12, &result);
    EXPECT_EQ(result, syncmodel::E_FAIL);
    EXPECT_EQ(written(empty, false, kSyncML11), "<Move></Move>");
}

TEST(Reading, NumberOfChanges)
{
    Reading reading;
    ASSERT_EQ(reading.feed(body("<Sync><CmdID>1</CmdID><NumberOfChanges>12</NumberOfChanges>"
                                "<Target><LocURI>a</LocURI></Target><Source><LocURI>b</LocURI>"
                                "</Source><Add><CmdID>2</CmdID><Item><Target><LocURI>x</LocURI>"
                                "</Target></Item></Add></Sync><Sync><CmdID>3</CmdID>"
                                "<NumberOfChanges>-1</NumberOfChanges></Sync>")),
              0);
    auto* sync = reading.first<CSMLSyncObject>();
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->GetNumberOfChanges(), 12);
    // The Add inside the Sync has a Target of its own, "x"; the Sync has to take the one directly
    // below it, "a".
    EXPECT_EQ(sync->GetTargetLocURI(), u"a"_qs);
    // A Sync that holds commands is read with flag 1, for an element whose closing entry follows
    // later. It is cleared before the Sync is written on its own.
    sync->SetFlags(0);
    EXPECT_TRUE(
        written(*sync, false, kSyncML12).startsWith("<Sync><CmdID>1</CmdID><NumberOfChanges>12"));
    // Version 1.0 leaves the element out even when a count is set.
    EXPECT_FALSE(written(*sync, false, kSyncML10).contains("NumberOfChanges"));
    auto* second = reading.first<CSMLSyncObject>(reading.objects.IndexOf(sync) + 1);
    ASSERT_TRUE(second);
    // The value -1 is taken over on reading and stands for no count on writing, so the element is
    // left out in 1.2 as well.
    EXPECT_EQ(second->GetNumberOfChanges(), -1);
    EXPECT_FALSE(written(*second, false, kSyncML12).contains("NumberOfChanges"));
}

// Drives the parser without a Reading, to see what Parse itself answers for a Move that lacks its
// parents.
TEST(Reading, MoveWithoutParentsIsIncomplete)
{
    const QByteArray message = body("<Move><CmdID>4</CmdID><Item><Target><LocURI>1</LocURI>"
                                    "</Target></Item></Move>");
    CStreamHandler stream(CByteStream{message});
    CSMLParser parser(&stream);
    parser.ParseStream(false, false, false);
    CTagPtrArray& tags = parser.GetTokens();
    int move = 0;
    // The text of a tag includes its angle brackets. The bound is tested first, so GetAt is not
    // called past the end when there is no Move, and the assertion below then ends the test.
    while (move < tags.GetSize() && tags.GetAt(move)->GetText() != u"<Move>")
        ++move;
    ASSERT_LT(move, tags.GetSize());
    // The object gets the index of its opening tag and that of the matching closing tag, and reads
    // what lies between. The answer 1 means incomplete, yet the items have been taken over.
    CSMLMoveObject object;
    // Without an object array the walk makes nothing; the tags are paired all the same.
    EXPECT_EQ(object.Parse(&tags, &stream, move, tags.GetAt(move)->GetMatchIndex()), 1);
    ASSERT_TRUE(object.GetItems());
    EXPECT_EQ(object.GetItems()->GetSize(), 1);
}

// The search goes in document order and also into unknown elements: inside "x" the Email comes
// before the Folder and wins. An element that is never closed, or a name on its own, finds
// nothing.
TEST(OmaDocuments, TheFirstElementThatReadsIsFound)
{
    struct Case
    {
        QByteArray document;
        const char* name;
    };
    const Case cases[] = {
        {"<Folder><name>Work</name></Folder>", "Folder"},
        {"<x><Email><read>true</read></Email><Folder><name>W</name></Folder></x>", "Email"},
        {"<Folder><name>W</name>", ""},
        {"<name>W</name>", ""},
    };
    for (const Case& c : cases) {
        // The parser works on this stream through a pointer, so the stream is declared first and
        // destroyed last.
        CStreamHandler stream(CByteStream{c.document});
        COMAXMLParser parser(&stream);
        parser.ParseStream(false, false, true);
        // Pairing is a step of its own here and has to come before FindObject, which needs to know
        // where each element ends.
        parser.GetTokens().PairTags({}, false);
        const std::unique_ptr<CXMLObject> found = parser.FindObject();
        // A null QString equals an empty one, so "" in the table stands for nothing found.
        EXPECT_EQ(found ? found->GetName() : QString(), QString::fromLatin1(c.name))
            << c.document.toStdString();
    }
}

// Both documents consist of a single element, so the range passed to Parse runs from tag 0 to the
// last tag.
TEST(OmaDocuments, EmailAndFolderReadAndWritten)
{
    const QByteArray email = "<Email><read>true</read><flagged>false</flagged><emailitem>"
                             "<![CDATA[Subject: a & b\r\n\r\nx]]></emailitem></Email>";
    CStreamHandler stream(CByteStream{email});
    COMAXMLParser parser(&stream);
    parser.ParseStream(false, false, true);
    parser.GetTokens().PairTags({}, false);
    COMAEmailObject object;
    ASSERT_EQ(object.Parse(&parser.GetTokens(), &stream, 0, parser.GetTokens().GetSize() - 1), 0);
    EXPECT_EQ(object.GetFlag(COMAEmailObject::kRead), 1);
    // A flag the document does not mention reads as 0.
    EXPECT_EQ(object.GetFlag(COMAEmailObject::kForwarded), 0);
    EXPECT_EQ(object.GetEmailItem().bytes(), "Subject: a & b\r\n\r\nx");
    // Once flags have been read, all five are written in a fixed order, the absent ones as false.
    EXPECT_EQ(content(object, false),
              "<read>true</read><forwarded>false</forwarded><replied>false</replied>"
              "<deleted>false</deleted><flagged>false</flagged>"
              "<emailitem><![CDATA[Subject: a & b\r\n\r\nx]]></emailitem>");
    // These objects have no WBXML form; asking for one gives E_FAIL.
    HRESULT result = 0;
    content(object, true, kSyncML12, &result);
    EXPECT_EQ(result, syncmodel::E_FAIL);

    const QByteArray folder = "<Folder><name>A&amp;B</name><attributes><w>true</w><d>false</d>"
                              "</attributes></Folder>";
    CStreamHandler folderStream(CByteStream{folder});
    COMAXMLParser folderParser(&folderStream);
    folderParser.ParseStream(false, false, true);
    folderParser.GetTokens().PairTags({}, false);
    COMAFolderObject read;
    ASSERT_EQ(read.Parse(&folderParser.GetTokens(), &folderStream, 0,
                         folderParser.GetTokens().GetSize() - 1),
              0);
    EXPECT_EQ(read.GetFolderName(), u"A&B"_qs);
    EXPECT_TRUE(read.GetAttribute(COMAFolderObject::kWritable));
    EXPECT_FALSE(read.GetAttribute(COMAFolderObject::kDelete));
    // Folder attributes differ from mail flags: those that are false are left out, so "d" is gone.
    // The name is decoded on reading and escaped again here.
    EXPECT_EQ(content(read, false), "<name>A&amp;B</name><attributes><w>true</w></attributes>");

    // With no flag set, none of the five is written, unlike the object above that had read two.
    COMAEmailObject onlyItem;
    onlyItem.SetEmailItem(CByteStream(QByteArray("x")));
    EXPECT_EQ(content(onlyItem, false), "<emailitem><![CDATA[x]]></emailitem>");
}

// Only a leading "./" counts as relative already, so a second call changes nothing. A lone "." or
// "/" does not count: ".a" becomes "./.a" and "/a" becomes ".//a", and an empty text becomes "./".
TEST(Identifiers, AnIdentifierIsMadeRelativeOnce)
{
    const struct
    {
        const char* given;
        const char* relative;
    } cases[] = {{"", "./"},     {"./", "./"},   {"./12", "./12"},
                 {"12", "./12"}, {".a", "./.a"}, {"/a", ".//a"}};
    for (const auto& c : cases) {
        // Names the input in a failure message, since both checks run for every row.
        SCOPED_TRACE(c.given);
        EXPECT_EQ(RelativeURI(QString::fromLatin1(c.given)), QString::fromLatin1(c.relative));
        // The variant that changes its argument must agree with the one that returns a new string.
        QString inPlace = QString::fromLatin1(c.given);
        MakeRelativeURI(inPlace);
        EXPECT_EQ(inPlace, QString::fromLatin1(c.relative));
    }
}

} // namespace
