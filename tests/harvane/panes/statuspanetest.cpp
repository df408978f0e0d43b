/*
 * Checks how status text is broken into lines, how the status pane joins its texts, and when the
 * scrolling label moves. The formatter tests pass text straight to formatStatusText and compare
 * the markup that comes back. The pane tests set texts on a fresh pane and read displayText(), or
 * the label itself where a temporary text makes the two differ. Timer handlers are called by hand,
 * so nothing waits for an interval to run out.
 */
#include "harvane/statuspane/statuspane.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/statuspane/statustext.h"
#include "harvane/statuspane/vscrolllabel.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

// Splits at the exact spelling `<br/>`, so a `<br>` stays inside its line; four breaks give five
// entries.
QStringList lines(const QString& formatted)
{
    return formatted.split(u"<br/>"_qs);
}

QString frame(const QString& body)
{
    return QellStatusPane::frameHead() + body + QellStatusPane::frameTail();
}

} // namespace

TEST(StatusText, BreaksLinesByWidthAndCutsWordsThatAreWiderThanALine)
{
    const QFontMetrics metrics(QFont(u"Roboto"_qs, 9));
    const int width = 190;
    // These 124 characters hold no space, so the formatter has to cut inside the word to stay
    // within 190 pixels.
    const QString longName = QString(u'x').repeated(120) + u".mp3"_qs;
    const QString formatted =
        formatStatusText(u"Copying "_qs + longName + u" now"_qs, width, metrics, false);
    for (const QString& line : lines(formatted))
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    QString joined = formatted;
    // The formatter adds breaks and spaces of its own; with both removed, the comparison shows
    // that cutting neither lost nor doubled a character.
    joined.remove(u"<br/>"_qs).remove(u' ');
    EXPECT_EQ(joined, u"Copying"_qs + longName + u"now"_qs);
    EXPECT_GT(lines(formatted).size(), 2);
}

