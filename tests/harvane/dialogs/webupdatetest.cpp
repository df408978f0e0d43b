#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/webupdate/rolllabel.h"
#include "harvane/dialogs/webupdate/webupdatedialog.h"
#include "harvane/dialogs/webupdate/webupdateitem.h"
#include "harvane/dialogs/webupdate/webupdatelist.h"
#include "harvane/mainwindow/captionbutton.h"
#include "support/actions.h"
#include "support/modal.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

/// A dialog with two offers, shown, the first checked, and its download started.
struct DownloadingDialog
{
    DownloadingDialog()
    {
        dialog.addItem(u"Lyrrin v. 2.1"_qs, u"Fixes:\n- First\n- Second"_qs, {}, {}, 12);
        dialog.addItem(u"Brolla v. 1.0"_qs, u"New"_qs, {}, {}, 1.5);
        QTimer::singleShot(0, &dialog, [this] {
            dialog.uiButtons.buttonUpdate->click();
            dialog.increaseMaxByteCount(100);
            dialog.increaseMaxByteCount(50);
            dialog.increaseCurrentProgress(60);
        });
    }

    QellWebUpdateDialog dialog{nullptr};
    QSignalSpy updates{&dialog, &QellWebUpdateDialog::updateClicked};
    QSignalSpy cancels{&dialog, &QellWebUpdateDialog::cancelClicked};
};

void answerConfirmation(bool confirm)
{
    support::whenModal<QellMessageBox>([confirm](QellMessageBox& box) {
        (confirm ? box.buttonAccept : box.buttonCancel)->click();
    });
}

} // namespace

TEST(WebUpdateList, ShowsEachOfferWithItsBulletsSizeAndOneCheckedAtATime)
{
    QellWebUpdateDialog dialog(nullptr);
    dialog.addItem(u"A"_qs, u"Fixes:\n- First\n- Second"_qs, {}, {}, 12);
    dialog.addItem(u"B"_qs, u"\n- Only"_qs, {}, {}, 0);
    dialog.addItem(u"C"_qs, {}, {}, {}, 1234567);
    const QList<QellWebUpdateItem*>& items = dialog.ui.itemsList->items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->sizeLabel->text(), u"12 MB"_qs);
    EXPECT_EQ(items[1]->sizeLabel->text(), u"0 MB"_qs);
    EXPECT_EQ(items[2]->sizeLabel->text(), u"1.23457e+06 MB"_qs);

    const QString first = items[0]->descriptionLabel->text();
    EXPECT_TRUE(first.startsWith(u"<dl style=\"margin-left: 3em;\"/>Fixes:<dt>"_qs))
        << first.toStdString();
    EXPECT_LT(first.indexOf(u">First<"_qs), first.indexOf(u">Second<"_qs));
    EXPECT_EQ(first.count(u":/green_square.png"_qs), 2);
    EXPECT_TRUE(
        items[1]->descriptionLabel->text().startsWith(u"<dl style=\"margin-left: 3em;\"/><dt>"_qs));
    EXPECT_TRUE(items[2]->descriptionLabel->isHidden());
    EXPECT_TRUE(items[2]->learnMoreLabel->isHidden());
    EXPECT_TRUE(items[2]->iconLabel->isHidden());

    EXPECT_TRUE(dialog.selectedIndexes().isEmpty());
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.selectedIndexes(), QList<int>{0});
        EXPECT_TRUE(dialog.uiButtons.buttonUpdate->isEnabled());
        QTest::mouseClick(items[2]->labelRadio, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(dialog.selectedIndexes(), QList<int>{2});
        QTest::mouseClick(items[2]->labelRadio, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(dialog.selectedIndexes(), QList<int>{2});

        dialog.ui.itemsList->setItemsSelectable(false);
        QTest::mouseClick(items[1]->labelRadio, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(dialog.selectedIndexes(), QList<int>{2});
        dialog.reject();
    });
    dialog.exec();
}

