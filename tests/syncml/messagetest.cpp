// Client messages read into the flat list of objects that the server engine walks.

#include "fixture.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/headerobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/commands/mapobject.h"
#include "syncml/commands/resultobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/commands/syncobject.h"

#include "support/wbxml.h"

#include "syncmodel/devinf/datastoreobject.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace syncml;
using namespace syncml::test;

namespace {

// Feeds SyncML client messages to the parser and checks the flat object list that comes out.
// clientMessage supplies the text of a data file, as version 1.2 or rewritten to 1.1, and describe
// turns parsed objects into lines of plain text. readWhole and readByteByByte send a message
// through a Reading in one piece or in single bytes and both return that text, so one string
// comparison covers encoding and chunking at once. The later tests look at literal values, the
// order of the list, two messages in a row and unknown elements.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An ASSERT cannot stand in a function that returns a value, so a missing file is reported
    // here and an empty array is returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The data file is version 1.2 and is returned unchanged for any version but kSyncML11.
QByteArray clientMessage(std::int16_t version)
{
    QByteArray text = readFile(QStringLiteral(SYNCML_TEST_DATA "/data/client12.xml"));
    if (version == kSyncML11) {
        // The replacements are case-sensitive, so each spelling of the version needs its own call.
        // The pattern ">1.2<" matches an element whose whole content is 1.2 and leaves a 1.2
        // inside longer data alone.
        text.replace("SyncML 1.2", "SyncML 1.1").replace("SYNCML1.2", "SYNCML1.1");
        text.replace(">1.2<", ">1.1<").replace("SyncML/1.2", "SyncML/1.1");
        text.replace("devinf12", "devinf11");
    }
    return text;
}

// Optional parts are added only when the item has them, so an item that lost its Meta gives a
// different text from one whose Meta is empty.
QString itemText(const CSMLItemObject& item)
{
    // xml2wbxml turns the line ends of data into CR LF.
    const QString data = QString::fromUtf8(item.GetData().bytes()).replace(u"\r\n"_qs, u"\n"_qs);
    // One arg call fills all three places in a single pass, so a "%2" inside the client's data is
    // not taken for a place marker.
    QString text =
        u"item t=%1 s=%2 data=%3"_qs.arg(item.GetTargetLocURI(), item.GetSourceLocURI(), data);
    if (item.GetMeta())
        text += u" meta=%1/%2/%3"_qs.arg(item.GetMeta()->GetType(), item.GetMeta()->GetLastAnchor(),
                                         item.GetMeta()->GetNextAnchor());
    if (const syncmodel::CSMLDeviceObject* device = item.GetDevInf()) {
        text += u" devinf=%1,%2,%3,utc%4"_qs
                    .arg(device->GetMan(), device->GetDevID(), device->GetVerDTD())
                    .arg(device->GetUTC());
        // The list of stores may be null even when there is device information; the item text then
        // ends after the UTC value.
        if (device->GetDataStores()) {
            for (int i = 0; i < device->GetDataStores()->GetSize(); ++i) {
                auto* store =
                    static_cast<syncmodel::CDataStoreObject*>(device->GetDataStores()->GetAt(i));
                text += u" store=%1,%2,%3"_qs.arg(store->GetSourceRef(), store->GetRxPrefCTType(),
                                                  store->SyncTypes().join(u','));
            }
        }
    }
    return text;
}

// A null list adds no line, so callers can pass on whatever GetItems returns.
void describeItems(QStringList& lines, const CSMLItemObjectArray* items)
{
    for (int i = 0; items && i < items->GetSize(); ++i)
        lines << itemText(*items->GetAt(i));
}

/// What the engine learns from the objects, one line each.
QStringList describe(const CXMLObjectArray& objects)
{
    QStringList lines;
    for (int i = 0; i < objects.GetSize(); ++i) {
        CXMLObject* object = objects.GetAt(i);
        // typeid gives the run-time class of the object. The spelling of its name depends on the
        // compiler, which does no harm because both sides of each comparison are made in the same
        // run.
        lines << u"%1 %2 type%3 flags%4"_qs.arg(typeid(*object).name(), object->GetName())
                     .arg(object->GetType())
                     .arg(object->GetFlags());
        // These checks are separate ifs and not a chain, since one object can match several types
        // and then adds text for each. This one must come first: it extends the line just added,
        // which lines.last() would no longer be once a later check has appended its own.
        if (auto* command = dynamic_cast<CSMLCmdObject*>(object))
            lines.last() +=
                u" cmd=%1 noresp%2"_qs.arg(command->GetCmdID()).arg(command->GetNoResp());
        if (auto* header = dynamic_cast<CSMLHeaderObject*>(object)) {
            // The overload of arg that takes several values accepts strings only, hence the
            // conversion of the message number. The header must have a Cred with a Meta, and a
            // Meta of its own, for the lines below.
            lines << u"%1 %2 %3 %4 %5 %6 %7"_qs.arg(
                header->GetVerDTD(), header->GetVerProto(), header->GetSessionID(),
                QString::number(header->GetMsgID()), header->GetTargetLocURI(),
                header->GetSourceLocURI(), header->GetSourceLocName());
            lines << u"cred %1 %2 max %3"_qs
                         .arg(header->GetCred()->GetData(), header->GetCred()->GetMeta()->GetType())
                         .arg(header->GetMeta()->GetMaxMsgSize());
        }
        if (auto* alert = dynamic_cast<CSMLAlertObject*>(object)) {
            lines << alert->GetData();
            describeItems(lines, alert->GetItems());
        }
        if (auto* put = dynamic_cast<CSMLPutObject*>(object))
            describeItems(lines, put->GetItems());
        if (auto* change = dynamic_cast<CSMLARDBaseObject*>(object))
            describeItems(lines, change->GetItems());
        if (auto* remove = dynamic_cast<CSMLDeleteObject*>(object))
            lines << u"sftdel%1 archive%2"_qs.arg(remove->GetSftDel()).arg(remove->GetArchive());
        if (auto* sync = dynamic_cast<CSMLSyncObject*>(object))
            lines << u"%1 %2 %3"_qs.arg(sync->GetTargetLocURI(), sync->GetSourceLocURI())
                         .arg(sync->GetNumberOfChanges());
        if (auto* map = dynamic_cast<CSMLMapObject*>(object)) {
            for (int m = 0; map->GetMapItems() && m < map->GetMapItems()->GetSize(); ++m) {
                auto* mapItem = static_cast<CSMLMapItemObject*>(map->GetMapItems()->GetAt(m));
                lines << mapItem->GetTargetLocURI() + u' ' + mapItem->GetSourceLocURI();
            }
        }
    }
    return lines;
}

std::string readWhole(const QByteArray& message)
{
    // A failed expectation here does not stop the test, so the description is still returned and
    // the caller's comparison shows what was read.
    Reading reading;
    EXPECT_EQ(reading.feed(message), 0);
    EXPECT_EQ(reading.parser.GetCompleteMessageCount(), 1);
    return describe(reading.objects).join(u'\n').toStdString();
}

/// Fed one byte at a time, resuming after each: more input is asked for until the last byte
/// (the first call, which does not resume, answers 0 when it completes no tag).
std::string readByteByByte(const QByteArray& message)
{
    Reading reading;
    QList<int> early;
    HRESULT result = reading.feed(message.left(1));
    for (int i = 1; i < message.size(); ++i) {
        // At this point result is the answer to the byte before i, so the value noted in early is
        // the number of bytes fed by then. The answer to the last byte never gets here; it is
        // checked after the loop and must be 0.
        if (result != 3 && i > 1)
            early << i;
        result = reading.feed(message.mid(i, 1), true);
    }
    EXPECT_TRUE(early.isEmpty()) << early.size() << " early, first " << early.value(0);
    EXPECT_EQ(result, 0);
    return describe(reading.objects).join(u'\n').toStdString();
}

// Each version is read six times: the text whole and by bytes, then WBXML with and without a
// string table, again whole and by bytes. The text read whole is the reference for the other five.
TEST(ClientMessages, TextAndWbxmlGiveTheSameObjects)
{
    for (const std::int16_t version : {kSyncML11, kSyncML12}) {
        const QByteArray text = clientMessage(version);
        const std::string expected = readWhole(text);
        // The fixed count keeps two equally empty descriptions from passing. Line ends inside data
        // count too: the four-line vCard of the Add accounts for three of the 32.
        EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 32) << expected;
        // The file has a line end after the closing tag. Untrimmed, the message would be complete
        // one byte before the input ends, and the byte-wise reading expects completion at the very
        // last byte.
        EXPECT_EQ(readByteByByte(text.trimmed()), expected);
        for (const bool stringTable : {true, false}) {
            const QByteArray wbxml = support::wbxmlOf(text, stringTable);
            EXPECT_EQ(readWhole(wbxml), expected) << version << stringTable;
            EXPECT_EQ(readByteByByte(wbxml), expected) << version << stringTable;
        }
    }
}