TEST(StatusText, MarkupTakesNoRoomAndParagraphBreaksLeaveAnEmptyLine)
{
    const QFontMetrics metrics(QFont(u"Roboto"_qs, 9));
    struct Case
    {
        QString text;
        QString expected;
    };
    // At 400 pixels no line needs wrapping, so the breaks seen here come from the input alone.
    // `<br>` is a paragraph break and is doubled, while `<br/>` and a newline count as mere
    // spaces. Text of spaces only comes back unchanged.
    const Case cases[] = {
        {u"one<br>two"_qs, u"one<br><br> two "_qs},
        {u"one<br/>two\nthree"_qs, u"one two three "_qs},
        {u"<a href=\"phone\">Click</a> here"_qs, u"<a href=\"phone\"> Click </a> here "_qs},
        {u"   "_qs, u"   "_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatStatusText(c.text, 400, metrics, false), c.expected)
            << c.text.toStdString();
}

TEST(StatusText, KeepsTheFrameAndDropsFullStopsRightToLeft)
{
    const QFontMetrics metrics(QFont(u"Roboto"_qs, 9));
    const QString formatted = formatStatusText(frame(u"Done. Ready."_qs), 400, metrics, true);
    EXPECT_TRUE(formatted.startsWith(QellStatusPane::frameHead()));
    EXPECT_TRUE(formatted.endsWith(QellStatusPane::frameTail()));
    // This searches the frame too, so it holds only while head and tail contain no full stop.
    EXPECT_FALSE(formatted.contains(u'.'));
    EXPECT_TRUE(formatStatusText(u"Done."_qs, 400, metrics, false).contains(u'.'));
}

TEST(StatusPane, StatusTextWithANoticeBelowIt)
{
    QellStatusPane pane;
    pane.resize(272, 80);
    pane.setNoticeText(u"Updates waiting"_qs);
    pane.setStatusText(u"Welcome"_qs, true);
    EXPECT_EQ(pane.displayText(), frame(u"Welcome <br/>Updates waiting "_qs));
    EXPECT_EQ(pane.statusText->text(), pane.displayText());

    // An empty status text leaves the notice alone, without a leading break.
    pane.setStatusText(QString(), true);
    EXPECT_EQ(pane.displayText(), frame(u"Updates waiting "_qs));

    // With false the pane adds no frame and joins the notice with a newline instead of `<br/>`.
    pane.setStatusText(u"plain"_qs, false);
    EXPECT_EQ(pane.displayText(), u"plain \nUpdates waiting "_qs);
}

/// The line that leads to the phone software updater goes again without what stood before it:
/// below a text with a link and a notice, that text comes back as it was, with the notice once;
/// alone, it leaves an empty pane.
TEST(StatusPane, ThePhoneSoftwareLineGoesAndLeavesTheTextBeforeIt)
{
    QellStatusPane pane;
    pane.resize(272, 80);
    pane.setNoticeText(u"New <a href=\"justshow\">updates</a> wait for the suite."_qs);
    pane.setStatusText(u"Your phone is connected and ready for the files that you drop on it."_qs,
                       true);
    const QString before = pane.displayText();
    // The text must wrap, so that the round trip below also has to preserve line breaks.
    ASSERT_GT(lines(before).size(), 2);

    pane.setStatusText(QellPhoneSelector::statusTextWithUpdateLink(pane), true);
    EXPECT_TRUE(pane.displayText().contains(u"<a href=\"phone\">"_qs));
    EXPECT_EQ(pane.displayText().count(u"justshow"_qs), 1);
    // Passed with false because the returned text already carries its frame and breaks.
    pane.setStatusText(QellPhoneSelector::statusTextWithoutUpdateLink(pane), false);
    EXPECT_EQ(pane.displayText(), before);

    pane.setNoticeText(QString());
    pane.setStatusText(QellPhoneSelector::statusTextWithUpdateLink(pane), true);
    // Without this check, the empty frame expected below would also fit a link line that was never
    // added.
    ASSERT_TRUE(pane.displayText().contains(u"<a href=\"phone\">"_qs));
    pane.setStatusText(QellPhoneSelector::statusTextWithoutUpdateLink(pane), false);
    EXPECT_EQ(pane.displayText(), frame(QString()));
}

TEST(StatusPane, TemporaryTextGivesWayToTheStandingText)
{
    QellStatusPane pane;
    pane.resize(272, 80);
    pane.setUnsupportedText(u"standing"_qs);
    pane.showTemporaryText(u"hint"_qs);
    EXPECT_EQ(pane.statusText->text(), frame(u"hint "_qs));
    EXPECT_TRUE(pane.temporaryTimer()->isActive());
    EXPECT_EQ(pane.temporaryTimer()->interval(), 10000);
    // displayText() keeps the standing text while the label shows the hint; that is what doTempo()
    // goes back to.
    EXPECT_EQ(pane.displayText(), frame(u"standing"_qs));

    // The timer is still running here, so it is doTempo() itself that stops it.
    pane.doTempo();
    EXPECT_EQ(pane.statusText->text(), frame(u"standing"_qs));
    EXPECT_FALSE(pane.temporaryTimer()->isActive());
}

TEST(StatusPane, LinksOtherThanTheUpdateListAreEmitted)
{
    QellStatusPane pane;
    QSignalSpy clicked(&pane, &QellStatusPane::linkClicked);
    pane.linkActivated(u"phone"_qs);
    pane.linkActivated(u"update"_qs);
    pane.linkActivated(u"justshow"_qs);
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toString(), u"phone"_qs);
    EXPECT_EQ(clicked.at(1).at(0).toString(), u"update"_qs);
}

TEST(VScrollLabel, ScrollsOnlyWithMoreLinesThanItShows)
{
    // Declared before the label so that it is destroyed after it; the other order would make the
    // parent delete a label on the stack.
    QWidget parent;
    VScrollLabel label(&parent);
    label.move(10, 10);
    QTimer* scroll = label.findChild<QTimer*>();
    ASSERT_NE(scroll, nullptr);

    label.setText(QStringList(5, u"line"_qs).join(u"<br/>"_qs));
    EXPECT_EQ(label.lineCount(), 5);
    EXPECT_FALSE(scroll->isActive());

    // Six lines are one more than the label shows, which starts the timer.
    label.setText(QStringList(6, u"line"_qs).join(u"<br/>"_qs));
    EXPECT_TRUE(scroll->isActive());
    EXPECT_EQ(scroll->interval(), 150);
    // One tick moves the label up a pixel, from 10 to 9; a short text later puts it back at 10.
    label.timerTimeout();
    EXPECT_EQ(label.y(), 9);

    label.setText(u"short"_qs);
    EXPECT_FALSE(scroll->isActive());
    EXPECT_EQ(label.y(), 10);
}
