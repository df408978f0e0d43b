/*
 * Checks the contacts model against a virtual phone: what it reads, how it presents rows, columns,
 * icons and tiles, and how it follows changes made on the phone. The fixture puts cards on the
 * phone, selects it in the model and waits on the progress signals, which two spies count from the
 * model's construction. Those counts run on through a test, so a later refresh is awaited as the
 * next number and not from zero. Changes from outside arrive some time after they are made, so the
 * tests poll for them instead of checking at once.
 */
#include "corbane/contacts/contactmanager.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/filter/listroles.h"
#include "phone/contentconnection.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroup.h"
#include "rostik/model/list/contactsmodel.h"
#include "samplephone.h"
#include "support/resources.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using rostiktest::card;
using support::waitUntil;

// An upper limit for addUntilShown(), which returns as soon as the row is there.
constexpr std::chrono::seconds kWatchStarts{20};

class ContactsModel : public testing::Test
{
protected:
    ContactsModel()
    {
        EXPECT_TRUE(support::loadResourceLibrary("Rostik_Kavrel"));
        device.select();
    }
    // The name order is static and so shared by all models in the process; a test that turns it
    // round must not affect the next.
    ~ContactsModel() override { CContactManager::SetNameOrder(true); }

    // Joins the cards into one import that goes to the phone directly, so the model learns of them
    // only by reading or listening.
    void importCards(const QList<QByteArray>& cards) const
    {
        QByteArray all;
        for (const QByteArray& one : cards)
            all += one;
        device.importData("vcf", all);
    }

    // Meant for the model's first read of a phone, which ends twice. After it the spy already
    // holds two ends, so a test that refreshes once more waits for the third.
    void readPhone()
    {
        model.phoneSelected(device.serial());
        ASSERT_TRUE(waitUntil([&] { return ends.size() >= 2 && !model.IsUpdating(); }));
    }

    /// Another process adds a contact, again each second, until the model shows it: the model
    /// starts to listen only a while after its read.
    [[nodiscard]] bool addUntilShown(const QString& first, const QString& last)
    {
        QElapsedTimer sinceImport;
        return waitUntil(
            [&] {
                // The timer is invalid on the first pass, so the first import happens at once;
                // later ones wait until more than a second has passed. The phone may thus end up
                // with several contacts of the same name.
                if (!sinceImport.isValid() || sinceImport.hasExpired(1000)) {
                    importCards({card(first, last, "+1999")});
                    sinceImport.start();
                }
                return rowNamed(first + u' ' + last) >= 0;
            },
            kWatchStarts);
    }

    QString name(int row) const { return model.index(row, 0).data().toString(); }

    // Returns the first match, or -1. With duplicates the later rows are not seen, and the
    // comparison depends on the current name order.
    int rowNamed(const QString& displayName) const
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (name(row) == displayName)
                return row;
        }
        return -1;
    }

    support::VirtualPhone device;
    CContactsModel model{nullptr};
    // The spies take the model's address, so they are declared after it and are gone before it is
    // destroyed.
    QSignalSpy begins{&model, &CContactsModel::progressBegin};
    QSignalSpy ends{&model, &CContactsModel::progressEnd};
};

TEST_F(ContactsModel, ReadsANewPhoneTwiceAndShowsItsContacts)
{
    device.seed(5);
    readPhone();
    // One begin against two ends: the second read of a new phone does not announce its start.
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins[0][1].toString(), "Reading contacts started");
    EXPECT_EQ(ends[0][0].toString(), "All contacts read");
    EXPECT_EQ(ends[1][0].toString(), "All contacts read");
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 17);

    // Columns are addressed by position here, so inserting one moves the expectations; the
    // Japanese test shows such a shift.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole), "Name");
    EXPECT_EQ(model.headerData(6, Qt::Horizontal, Qt::DisplayRole), "Birthday");
    EXPECT_EQ(model.headerData(6, Qt::Horizontal, ColumnTypeRole).toInt(), 2);
    EXPECT_EQ(model.headerData(5, Qt::Horizontal, DefaultColumnRole).toInt(), 1);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal, DefaultColumnRole).toInt(), 0);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, ColumnFlagsRole).toInt(), COLUMN_THUMBNAIL);
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, ColumnFlagsRole).isValid());

    // A refresh while idle reads once, with progress.
    model.phoneSelected(device.serial());
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 3 && !model.IsUpdating(); }));
    // The first selection gave one begin for its two reads, and this refresh adds one more.
    EXPECT_EQ(begins.size(), 2);
}

