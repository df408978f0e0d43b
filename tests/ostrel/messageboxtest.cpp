/*
 * Drives the common message box and the one with the caller's skins through real dialogs, and
 * checks answers, button order, layout, icons, wrapping, threads and place on the screen. Tests of
 * looks take a dialog from CreateDialog, show it and measure it while the box is in scope. Tests
 * of answers call Show, which blocks, so the callback that presses a button is handed to
 * support::whenModal beforehand. Buttons are found by control id. The layout direction and the
 * caller's skins and text colour are static state, shared by every box made after they are set.
 */
#include "skinfixture.h"

#include "ostrel/controls/buttonskin.h"
#include "ostrel/controls/staticskins.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/dialogs/messagebox.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/skin/skinmessages.h"

#include "support/modal.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace ostrel;

enum class Press { Mouse, Enter, Escape, CloseButton };

// One way to end a box and the answer it should give. A button of 0 with Enter leaves the focus
// alone, so the default button answers. Escape and CloseButton ignore the id.
struct ButtonCase
{
    std::uint32_t type;
    int button; ///< The id pressed with the mouse, or focused for Enter.
    Press press;
    int expected;
};

// Hidden buttons count as absent, so this finds nothing until the dialog has been shown. It
// returns null when the id is missing.
QWidget* buttonOf(QWidget& dialog, int id)
{
    for (auto* widget : dialog.findChildren<QAbstractButton*>())
        if (int(controlId(widget)) == id && widget->isVisible())
            return widget;
    return nullptr;
}

// Reads the order from the screen: pairs of x and id are sorted by x, so Yes at 20 and No at 90
// give Yes, No. The order in which the ids are tried has no effect.
QList<int> visibleButtons(QWidget& dialog)
{
    QList<std::pair<int, int>> placed;
    for (const int id : {IDOK, IDCANCEL, IDYES, IDNO})
        if (QWidget* button = buttonOf(dialog, id))
            placed.append({button->x(), id});
    std::sort(placed.begin(), placed.end());
    QList<int> ids;
    for (const auto& [x, id] : placed)
        ids.append(id);
    return ids;
}

// Performs the input only and does not look at the expected answer. The mouse case needs a button
// that is visible.
void press(QWidget& dialog, const ButtonCase& pressed)
{
    switch (pressed.press) {
    case Press::Mouse:
        QTest::mouseClick(buttonOf(dialog, pressed.button), Qt::LeftButton);
        break;
    case Press::Enter:
        if (pressed.button)
            buttonOf(dialog, pressed.button)->setFocus();
        // The key goes to the dialog itself and not to the focused button, so the dialog has to
        // work out which button it means.
        QTest::keyClick(&dialog, Qt::Key_Return);
        break;
    case Press::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case Press::CloseButton:
        dialog.close();
        break;
    }
}

/// The height of the skinned frame's band that holds a box's buttons.
constexpr int kBottomBand = 49;

using MessageBox = ostreltest::SkinTest;