TEST(WebUpdateDialog, FollowsTheBytesAndClosesASecondAfterTheLastInstall)
{
    DownloadingDialog fixture;
    QellWebUpdateDialog& dialog = fixture.dialog;
    QElapsedTimer sinceInstall;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(fixture.updates.count(), 1);
        EXPECT_EQ(dialog.selectedIndexes(), QList<int>{0});
        EXPECT_EQ(dialog.ui.progressBar->maximum(), 150);
        EXPECT_NE(dialog.uiButtons.buttonCancel->toolTip(), u"Close the dialog"_qs);
        dialog.increaseCurrentProgress(90);
        EXPECT_EQ(dialog.ui.progressBar->value(), 150);
        EXPECT_EQ(dialog.uiButtons.buttonCancel->toolTip(), u"Close the dialog"_qs);
        sinceInstall.start();
        dialog.installDone();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_GE(sinceInstall.elapsed(), 1000);
    EXPECT_EQ(fixture.cancels.count(), 0);
    EXPECT_TRUE(dialog.ui.itemsList->items.isEmpty());
}

TEST(WebUpdateDialog, AConfirmedCancelStopsTheDownloadOnceAndCloses)
{
    DownloadingDialog fixture;
    QTimer::singleShot(0, &fixture.dialog, [&] {
        answerConfirmation(true);
        fixture.dialog.uiButtons.buttonCancel->click();
    });
    EXPECT_EQ(fixture.dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(fixture.cancels.count(), 1);
}

TEST(WebUpdateDialog, ADeclinedCancelLeavesTheDownloadAndNoLongerClosesByItself)
{
    DownloadingDialog fixture;
    QellWebUpdateDialog& dialog = fixture.dialog;
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        answerConfirmation(false);
        dialog.uiButtons.buttonCancel->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.increaseCurrentProgress(90);
        dialog.installDone();
        QTimer::singleShot(1300, &dialog, [&] {
            stillOpen = dialog.isVisible();
            dialog.uiButtons.buttonCancel->click();
        });
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(fixture.cancels.count(), 0);
}

TEST(WebUpdateItem, OpensOnlyAWebLearnMoreLink)
{
    QellWebUpdateItem item(nullptr);
    item.setLearnMoreLink(u"https://example.com/lyrrin?a=1&b=2"_qs);
    EXPECT_FALSE(item.learnMoreLabel->isHidden());
    EXPECT_TRUE(item.learnMoreLabel->text().contains(u"a=1&amp;b=2"_qs));
    emit item.learnMoreLabel->linkActivated(u"file:///usr/bin/xterm"_qs);
    emit item.learnMoreLabel->linkActivated(u"https://example.com/lyrrin"_qs);
    const QList<QJsonObject> opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][u"target"_qs].toString(), u"https://example.com/lyrrin"_qs);
}

TEST(RollLabel, TurnsInTwelveStepsOfThirtyDegrees)
{
    CRollLabel label(nullptr);
    QMetaObject::invokeMethod(&label, "timeout");
    for (int tick = 1; tick < 11; ++tick)
        QMetaObject::invokeMethod(&label, "timeout");
    EXPECT_EQ(label.angle, 330);
    QMetaObject::invokeMethod(&label, "timeout");
    EXPECT_EQ(label.angle, 0);
}

TEST(WebUpdateDialog, ShowsAnOffersDetailsAsTheServerWroteThem)
{
    QellWebUpdateDialog dialog(nullptr);
    dialog.addItem(u"Lyrrin v. 2.1"_qs, u"Faster <b>start</b>"_qs, {}, {}, 12);
    QStandardItemModel offers(1, 1);
    QString shown;
    support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
        shown = box.label->text();
        box.buttonAccept->click();
    });
    QMetaObject::invokeMethod(&dialog, "linkPressed", Q_ARG(QModelIndex, offers.index(0, 0)));
    EXPECT_EQ(shown, u"Faster &lt;b&gt;start&lt;/b&gt;"_qs);
}
