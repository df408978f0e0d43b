/*
 * Checks that the PDF user guide in the application's folder covers the help book. The topic
 * headings are taken from the book's HTML pages, in the order of the links on its start page, and
 * the guide's text comes from running pdftotext on the PDF. The test then goes through that text
 * once and looks for the headings one after another.
 */
#include "harvane/base/translator.h"
#include "harvane/base/util.h"
#include "platform/help.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

/// The main heading of each page that the book's start page links to, in the order of the links.
QStringList topicHeadings(const QDir& book)
{
    // A page that cannot be opened reads as an empty string. If that is the start page, no link is
    // found and the test stops at its check for more than 40 headings.
    const auto read = [&book](const QString& page) {
        QFile file(book.filePath(page));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The pattern ends at ".html", so a link to "topic.html#part" is captured as "topic.html" and
    // counts as that page.
    static const QRegularExpression link(uR"(href="([^"#]+\.html))"_qs);
    static const QRegularExpression heading(uR"(<h1>(.*?)</h1>)"_qs);
    QStringList pages;
    QStringList headings;
    for (const QRegularExpressionMatch& match : link.globalMatch(read(u"index.html"_qs))) {
        const QString page = match.captured(1);
        // A page linked more than once keeps the place of its first link.
        if (pages.contains(page))
            continue;
        pages.append(page);
        headings.append(heading.match(read(page)).captured(1).replace(u"&#39;"_qs, u"'"_qs));
    }
    return headings;
}

} // namespace

TEST(UserGuide, HoldsEveryTopicOfTheHelpBookWhereTheHelpMenuLooksForIt)
{
    const QString guide = QellUtil::applicationPath() + u"Harvane_"_qs
                          + QellTranslator::languageFromRegistry() + u".pdf"_qs;
    ASSERT_TRUE(QFileInfo(guide).isFile()) << guide.toStdString();

    const support::Finished text = support::run(u"pdftotext"_qs, {guide, u"-"_qs});
    ASSERT_EQ(text.exitCode, 0) << text.errors.constData();
    // pdftotext gives the ligatures of the type as single characters.
    const QString guideText = QString::fromUtf8(text.output)
                                  .replace(u"\uFB01"_qs, u"fi"_qs)
                                  .replace(u"\uFB02"_qs, u"fl"_qs)
                                  .simplified();

    const QStringList headings = topicHeadings(QDir(platform::findHelpBook(u"Harvane_eng"_qs)));
    ASSERT_GT(headings.size(), 40);
    qsizetype from = 0;
    for (const QString& heading : headings) {
        const qsizetype at = guideText.indexOf(heading, from);
        EXPECT_GE(at, 0) << "missing or out of order: " << heading.toStdString();
        // A missing heading gives -1; the maximum then keeps the old position, so one gap does not
        // send the search back to the start.
        from = std::max(from, at);
    }
    EXPECT_FALSE(guideText.contains(u"All topics"_qs)) << "the pages' links to one another stay";
}