TEST_F(MessageBox, EveryButtonSetAnswersWithThePressedButton)
{
    // Escape and closing answer IDCANCEL even where the set has no Cancel button, as with MB_OK
    // and MB_YESNO. Asking for a second default button in a set of one still gives that one, and
    // the first button of MB_RETRYCANCEL answers with IDYES.
    const std::vector<ButtonCase> cases{
        {MB_OK, IDOK, Press::Mouse, IDOK},
        {MB_OK, 0, Press::Enter, IDOK},
        {MB_OK, 0, Press::Escape, IDCANCEL},
        {MB_OK, 0, Press::CloseButton, IDCANCEL},
        {MB_OKCANCEL, IDCANCEL, Press::Mouse, IDCANCEL},
        {MB_OKCANCEL, 0, Press::Enter, IDOK},
        {MB_OKCANCEL, 0, Press::Escape, IDCANCEL},
        {MB_YESNOCANCEL, IDNO, Press::Mouse, IDNO},
        {MB_YESNOCANCEL, 0, Press::Enter, IDYES},
        {MB_YESNOCANCEL, IDCANCEL, Press::Enter, IDCANCEL},
        {MB_YESNOCANCEL, 0, Press::Escape, IDCANCEL},
        {MB_YESNO, IDYES, Press::Mouse, IDYES},
        {MB_YESNO, IDNO, Press::Enter, IDNO},
        {MB_YESNO, 0, Press::Escape, IDCANCEL},
        // The caller's default button: a question that confirms a deletion makes No the default.
        {MB_YESNO | MB_DEFBUTTON2, 0, Press::Enter, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, 0, Press::Enter, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, 0, Press::Enter, IDCANCEL},
        {MB_OK | MB_DEFBUTTON2, 0, Press::Enter, IDOK},
        {MB_CANCELONLY, IDCANCEL, Press::Mouse, IDCANCEL},
        {MB_CANCELONLY, 0, Press::Enter, IDCANCEL},
        {MB_RETRYCANCEL, IDYES, Press::Mouse, IDYES},
        {MB_RETRYCANCEL, 0, Press::Escape, IDCANCEL},
    };
    for (const ButtonCase& pressed : cases) {
        // Registered before Show, which does not return until the box is answered. Capturing by
        // reference is enough because the callback runs inside that call.
        support::whenModal([&](QDialog& dialog) { press(dialog, pressed); });
        EXPECT_EQ(
            CZeltCommonMessageBox::Show(nullptr, u"Save the changes?"_qs, u"Sync"_qs, pressed.type),
            pressed.expected)
            << "type " << pressed.type << ", button " << pressed.button;
    }
}

TEST_F(MessageBox, ShowsTheButtonsOfItsSetInTheirOrder)
{
    // The common box has no set of its own for MB_ABORTRETRYIGNORE and shows all four buttons,
    // which is why the margins are not checked for it below.
    const std::vector<std::pair<std::uint32_t, QList<int>>> sets{
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_CANCELONLY, {IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDOK, IDCANCEL, IDYES, IDNO}},
    };
    for (const auto& [type, shown] : sets) {
        CZeltCommonMessageBox box(u"Delete the entry?"_qs, u"Contacts"_qs, type | MB_ICONQUESTION);
        QDialog* dialog = box.CreateDialog(nullptr);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        EXPECT_EQ(visibleButtons(*dialog), shown) << "type " << type;
        if (type == MB_YESNOCANCEL) {
            support::screenshot(*dialog, u"message-box-yes-no-cancel"_qs);
            // The buttons show only their icons, so No and Cancel must be told apart by them.
            EXPECT_NE(buttonOf(*dialog, IDNO)->grab().toImage(),
                      buttonOf(*dialog, IDCANCEL)->grab().toImage());
        }
        const QRect last = buttonOf(*dialog, shown.last())->geometry();
        if (type != MB_ABORTRETRYIGNORE) {
            // right() is the last pixel inside, hence the extra 1: in a dialog 300 wide, a button
            // ending at 279 leaves 20 free pixels.
            EXPECT_EQ(dialog->width() - 1 - last.right(), 20);
            // The row sits in the middle of the frame's bottom band, clear of the window's edge.
            const int above = last.top() - (dialog->height() - kBottomBand);
            // In the band of 49 a button 29 high leaves 10 above and 10 below. One 28 high leaves
            // 21 to share, so a difference of 1 is allowed.
            const int below = dialog->height() - 1 - last.bottom();
            EXPECT_GE(above, 0) << "type " << type;
            EXPECT_LE(std::abs(above - below), 1) << "type " << type;
        }
        dialog->hide();
    }
}

TEST_F(MessageBox, ARightToLeftBoxIsLaidOutFromTheRight)
{
    // The direction belongs to the library and not to a box, so it is set before the box is built.
    CZeltLib::m_dwLayout = 1;
    CZeltCommonMessageBox box(u"Delete the entry?"_qs, u"Contacts"_qs, MB_YESNO | MB_ICONQUESTION);
    QDialog* dialog = box.CreateDialog(nullptr);
    dialog->show();
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    QWidget* yes = buttonOf(*dialog, IDYES);
    QWidget* no = buttonOf(*dialog, IDNO);
    ASSERT_TRUE(yes && no);
    EXPECT_GT(yes->x(), no->x());
    // The margin of 20 that the last button keeps on the right in a left-to-right box is now on
    // the left.
    EXPECT_EQ(no->x(), 20);
    const auto labels = dialog->findChildren<QLabel*>();
    const auto text = std::find_if(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text() == u"Delete the entry?"_qs;
    });
    ASSERT_NE(text, labels.end());
    // The text begins at the left edge, whereas a left-to-right box with an icon starts it at 74
    // or beyond.
    EXPECT_EQ((*text)->x(), 0);
    support::screenshot(*dialog, u"message-box-right-to-left"_qs);
}