// The model takes the locale when it is constructed, so the default is restored right after that
// and the checks run under the original one. The extra column goes in at index 1 and moves the
// later ones up by one: what the ordinary model has at 5 and 6 is looked for at 6 and 7.
TEST_F(ContactsModel, AddsThePronunciationColumnInJapanese)
{
    const QLocale original;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const CContactsModel japanese(nullptr);
    QLocale::setDefault(original);
    EXPECT_EQ(japanese.columnCount(), 18);
    EXPECT_EQ(japanese.headerData(1, Qt::Horizontal, Qt::DisplayRole), "Pronunciation");
    EXPECT_EQ(japanese.headerData(7, Qt::Horizontal, ColumnTypeRole).toInt(), 2);
    EXPECT_EQ(japanese.headerData(6, Qt::Horizontal, DefaultColumnRole).toInt(), 1);
    EXPECT_EQ(japanese.headerData(7, Qt::Horizontal, DefaultColumnRole).toInt(), 0);
}

TEST_F(ContactsModel, LearnsWhetherThePhoneTakesPictures)
{
    device.seed(1);
    readPhone();
    EXPECT_TRUE(model.PicturesSupported());
    // The feature is switched off on the phone itself. Selecting the idle phone again reads it
    // once more, and the model's answer must follow what the phone says now, not what it said at
    // first.
    device.set({"feature", "pictures", "off"});
    model.phoneSelected(device.serial());
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 3 && !model.IsUpdating(); }));
    EXPECT_FALSE(model.PicturesSupported());
}

TEST_F(ContactsModel, ShowsPicturesTilesAndNamesInEitherOrder)
{
    importCards({card("Ann", "Lee", "+1555", true), card("Bo", "Kim", "+1666")});
    readPhone();
    const int ann = rowNamed("Ann Lee");
    const int bo = rowNamed("Bo Kim");
    ASSERT_GE(ann, 0);
    ASSERT_GE(bo, 0);

    // The card's last argument gives Ann a picture with a white square. The pixel at 30, 36 is the
    // centre of the 60 by 72 pixmap, so a standard icon in its place would be noticed.
    const QImage picture =
        qvariant_cast<QIcon>(model.index(ann, 0).data(Qt::DecorationRole)).pixmap(60, 72).toImage();
    EXPECT_GT(picture.pixelColor(30, 36).lightness(), 240) << "the picture's white square";
    const QIcon standard = qvariant_cast<QIcon>(model.index(bo, 0).data(Qt::DecorationRole));
    EXPECT_FALSE(standard.isNull());
    // Icons have no useful equality, so both are rendered at the same size and compared as images.
    EXPECT_EQ(standard.pixmap(16).toImage(),
              QIcon(":/{DA479C8F-72DA-407a-BF46-1FD318D8D29F}/Resources/but_contact_16.png")
                  .pixmap(16)
                  .toImage());
    // Only the name column carries the icon; the number beside it has none.
    EXPECT_FALSE(model.index(ann, 1).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(qvariant_cast<QPixmap>(model.index(ann, 0).data(TilePixmapRole)).size(),
              QSize(200, 100));
    EXPECT_EQ(model.index(ann, 1).data().toString(), "+1555");

    // The switch needs no new read: the same row answers with the other order as soon as it is
    // asked again.
    CContactManager::SetNameOrder(false);
    EXPECT_EQ(name(ann), "Lee Ann");
}

// Draws one tile twice and compares the images pixel by pixel, so a layout that settles only after
// the first drawing shows up as a difference.
TEST_F(ContactsModel, TheFirstTileIsDrawnAsTheOthers)
{
    importCards({card("Jörgen", "Lindqvist", "+15552000012")});
    readPhone();
    const auto tile = [&] {
        return qvariant_cast<QPixmap>(model.index(0, 0).data(TilePixmapRole)).toImage();
    };
    // The first shows the whole number too, not one cut to the form's width before its layout.
    const QImage first = tile();
    EXPECT_EQ(first, tile());
}

// The name is written right to left and the number left to right, so an alignment that follows the
// script would push the two lines to opposite sides.
TEST_F(ContactsModel, ATileStartsEveryLineBesideThePictureWhateverTheScriptOfTheName)
{
    importCards({card(u"\u0646\u0648\u0631"_qs, u"\u0633\u0644\u064a\u0645\u0627\u0646"_qs,
                      "+15552000050")});
    readPhone();
    const QImage tile = qvariant_cast<QPixmap>(model.index(0, 0).data(TilePixmapRole)).toImage();
    // The first and last columns right of the picture that hold dark text in rows top to bottom.
    const auto inkColumns = [&](int top, int bottom) {
        // Starts as an impossible range, so a band without dark pixels keeps -1 as its last column
        // and the ASSERT_GE checks below catch it.
        std::pair<int, int> columns{tile.width(), -1};
        for (int y = top; y < bottom; ++y) {
            // Starting at 70 skips the picture, whose dark pixels would otherwise count as text.
            for (int x = 70; x < tile.width(); ++x) {
                if (tile.pixelColor(x, y).lightness() < 100)
                    columns = {std::min(columns.first, x), std::max(columns.second, x)};
            }
        }
        return columns;
    };
    // Rows 10 to 29 hold the name and rows 32 to 49 the number; the gap keeps the lines from being
    // mixed.
    const auto name = inkColumns(10, 30);
    const auto mobile = inkColumns(32, 50);
    ASSERT_GE(name.second, 0);
    ASSERT_GE(mobile.second, 0);
    // A few pixels are allowed, since letters of different shapes do not begin at exactly the same
    // column.
    EXPECT_LE(std::abs(name.first - mobile.first), 3);
    EXPECT_LT(name.second, 180) << "the name is pushed against the frame's far side";
}

TEST_F(ContactsModel, FindsContactsThroughTheFilter)
{
    importCards(
        {card("Ann", "Lee", "+1555"), card("Bo", "Kim", "+1666"), card("Cy", "Annala", "+1777")});
    readPhone();
    CFilterModel filter(nullptr);
    filter.setSourceModel(&model);
    // Matches "Ann Lee" by first name and "Cy Annala" by last name, without regard to case. The
    // digits below match a phone number, so the filter looks beyond the name. The results are
    // awaited, as filtering need not be finished when the call returns.
    filter.setFilterString("ann");
    EXPECT_TRUE(waitUntil([&] { return filter.rowCount() == 2; }));
    filter.setFilterString("1666");
    ASSERT_TRUE(waitUntil([&] { return filter.rowCount() == 1; }));
    // The caller owns the returned contact. The index belongs to the filter, so the lookup has to
    // work through the proxy as well.
    const std::unique_ptr<CContactItem> found(GetContactFromIndex(filter.index(0, 0)));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetFirstName(), "Bo");
}

