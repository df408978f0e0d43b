/*
 * Drives the contact list view inside a fixture that chains a virtual phone, a contacts model, a
 * filter model and the view, with a stub host widget as the view's parent. Some tests read
 * generated cards from the phone and then look at rows, tiles or drops on a row; others hand mime
 * data and events straight to the view and watch its import signal. Tests that need rows read the
 * phone first, show the host and wait for the filter's row count. Menus and message boxes open
 * inside the call under test, so their answers are arranged before that call.
 */
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filter/filtermodel.h"
#include "rostik/model/list/contactlisthost.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/list/contactsmodel.h"
#include "samplephone.h"
#include "styleapi/corvix.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/resources.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using support::waitUntil;

/// Stands where the plug-in object stands: the list's parent, which it asks.
class Host : public QWidget, public CContactListHost
{
public:
    bool pictureWriteSupported() const override { return picturesSupported; }
    // Looks at the first URL alone and compares case-sensitively, so "/a.vcf" passes and "/a.VCF"
    // does not. hasUrls() stands first because first() must not be called on an empty list.
    bool canAcceptMimeData(const QMimeData& data) override
    {
        return data.hasUrls() && data.urls().first().toLocalFile().endsWith(".vcf");
    }
    bool setContactPicture(const QModelIndex&, const QPixmap& picture) override
    {
        pictures.append(picture);
        return true;
    }

    // Tests clear this to see how the view treats picture drops when the phone cannot store
    // pictures.
    bool picturesSupported = true;
    // Pictures in the form the view hands over, after its scaling; the length tells how many drops
    // got through.
    QList<QPixmap> pictures;
};

class ContactList : public testing::Test
{
protected:
    // The checks here are EXPECT, since the ASSERT macros return from the function and cannot
    // stand in a constructor.
    ContactList()
    {
        EXPECT_TRUE(support::loadResourceLibrary("Rostik_Kavrel"));
        EXPECT_TRUE(QApplication::setStyle(corvix::kStyleKey));
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
        filter.setSourceModel(&model);
        list->setModel(&filter);
        list->ConnectionStatusChanged(true);
        host.resize(720, 420);
    }
    // The style belongs to the whole application, so it is put back for the tests that run later
    // in the same process.
    ~ContactList() override { QApplication::setStyle("Fusion"); }

    // Builds the cards from a fixed list of twelve first names, which repeats for larger counts.
    // Index 4 gives "Maximiliana Bartholomew" with the number +15550004, and indexes 2, 5, 8 and
    // 11 pass false as the last argument, so the list mixes both kinds of card.
    void readPhone(int count)
    {
        QByteArray cards;
        const QStringList first = {"Ann", "Bo",  "Cy",    "Dana", "Maximiliana Bartholomew",
                                   "Fay", "Gus", "Hilja", "Ivo",  "Jana",
                                   "Kai", "Lumi"};
        for (int index = 0; index < count; ++index) {
            cards += rostiktest::card(first[index % first.size()], "Saltmere",
                                      u"+1555%1"_qs.arg(index, 4, 10, QChar(u'0')), index % 3 != 2);
        }
        device.importData("vcf", cards);
        device.select();
        // The spy exists before the phone is selected, so no end signal is missed. Two ends are
        // awaited because a phone that is new to the model is read twice; stopping at the first
        // would let the second read run into the test.
        QSignalSpy ends(&model, &CContactsModel::progressEnd);
        model.phoneSelected(device.serial());
        ASSERT_TRUE(waitUntil([&] { return ends.size() >= 2 && !model.IsUpdating(); }));
    }

    // The caller owns the result. The paths need not exist, as they are only turned into URLs.
    static QMimeData* files(const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }

    support::VirtualPhone device;
    Host host;
    // Owned by the host through the Qt parent. Members are destroyed in reverse order, so the
    // filter and the model go before the host deletes the view.
    CContactListView* list = new CContactListView(&host);
    CContactsModel model{nullptr};
    CFilterModel filter{nullptr};
};

TEST_F(ContactList, ShowsDetailsAndTilesWithPictures)
{
    readPhone(12);
    list->ReadSettings("test", CCommonListView::AllParts);
    host.show();
    ASSERT_TRUE(waitUntil([&] { return filter.rowCount() == 12; }));
    support::screenshot(host, "rostik-list-details");

    list->setTilesMode(true);
    list->SetThumbnailSize({200, 100});
    list->onThumbnailView();
    support::screenshot(host, "rostik-list-tiles");
    EXPECT_EQ(qvariant_cast<QPixmap>(filter.index(0, 0).data(TilePixmapRole)).size(),
              QSize(200, 100));
}