TEST_F(MessageBox, ARightToLeftBoxShowsItsButtonsSignsAsTheyStand)
{
    // A check mark mirrored reads as a chevron.
    const auto yesButton = [](std::uint32_t layout) {
        CZeltLib::SetLayout(layout);
        CZeltCommonMessageBox box(u"Delete the entry?"_qs, u"Contacts"_qs, MB_YESNO);
        QDialog* dialog = box.CreateDialog(nullptr);
        dialog->show();
        QWidget* yes = buttonOf(*dialog, IDYES);
        // A focus mark could differ between the two pictures and hide what is compared, which is
        // the sign alone.
        yes->clearFocus();
        const QImage face = yes->grab().toImage();
        dialog->hide();
        return face;
    };
    const QImage leftToRight = yesButton(0);
    // Two null images compare equal, so an empty grab would let the next check pass for nothing.
    ASSERT_FALSE(leftToRight.isNull());
    EXPECT_EQ(yesButton(1), leftToRight);
}

TEST_F(MessageBox, EveryIconKindShowsTheOneMessageSignAndAnyOtherKindNone)
{
    // The sign stands below the caption, whose band is veiled while the window is not active.
    const QRect iconArea(21, 21 + CZeltWindowBackgroundCtrl::kCaptionHeight, 32, 32);
    // Builds a new box for each kind and returns only the icon's area, as an image that outlives
    // the box.
    const auto iconOf = [&](std::uint32_t kind) {
        CZeltCommonMessageBox box(u"The phone has gone."_qs, u"Glimmet"_qs, MB_OK | kind);
        QDialog* dialog = box.CreateDialog(nullptr);
        dialog->show();
        if (kind == MB_ICONERROR)
            support::screenshot(*dialog, u"message-box-error"_qs);
        return dialog->grab(iconArea).toImage();
    };
    const QImage sign = iconOf(MB_ICONERROR);
    for (const std::uint32_t kind : {MB_ICONWARNING, MB_ICONQUESTION, MB_ICONINFORMATION})
        EXPECT_EQ(iconOf(kind), sign) << "kind " << kind;
    // Shows that the area really holds a sign. Without this, equal blank pictures would satisfy
    // the loop above.
    EXPECT_NE(iconOf(0), sign);
    // 0x50 is none of the icon kinds used here, and it must look the same as asking for no icon.
    EXPECT_EQ(iconOf(0x50), iconOf(0));
}

TEST_F(MessageBox, ALongTextWrapsAtHalfTheScreen)
{
    const QString text = QString(u"The phone's calendar could not be read. "_qs).repeated(12);
    CZeltCommonMessageBox box(text, u"Sync"_qs, MB_OK | MB_ICONEXCLAMATION);
    QDialog* dialog = box.CreateDialog(nullptr);
    dialog->show();
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    const auto labels = dialog->findChildren<QLabel*>();
    const auto message = std::find_if(labels.begin(), labels.end(),
                                      [&](QLabel* label) { return label->text() == text; });
    ASSERT_NE(message, labels.end());
    // On a screen 1280 wide the half is 640, and the limit is 640 - 63 + 32 + 84 + 1 = 694.
    EXPECT_LE(dialog->width(), half - 63 + 32 + 84 + 1);
    // Taller than three lines of its own font, so the label has really wrapped.
    EXPECT_GT((*message)->height(), 3 * (*message)->fontMetrics().height());
    EXPECT_GE((*message)->x(), 32 + 42);
    support::screenshot(*dialog, u"message-box-long"_qs);

    CZeltCommonMessageBox shortBox(u"Done."_qs, u"A caption much longer than the text"_qs, MB_OK);
    QDialog* narrow = shortBox.CreateDialog(nullptr);
    narrow->show();
    EXPECT_GT(narrow->width(), narrow->fontMetrics().horizontalAdvance(u"Done."_qs) + 63);
    support::screenshot(*narrow, u"message-box-short"_qs);
}

