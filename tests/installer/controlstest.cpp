/*
 * Checks the installer's controls, its RTF reader and its folder rules by calling them directly
 * and by sending made-up events, with no user present. A dialog's answer is queued before Show,
 * because Show returns only after its modal loop has been given one. Where a control reports to
 * its parent, a small struct derived from CWindowBase records the calls for the test to read
 * afterwards. What a screen reader would hear is read through QAccessible. Tests that need files
 * or folders work under support::root().
 */
#include "installer/controls/accessibleobject.h"
#include "installer/controls/alertdlg.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/progressbar.h"
#include "installer/controls/richedit.h"
#include "installer/controls/rtfreader.h"
#include "installer/controls/scrollbar.h"
#include "installer/pages/folderrules.h"

#include "support/files.h"
#include "support/qtmessages.h"
#include "support/surroundings.h"

#include <QAccessible>
#include <QDir>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace installer;

namespace {

/// Runs `action` on the dialog once its modal loop runs.
void whenShown(CAlertDlg& dialog, std::function<void(CAlertDlg&)> action)
{
    // A zero timer fires only once an event loop runs, so this must be called before Show. The
    // dialog is also the context object, so the timer cannot fire after the dialog is gone.
    // Whatever `action` captures by reference has to live until Show returns.
    QTimer::singleShot(0, &dialog, [&dialog, action = std::move(action)] { action(dialog); });
}

// sendEvent delivers before it returns, so the event can live on the stack. Only the press is
// sent, without a release.
void press(QWidget& window, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
}

std::vector<int> identifiers(const std::vector<DialogButton>& buttons)
{
    std::vector<int> ids;
    for (const DialogButton& button : buttons)
        ids.push_back(button.id);
    return ids;
}

} // namespace

TEST(AlertDialog, AStyleShowsItsButtonsAndIgnoresTheIconBits)
{
    // 0x34 is 0x30 plus 4: the low digit 4 selects buttons 6 and 7, and 0x30 must not change that
    // choice.
    EXPECT_EQ(identifiers(CAlertDlg::ButtonsOf(0x34)), (std::vector<int>{6, 7}));
    EXPECT_EQ(identifiers(CAlertDlg::ButtonsOf(2)), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(identifiers(CAlertDlg::ButtonsOf(6)), (std::vector<int>{2, 10, 11}));
    // No set belongs to 9, so the result falls back to the single button 1 and the list is not
    // empty.
    EXPECT_EQ(identifiers(CAlertDlg::ButtonsOf(9)), (std::vector<int>{1}));
}

TEST(AlertDialog, EveryShowStartsAfreshWithItsOwnMessageAndAnswer)
{
    // One dialog object serves all three shows on purpose, since an answer or a child left over
    // from an earlier show can only appear on reuse.
    CAlertDlg dialog;
    whenShown(dialog, [](CAlertDlg& shown) { shown.Command(6); });
    EXPECT_EQ(dialog.Show(nullptr, "First question", "Caption", 4), 6);

    // Enter while no button has the focus keeps the start value, not the earlier Yes; and
    // screen readers hear this call's message.
    QString spoken;
    whenShown(dialog, [&spoken](CAlertDlg& shown) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&shown);
        // The message is the last accessible child, after the buttons. It is read before Command,
        // which ends this show.
        spoken = window->child(window->childCount() - 1)->text(QAccessible::Name);
        shown.setFocus();
        shown.Command(1);
    });
    EXPECT_EQ(dialog.Show(nullptr, "Second question", "Caption", 4), 2);
    EXPECT_EQ(spoken, "Second question");
    // Style 4 gives two buttons and one message, so three children. A higher count after the
    // second show would mean that the first show's children were kept.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&dialog)->childCount(), 3);

    // Escape answers 2 even though this style offers no button with that number.
    whenShown(dialog, [](CAlertDlg& shown) { press(shown, Qt::Key_Escape); });
    EXPECT_EQ(dialog.Show(nullptr, "Only OK", "Caption", 0), 2);
}

