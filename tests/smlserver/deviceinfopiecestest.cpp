// Device information that a phone sends in pieces, as a large object, joins into its description
// once the last piece has come, in text XML and in WBXML as an independent encoder writes it.

#include "sync/duzezudaruzi/server/session/deviceinfopieces.h"

#include "syncml/objects/itemobject.h"

#include "syncmodel/devinf/smldeviceobject.h"

#include "support/wbxml.h"

#include <gtest/gtest.h>

namespace {

using duzezudaruzi::CDeviceInfoPieces;

const QByteArray kDeviceInfo =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE DevInf PUBLIC \"-//SYNCML//DTD DevInf 1.2//EN\" "
    "\"http://www.openmobilealliance.org/tech/DTD/OMA-SyncML-DevInfo-DTD-1.2.dtd\">\n"
    "<DevInf xmlns=\"syncml:devinf\"><VerDTD>1.2</VerDTD><DevID>IMEI:350000000000009</DevID>"
    "<DevTyp>phone</DevTyp><SupportLargeObjs/><DataStore><SourceRef>./Contacts</SourceRef>"
    "<Rx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT></Rx-Pref><Tx-Pref><CTType>"
    "text/x-vcard</CTType><VerCT>2.1</VerCT></Tx-Pref><CTCap><CTType>text/x-vcard</CTType>"
    "<VerCT>2.1</VerCT><Property><PropName>N</PropName></Property><Property><PropName>TEL"
    "</PropName></Property></CTCap><SyncCap><SyncType>1</SyncType><SyncType>2</SyncType>"
    "</SyncCap></DataStore></DevInf>";

/// An Item that carries one piece; the first announces the whole size.
std::unique_ptr<syncml::CSMLItemObject> piece(const QByteArray& bytes, qsizetype wholeSize,
                                              bool more)
{
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetSourceLocURI(u"./devinf12"_qs);
    if (wholeSize > 0) {
        item->CreateMeta();
        item->GetMeta()->SetSize(QString::number(wholeSize));
    }
    item->SetData(syncmodel::CByteStream(bytes));
    item->SetMoreData(more);
    return item;
}

TEST(DeviceInfoPieces, ThreePiecesJoinIntoThePhonesDescriptionInEitherEncoding)
{
    for (const bool wbxml : {false, true}) {
        SCOPED_TRACE(wbxml ? "WBXML" : "XML");
        const QByteArray document = wbxml ? support::wbxmlOf(kDeviceInfo) : kDeviceInfo;
        ASSERT_FALSE(document.isEmpty());
        const qsizetype third = document.size() / 3;
        CDeviceInfoPieces pieces;
        auto first = piece(document.left(third), document.size(), true);
        auto second = piece(document.mid(third, third), 0, true);
        auto last = piece(document.mid(2 * third), 0, false);
        EXPECT_EQ(pieces.Take(u"Put"_qs, *first, nullptr, wbxml), CDeviceInfoPieces::kPieceKept);
        EXPECT_TRUE(pieces.IsPiece(*last)) << "pieces wait for their last";
        EXPECT_EQ(pieces.Take(u"Put"_qs, *second, nullptr, wbxml), CDeviceInfoPieces::kPieceKept);
        EXPECT_EQ(pieces.Take(u"Put"_qs, *last, nullptr, wbxml), std::nullopt);
        EXPECT_FALSE(pieces.IsPending());
        ASSERT_TRUE(last->GetDevInf());
        EXPECT_EQ(last->GetDevInf()->GetDevID(), u"IMEI:350000000000009"_qs);
        ASSERT_TRUE(last->GetDevInf()->GetDataStores());
        EXPECT_EQ(last->GetDevInf()->GetDataStores()->GetSize(), 1);
        EXPECT_TRUE(last->GetData().IsEmpty());
    }
}

TEST(DeviceInfoPieces, AnotherCommandAmongThePiecesRefusesThem)
{
    CDeviceInfoPieces pieces;
    auto first = piece(kDeviceInfo.left(100), kDeviceInfo.size(), true);
    auto other = piece(kDeviceInfo.mid(100), 0, false);
    EXPECT_EQ(pieces.Take(u"Put"_qs, *first, nullptr, false), CDeviceInfoPieces::kPieceKept);
    EXPECT_EQ(pieces.Take(u"Results"_qs, *other, nullptr, false), CDeviceInfoPieces::kSizeMismatch);
    EXPECT_FALSE(pieces.IsPending());
    EXPECT_FALSE(other->GetDevInf());
}

} // namespace
