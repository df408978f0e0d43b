/*
 * Tests the message layout functions on their own with a made-up text measure, then the message
 * box around them: its button mask, the ways to close it, elided words, links and the Return key.
 * Tests that need a running dialog queue their input with a zero timer and then call exec, so that
 * the input arrives inside the modal loop. Afterwards they compare the result of exec with
 * clickedButton, which tells the ways of closing apart more finely.
 */
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/messagebox/messagetext.h"
#include "harvane/mainwindow/captionbutton.h"
#include "support/actions.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

/// Ten pixels a character; elision keeps whole characters and adds one.
const TextMeasure tenPerCharacter{
    [](const QString& word) { return int(word.size()) * 10; },
    [](const QString& word, int width) { return word.left(width / 10 - 1) + u"\u2026"_qs; }};

// One way to close the box: the button, the code left in clickedButton and the result of exec. The
// button is a pointer to member, so that one table serves the new box made for each row.
struct Closing
{
    QPushButton* QellMessageBox::*button;
    int code;
    int result;
};

// Runs the box and clicks the target once its loop is going. The target is also the timer's
// context, so the click is dropped if the target is destroyed first.
int execClicking(QellMessageBox& box, QWidget* target)
{
    QTimer::singleShot(0, target, [target] { QTest::mouseClick(target, Qt::LeftButton); });
    return box.exec();
}

} // namespace

TEST(MessageText, WidensTheBoxToTheWidestWordOrElidesItEverywhere)
{
    const QString word30(30, u'w');
    // The word measures 300. Against a width of 200 the box must grow to 340, the word plus 40;
    // against 300, as in the next check, it just fits and the answer is -1.
    EXPECT_EQ(layoutMessage(u"a "_qs + word30 + u" b"_qs, tenPerCharacter, 200, 500).width, 340);
    EXPECT_EQ(layoutMessage(u"a "_qs + word30, tenPerCharacter, 300, 500).width, -1);

    const QString word47(47, u'x');
    const MessageLayout elided =
        layoutMessage(word47 + u" and\t"_qs + word47, tenPerCharacter, 365, 500);
    // Each long word measures 470, and with the 40 added it would pass the limit of 500. It is
    // therefore cut to 460: 45 characters and the ellipsis make 46 times 10. The space and the tab
    // between the words are kept.
    EXPECT_EQ(elided.width, 500);
    const QString shortened = QString(45, u'x') + u"\u2026"_qs;
    EXPECT_EQ(elided.text, shortened + u" and\t"_qs + shortened);
}

TEST(MessageText, NeverMeasuresOrElidesInsideALink)
{
    // The address has 109 characters, so it would measure 1090 and force eliding if it were
    // counted. Only the words a reader sees may be measured.
    const QString address = u"https://www.example.com/"_qs + QString(80, u'p') + u".html"_qs;
    const QString text = u"Read the <a href=\""_qs + address + u"\">Kavrel Privacy Policy</a>."_qs;
    const MessageLayout layout = layoutMessage(text, tenPerCharacter, 365, 500);
    EXPECT_EQ(layout.width, -1);
    EXPECT_TRUE(layout.text.contains(u"href=\""_qs + address + u"\">"_qs));
    EXPECT_EQ(visibleWords(layout.text), QStringList({u"Read"_qs, u"the"_qs, u"Kavrel"_qs,
                                                      u"Privacy"_qs, u"Policy"_qs, u"."_qs}));

    // A text without a link keeps its quotes and brackets as they are.
    EXPECT_EQ(separateLinkMarkup(u"say \"<b>\""_qs), u"say \"<b>\""_qs);
    // A space is put after each tag, which is why the full stop behind the link above counts as a
    // word of its own.
    EXPECT_EQ(separateLinkMarkup(u"<a href=\"x\">y</a>z"_qs), u"<a href=\"x\"> y</a> z"_qs);
}

TEST(MessageBox, EachButtonClosesWithItsCodeAndResult)
{
    const Closing closings[] = {
        {&QellMessageBox::buttonAccept, QellMessageBox::ButtonOK, QDialog::Accepted},
        {&QellMessageBox::buttonCancel, QellMessageBox::ButtonCancel, QDialog::Rejected},
        {&QellMessageBox::buttonYes, QellMessageBox::ButtonYes, QDialog::Accepted},
        {&QellMessageBox::buttonNo, QellMessageBox::ButtonNo, QDialog::Rejected},
        {&QellMessageBox::buttonYesToAll, QellMessageBox::ButtonYesToAll, QDialog::Accepted},
        {&QellMessageBox::buttonNoToAll, QellMessageBox::ButtonNoToAll, QDialog::Rejected},
    };
    for (const Closing& closing : closings) {
        QellMessageBox box(nullptr);
        // The six low bits are set, so the six buttons are on display and the one of each row can
        // be clicked.
        box.setButtons(0x3f);
        EXPECT_EQ(execClicking(box, box.*closing.button), closing.result) << closing.code;
        EXPECT_EQ(box.clickedButton, closing.code);
    }
}

