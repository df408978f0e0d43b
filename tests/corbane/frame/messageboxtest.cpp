/*
 * Drives the message, busy and progress dialogs as a user would and checks their results and
 * layout. The calls that open a modal dialog block until it closes, so the steps to take inside it
 * are handed to whenModal beforehand and run while the dialog is up. The value returned by the
 * blocking call is then checked outside. Dialogs that need no answer are just shown and measured.
 */
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/dialogs/commonprogressdialog.h"
#include "corbane/dialogs/messagehelpers.h"
#include "support/modal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Box = CCommonMessageBox;

TEST(MessageBox, HelpLeavesItOpenAndEscapeReportsTheCheckBox)
{
    support::whenModal<Box>([](Box& box) {
        EXPECT_EQ(box.focusWidget(), box.button(Box::No));
        EXPECT_EQ(box.findChild<QLabel*>("checkLabel")->text(), "Do not remind me again.");
        EXPECT_LT(box.button(Box::Help)->x(), box.button(Box::Yes)->x());
        EXPECT_LT(box.button(Box::Yes)->x(), box.button(Box::No)->x());

        // Help is the one button here that does not end the dialog, so the same box can still take
        // the Escape key.
        box.button(Box::Help)->click();
        EXPECT_TRUE(box.isVisible());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    // CheckBox adds the check box and CheckBoxChecked ticks it at the start. In the result the
    // tick is a bit beside the button: Escape stands for No, and the untouched tick is added to
    // it.
    const auto buttons = Box::Yes | Box::No | Box::Help | Box::CheckBox | Box::CheckBoxChecked;
    EXPECT_EQ(Box::question(nullptr, "Title", "Delete?", buttons, Box::No),
              int(Box::No | Box::CheckBoxChecked));
}

TEST(MessageBox, EscapeStandsForTheMostHarmlessButton)
{
    // Cancel goes before Close, and Close before No. Ok is never assumed from Escape, so a box
    // with nothing but Ok reports NoButton.
    const std::pair<Box::StandardButtons, Box::StandardButton> cases[] = {
        {Box::No | Box::Close | Box::Cancel, Box::Cancel},
        {Box::No | Box::Close, Box::Close},
        {Box::Ok | Box::CheckBox, Box::NoButton},
    };
    for (const auto& [buttons, expected] : cases) {
        support::whenModal<Box>([](Box& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        EXPECT_EQ(Box::warning(nullptr, "Title", "Text", buttons), expected);
    }
}

TEST(MessageBox, GrowsWithItsTextWhichIsNeverMarkup)
{
    QWidget parent;
    parent.setGeometry(100, 100, 600, 500);
    // The tags have to appear as typed: a text that may come from elsewhere must not change how
    // the box looks. Forty words need several lines, and the box takes them in height while its
    // width stays at 364.
    Box box(Box::Warning, "Title", QString("<b>word</b> ").repeated(40), Box::Ok, &parent);
    box.show();

    const auto* label = box.findChild<QLabel*>("textLabel");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_EQ(box.width(), 364);
    EXPECT_EQ(box.geometry().center(), parent.geometry().center());

    EXPECT_EQ(box.standardButton(box.button(Box::Ok)), Box::Ok);
    // A button that the box does not have is reported with false.
    EXPECT_FALSE(box.setButtonToolTip("Tip", Box::Cancel));
}

TEST(MessageBox, TheQuestionHelperIsTrueOnlyForYes)
{
    for (const auto pressed : {Box::Yes, Box::No}) {
        support::whenModal<Box>([pressed](Box& box) {
            // No title is passed, yet the box shows one, so the helper supplies its own.
            EXPECT_EQ(box.windowTitle(), "Kavrel Palisade");
            box.button(pressed)->click();
        });
        EXPECT_EQ(showQuestionMessageBox(nullptr, {}, "Sure?"), pressed == Box::Yes);
    }
}

TEST(BusyDialog, IsCentredOnItsParentAndEndsOnlyByItsButton)
{
    QWidget window;
    window.setGeometry(200, 100, 500, 400);
    QWidget view(&window);
    // The view fills only the right 400 of the window's 500 pixels, so its centre lies 50 pixels
    // to the right of the window's. Centring on the window instead of the view would therefore
    // fail.
    view.setGeometry(100, 0, 400, 400);
    window.show();

    CCommonBusyProgressDialog dialog("Reading contacts", "Cancel", true, &view);
    support::whenModal<QDialog>([&](QDialog& box) {
        EXPECT_EQ(box.frameGeometry().topLeft() + box.rect().center(),
                  view.mapToGlobal(view.rect().center()));
        // With the caption buttons hidden, the dialog's own push button is what ends it, and the
        // result is Rejected.
        for (const QToolButton* captionButton : box.findChildren<QToolButton*>())
            EXPECT_FALSE(captionButton->isVisible());
        box.findChild<QPushButton*>()->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST(ProgressDialog, KeepsItsTextClearOfTheCaption)
{
    CCommonProgressDialog dialog("Copying", "Cancel", 0, 10);
    dialog.show();
    const auto* label = dialog.findChild<QLabel*>();
    // The frame draws its caption inside the dialog's margins, so the contents rectangle starts
    // below it. The text must start there or lower and still have the height of one line.
    EXPECT_GE(label->y() + label->contentsRect().top(), dialog.contentsRect().top());
    EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height());
}

} // namespace