// Compares with literals, because an error shared by both encodings would go unnoticed when they
// are only compared with each other.
TEST(ClientMessages, ValuesAsTheClientSentThem)
{
    Reading reading;
    ASSERT_EQ(reading.feed(clientMessage(kSyncML12)), 0);
    const auto* add = reading.first<CSMLAddObject>();
    ASSERT_TRUE(add && add->GetItems() && add->GetItems()->GetSize() == 1);
    const CSMLItemObject* item = add->GetItems()->GetAt(0);
    // A letter outside ASCII and a bare ampersand must both arrive decoded.
    EXPECT_EQ(item->GetSourceLocURI(), u"./C/Contacts/Λ&1"_qs);
    EXPECT_EQ(QString::fromUtf8(item->GetData().bytes()),
              u"BEGIN:VCARD\nVERSION:2.1\nN:Παπαδόπουλος;Γιάννης\nEND:VCARD"_qs);
    const auto* put = reading.first<CSMLPutObject>();
    ASSERT_TRUE(put && put->GetItems()->GetAt(0)->GetDevInf());
    // Device information is moved into its own object, so the item's Data stays empty.
    EXPECT_TRUE(put->GetItems()->GetAt(0)->GetData().IsEmpty());
    const auto* get = reading.first<CSMLGetObject>();
    ASSERT_TRUE(get && get->GetItems());
    EXPECT_FALSE(get->GetItems()->GetAt(0)->GetDevInf());
    const auto* header = reading.first<CSMLHeaderObject>();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->GetSourceLocName(), u"Jo"_qs);
}

