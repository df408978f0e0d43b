/*
 * Checks the titles, placement and dragging of the dialog frame, then the animations of the busy
 * and PC-phone dialogs. The animations are stepped by calling doAnimation directly, so their
 * results do not depend on elapsed time. Mouse moves that need an exact screen position and a held
 * button are built by hand and sent to the dialog; the other input goes through QTest.
 */
#include "harvane/base/util.h"
#include "harvane/dialogs/busy/busybar.h"
#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/dialogs/pcphone/pcphonedialog.h"
#include "harvane/mainwindow/captionbutton.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

void press(QWidget* target, Qt::MouseButton button, QPoint at)
{
    QTest::mousePress(target, button, {}, at);
}

} // namespace

TEST(DialogFrame, NamesTheProductInTheWindowTitleWhileTheCaptionMayChange)
{
    QellDialogBase dialog(nullptr);
    // The expected text is built from the same function, so an empty manufacturer could match on
    // both sides; the next check rules that out.
    const QString product = u"["_qs + QellUtil::uiManufacturer() + u" Harvane]"_qs;
    EXPECT_FALSE(QellUtil::uiManufacturer().isEmpty());
    EXPECT_EQ(dialog.appLabel->text(), product);
    EXPECT_EQ(dialog.windowTitle(), product);

    dialog.setTitle(u"Sending..."_qs);
    EXPECT_EQ(dialog.appLabel->text(), u"Sending..."_qs);
    EXPECT_EQ(dialog.windowTitle(), product);

    EXPECT_EQ(dialog.objectName(), u"QellDialogBaseClass"_qs);
    EXPECT_EQ(dialog.contentFrame->objectName(), u"contentFrame"_qs);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog.buttonClose->accessibleName(), dialog.buttonClose->toolTip());
}

TEST(DialogFrame, ShowsCentredOverItsOwnerUntilGivenAPlace)
{
    QWidget owner(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // The owner's centre is (599, 399), as QRect rounds down. A dialog of 200 by 100 has the same
    // centre when it stands at (500, 350).
    owner.setGeometry(300, 200, 600, 400);
    owner.show();
    auto* dialog = new QellDialogBase(&owner);
    dialog->resize(200, 100);
    dialog->show();
    // The toolkit's own centring would put it 10 pixels left of and 40 above the centre.
    EXPECT_EQ(dialog->geometry().center(), owner.geometry().center());

    // A move made while the dialog is hidden counts as giving it a place, so the next show must
    // not centre it again.
    dialog->hide();
    dialog->move(20, 30);
    dialog->show();
    EXPECT_EQ(dialog->pos(), QPoint(20, 30));
}

TEST(DialogFrame, DragsOnlyByTheCaptionWithTheLeftButton)
{
    QellDialogBase dialog(nullptr);
    dialog.resize(300, 200);
    dialog.move(100, 100);
    dialog.show();
    const QPoint onCaption = dialog.topFrame->geometry().center();
    const QPoint inContent = dialog.contentFrame->geometry().center();

    press(&dialog, Qt::RightButton, onCaption);
    QTest::mouseMove(&dialog, onCaption + QPoint(30, 10));
    QTest::mouseRelease(&dialog, Qt::RightButton, {}, onCaption + QPoint(30, 10));
    EXPECT_EQ(dialog.pos(), QPoint(100, 100));

    press(&dialog, Qt::LeftButton, inContent);
    QTest::mouseMove(&dialog, inContent + QPoint(30, 10));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, inContent + QPoint(30, 10));
    EXPECT_EQ(dialog.pos(), QPoint(100, 100));

    const QPoint start = dialog.pos();
    press(&dialog, Qt::LeftButton, onCaption);
    // The position inside the dialog stays at the pressed point and only the screen position
    // shifts, so the drag has to follow the screen position: from (100, 100) the dialog goes to
    // (125, 93).
    QMouseEvent move(QEvent::MouseMove, QPointF(onCaption),
                     QPointF(dialog.mapToGlobal(onCaption) + QPoint(25, -7)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&dialog, &move);
    EXPECT_EQ(dialog.pos(), start + QPoint(25, -7));

    // A release of another button leaves the drag going.
    QTest::mouseRelease(&dialog, Qt::RightButton, {}, onCaption);
    QMouseEvent further(QEvent::MouseMove, QPointF(onCaption),
                        QPointF(dialog.mapToGlobal(onCaption) + QPoint(5, 5)), Qt::NoButton,
                        Qt::LeftButton, {});
    // Read after the event is built and before it is sent. Had the right button's release ended
    // the drag, the dialog would stay at this position.
    const QPoint before = dialog.pos();
    QApplication::sendEvent(&dialog, &further);
    EXPECT_NE(dialog.pos(), before);
}

TEST(BusyDialog, GrowsTheDotsOfEveryEllipsisAndCancelsAsAccepted)
{
    QellBusyBar busy(nullptr);
    busy.setActionText(u"Installing... and more..."_qs);
    EXPECT_EQ(busy.actionLabel->text(), u"Installing and more"_qs);
    EXPECT_TRUE(busy.infoLabel->isHidden());

    // The first step shows no dots, the same text as before it; the next three add one dot at each
    // place, and the fifth starts again without any.
    const QStringList expected{u"Installing and more"_qs, u"Installing. and more."_qs,
                               u"Installing.. and more.."_qs, u"Installing... and more..."_qs,
                               u"Installing and more"_qs};
    for (const QString& text : expected) {
        busy.doAnimation();
        EXPECT_EQ(busy.actionLabel->text(), text);
    }

    busy.setInfoText(u"Accept all possible installation requests on your device."_qs);
    // isHidden tells whether the label itself was hidden. isVisible would be false here in either
    // case, as the dialog has not been shown yet.
    EXPECT_FALSE(busy.infoLabel->isHidden());

    QSignalSpy cancelled(&busy, &QellBusyBar::Sig_CancelClicked);
    // The click is queued beforehand because exec blocks; it is delivered inside the dialog's own
    // loop. The result is Accepted even for a cancel, so it is the signal that reports the
    // cancelling.
    QTimer::singleShot(0, busy.buttonClose, &QPushButton::click);
    EXPECT_EQ(busy.exec(), QDialog::Accepted);
    EXPECT_EQ(cancelled.count(), 1);
}

TEST(PCPhoneDialog, RunsElevenFramesWithoutButtons)
{
    QellPCPhoneDialog dialog(nullptr);
    EXPECT_EQ(dialog.appLabel->text(), u"..."_qs);
    dialog.show();
    EXPECT_FALSE(dialog.buttonClose->isVisible());

    QStringList phases;
    // Twelve steps for eleven phases: the first step shows phase 0, the eleventh phase 10, and the
    // twelfth proves the return to 0.
    for (int tick = 0; tick < 12; ++tick) {
        dialog.doAnimation();
        phases.append(dialog.animationLabel->property("animationPhase").toString());
    }
    EXPECT_EQ(phases.join(u' '), u"0 1 2 3 4 5 6 7 8 9 10 0"_qs);

    dialog.setText(u"Sending text..."_qs);
    EXPECT_EQ(dialog.operationLabel->text(), u"Sending text..."_qs);
}