TEST_F(MessageBox, RunsOnTheGuiThreadForAWorkerAndNested)
{
    int inner = 0;
    // Answers the worker's box from inside that box's own modal loop. The callback for the inner
    // box is registered here, just before the nested Show, so it cannot be spent on the outer one.
    support::whenModal([&](QDialog& outer) {
        // A second box, shown while the first is open, with skins of its own.
        support::whenModal([](QDialog& dialog) {
            // The last value is the expected answer, which press does not read. The answer is
            // checked through inner.
            press(dialog, {MB_YESNO, IDNO, Press::Mouse, 0});
        });
        inner = CZeltCommonMessageBox::Show(&outer, u"Really?"_qs, u"Sync"_qs, MB_YESNO);
        // Show was called on the worker, yet the dialog has to live on the GUI thread, where
        // widgets belong.
        EXPECT_EQ(outer.thread(), qApp->thread());
        press(outer, {MB_OKCANCEL, IDOK, Press::Mouse, 0});
    });
    // Written by the worker and polled here, hence atomic. 0 can mean no answer yet because none
    // of the button ids is 0.
    std::atomic<int> answer = 0;
    std::thread worker([&] {
        answer = CZeltCommonMessageBox::Show(nullptr, u"The sync has ended."_qs, u"Sync"_qs,
                                             MB_OKCANCEL | MB_ICONINFORMATION);
    });
    // Waiting this way keeps the GUI thread handling events. Joining at once would block the very
    // thread that has to run the worker's box.
    EXPECT_TRUE(support::waitUntil([&] { return answer != 0; }));
    worker.join();
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(inner, IDNO);
}

TEST_F(MessageBox, TheCallersBoxIsTheSystemsUntilBothSkinsAreGiven)
{
    // No skins have been given yet, so the box that opens is a QMessageBox and its own No button
    // is clicked.
    support::whenModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.text(), u"Replace the file?"_qs);
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(CZeltMessageBox::Show(nullptr, u"Replace the file?"_qs, u"Copy"_qs, MB_YESNO), IDNO);

    CZeltButtonSkin buttons;
    buttons.Load();
    CZeltStaticBitmapSkin background;
    CZeltStaticBitmapSkinDef definition;
    definition.m_nBitmapId = 35000;
    background.SetSkinDef(definition);
    CZeltLib::m_hInstRes = Ostrel_GetCommonZRG();
    background.Load();
    CZeltMessageBox::SetButtonSkin(&buttons);
    CZeltMessageBox::SetBackgroundSkin(&background);
    CZeltButtonSkin second;
    CZeltMessageBox::SetButtonSkin(&second);

    // White on the caller's dark background.
    CZeltMessageBox::SetTextColor(0xFFFFFF);
    CZeltMessageBox box(u"Replace the file?"_qs, u"Copy"_qs, MB_CANCELONLY);
    QDialog* dialog = box.CreateDialog(nullptr);
    dialog->show();
    // With the caller's skins MB_CANCELONLY shows all four buttons, while the common box shows
    // only Cancel. The outer parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(visibleButtons(*dialog), (QList<int>{IDOK, IDCANCEL, IDYES, IDNO}));
    EXPECT_EQ(box.Captions()[0], u"OK"_qs);
    support::screenshot(*dialog, u"message-box-caller-skins"_qs);
    dialog->hide();
    // The colour is static too, so it is put back before the next box is made.
    CZeltMessageBox::SetTextColor(0);

    // A set of its own lies centred under the text, 10 pixels above the bottom.
    CZeltMessageBox yesNo(u"Replace the file?"_qs, u"Copy"_qs, MB_YESNO);
    QDialog* centred = yesNo.CreateDialog(nullptr);
    centred->show();
    ASSERT_EQ(visibleButtons(*centred), (QList<int>{IDYES, IDNO}));
    const QRect yes = buttonOf(*centred, IDYES)->geometry();
    const QRect no = buttonOf(*centred, IDNO)->geometry();
    // Counts the free pixels between the two: if Yes ends at 99, No starts at 105.
    EXPECT_EQ(no.left() - yes.right() - 1, 5);
    // The left and right margins may differ by 1, since an odd remainder cannot be halved.
    EXPECT_LE(std::abs(yes.left() - (centred->width() - 1 - no.right())), 1);
    EXPECT_EQ(centred->height() - 1 - yes.bottom(), 10);
    support::screenshot(*centred, u"message-box-caller-skins-yes-no"_qs);
    centred->hide();

    // Both skins are set by now, so Show opens a plain QDialog and no longer a QMessageBox. Each
    // Show needs a callback of its own.
    support::whenModal([](QDialog& shown) { QTest::keyClick(&shown, Qt::Key_Return); });
    EXPECT_EQ(CZeltMessageBox::Show(nullptr, u"Replace the file?"_qs, u"Copy"_qs,
                                    MB_YESNO | MB_ICONQUESTION),
              IDYES);
    support::whenModal(
        [](QDialog& shown) { QTest::mouseClick(buttonOf(shown, IDNO), Qt::LeftButton); });
    EXPECT_EQ(CZeltMessageBox::Show(nullptr, u"Replace the file?"_qs, u"Copy"_qs, MB_YESNO), IDNO);
}

} // namespace

