// The property size that a SyncML 1.1 phone declares for a content type, read from its flat
// capabilities in text XML and in WBXML, for the size limit of the store of that type.

#include "sync/duzezudaruzi/server/session/declaredsize.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncml/parser/smlparser.h"

#include "syncmodel/devinf/smldeviceobject.h"
#include "syncmodel/xml/streamhandler.h"

#include "support/wbxml.h"

#include <gtest/gtest.h>

namespace {

using namespace duzezudaruzi;

/// A phone's 1.1 description whose one CTCap holds the content types given.
QByteArray description(const QByteArray& contentTypes)
{
    return "<?xml version=\"1.0\"?>\n<DevInf xmlns=\"syncml:devinf\"><VerDTD>1.1</VerDTD>"
           "<DevID>IMEI:350000000000017</DevID><DevTyp>phone</DevTyp><DataStore><SourceRef>"
           "./Contacts</SourceRef><Rx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT>"
           "</Rx-Pref><Tx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT></Tx-Pref>"
           "<SyncCap><SyncType>1</SyncType></SyncCap></DataStore><CTCap>"
           + contentTypes + "</CTCap></DevInf>";
}

/// The size declared for the data type, read as the server reads the phone's device information.
std::optional<DeclaredPropertySize> declaredSize(const QByteArray& contentTypes,
                                                 std::uint16_t dataType, bool wbxml)
{
    const QByteArray xml = description(contentTypes);
    syncmodel::CStreamHandler stream(syncmodel::CByteStream(wbxml ? support::wbxmlOf(xml) : xml));
    syncml::CSMLParser parser(&stream);
    parser.SetWbxml(wbxml);
    parser.SetCodePage(syncml::kDevInfPage);
    parser.ParseStream(false, false, true);
    parser.GetTokens().PairTags({}, true);
    syncmodel::CSMLDeviceObject device;
    EXPECT_GE(device.ParseDevInf(&parser.GetTokens(), &stream), 0);
    return ReadDeclaredPropertySize(device, dataType);
}

const QByteArray kCard = "<CTType>text/x-vcard</CTType><VerCT>2.1</VerCT>"
                         "<PropName>N</PropName><DataType>chr</DataType><Size>0</Size>"
                         "<PropName>TEL</PropName><DataType>chr</DataType><Size>30</Size>"
                         "<PropName>NOTE</PropName><DataType>chr</DataType><Size>200</Size>";

TEST(DeclaredPropertySize, TheSizePropertyOrElseTheFirstSizeAboveZeroFillsTheSlotOfTheType)
{
    struct Case
    {
        const char* what;
        QByteArray contentTypes;
        std::uint16_t dataType;
        std::optional<PropertySizeSlot> slot;
        std::int32_t size = 0;
    };
    const Case cases[] = {
        {"a card's first size above 0", kCard, _CONTACT_DT_, kVCardPropertySize, 30},
        {"a property named Size first, even of 0",
         "<CTType>text/x-vcard</CTType><PropName>Size</PropName><Size>0</Size>"
         "<PropName>TEL</PropName><Size>30</Size>",
         _CONTACT_DT_, kVCardPropertySize, 0},
        {"a property named Size after others",
         "<CTType>text/plain</CTType><PropName>BODY</PropName><Size>80</Size>"
         "<PropName>Size</PropName><Size>120</Size>",
         _PLAIN_JOTTER_DT_, kNotePropertySize, 120},
        {"a content type in capitals",
         "<CTType>TEXT/VNOTE</CTType><PropName>BODY</PropName>"
         "<Size>500</Size>",
         _VNOTE_JOTTER_DT_, kNotePropertySize, 500},
        {"the last matching content type",
         kCard + "<CTType>text/x-vcard</CTType><PropName>N</PropName><Size>40</Size>", _CONTACT_DT_,
         kVCardPropertySize, 40},
        {"a calendar, under the type of its data type",
         kCard + "<CTType>text/x-vcalendar</CTType><PropName>SUMMARY</PropName><Size>64</Size>",
         kAgendaAndTodo, kCalendarPropertySize, 64},
        {"another content type's sizes", kCard, _PLAIN_JOTTER_DT_, std::nullopt},
        {"no size above 0", "<CTType>text/plain</CTType><PropName>BODY</PropName><Size>0</Size>",
         _PLAIN_JOTTER_DT_, std::nullopt},
        {"bookmarks, which have no slot",
         "<CTType>text/x-vbookmark</CTType><PropName>URL</PropName><Size>255</Size>", _BKM_DT_,
         std::nullopt},
    };
    for (const bool wbxml : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (wbxml ? " in WBXML" : " in XML"));
            const auto declared = declaredSize(test.contentTypes, test.dataType, wbxml);
            ASSERT_EQ(declared.has_value(), test.slot.has_value());
            if (!declared)
                continue;
            EXPECT_EQ(declared->slot, *test.slot);
            EXPECT_EQ(declared->size, test.size);
        }
    }
}

} // namespace