TEST_F(ContactsModel, FollowsChangesThatOthersMake)
{
    importCards({card("Ann", "Lee", "+1555"), card("Bo", "Kim", "+1666")});
    readPhone();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(addUntilShown("Cy", "Ng"));
    // Taken here and not assumed to be three, because addUntilShown() may have imported its card
    // more than once.
    const int rows = model.rowCount();

    // And one changes a contact.
    const std::unique_ptr<CContactItem> bo(GetContactFromIndex(model.index(rowNamed("Bo Kim"), 0)));
    // The object belongs to the test, not to the model, so the row can change only through what
    // the phone reports after the save.
    bo->SetFirstName("Bob");
    ASSERT_EQ(bo->Save(device.serial()), 0u);
    ASSERT_TRUE(waitUntil([&] { return rowNamed("Bob Kim") >= 0; }));
    EXPECT_FALSE(changed.isEmpty());
    // The renamed contact must replace its row; a second row would mean that it was taken for a
    // new one.
    EXPECT_EQ(model.rowCount(), rows);

    ASSERT_TRUE(bo->Delete(device.serial()));
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() == rows - 1; }));
}

TEST_F(ContactsModel, ShowsAContactsNewPictureOnceItIsReadAgain)
{
    importCards({card("Ann", "Lee", "+1555"), card("Bo", "Kim", "+1666")});
    readPhone();
    const int row = rowNamed("Ann Lee");
    // Asks the model afresh on each call and takes the centre pixel of a 16 by 16 icon, which a
    // one-coloured picture fills.
    const auto shown = [&] {
        const QIcon icon = model.index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    const std::unique_ptr<CContactItem> ann(GetContactFromIndex(model.index(row, 0)));
    // The second colour is the real test: an icon kept from the first round would still be red.
    // Blue gives a red part near 0 and a blue part near 255, so the limit of 200 separates the two
    // with room for small shifts.
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QPixmap picture(40, 40);
        picture.fill(colour);
        ann->SetThumbnail(picture);
        ASSERT_EQ(ann->Save(device.serial()), 0u);
        CUid id = ann->uid();
        EXPECT_EQ(model.UpdateContact(id), nullptr) << "listed already";
        EXPECT_EQ(shown().red() > 200, colour == Qt::red);
        EXPECT_EQ(shown().blue() > 200, colour == Qt::blue);
    }
    // The lambda keeps using the row number found at the start, so the updates must not have moved
    // the contact.
    EXPECT_EQ(rowNamed("Ann Lee"), row);
}

TEST_F(ContactsModel, ListensAgainAfterThePhoneCameBack)
{
    importCards({card("Ann", "Lee", "+1555")});
    readPhone();
    // Proves that the model was listening before the phone goes, so the last check depends on
    // listening being started again.
    ASSERT_TRUE(addUntilShown("Bo", "Kim"));

    device.unplug();
    device.plug();
    device.select();
    // Waiting for any growth from here avoids relying on how many ends the earlier steps produced.
    const qsizetype before = ends.size();
    model.phoneSelected(device.serial()); // the view's refresh when the phone returns
    ASSERT_TRUE(waitUntil([&] { return ends.size() > before && !model.IsUpdating(); }));
    EXPECT_TRUE(addUntilShown("Cy", "Ng"));
}

