// Device information 1.1 and 1.2 read from text (behind an XML declaration) and from WBXML made
// by xml2wbxml into the same stores, written again in both forms and checked with xmllint and
// wbxml2xml; values in CDATA holding "]]>"; malformed documents that must end.

#include "devinfreader.h"

#include "syncmodel/devinf/ctcap12object.h"
#include "syncmodel/devinf/ctcapobject.h"
#include "syncmodel/devinf/cttypeobject.h"
#include "syncmodel/devinf/datastoreobject.h"
#include "syncmodel/devinf/extobject.h"
#include "syncmodel/devinf/filtercapobject.h"
#include "syncmodel/devinf/paramnameobject.h"
#include "syncmodel/devinf/propertyobject.h"
#include "syncmodel/devinf/propnameobject.h"
#include "syncmodel/devinf/propparamobject.h"
#include "syncmodel/devinf/rxtxobject.h"
#include "syncmodel/devinf/smldeviceobject.h"
#include "syncmodel/setup/protocolmode.h"
#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include "support/files.h"
#include "support/process.h"
#include "support/wbxml.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace syncmodel;
using vobjecttest::DevInfReader;

namespace {

QByteArray dataFile(const char* name)
{
    QFile file(QStringLiteral(VOBJECT_TEST_DATA "/") + QLatin1String(name));
    // A file that does not open fails here without ending the test: readAll then gives empty
    // bytes, and the later failures follow from this one, which names the file.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

/// A document read: the reader (for its tokens), the bytes and the device.
struct Read
{
    DevInfReader reader;
    // SetStreamHandler takes a plain pointer, so the stream is owned here: tests hand the reader
    // on to Write after readDevInf has returned.
    std::unique_ptr<CStreamHandler> stream;
    CSMLDeviceObject device;
    HRESULT result = E_FAIL;
};

// Reads in two steps: ParseStream turns the bytes, text or WBXML, into tokens, then ParseDevInf
// builds the device from those tokens and the stream. The second result is kept and not checked,
// since incomplete documents answer S_FALSE and their tests need to see it.
std::unique_ptr<Read> readDevInf(const QByteArray& bytes)
{
    auto read = std::make_unique<Read>();
    read->stream = std::make_unique<CStreamHandler>(CByteStream(bytes));
    read->reader.SetStreamHandler(read->stream.get());
    // S_OK is expected for malformed input too: a missing end tag shows in what the device holds,
    // not in this step.
    EXPECT_EQ(read->reader.ParseStream(false, false, false), S_OK);
    read->result = read->device.ParseDevInf(&read->reader.GetTokens(), read->stream.get());
    return read;
}

// The cast is unchecked, so the caller must name the type that the list really holds. A null list
// gives an empty vector, which lets describe() loop without testing. The pointers are borrowed and
// end with the device.
template<typename Object>
std::vector<Object*> objectsOf(const CXMLObjectArray* list)
{
    std::vector<Object*> objects;
    if (list) {
        for (const auto& object : *list)
            objects.push_back(static_cast<Object*>(object.get()));
    }
    return objects;
}

/// Everything the objects hold, one line an object.
QStringList describe(const CSMLDeviceObject& device)
{
    QStringList lines;
    QStringList texts;
    for (int field = 0; field < CSMLDeviceObject::kTextCount; ++field)
        texts << device.GetText(CSMLDeviceObject::Text(field));
    lines << u"DevInf "_qs + texts.join(u'|')
                 + QStringLiteral(" %1%2%3")
                       .arg(device.GetUTC())
                       .arg(device.GetSupportLargeObjs())
                       .arg(device.GetSupportNumberOfChanges());
    for (CDataStoreObject* store : objectsOf<CDataStoreObject>(device.GetDataStores())) {
        // Each arg() fills the lowest markers still open, so the calls must stay in the order of
        // the numbers; a field added in the middle shifts those after it.
        lines << QStringLiteral("DataStore %1|%2|%3|%4/%5|%6/%7|%8%9|%10|%11|%12")
                     .arg(store->GetSourceRef(), store->GetDisplayName())
                     .arg(store->GetMaxGUIDSize())
                     .arg(store->GetRxPrefCTType(), store->GetRxPrefVerCT(),
                          store->GetTxPrefCTType(), store->GetTxPrefVerCT())
                     .arg(store->GetSharedMem())
                     .arg(store->GetSupportHierarchicalSync())
                     .arg(store->GetMaxMem())
                     .arg(store->GetMaxID())
                     .arg(store->SyncTypes().join(u','));
        for (auto list :
             {CDataStoreObject::kRx, CDataStoreObject::kTx, CDataStoreObject::kFilterRx})
            for (CRXTXObject* entry : objectsOf<CRXTXObject>(store->GetList(list)))
                lines << entry->GetName() + u' ' + entry->GetCTType() + u'/' + entry->GetVerCT();
        for (CFilterCapObject* filter : objectsOf<CFilterCapObject>(store->GetFilterCapList()))
            lines << u"FilterCap "_qs + filter->GetCTType() + u'/' + filter->GetVerCT() + u' '
                         + filter->FilterKeywords().join(u',') + u' '
                         + filter->PropNames().join(u',');
        for (CCTCap12Object* cap : objectsOf<CCTCap12Object>(store->GetCTCapList())) {
            lines << QStringLiteral("CTCap12 %1/%2 %3")
                         .arg(cap->GetCTType(), cap->GetVerCT())
                         .arg(cap->GetFieldLevel());
            for (CPropertyObject* property : objectsOf<CPropertyObject>(cap->GetProperties())) {
                lines << QStringLiteral("Property %1|%2|%3|%4|%5|%6|%7")
                             .arg(property->GetPropName(), property->GetDataType())
                             .arg(property->GetMaxOccur())
                             .arg(property->GetMaxSize())
                             .arg(property->GetNoTruncate())
                             .arg(property->ValEnum().join(u','), property->GetDisplayName());
                for (CPropParamObject* parameter :
                     objectsOf<CPropParamObject>(property->GetPropParams()))
                    lines << u"PropParam "_qs + parameter->GetParamName() + u'|'
                                 + parameter->ValEnum().join(u',');
            }
        }
    }
    // DevInf 1.1 keeps content types on the device, while 1.2 keeps them in each store, described
    // above. Both places are walked, so one description serves either version.
    for (CCTCapObject* cap : objectsOf<CCTCapObject>(device.GetCTCaps())) {
        for (CCTTypeObject* type : objectsOf<CCTTypeObject>(cap->GetCTTypes())) {
            lines << u"CTType "_qs + type->GetCTType();
            for (CPropNameObject* name : objectsOf<CPropNameObject>(type->GetPropNames())) {
                lines << QStringLiteral("PropName %1|%2|%3|%4|%5")
                             .arg(name->GetPropName(), name->ValEnum().join(u','),
                                  name->GetDataType())
                             .arg(name->GetSize())
                             .arg(name->GetDisplayName());
                for (CParamNameObject* parameter :
                     objectsOf<CParamNameObject>(name->GetParamNames()))
                    lines << u"ParamName "_qs + parameter->GetParamName() + u'|'
                                 + parameter->ValEnum().join(u',');
            }
        }
    }
    // withoutExtensions() finds these lines by the prefix "Ext ", blank included; change both
    // together.
    for (CExtObject* ext : objectsOf<CExtObject>(device.GetExts()))
        lines << u"Ext "_qs + ext->GetXnam() + u' ' + ext->Xval().join(u',');
    return lines;
}

/// xml2wbxml names the extension elements as the DTD does ("XNam", "XVal"), not as this system
/// does, so an extension does not travel through it.
std::string withoutExtensions(QStringList lines)
{
    lines.removeIf([](const QString& line) { return line.startsWith(u"Ext "); });
    return lines.join(u'\n').toStdString();
}

std::string joined(const QStringList& lines)
{
    // As one std::string with line breaks, a mismatch is shown by gtest as a readable difference
    // of lines.
    return lines.join(u'\n').toStdString();
}

struct Document
{
    const char* file;
    // The code for CProtocolMode: 2 goes with the 1.1 file and 4 with the 1.2 file, the same codes
    // as devInf11 and devInf12 in WritersOfTheParts.
    std::int16_t version;
};

class DevInfDocuments : public testing::TestWithParam<Document>
{
};

TEST_P(DevInfDocuments, TextAndWbxmlReadTheSame)
{
    const QByteArray xml = dataFile(GetParam().file);
    const auto text = readDevInf(xml);
    EXPECT_EQ(text->result, S_OK);
    EXPECT_EQ(text->device.GetAttributes(), u"xmlns=\"syncml:devinf\""_qs);
    const QStringList expected = describe(text->device);
    // The comparison below would also hold for two devices that both read as nearly nothing;
    // asking for at least seven lines rules that out.
    EXPECT_GT(expected.size(), 6) << expected.join(u'\n').toStdString();
    const auto binary = readDevInf(support::wbxmlOf(xml));
    EXPECT_TRUE(binary->reader.IsWbxml());
    EXPECT_EQ(binary->result, S_OK);
    EXPECT_EQ(withoutExtensions(describe(binary->device)), withoutExtensions(expected));
}

// Goes through the text form first, then WBXML. In each, an outside program must accept what was
// written, and our own reader must find the same description in it. The outside check catches
// errors that writer and reader share and that would cancel out in a round trip.
TEST_P(DevInfDocuments, WrittenDocumentsPassOtherReadersAndReadBack)
{
    const auto original = readDevInf(dataFile(GetParam().file));
    const QStringList expected = describe(original->device);
    const CProtocolMode version(GetParam().version);

    // Write returns the length of what it made, 0 for nothing and -1 for an error, so "greater
    // than 0" covers both failures. GetOutput then hands over the bytes.
    ASSERT_GT(original->device.Write(false, &original->reader, &version), 0);
    CByteStream xml;
    ASSERT_EQ(original->device.GetOutput(xml), S_OK);
    const QString xmlFile = support::writeFile(u"written.xml"_qs, xml.bytes());
    // With --noout alone xmllint checks that the document is well formed; it does not validate it
    // against a DTD.
    const auto lint = support::run(u"xmllint"_qs, {u"--noout"_qs, xmlFile});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
    // Extensions are compared here too, because no converter stood between the writer and the
    // reader.
    EXPECT_EQ(joined(describe(readDevInf(xml.bytes())->device)), joined(expected));

    // The device comes from converted WBXML, so its extensions may already differ from the text.
    // The written bytes are therefore compared in full with this device, and with the text only
    // without extensions.
    const auto binary = readDevInf(support::wbxmlOf(dataFile(GetParam().file)));
    ASSERT_GT(binary->device.Write(true, &binary->reader, &version), 0);
    CByteStream wbxml;
    ASSERT_EQ(binary->device.GetOutput(wbxml), S_OK);
    EXPECT_EQ(std::uint8_t(wbxml.GetAt(0)), 0x02);
    const QString wbxmlFile = support::writeFile(u"written.wbxml"_qs, wbxml.bytes());
    const QString converted = support::writeFile(u"converted.xml"_qs, {});
    const auto decode = support::run(u"wbxml2xml"_qs, {u"-o"_qs, converted, wbxmlFile});
    EXPECT_EQ(decode.exitCode, 0) << decode.errors.toStdString();
    const QByteArray decoded = support::readFile(converted);
    // Exit code 0 does not show that the tokens meant the right elements. Finding SourceRef by
    // name, with its value, does.
    EXPECT_TRUE(decoded.contains("<SourceRef>./")) << decoded.toStdString();
    EXPECT_EQ(joined(describe(readDevInf(wbxml.bytes())->device)),
              joined(describe(binary->device)));
    EXPECT_EQ(withoutExtensions(describe(binary->device)), withoutExtensions(expected));
}

// Both tests run once for each document, with names ending in /0 for 1.1 and /1 for 1.2.
INSTANTIATE_TEST_SUITE_P(DevInf, DevInfDocuments,
                         testing::Values(Document{"devinf11.xml", 2}, Document{"devinf12.xml", 4}));

// One device, read from the 1.2 document, is written under three codes, so any difference in the
// output comes from the code and not from the data.
TEST(DevInf, VersionsDecideWhatIsWritten)
{
    const auto read = readDevInf(dataFile("devinf12.xml"));
    for (std::int16_t code : {1, 2, 4}) {
        const CProtocolMode version(code);
        read->device.Write(false, &read->reader, &version);
        CByteStream out;
        read->device.GetOutput(out);
        const QByteArray text = out.bytes();
        EXPECT_EQ(text.contains("<UTC/>"), code != 1) << code;
        // Under code 2 the capabilities held by the stores are left out; they are not moved to
        // where 1.1 would have them.
        EXPECT_EQ(text.contains("<CTCap>"), code == 4) << code;
        EXPECT_EQ(text.contains("<FilterCap>"), code == 4) << code;
        EXPECT_EQ(text.contains("<SupportHierarchicalSync/>"), code == 4) << code;
        // VerDTD stays 1.2 under each code: it is the value that was read, not one derived from
        // the mode.
        EXPECT_TRUE(text.startsWith("<DevInf xmlns=\"syncml:devinf\"><VerDTD>1.2</VerDTD>"));
    }
    const CProtocolMode devInf12(4);
    // This reader has read text, so it is switched by hand to the state that a reader of WBXML is
    // already in.
    read->reader.SetWbxml(true);
    read->device.Write(true, &read->reader, &devInf12);
    CByteStream wbxml;
    read->device.GetOutput(wbxml);
    // The length 36 must be given, as the second byte is zero and would end the literal. It is 5
    // bytes of header, 29 of identifier, its zero and the DevInf tag 0x4A. The fifth byte, 0x1E,
    // is 30: the identifier with its zero.
    EXPECT_TRUE(wbxml.bytes().startsWith(
        QByteArray("\x02\x00\x00\x6A\x1E-//SYNCML//DTD DevInf 1.2//EN\x00\x4A", 36)));
}

TEST(DevInf, WritersOfTheParts)
{
    DevInfReader parser;
    const CProtocolMode devInf11(2);
    const CProtocolMode devInf12(4);
    CDataStoreObject store;
    store.SetSourceRef(u"./a"_qs);
    store.SetRxPrefCTType(u"text/x-vcard"_qs);
    store.SetRxPrefVerCT(u"2.1"_qs);
    store.SetTxPrefCTType(u"text/x-vcard"_qs);
    store.SetTxPrefVerCT(u"2.1"_qs);
    // Shared by the writes below. Each replaces what the stream held, as the exact comparisons
    // further down require.
    CByteStream out;
    EXPECT_EQ(store.WriteElement(&out, false, &parser, &devInf11), S_OK);
    // No size was set on the store, yet the element is written, with 6.
    EXPECT_TRUE(out.bytes().contains("<MaxGUIDSize>6</MaxGUIDSize>"));
    EXPECT_FALSE(out.bytes().contains("<DSMem>"));
    store.SetSharedMem(true);
    store.SetMaxMem(10);
    EXPECT_EQ(store.WriteElement(&out, true, &parser, &devInf11), S_OK);
    // DSMem (0x4D) holds an empty SharedMem (0x1B) and MaxMem (0x54) with the inline string "10".
    // The literal is split because \x03 would otherwise take the digits 1 and 0 into its escape;
    // the length 8 keeps the zero inside.
    EXPECT_TRUE(out.bytes().contains(QByteArray("\x4D\x1B\x54\x03"
                                                "10\x00\x01",
                                                8)));
    store.SetSourceRef({});
    // A store without its reference answers S_FALSE, which is a success code: a caller that tests
    // only for failure will not notice.
    EXPECT_EQ(store.WriteElement(&out, false, &parser, &devInf11), S_FALSE);
    EXPECT_FALSE(out.bytes().contains("<SourceRef>"));

    CPropertyObject property;
    property.SetPropName(u"TEL"_qs);
    property.SetMaxSize(50);
    EXPECT_EQ(property.WriteElement(&out, false, &parser, &devInf12), S_OK);
    // Fields that were not set leave no element behind, in contrast to Rx below, where an unset
    // version is written as an empty VerCT.
    EXPECT_EQ(out.bytes(), "<Property><PropName>TEL</PropName><MaxSize>50</MaxSize></Property>");
    CCTCap12Object cap;
    cap.SetCTType(u"text/x-vcard"_qs);
    EXPECT_EQ(cap.WriteElement(&out, false, &parser, &devInf11), E_FAIL);

    CRXTXObject rx(u"Rx"_qs);
    rx.SetCTType(u"text/x-vcard"_qs);
    EXPECT_EQ(rx.WriteElement(&out, false, &parser), S_OK);
    EXPECT_EQ(out.bytes(), "<Rx><CTType>text/x-vcard</CTType><VerCT></VerCT></Rx>");
}

TEST(DevInf, IncompleteDocuments)
{
    const auto noVersion =
        readDevInf("<DevInf><Man>m</Man><DevID>i</DevID><DevTyp>phone</DevTyp></DevInf>");
    EXPECT_EQ(noVersion->result, S_FALSE);
    // The document does have a Man, but without VerDTD its value is not taken over.
    EXPECT_TRUE(noVersion->device.GetMan().isEmpty());

    // Two parts lack what identifies them and fare differently: the store without SourceRef is
    // kept, while the extension without Xnam is dropped and leaves a list that exists but is
    // empty. The missing Man does no harm to the result.
    const auto storeWithoutRef =
        readDevInf("<DevInf><VerDTD>1.1</VerDTD><DevID>i</DevID><DevTyp>phone</DevTyp>"
                   "<DataStore><Rx-Pref><CTType>t</CTType><VerCT>1</VerCT></Rx-Pref></DataStore>"
                   "<Ext><Xval>x</Xval></Ext></DevInf>");
    EXPECT_EQ(storeWithoutRef->result, S_OK);
    ASSERT_NE(storeWithoutRef->device.GetDataStores(), nullptr);
    EXPECT_EQ(storeWithoutRef->device.GetDataStores()->GetSize(), 1);
    ASSERT_NE(storeWithoutRef->device.GetExts(), nullptr);
    EXPECT_EQ(storeWithoutRef->device.GetExts()->GetSize(), 0);
}

// DataStore is never closed. That the test finishes is part of the check; the half-read store is
// not kept, though its SourceRef was complete.
TEST(DevInf, AChildWithoutEndTagEndsTheSearch)
{
    const auto read =
        readDevInf("<DevInf><VerDTD>1.1</VerDTD><DevID>i</DevID><DevTyp>phone</DevTyp>"
                   "<DataStore><SourceRef>a</SourceRef><Ext><Xnam>n</Xnam></Ext></DevInf>");
    // S_OK and S_FALSE both pass, since failing codes are negative.
    EXPECT_GE(read->result, 0);
    ASSERT_NE(read->device.GetDataStores(), nullptr);
    EXPECT_EQ(read->device.GetDataStores()->GetSize(), 0);
}

TEST(DevInf, CdataHoldingItsOwnEndReadsBackWhole)
{
    // Holds the end mark twice, once as its very last characters, where nothing follows the split.
    const QString value = u"a]]>b<c>&]]>"_qs;
    QString wrapped = value;
    WrapCData(wrapped);
    const auto read = readDevInf("<DevInf><VerDTD>1.1</VerDTD><Man>" + wrapped.toUtf8()
                                 + "</Man><DevID>i</DevID><DevTyp>phone</DevTyp></DevInf>");
    EXPECT_EQ(read->device.GetMan(), value);

    CByteStream bytes(QByteArray("x]]>y"));
    WrapCDataBytes(bytes);
    // The mark is cut between "]]" and ">": the first section holds x]] and the second >y, so
    // neither contains a whole mark. A reader must join neighbouring sections to get the value
    // back.
    EXPECT_EQ(bytes.bytes(), "<![CDATA[x]]]]><![CDATA[>y]]>");
    QString empty;
    WrapCData(empty);
    // An empty value stays empty and does not become an empty section.
    EXPECT_TRUE(empty.isEmpty());
}

TEST(DevInf, MarkupInTextValuesIsWrittenAsData)
{
    const auto original = readDevInf("<DevInf><VerDTD>1.2</VerDTD><Man>a &amp; b &lt;c&gt;</Man>"
                                     "<DevID>i</DevID><DevTyp>phone</DevTyp></DevInf>");
    ASSERT_EQ(original->device.GetMan(), u"a & b <c>"_qs);
    const CProtocolMode version(std::int16_t(4));
    ASSERT_GT(original->device.Write(false, &original->reader, &version), 0);
    CByteStream xml;
    ASSERT_EQ(original->device.GetOutput(xml), S_OK);
    const QString file = support::writeFile(u"markup.xml"_qs, xml.bytes());
    const auto lint = support::run(u"xmllint"_qs, {u"--noout"_qs, file});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
    // Checked by reading back and not by exact text, so escapes and CDATA would both pass.
    EXPECT_EQ(readDevInf(xml.bytes())->device.GetMan(), u"a & b <c>"_qs);
}

TEST(DevInf, ElementFrame)
{
    DevInfReader parser;
    CXMLObject nameless;
    // Without a name there is nothing to write: length 0, then S_FALSE. An element that cannot be
    // written gives -1 and E_FAIL instead, as at the end of this test.
    EXPECT_EQ(nameless.Write(false, &parser, nullptr), 0);
    CByteStream out;
    EXPECT_EQ(nameless.GetOutput(out), S_FALSE);

    CXMLObject final;
    final.SetName(u"Final"_qs);
    final.SetType(kXmlEmptyElement);
    // The length of "<Final/>", 8 characters.
    EXPECT_EQ(final.Write(false, &parser, nullptr), 8);
    final.GetOutput(out);
    EXPECT_EQ(out.bytes(), "<Final/>");

    CXMLObject open;
    open.SetName(u"DevInf"_qs);
    open.SetAttributes(u"xmlns='syncml:devinf'"_qs);
    open.SetFlags(1);
    open.Write(false, &parser, nullptr);
    open.GetOutput(out);
    EXPECT_EQ(out.bytes(), "<DevInf xmlns='syncml:devinf'>");
    // The same element in WBXML is its tag alone, 0x4A: neither the attributes nor an end mark
    // appear, and the document header is not part of an element.
    open.Write(true, &parser, nullptr);
    open.GetOutput(out);
    EXPECT_EQ(out.bytes(), "\x4A");

    CXMLObject unknown;
    unknown.SetName(u"NoSuchElement"_qs);
    // WBXML needs a token for each name, and this name has none. Without a parser to ask, the last
    // write fails in the same way.
    EXPECT_EQ(unknown.Write(true, &parser, nullptr), -1);
    EXPECT_EQ(unknown.GetOutput(out), E_FAIL);
    EXPECT_EQ(unknown.Write(true, nullptr, nullptr), -1);
}

} // namespace
