#include "harvane/statuspane/statuspane.h"
#include "harvane/webupdate/updatehandler.h"

#include <gtest/gtest.h>

using namespace harvane;

namespace {

const QString kSentence =
    u"New updates are available for Kavrel Harvane. <a href=\"update\">Click to download.</a>"_qs;

QString frame(const QString& body)
{
    return QellStatusPane::frameHead() + body + QellStatusPane::frameTail();
}

struct RemovalCase
{
    const char* name;
    QString shown;
    QString expected;
};

} // namespace

TEST(UpdateNotice, TheUpdateSentenceLeavesTheStatusTextWithItsLineBreak)
{
    const RemovalCase cases[] = {
        {"the sentence alone", frame(kSentence), frame({})},
        {"after the message", frame(u"Ready.<br>"_qs + kSentence), frame(u"Ready."_qs)},
        {"before other text", frame(kSentence + u"<br>Ready."_qs), frame(u"Ready."_qs)},
        {"a link without its end", frame(u"New. <a href=\"update\">Click"_qs), frame({})},
        {"no update link", frame(u"Ready. <a href=\"justshow\">Add-ons</a>"_qs),
         frame(u"Ready. <a href=\"justshow\">Add-ons</a>"_qs)},
    };
    for (const RemovalCase& removal : cases)
        EXPECT_EQ(QellUpdateHandler::withoutUpdateSentence(removal.shown), removal.expected)
            << removal.name;
}

TEST(UpdateNotice, ASentenceThePaneBrokeIntoLinesIsRemovedWhole)
{
    QellStatusPane pane;
    pane.resize(220, 80);
    pane.setStatusText(kSentence, true);
    ASSERT_TRUE(pane.displayText().contains(u"<br/>"_qs)) << "the sentence fits one line";

    pane.setStatusText(QellUpdateHandler::withoutUpdateSentence(pane.displayText()), false);
    EXPECT_FALSE(pane.displayText().contains(u"href"_qs));
    EXPECT_EQ(pane.displayText(), frame(u" "_qs)) << "no word of the sentence stays";
}

TEST(UpdateNotice, ThePaneKeepsTheMessageAsGivenApartFromItsNotice)
{
    QellStatusPane pane;
    pane.resize(220, 80);
    const QString notice = QString(kSentence).replace(u"\"update\""_qs, u"\"justshow\""_qs);
    pane.setNoticeText(notice);
    pane.setStatusText(u"Ready."_qs, true);
    EXPECT_EQ(pane.permanentText(), u"Ready."_qs);
    EXPECT_FALSE(pane.displayText().contains(notice)) << "the notice is not broken into lines";

    // Shown again with the same notice, the notice stands once.
    pane.setStatusText(pane.permanentText(), true);
    EXPECT_EQ(pane.displayText().count(u"justshow"_qs), 1);

    pane.setUnsupportedText(u"Not supported."_qs);
    EXPECT_EQ(pane.permanentText(), frame(u"Not supported."_qs));
}