TEST(AlertDialog, ALongMessageMakesATallerWindow)
{
    CAlertDlg dialog;
    int shortHeight = 0;
    int longHeight = 0;
    // The height is taken inside the modal loop, when the window has been laid out for this
    // message.
    whenShown(dialog, [&shortHeight](CAlertDlg& shown) {
        shortHeight = shown.height();
        shown.Command(1);
    });
    dialog.Show(nullptr, "Short.", "Caption", 0);
    whenShown(dialog, [&longHeight](CAlertDlg& shown) {
        longHeight = shown.height();
        shown.Command(1);
    });
    // 15 characters repeated 40 times make 600, against 6 in the first message. The margin of 100
    // pixels asks for several more lines, not just one.
    dialog.Show(nullptr, QString("A word or two. ").repeated(40), "Caption", 0);
    EXPECT_GT(longHeight, shortHeight + 100);
}

TEST(ImageButton, ReturningToThePreviousStateTwiceComesBackAndDisabledIsUnavailable)
{
    CWindowBase parent;
    CImageButton button(&parent, 100);
    button.SetState(kButtonHighlighted);
    button.SetState(kButtonFocused);
    // kButtonPrevious swaps the current state with the remembered one. After Highlighted and
    // Focused, the first swap gives Highlighted and remembers Focused, and the second gives
    // Focused again.
    button.SetState(kButtonPrevious);
    EXPECT_EQ(button.GetState(), kButtonHighlighted);
    button.SetState(kButtonPrevious);
    EXPECT_EQ(button.GetState(), kButtonFocused);
    button.SetState(kButtonDisabled);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&button)->state().disabled);
}

TEST(CheckBox, TheSpaceBarReportsOnePressToTheParentAndTheParentTicks)
{
    struct Parent : CWindowBase
    {
        bool Command(int id, int) override
        {
            // The parent only notes the identifier and leaves the tick alone, so a change of the
            // tick during the key event could come only from the box.
            presses.push_back(id);
            return true;
        }
        std::vector<int> presses;
    } parent;
    CCheckBox box(&parent, 118);
    EXPECT_TRUE(box.IsChecked());
    // The release of the space bar is what triggers the report; no press is sent before it.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &up);
    EXPECT_EQ(parent.presses, std::vector<int>{118});
    // Reporting does not change the tick. That takes a call to Toggle, which is left to the
    // parent.
    EXPECT_TRUE(box.IsChecked());
    box.Toggle();
    EXPECT_FALSE(box.IsChecked());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&box)->state().checked);
}

TEST(AccessibleObject, NamesAreCutAndChildrenStopAtTheCapacity)
{
    QWidget owner;
    // The second argument is the number of children the object can hold, here one.
    CAccessibleObject object(&owner, 1);
    object.SetName(QString(600, 'n'));
    EXPECT_EQ(object.Name().size(), 511);
    EXPECT_TRUE(object.AddChildObject(new CAccessibleObject(&owner)));
    // A refused child stays with the caller, which is why the test deletes it.
    auto* spare = new CAccessibleObject(&owner);
    EXPECT_FALSE(object.AddChildObject(spare));
    delete spare;
    EXPECT_EQ(object.ChildCount(), 1);
    EXPECT_EQ(object.Child(1), nullptr);
    object.Disconnect();
    EXPECT_EQ(object.Child(0), nullptr);
}

TEST(ProgressBar, ItMovesForwardInVisibleStepsAndBackOnlyInReverse)
{
    CProgressbar bar(nullptr, 1, false);
    bar.SetRange(1000, true);
    bar.SetPosition(500u);
    EXPECT_EQ(bar.GetPos(), 500u);
    // Steps of 1 % after 50 % change nothing until more than about 5 % has come.
    for (std::uint32_t value = 510; value <= 520; value += 10)
        bar.SetPosition(value);
    // GetPos gives the position the bar has taken, not the last one asked for: 510 and 520 were
    // requested, yet it still answers 500.
    EXPECT_EQ(bar.GetPos(), 500u);
    bar.SetPosition(540u);
    EXPECT_EQ(bar.GetPos(), 540u);
    // Outside reverse mode a lower value is ignored. So is 2000, which lies beyond the range of
    // 1000 and is not clamped to it.
    bar.SetPosition(300u);
    EXPECT_EQ(bar.GetPos(), 540u);
    bar.SetPosition(2000u);
    EXPECT_EQ(bar.GetPos(), 540u);
    bar.SetMode(CProgressbar::kReverseMode);
    bar.SetPosition(300u);
    EXPECT_EQ(bar.GetPos(), 300u);
}