TEST(MessageBox, TheCaptionEscapeAndThePhoneCancelWithoutAButton)
{
    QellMessageBox byCaption(nullptr);
    EXPECT_EQ(execClicking(byCaption, byCaption.buttonClose), QDialog::Rejected);
    EXPECT_EQ(byCaption.clickedButton, 0);

    // Escape and the caption button leave clickedButton at 0, while the phone's disconnection
    // further down leaves ButtonCancel. All three give Rejected, so only the code tells them
    // apart.
    QellMessageBox byEscape(nullptr);
    QTimer::singleShot(0, &byEscape, [&] { QTest::keyClick(&byEscape, Qt::Key_Escape); });
    EXPECT_EQ(byEscape.exec(), QDialog::Rejected);
    EXPECT_EQ(byEscape.clickedButton, 0);

    QellMessageBox byPhone(nullptr);
    byPhone.setPhoneSerial(u"356000000000001"_qs);
    QTimer::singleShot(0, &byPhone, [&] {
        // Another phone's serial comes first and must leave the box open; only the serial given to
        // setPhoneSerial closes it.
        byPhone.dophoneDisconnected(u"356000000000002"_qs);
        EXPECT_TRUE(byPhone.isVisible());
        byPhone.dophoneDisconnected(u"356000000000001"_qs);
    });
    EXPECT_EQ(byPhone.exec(), QDialog::Rejected);
    EXPECT_EQ(byPhone.clickedButton, QellMessageBox::ButtonCancel);
}

TEST(MessageBox, ShowsExactlyTheButtonsOfTheMask)
{
    QellMessageBox box(nullptr);
    box.show();
    EXPECT_TRUE(box.buttonAccept->isVisible());
    EXPECT_FALSE(box.checkBox->isVisible());
    // A new mask replaces the earlier one and does not add to it: the accept button shown at the
    // start has to disappear.
    box.setButtons(QellMessageBox::ButtonYes | QellMessageBox::ButtonNoToAll);
    EXPECT_TRUE(box.buttonYes->isVisible());
    EXPECT_TRUE(box.buttonNoToAll->isVisible());
    EXPECT_FALSE(box.buttonAccept->isVisible());
    box.setButtons(0);
    for (QPushButton* button : {box.buttonYes, box.buttonNo, box.buttonAccept, box.buttonCancel,
                                box.buttonYesToAll, box.buttonNoToAll})
        EXPECT_FALSE(button->isVisible());

    box.setCheckBoxText(u"Do not ask again"_qs);
    EXPECT_TRUE(box.checkBox->isVisible());
    box.setAcceptToolTip(u"Install."_qs);
    EXPECT_EQ(box.buttonAccept->accessibleName(), u"Install."_qs);
}

TEST(MessageBox, ElidesAWordTooWideInEveryPlaceAndBreaksLines)
{
    QellMessageBox box(nullptr);
    QFont font = box.label->font();
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    QString word = u"M"_qs;
    // The word is grown by measuring, so the test holds for whatever font is installed. From 470
    // on, the word plus the 40 around it no longer fits into 500.
    while (metrics.horizontalAdvance(word) < 470)
        word += u'M';

    box.setText(word + u"\nthen "_qs + word);
    EXPECT_EQ(box.width(), 500);
    const QStringList lines = box.label->text().split(u"<br>"_qs);
    ASSERT_EQ(lines.size(), 2);
    const QString elided = lines[0];
    EXPECT_LE(metrics.horizontalAdvance(elided), 460);
    EXPECT_TRUE(elided.endsWith(u"\u2026"_qs));
    // The second line must hold the same shortened word as the first, with the short word before
    // it untouched.
    EXPECT_EQ(lines[1], u"then "_qs + elided);
}

TEST(MessageBox, OpensOnlyWebLinksAndStaysOpen)
{
    QellMessageBox box(nullptr);
    box.setText(
        u"<a href=\"https://example.com/privacy\">policy</a> <a href=\"file:///bin/sh\">x</a>"_qs);
    box.show();
    // The signals are emitted directly in place of clicks on the label. The file link goes first,
    // so a box that opened it would leave two records and fail the count below.
    emit box.label->linkActivated(u"file:///bin/sh"_qs);
    emit box.label->linkActivated(u"https://example.com/privacy"_qs);
    EXPECT_TRUE(box.isVisible());
    const QList<QJsonObject> opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][u"target"_qs].toString(), u"https://example.com/privacy"_qs);
}

TEST(MessageBox, ReturnAnswersWithTheFirstButtonOfTheRow)
{
    struct Question
    {
        int buttons;
        int answer;
    };
    // The rows show which button comes first: OK before Cancel, Yes before No and the buttons for
    // all, and No before Cancel.
    const Question questions[] = {
        {QellMessageBox::ButtonOK, QellMessageBox::ButtonOK},
        {QellMessageBox::ButtonOK | QellMessageBox::ButtonCancel, QellMessageBox::ButtonOK},
        {QellMessageBox::ButtonYes | QellMessageBox::ButtonNo, QellMessageBox::ButtonYes},
        {QellMessageBox::ButtonYes | QellMessageBox::ButtonNo | QellMessageBox::ButtonYesToAll
             | QellMessageBox::ButtonNoToAll,
         QellMessageBox::ButtonYes},
        {QellMessageBox::ButtonNo | QellMessageBox::ButtonCancel, QellMessageBox::ButtonNo},
    };
    for (const Question& question : questions) {
        QellMessageBox box(nullptr);
        box.setButtons(question.buttons);
        QTimer::singleShot(0, &box, [&] {
            // No widget may have the focus, for instance when the platform has not activated the
            // window; the key then goes to the box itself.
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : &box, Qt::Key_Return);
        });
        box.exec();
        EXPECT_EQ(box.clickedButton, question.answer) << question.buttons;
    }
}