TEST_F(ContactsModel, DragsContactsAsCardsAndUids)
{
    importCards({card("Ann", "Lee", "+1555"), card("Bo", "Kim", "+1666")});
    readPhone();
    QSignalSpy temporary(&model, &CContactsModel::AddToTempFiles);
    // Three indexes but two rows: the first two are cells of the same contact, which must be
    // dragged once. That gives two files, two signals about temporary files, and a payload of the
    // serial followed by two uids.
    const std::unique_ptr<QMimeData> data(
        model.mimeData({model.index(0, 0), model.index(0, 1), model.index(1, 0)}));
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(temporary.size(), 2);
    const QStringList payload = QString::fromLatin1(data->data(kContactsMimeType)).split(',');
    const QStringList uids = rostiktest::contactUids(device);
    ASSERT_EQ(payload.size(), 3);
    EXPECT_EQ(payload[0], device.serial());
    EXPECT_TRUE(uids.contains(payload[1]) && uids.contains(payload[2]));

    CContactItem read;
    EXPECT_TRUE(read.LoadVCardFile(data->urls()[0].toLocalFile()));
    EXPECT_FALSE(read.GetFirstName().isEmpty());

    // An empty selection gives an object without formats, not a null pointer.
    const std::unique_ptr<QMimeData> none(model.mimeData({}));
    EXPECT_TRUE(none->formats().isEmpty());
}

TEST_F(ContactsModel, ShowsTheMembersOfAGroup)
{
    device.seed(4);
    readPhone();
    rostik::CContactGroup group("Family");
    const std::unique_ptr<CContactItem> first(GetContactFromIndex(model.index(2, 0)));
    group.AddMember(std::make_unique<CUid>(first->uid()), {});
    // A uid that no contact on the phone has. The group still shows a row for it, but that row has
    // no data.
    const std::uint8_t unknown[] = {9, 9};
    group.AddMember(std::make_unique<CUid>(2, unknown), {});

    // The end signal is checked right after the call, with no wait, since showing a group needs no
    // read from the phone.
    model.SetGroup(&group);
    EXPECT_EQ(ends.last()[0].toString(), "ContactsGroupsRead");
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(name(0), first->GetDisplayName());
    EXPECT_FALSE(model.index(1, 0).data().isValid());
    // Removes the member from the group object itself, not just the row from the view.
    model.RemoveGroupRow(0);
    EXPECT_EQ(group.GetMemberCount(), 1);
    // Null brings back the four contacts already read. The group is a local that dies before the
    // model, so it is also detached here.
    model.SetGroup(nullptr);
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(ContactsModel, HearsOnlyTheReadOfTheLatestPhone)
{
    device.seed(20);
    // Slowness keeps the first read running while the other phone is selected. The sizes, 20
    // against 3, tell whose contacts ended up in the model.
    device.fault({"slow", "20"});
    model.phoneSelected(device.serial());
    model.phoneSelected(device.serial()); // ignored while that phone is read
    support::VirtualPhone other;
    other.seed(3);
    model.phoneSelected(other.serial());
    ASSERT_TRUE(waitUntil([&] { return ends.size() >= 2 && !model.IsUpdating(); }));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.PhoneSerial(), other.serial());

    // The first read has given up by now, and nothing it said has changed the rows.
    device.clearFaults();
    support::processPendingEvents();
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(ContactsModel, ForgetsTheContactsWhenThePhoneGoes)
{
    device.seed(2);
    readPhone();
    // An empty serial stands for no phone. The rows go at once, and the end signal still comes, so
    // listeners waiting for it are released.
    model.phoneSelected({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(ends.last()[0].toString(), "All contacts read");
}

TEST_F(ContactsModel, ReportsABusyPhone)
{
    device.seed(2);
    device.fault({"busy"});
    model.phoneSelected(device.serial());
    // Waits for at least one end instead of two, as a failed read need not be repeated like a good
    // one.
    ASSERT_TRUE(waitUntil([&] { return !ends.isEmpty() && !model.IsUpdating(); }));
    EXPECT_EQ(ends.last()[0].toString(), "Reading contacts failed");
    EXPECT_EQ(model.rowCount(), 0);

    device.clearFaults();
    model.phoneSelected(device.serial());
    // The count includes the end signals from the failure, as the spy is not cleared in between.
    // The model must recover by selecting the same phone again.
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 3 && !model.IsUpdating(); }));
    EXPECT_EQ(model.rowCount(), 2);
}

} // namespace