TEST(ProgressBar, ANewRangeKeepsTheFractionOrEmptiesTheBar)
{
    CProgressbar bar(nullptr, 1, false);
    bar.SetRange(1000, true);
    bar.SetPosition(600u);
    // 600 of 1000 is three fifths, and three fifths of 500 is 300. A range of 0 leaves no fraction
    // to keep, so the position becomes 0 as well.
    bar.SetRange(500, true);
    EXPECT_EQ(bar.GetPos(), 300u);
    bar.SetRange(0, true);
    EXPECT_EQ(bar.GetTotal(), 0u);
    EXPECT_EQ(bar.GetPos(), 0u);
}

TEST(ScrollBar, APositionIsClampedAndEveryChangeIsReported)
{
    struct Notified : CWindowBase
    {
        void OnVScroll(int code, int position) override { reports.push_back({code, position}); }
        std::vector<std::pair<int, int>> reports;
    } notified;
    CInstallerScrollBar bar(&notified, &notified, QRect(0, 0, 11, 200), 0xBABA);
    bar.SetPage(41);
    bar.SetRange(0, 1);
    // 7 lies above the range of 0 to 1 and becomes 1. The report carries the clamped 1 too, not
    // the 7 that was asked for.
    bar.SetPosition(7, kScrollThumbPosition);
    EXPECT_EQ(bar.GetPosition(), 1);
    // Pending events are delivered first, as a report may still be waiting in the queue. The
    // ASSERT then guards back(), which is undefined on an empty vector.
    QCoreApplication::processEvents();
    ASSERT_FALSE(notified.reports.empty());
    EXPECT_EQ(notified.reports.back(), std::make_pair(int(kScrollThumbPosition), 1));
    // A page of 41 in a range of 1 gives a thumb of 41/42 of the bar, or the pieces' least.
    EXPECT_GE(bar.ThumbRect().height(), 200 * 41 / 42 - 1);
}

TEST(RichEdit, ALicenceThatIsNotThereLeavesTheBoxEmptyWithoutAWarning)
{
    CWindowBase page(nullptr);
    CInstallerRichEdit box(&page, QRect(0, 0, 300, 200), 1000);
    const QString licence = support::root() + "/Licence.txt";
    support::writeFile(licence, "The terms.");
    // A good load comes first so that the box holds text; the failed loads must then clear it, not
    // merely leave an empty box empty.
    ASSERT_TRUE(box.LoadFile(licence, false));

    const support::QtMessages messages;
    for (const QString& missing : {QString(), support::root() + "/Gone.rtf"})
        EXPECT_FALSE(box.LoadFile(missing, true)) << missing.toStdString();
    EXPECT_TRUE(box.Browser()->document()->isEmpty());
    EXPECT_TRUE(messages.warnings().isEmpty()) << messages.warnings().join('\n').toStdString();
}

TEST(RtfReader, TextFormatsAndCharactersComeThroughAndTablesStayOut)
{
    QTextDocument document;
    ReadRtf(
        R"({\rtf1\ansi{\fonttbl{\f0 Roboto;}}{\colortbl;\red0\green0\blue0;}{\*\generator Word;})"
        R"(\f0 {\b Bold} caf\'e9 \u8364? end\par second line www.kavrel.example/a.}\par})",
        document);
    // toPlainText joins blocks with a newline, so the closing \par shows up as the newline at the
    // end.
    EXPECT_EQ(document.toPlainText(),
              QString::fromUtf8("Bold café € end\nsecond line www.kavrel.example/a.\n"));
    const QTextBlock first = document.firstBlock();
    EXPECT_EQ(first.begin().fragment().text(), "Bold");
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QTextBlock second = first.next();
    // Without this flag the test would pass if no fragment were a link, since the checks in the
    // loop would never run. The sentence's full stop must stay outside the link.
    bool linked = false;
    for (auto fragment = second.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().charFormat().isAnchor()) {
            linked = true;
            EXPECT_EQ(fragment.fragment().text(), "www.kavrel.example/a");
            EXPECT_EQ(fragment.fragment().charFormat().anchorHref(), "http://www.kavrel.example/a");
        }
    }
    EXPECT_TRUE(linked);
}