namespace {

/// Where the box that `open` shows lies on the screen once the window manager has placed it.
QRect placedBy(const std::function<void()>& open)
{
    // Filled in by the callback while the box is open. It stays a null rectangle if the callback
    // never runs.
    QRect placed;
    support::whenModal([&](QDialog& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The window manager may still move the window after it is first exposed, so its place is
        // read after a pause.
        QTest::qWait(300);
        placed = dialog.frameGeometry();
        // Ends the box. Otherwise open() would go on blocking and nothing would be returned.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    open();
    return placed;
}

using MessageBoxPlacement = ostreltest::SkinTest;

TEST_F(MessageBoxPlacement, ABoxOpensOverItsOwner)
{
    QWidget owner;
    owner.setWindowTitle(u"Owner"_qs);
    owner.setGeometry(900, 500, 500, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QTest::qWait(300);
    // Read after the pause, because the window manager may not have put the owner where
    // setGeometry asked.
    const QPoint centre = owner.frameGeometry().center();

    const QRect common = placedBy([&] {
        CZeltCommonMessageBox::Show(&owner, u"Save the changes?"_qs, u"Sync"_qs, MB_YESNO);
    });
    // The horizontal and vertical distances are added: 2 and 1 pass as 3, while 3 and 2 fail as 5.
    EXPECT_LE((common.center() - centre).manhattanLength(), 4) << common.x() << "," << common.y();
}

TEST_F(MessageBoxPlacement, AClickOnTheScreenReachesTheBoxsButton)
{
    QWidget owner;
    owner.setWindowTitle(u"Owner"_qs);
    owner.setGeometry(300, 200, 700, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Declared outside the callback so that the thread can outlast it and be joined once Show has
    // returned.
    std::thread user;
    support::whenModal([&](QDialog& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(300);
        QWidget* no = buttonOf(dialog, IDNO);
        ASSERT_NE(no, nullptr);
        // xdotool's --window option takes coordinates relative to that window, so the button's
        // centre is mapped to the dialog and not to the screen.
        const QPoint at = no->mapTo(&dialog, no->rect().center());
        const QString window = QString::number(dialog.winId());
        // The user's click comes through the X server, as a window manager passes it on.
        user = std::thread([window, at] {
            // Runs on a thread of its own so that the callback can return and the dialog can
            // handle the click. The id and the point are captured by value because the callback's
            // locals are gone by then. The screen is saved first, while the box is still up.
            support::saveScreen(u"message-box-over-owner"_qs);
            support::run("xdotool",
                         {"mousemove", "--sync", "--window", window, QString::number(at.x()),
                          QString::number(at.y()), "click", "1"});
        });
    });
    EXPECT_EQ(CZeltCommonMessageBox::Show(&owner, u"Keep the phone's copy?"_qs, u"Sync"_qs,
                                          MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
    // The thread is never started if the callback stops early, and joining it then would throw. A
    // started thread must be joined, since destroying it unjoined ends the program.
    if (user.joinable())
        user.join();
}

} // namespace