// The contacts dragged from the list itself carry a .vcf URL that the host would accept, so the
// refusal must come from their own mime type. The stub host turns down the picture names, so their
// acceptance rests on picture support alone, and a .vcf file still passes when that is off.
TEST_F(ContactList, RefusesItsOwnContactsAndAsksAboutOthers)
{
    QMimeData own;
    own.setData(kContactsMimeType, "1,ab");
    own.setUrls({QUrl::fromLocalFile("/x.vcf")});
    EXPECT_FALSE(list->isValidDrop(own));

    const std::unique_ptr<QMimeData> picture(files({"/a.gif", "/b.PNG"}));
    EXPECT_TRUE(list->isValidDrop(*picture));
    host.picturesSupported = false;
    EXPECT_FALSE(list->isValidDrop(*std::unique_ptr<QMimeData>(files({"/a.jpg"}))));
    EXPECT_TRUE(list->isValidDrop(*std::unique_ptr<QMimeData>(files({"/a.vcf"}))));
}

// Calls the filter directly for a widget other than the list. True means the drop was consumed; of
// the two paths just the .VCF one is imported, whatever the case of its ending, and an unrelated
// event returns false so that it goes on to the widget.
TEST_F(ContactList, TakesOnlyContactFilesDroppedOnTheHost)
{
    QSignalSpy imports(list, &CContactListView::ImportContacts);
    QWidget other;
    other.installEventFilter(list);
    const std::unique_ptr<QMimeData> data(files({"/in/one.VCF", "/in/two.doc"}));
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(list->eventFilter(&other, &drop));
    ASSERT_EQ(imports.size(), 1);
    EXPECT_EQ(imports[0][0].value<QList<QString>>(), QList<QString>({"/in/one.VCF"}));

    QEvent other_event(QEvent::MouseButtonPress);
    EXPECT_FALSE(list->eventFilter(&other, &other_event));
}

TEST_F(ContactList, GivesADroppedPictureToTheContactUnderIt)
{
    readPhone(3);
    host.show();
    ASSERT_TRUE(waitUntil([&] { return filter.rowCount() == 3; }));
    QAbstractItemView* details = list->detailViewWidget();
    // visualRect() answers in viewport coordinates, and the drop position is given in the same
    // ones.
    const QPoint onFirst = details->visualRect(filter.index(0, 0)).center();

    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The empty file serves to obtain a path, which image.save() then fills with a real PNG.
    const QString good = support::writeFile("drop/picture.png", {});
    ASSERT_TRUE(image.save(good));
    const std::unique_ptr<QMimeData> picture(files({good}));
    QDropEvent drop(onFirst, Qt::CopyAction, picture.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(list->handleDrop(&drop));
    ASSERT_EQ(host.pictures.size(), 1);
    // 400 by 300 is scaled down by five, which keeps the 4:3 shape.
    EXPECT_EQ(host.pictures[0].size(), QSize(80, 60));

    // Five pixels above the viewport's lower edge lies below the three rows, so no contact is
    // under the drop.
    QDropEvent beside(QPoint(5, details->viewport()->height() - 5), Qt::CopyAction, picture.get(),
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(list->handleDrop(&beside));

    // The name ends like a picture but the content cannot be decoded, so the view must find the
    // failure when it loads the file.
    const std::unique_ptr<QMimeData> broken(files({support::writeFile("drop/broken.jpg", "no")}));
    QString warning;
    // Arranged before the drop, because the box opens inside handleDrop() and has to be answered
    // there.
    support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
        warning = box.windowTitle();
        box.done(CCommonMessageBox::Ok);
    });
    QDropEvent bad(onFirst, Qt::CopyAction, broken.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(list->handleDrop(&bad));
    EXPECT_EQ(warning, "Contacts");
    EXPECT_EQ(host.pictures.size(), 1);
}

TEST_F(ContactList, ARightButtonDropAsksFirst)
{
    QSignalSpy imports(list, &CContactListView::ImportContacts);
    const std::unique_ptr<QMimeData> data(files({"/in/one.vcf", "/in/two.csv"}));
    // Both rounds share one spy, so the single import at the end shows that cancelling emitted
    // nothing.
    for (const char* choice : {"&Cancel", "&Copy"}) {
        // handleDrop() stays in the menu's own event loop until a choice is made. The timer fires
        // inside that loop, when the menu is already the active popup.
        QTimer::singleShot(0, [choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* action : menu->actions()) {
                if (action->text() == choice)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::RightButton, Qt::NoModifier);
        list->handleDrop(&drop);
    }
    ASSERT_EQ(imports.size(), 1);
    // Here the .csv file goes along with the .vcf one, unlike in the drop on the host.
    EXPECT_EQ(imports[0][0].value<QList<QString>>().size(), 2);
}

TEST_F(ContactList, TheSearchFieldOffersNoControlCharacters)
{
    CContactsLineEdit search;
    search.show();
    QStringList entries;
    // Queued before the event is sent, as the open menu keeps sendEvent() from returning. Closing
    // the menu at the end of the handler lets the test go on, with the entries collected.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            // Hidden actions are left out, so the list holds what a user would see, with "-" for a
            // separator.
            if (action->isVisible())
                entries.append(action->isSeparator() ? u"-"_qs : action->text());
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {2, 2}, search.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&search, &event);
    ASSERT_FALSE(entries.isEmpty());
    // Taking entries away from the end of the menu must not leave a separator hanging there.
    EXPECT_NE(entries.last(), "-");
    EXPECT_FALSE(entries.join(' ').contains("control character"));
}

} // namespace