TEST(RtfReader, BrokenDocumentsGiveWhatTheyHoldWithoutFailing)
{
    // These are groups left open or closed too often, escapes cut off or with bad digits, and a
    // skipped group with another inside. In the last, -10000 counts from 65536 and gives 55536,
    // half of a surrogate pair without its partner.
    const char* const cases[] = {"{\\rtf1 open",          "}}}}text{",  "\\'", "\\u", "\\'zz",
                                 "{\\*\\x {deep}} after", "\\u-10000?x"};
    for (const char* bytes : cases) {
        QTextDocument document;
        ReadRtf(bytes, document);
        SCOPED_TRACE(bytes);
        // Damage may lose text but must not add any: there can be no more characters than input
        // bytes.
        EXPECT_LE(document.toPlainText().size(), qsizetype(std::strlen(bytes)));
    }
    QTextDocument deep;
    // With 5000 nested groups, a reader that called itself for each one could run out of stack.
    ReadRtf(QByteArray(5000, '{') + "deep" + QByteArray(5000, '}'), deep);
    EXPECT_EQ(deep.toPlainText(), "deep");
}

TEST(FolderRules, TheCharactersOfAFolder)
{
    // The path must be absolute, and the rule on dots holds for each part of it: "dot." is refused
    // in the middle just as "ends." is at the end, while the leading dot of ".hidden" is accepted.
    const std::pair<const char*, bool> cases[] = {
        {"/home/user/Kavrel", true},
        {"/home/user/My Apps", true},
        {"relative/folder", false},
        {"/home/what?", false},
        {"/a/b|c", false},
        {"/a/\"b\"", false},
        {"/a/b*", false},
        {"/a/<b>", false},
        {"/a/ends.", false},
        {"/a/dot./inside", false},
        {"/a/.hidden", true},
        {"/a/../b", false},
    };
    for (const auto& [path, valid] : cases)
        EXPECT_EQ(HasValidFolderCharacters(path), valid) << path;
}

TEST(FolderRules, AFolderNotMadeYetLiesInTheNearestOneThatExists)
{
    const QString root = support::root();
    // Two levels are missing here, so the search has to climb twice before it reaches root.
    EXPECT_EQ(NearestExistingFolder(root + "/My Apps/Kavrel Suite").toStdString(),
              root.toStdString());
    EXPECT_EQ(NearestExistingFolder(root + "/").toStdString(), root.toStdString());
    // A relative path ends at "/", so the caller gets an existing folder here too.
    EXPECT_EQ(NearestExistingFolder("relative/folder").toStdString(), "/");
}

TEST(FolderRules, MemoryAndReadOnlyFileSystemsTakeNoInstallation)
{
    // Mounts differ between machines, so each refusal is checked only where the file system is of
    // the expected kind.
    if (QStorageInfo("/dev/shm").fileSystemType() == "tmpfs") {
        EXPECT_EQ(DriveProblemOf("/dev/shm/Kavrel/not yet"), kFolderNotUsable);
    }
    if (QStorageInfo("/proc").isReadOnly()) {
        EXPECT_EQ(DriveProblemOf("/proc/Kavrel"), kFolderNotUsable);
    }
    // This folder does not exist either, which shows that the refusals above come from the file
    // system and not from the missing folder.
    EXPECT_EQ(DriveProblemOf(support::root() + "/not/made/yet"), kFolderUsable);
}