// Each entry reads name:type:flags. An element that holds further entries appears twice, as 0:1
// where it opens and 1:0 where it closes, while a command such as Add is one 0:0 entry and Final
// has type 2.
TEST(ClientMessages, TheListAroundTheCommands)
{
    Reading reading;
    ASSERT_EQ(reading.feed(clientMessage(kSyncML12)), 0);
    QStringList shape;
    for (int i = 0; i < reading.objects.GetSize(); ++i) {
        const CXMLObject* object = reading.objects.GetAt(i);
        shape
            << u"%1:%2:%3"_qs.arg(object->GetName()).arg(object->GetType()).arg(object->GetFlags());
    }
    EXPECT_EQ(shape.join(u' ').toStdString(),
              u"SyncML:0:1 SyncHdr:0:0 SyncBody:0:1 Alert:0:0 Put:0:0 Get:0:0 Sync:0:1 Add:0:0 "
              "Replace:0:0 Delete:0:0 Sync:1:0 Map:0:0 Final:2:0 SyncBody:1:0 "
              "SyncML:1:0"_qs.toStdString());
    // Messages are counted from 1 and the answer is the index of the message's last object; a
    // message that has not been read gives -1.
    EXPECT_EQ(reading.parser.GetMessageEnd(1), reading.objects.GetSize() - 1);
    EXPECT_EQ(reading.parser.GetMessageEnd(2), -1);
    EXPECT_EQ(reading.objects.GetAt(0)->GetAttributes(), u"xmlns=\"SYNCML:SYNCML1.2\""_qs);
}

TEST(ClientMessages, TwoMessagesInOneInput)
{
    QByteArray second = clientMessage(kSyncML12);
    // A different MsgID is what tells the second header from the first.
    second.replace("<MsgID>1</MsgID>", "<MsgID>2</MsgID>");
    Reading reading;
    // Both messages are in the input, yet one is built: the parser stops after a complete message
    // until that one is discarded.
    ASSERT_EQ(reading.feed(clientMessage(kSyncML12) + second), 0);
    ASSERT_EQ(reading.parser.GetCompleteMessageCount(), 1);
    // Taken before the discard, while message 1 still counts as complete. The first message's
    // objects keep their places in the list, so searches for the second start at firstEnd + 1.
    const int firstEnd = reading.parser.GetMessageEnd(1);

    reading.parser.DiscardFirstMessage();
    EXPECT_EQ(reading.parser.GetCompleteMessageCount(), 0);
    // The line end after the first message stays with the second.
    EXPECT_EQ(reading.stream.GetInputSize(), second.size() + 1);
    // No new input is fed; the second message is built from the bytes already in the stream.
    reading.parser.BuildObjects();
    ASSERT_EQ(reading.parser.GetCompleteMessageCount(), 1);
    const auto* header = reading.first<CSMLHeaderObject>(firstEnd + 1);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->GetMsgID(), 2);
    const auto* add = reading.first<CSMLAddObject>(firstEnd + 1);
    ASSERT_TRUE(add && add->GetItems());
    EXPECT_EQ(add->GetItems()->GetAt(0)->GetSourceLocURI(), u"./C/Contacts/Λ&1"_qs);
}

// An unknown element with a child element gives an opening and a closing entry, one with text or
// nothing inside gives a single entry. Of two Final elements in a row, one reaches the list.
TEST(ClientMessages, MarkersAndUnknownElements)
{
    Reading reading;
    ASSERT_EQ(reading.feed("<SyncML><SyncHdr><VerDTD>1.2</VerDTD></SyncHdr><SyncBody>"
                           "<X-Mine><A>1</A></X-Mine><X-Empty></X-Empty><Final/><Final/>"
                           "</SyncBody></SyncML>"),
              0);
    QStringList shape;
    for (int i = 0; i < reading.objects.GetSize(); ++i) {
        const CXMLObject* object = reading.objects.GetAt(i);
        shape
            << u"%1:%2:%3"_qs.arg(object->GetName()).arg(object->GetType()).arg(object->GetFlags());
    }
    EXPECT_EQ(shape.join(u' ').toStdString(),
              u"SyncML:0:1 SyncHdr:0:0 SyncBody:0:1 X-Mine:0:1 A:0:0 X-Mine:1:0 "
              "X-Empty:0:0 Final:2:0 SyncBody:1:0 SyncML:1:0"_qs.toStdString());
}

} // namespace
