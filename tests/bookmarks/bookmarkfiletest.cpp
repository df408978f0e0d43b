// The browser's bookmark file: reading, writing back, the tree operations, and text from
// outside the file, checked with Python's html.parser as an independent reader.

#include "bookmarks/file/bookmarkfile.h"
#include "bookmarks/file/collectionobject.h"
#include "bookmarks/file/ffbkmobject.h"
#include "bookmarks/file/ffbkmparser.h"
#include "bookmarks/file/usedbookmarkids.h"

#include "support/files.h"
#include "support/process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace bookmarks;

namespace {

// Returns the raw bytes, so a test can use them both as input and as the exact content that a file
// must still have.
QByteArray fixture(const char* name)
{
    return support::readFile(
        QStringLiteral(BOOKMARKS_TEST_DATA "/data/%1").arg(QLatin1String(name)));
}

// A failed rendering is recorded with EXPECT, since ASSERT cannot be used in a function that
// returns a value; the bytes written so far are returned all the same.
QByteArray rendered(const syncmodel::CXMLObjectArray& list)
{
    QByteArray bytes;
    EXPECT_EQ(RenderBookmarkFile(list, bytes), syncmodel::S_OK);
    return bytes;
}

/// Every bookmark and folder heading of a file, as html.parser reads it: tag, attributes and text.
QJsonArray parsedByPython(const QByteArray& html)
{
    // The script opens a file named on its command line, so the bytes go through one.
    const QString path = support::writeFile(u"parsed.html"_qs, html);
    // The parser gives tag and attribute names in lower case, hence "a", "h3" and "href", and with
    // convert_charrefs it turns "&amp;" in a text back into "&". An item is added only at its own
    // end tag, so markup that leaked out of a title would change the item's text.
    const support::Finished parsed = support::runPython(uR"(
import json, sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.items, self.open = [], None
    def handle_starttag(self, tag, attrs):
        if tag in ('a', 'h3'):
            self.open = {'tag': tag, 'attrs': dict(attrs), 'text': ''}
    def handle_data(self, data):
        if self.open is not None:
            self.open['text'] += data
    def handle_endtag(self, tag):
        if self.open is not None and tag == self.open['tag']:
            self.items.append(self.open)
            self.open = None
reader = Reader()
reader.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps(reader.items))
)"_qs,
                                                        {path});
    EXPECT_EQ(parsed.exitCode, 0) << parsed.errors.constData();
    return QJsonDocument::fromJson(parsed.output).array();
}

// Returns the first item whose text matches exactly, or an empty object, which callers test with
// isEmpty.
QJsonObject itemTitled(const QJsonArray& items, const QString& text)
{
    for (const QJsonValue& item : items) {
        if (item.toObject().value(u"text").toString() == text)
            return item.toObject();
    }
    return {};
}

} // namespace

// Checks the tree that the fixture gives field by field, then the whole output byte by byte, and
// last that a second read and write changes nothing more.
TEST(BookmarkFile, ReadsEveryEntryAndWritesItBackWithOnlyTheKnownDifferences)
{
    syncmodel::CXMLObjectArray list;
    const BookmarkFileRead read = ParseBookmarkBytes(fixture("bookmarks.html"), list);
    ASSERT_TRUE(read.usable());
    EXPECT_EQ(read.folderLists, 1);
    CCollectionObject* top = FirstFolderList(list);
    ASSERT_TRUE(top);
    // Gives the top the path "\" and, with true, the folders below it theirs; the check of m_path
    // further down needs this.
    top->SetPath(QString(), true);

    // Children are folders, bookmarks and separators in one list, so the cast is also the check
    // that the expected kind stands at that index.
    auto* toolbar = dynamic_cast<CCollectionObject*>(top->GetChild(0));
    ASSERT_TRUE(toolbar);
    EXPECT_TRUE(toolbar->m_toolbarFolder);
    EXPECT_EQ(toolbar->m_description, u"Bookmarks on the toolbar"_qs);
    auto* live = dynamic_cast<CFFBKMObject*>(toolbar->GetChild(0));
    ASSERT_TRUE(live);
    EXPECT_EQ(live->m_feedUrl, u"http://news.example/feed.xml"_qs);
    CCollectionObject* reading = top->FindFolderByPath(u"\\Reading"_qs);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->m_path, u"\\Reading"_qs);
    EXPECT_EQ(reading->m_added, 1180000000);
    auto* blog = dynamic_cast<CFFBKMObject*>(reading->FindChildById(u"rdf:#$b1"_qs));
    // Ids are kept as the file writes them, with the "rdf:#$" in front.
    ASSERT_TRUE(blog);
    EXPECT_EQ(blog->GetTitle(), u"Blög & more"_qs);
    EXPECT_EQ(blog->m_description, u"A blog worth reading"_qs);
    EXPECT_EQ(blog->m_icon, u"data:image/png;base64,iVBORw0KGgo="_qs);
    EXPECT_EQ(blog->m_visited, 1182000000);
    EXPECT_EQ(blog->m_shortcutUrl, u"blog"_qs);

    // The head keeps its bare line feeds, while the lines of the tree end in CRLF. Within a tag
    // the attributes have a fixed order with ID last, and each bookmark gets LAST_CHARSET. Any
    // change of order, line end or escaping in the writer shows up here.
    const QByteArray expected =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- Written by the browser; read and overwritten. -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE><H1 LAST_MODIFIED=\"1200000000\">Bookmarks</H1>"
        "<DL><p>\r\n"
        "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\" ID=\"rdf:#$FvPhC3\">Toolbar</H3>\r\n"
        "<DD>Bookmarks on the toolbar\r\n"
        "<DL><p>\r\n"
        "<DT><A HREF=\"http://news.example/\" FEEDURL=\"http://news.example/feed.xml\" "
        "LAST_CHARSET=\"UTF-8\" ID=\"rdf:#$live1\">Headlines</A>\r\n"
        "<DT><A HREF=\"http://tools.example/\" ADD_DATE=\"1190000000\" LAST_CHARSET=\"UTF-8\" "
        "ID=\"rdf:#$t1\">Tools</A>\r\n"
        "</DL><p>\r\n"
        "<HR>\r\n"
        "<DT><H3 ADD_DATE=\"1180000000\" LAST_MODIFIED=\"1185000000\" "
        "ID=\"rdf:#$f1\">Reading</H3>\r\n"
        "<DL><p>\r\n"
        "<DT><A HREF=\"http://blog.example/\" ADD_DATE=\"1181000000\" LAST_VISIT=\"1182000000\" "
        "SHORTCUTURL=\"blog\" ICON=\"data:image/png;base64,iVBORw0KGgo=\" LAST_CHARSET=\"UTF-8\" "
        "ID=\"rdf:#$b1\">Blög &amp; more</A>\r\n"
        "<DD>A blog worth reading\r\n"
        "<HR>\r\n"
        "<DT><A HREF=\"http://plain.example/\" LAST_CHARSET=\"UTF-8\" ID=\"rdf:#$p1\">Plain</A>\r\n"
        "</DL><p>\r\n"
        "</DL><p>\r\n";
    const QByteArray written = rendered(list);
    EXPECT_EQ(written.toStdString(), expected.toStdString());

    // What was written reads back to the same bytes.
    syncmodel::CXMLObjectArray again;
    ParseBookmarkBytes(written, again);
    // The first write may normalize the file, but the second must not change it again, or the file
    // would drift with every save.
    EXPECT_EQ(rendered(again), written);
}

// A tag is read word by word, split at blanks. The cases are words in other letter case, an entry
// without an id, a value holding a blank and a key given twice.
TEST(BookmarkFile, AttributeWordsAreTakenAsTheFileHoldsThem)
{
    const QByteArray file =
        "<DL><p>\n"
        "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"TRUE\" ID=\"rdf:#$t\">Bar</H3>\n<DL><p>\n"
        "<DT><A HREF=\"http://a.example/\" ADD_DATE=\"1190000000\">No id</A>\n"
        "<DT><A HREF=\"http://b.example/\" SHORTCUTURL=\"two words\" WEB_PANEL=\"True\" "
        "ID=\"rdf:#$b\" ID=\"rdf:#$second\">Spaced</A>\n"
        "</DL><p>\n</DL><p>\n";
    syncmodel::CXMLObjectArray list;
    ASSERT_TRUE(ParseBookmarkBytes(file, list).usable());
    auto* bar = dynamic_cast<CCollectionObject*>(FirstFolderList(list)->GetChild(0));
    ASSERT_TRUE(bar);
    // "TRUE" here and "True" further down both count as set, and both are written back as "true".
    EXPECT_TRUE(bar->m_toolbarFolder);
    auto* noId = dynamic_cast<CFFBKMObject*>(bar->GetChild(0));
    auto* spaced = dynamic_cast<CFFBKMObject*>(bar->GetChild(1));
    ASSERT_TRUE(noId && spaced);
    // A missing id stays missing: the reader makes none up, and the writer leaves the attribute
    // out, as the check of the output shows.
    EXPECT_TRUE(noId->m_id.isEmpty());
    EXPECT_EQ(noId->m_added, 1190000000);
    // A value with a blank has no closing quote in its word; of a key given twice the first counts.
    EXPECT_TRUE(spaced->m_shortcutUrl.isEmpty());
    // WEB_PANEL follows the broken SHORTCUTURL in the tag, so this also shows that reading goes on
    // after a word that had to be dropped.
    EXPECT_TRUE(spaced->m_webPanel);
    EXPECT_EQ(spaced->m_id, u"rdf:#$b"_qs);

    const QByteArray written = rendered(list);
    EXPECT_TRUE(written.contains("<DT><A HREF=\"http://a.example/\" ADD_DATE=\"1190000000\" "
                                 "LAST_CHARSET=\"UTF-8\">No id</A>\r\n"))
        << written.constData();
    EXPECT_TRUE(written.contains("WEB_PANEL=\"true\" LAST_CHARSET=\"UTF-8\" ID=\"rdf:#$b\">"))
        << written.constData();
    EXPECT_TRUE(written.contains("PERSONAL_TOOLBAR_FOLDER=\"true\" ID=\"rdf:#$t\">Bar</H3>"));
}

// Text that cannot be read as a complete tree must be reported as such, since a later save would
// write back only what was understood.
TEST(BookmarkFile, DamagedFilesAreNotUsable)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool usable;
        // Each unusable case reports 0 lists, but so does the empty file, which is usable. The
        // number of lists alone therefore cannot tell a damaged file from an empty one.
        int lists;
    };
    // In the two "swallows" cases every tag has its end, but an entry lies inside the title of
    // another. Taken as plain title text, that entry would be lost, so the whole file is refused.
    const Case cases[] = {
        {"folders without a bookmark",
         "<DL><p><DT><H3 ID=\"rdf:#$a\">A</H3><DL><p></DL><p></DL><p>", true, 1},
        {"a list without its end", "<DL><p><DT><A HREF=\"http://a/\" ID=\"x\">A</A>", false, 0},
        {"an unclosed bookmark", "<DL><p><DT><A HREF=\"http://a/\">A<DT><A HREF=\"b\">B</A></DL>",
         false, 0},
        {"lower-case tags", "<dl><p><dt><a href=\"http://a/\">A</a></dl>", false, 0},
        {"a title that swallows a folder",
         "<DL><p><DT><A HREF=\"x\" ID=\"a\">Ti<DT><H3 "
         "ID=\"s\">Sub</H3><DL><p></DL><p>tle</A></DL><p>",
         false, 0},
        {"a heading that swallows a bookmark",
         "<DL><p><DT><H3 ID=\"s\">S<DT><A HREF=\"x\" ID=\"a\">A</A>ub</H3><DL><p></DL><p></DL><p>",
         false, 0},
        {"no bytes", "", true, 0},
    };
    for (const Case& c : cases) {
        syncmodel::CXMLObjectArray list;
        const BookmarkFileRead read = ParseBookmarkBytes(c.bytes, list);
        EXPECT_EQ(read.usable(), c.usable) << c.what;
        EXPECT_EQ(read.folderLists, c.lists) << c.what;
    }
}

// TITLE lies in HEAD and HEAD in HTML. A writer that put out each of these tags with all its
// content would repeat the title, and with HTML the list as well.
TEST(BookmarkFile, TheHeadIsWrittenOnceAlsoWhenItsTagsNest)
{
    const QByteArray file = "<HTML><HEAD><TITLE>Bookmarks</TITLE></HEAD>"
                            "<DL><p><DT><A HREF=\"http://a/\" ID=\"a\">A</A></DL><p></HTML>";
    syncmodel::CXMLObjectArray list;
    ASSERT_TRUE(ParseBookmarkBytes(file, list).usable());
    const QByteArray written = rendered(list);
    EXPECT_EQ(written.count("<TITLE>"), 1) << written.constData();
    EXPECT_EQ(written.count("<DL>"), 1) << written.constData();
}

// 3000000000 is above 2147483647, the largest signed 32-bit value, and 4294967295 is the largest
// unsigned one, which a signed field would print as -1. One date stands on a folder and one on a
// bookmark, so both writers are covered.
TEST(BookmarkFile, DatesBeyondTheSignedRangeAreWrittenAsRead)
{
    const QByteArray file = "<DL><p><DT><H3 ADD_DATE=\"3000000000\" ID=\"f\">F</H3><DL><p>"
                            "<DT><A HREF=\"http://a/\" LAST_VISIT=\"4294967295\" ID=\"a\">A</A>"
                            "</DL><p></DL><p>";
    syncmodel::CXMLObjectArray list;
    ASSERT_TRUE(ParseBookmarkBytes(file, list).usable());
    const QByteArray written = rendered(list);
    EXPECT_TRUE(written.contains("ADD_DATE=\"3000000000\"")) << written.constData();
    EXPECT_TRUE(written.contains("LAST_VISIT=\"4294967295\"")) << written.constData();
}

// The damaged tag stands in the head, before the real list, so what is written for it comes ahead
// of the tree.
TEST(BookmarkFile, ADamagedTagIsNeverWrittenAsAListOrAnEntry)
{
    // "<x/DL>" names "DL" after its slash; written back it would open a list.
    const QByteArray file = "<TITLE>T</TITLE><x/DL><DL><p><DT><A HREF=\"http://a/\" ID=\"a\">A</A>"
                            "</DL><p>";
    syncmodel::CXMLObjectArray list;
    ASSERT_TRUE(ParseBookmarkBytes(file, list).usable());
    const QByteArray written = rendered(list);
    // The one "<DL>" left is that of the real list.
    EXPECT_EQ(written.count("<DL>"), 1) << written.constData();
    syncmodel::CXMLObjectArray again;
    EXPECT_TRUE(ParseBookmarkBytes(written, again).usable());
}

TEST(BookmarkFile, ADescriptionEndsAtTheNextTagAndNeverHoldsTheEndOfItsList)
{
    // A "</DD>" beyond the list's end made the description hold "</DL>", written back as the
    // list's end, so that the next read lost what followed; found by fuzzing.
    const struct
    {
        QByteArray file;
        QString description;
        // Separators count as entries: the second case holds a bookmark, the <HR> and another
        // bookmark, which makes 3.
        int entries;
    } cases[] = {
        {"<DL><p><DT><A HREF=\"http://a/\" ID=\"a\">A</A><DD>x</DL></DD>", u"x"_qs, 1},
        {"<DL><p><DT><A HREF=\"http://a/\" ID=\"a\">A</A><DD>x<HR></DD>"
         "<DT><A HREF=\"http://b/\" ID=\"b\">B</A></DL><p>",
         u"x"_qs, 3},
        {"<DL><p><DT><A HREF=\"http://a/\" ID=\"a\">A</A><DD>kept</DD>"
         "<DT><A HREF=\"http://b/\" ID=\"b\">B</A></DL><p>",
         u"kept"_qs, 2},
    };
    for (const auto& [file, description, entries] : cases) {
        SCOPED_TRACE(file.constData());
        syncmodel::CXMLObjectArray list;
        ASSERT_TRUE(ParseBookmarkBytes(file, list).usable());
        CCollectionObject* top = FirstFolderList(list);
        ASSERT_TRUE(top);
        // The entries behind the description must still be there, whether it ended at </DL>, at
        // <HR> or at its own </DD>.
        EXPECT_EQ(top->GetChildCount(), entries);
        auto* first = dynamic_cast<CFFBKMObject*>(top->GetChild(0));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->m_description, description);

        const QByteArray written = rendered(list);
        syncmodel::CXMLObjectArray again;
        ASSERT_TRUE(ParseBookmarkBytes(written, again).usable());
        EXPECT_EQ(rendered(again), written);
        // A list that closes too early in the written file would show here as a smaller count.
        EXPECT_EQ(FirstFolderList(again)->GetChildCount(), entries) << written.constData();
    }
}

// The heading "Lonely" has no <DL> of its own, so no folder is made for it; the bookmark after it
// becomes the top's only child.
TEST(BookmarkFile, HeadingWithoutListKeepsItsEntriesAtTheLevelAbove)
{
    syncmodel::CXMLObjectArray list;
    ParseBookmarkBytes("<DL><p><DT><H3>Lonely</H3><DT><A HREF=\"http://a/\" ID=\"i\">A</A></DL><p>",
                       list);
    CCollectionObject* top = FirstFolderList(list);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->GetChildCount(), 1);
    EXPECT_TRUE(dynamic_cast<CFFBKMObject*>(top->GetChild(0)));
}

// The tree has two folders named A, the first with the bookmark "deep" and the second with folder
// B, and a third folder whose name holds a backslash, with C inside.
TEST(BookmarkFile, TreeOperationsFollowPathsAndIds)
{
    syncmodel::CXMLObjectArray list;
    ParseBookmarkBytes(
        "<DL><p>"
        "<DT><H3 ID=\"a1\">A</H3><DL><p><DT><A HREF=\"u\" ID=\"deep\">x</A></DL><p>"
        "<DT><H3 ID=\"a2\">A</H3><DL><p><DT><H3 ID=\"b\">B</H3><DL><p></DL><p></DL><p>"
        "<DT><H3 ID=\"s\">a\\b</H3><DL><p><DT><H3 ID=\"c\">C</H3><DL><p></DL><p></DL><p>"
        "</DL><p>",
        list);
    CCollectionObject* top = FirstFolderList(list);
    ASSERT_TRUE(top);
    top->SetPath(QString(), true);
    EXPECT_EQ(top->m_path, u"\\"_qs);
    // Only the first folder of a name is followed.
    EXPECT_EQ(top->FindFolderByPath(u"\\A\\B"_qs), nullptr);
    // A path without any name finds nothing, not even the top folder, although "\" is the top's
    // own path.
    EXPECT_EQ(top->FindFolderByPath(u"\\"_qs), nullptr);
    // The backslash at the front of a path is optional. The parent of an id is the folder that
    // holds the entry directly.
    EXPECT_EQ(top->FindParentOfId(u"deep"_qs), top->FindFolderByPath(u"A"_qs));
    // A backslash in a path always separates names, so this looks for b inside a, and neither
    // exists.
    CCollectionObject* slashed = top->FindFolderByPath(u"a\\b"_qs);
    EXPECT_EQ(slashed, nullptr);
    auto* third = dynamic_cast<CCollectionObject*>(top->GetChild(2));
    ASSERT_TRUE(third);
    // The backslash of a name is left out of the folder's path, since it would read as one level
    // more.
    EXPECT_EQ(third->m_path, u"\\ab"_qs);

    // A moved folder and everything below it take paths under the target.
    auto* second = dynamic_cast<CCollectionObject*>(top->GetChild(1));
    ASSERT_EQ(top->MoveChild(u"s"_qs, second), syncmodel::S_OK);
    // The moved folder is looked up again under its new parent instead of being used through the
    // earlier pointer.
    auto* moved = dynamic_cast<CCollectionObject*>(second->FindChildById(u"s"_qs));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->m_path, u"\\A\\ab"_qs);
    // C moved along inside its folder, so its path changes from \ab\C to \A\ab\C.
    EXPECT_EQ(dynamic_cast<CCollectionObject*>(moved->GetChild(0))->m_path, u"\\A\\ab\\C"_qs);

    EXPECT_EQ(top->RemoveById(u"deep"_qs), syncmodel::S_OK);
    // Removing an id that is no longer there is answered with S_FALSE, which is not a failure
    // code.
    EXPECT_EQ(top->RemoveById(u"deep"_qs), syncmodel::S_FALSE);
    // The index of the folder is returned: the first call adds it, the second finds it at the same
    // place.
    EXPECT_EQ(top->FindOrAddFolder(u"New"_qs), top->FindOrAddFolder(u"New"_qs));
    // A bookmark without a URL is refused, and -1 stands for the index.
    EXPECT_EQ(top->AddBookmark(u"t"_qs, QString()), -1);
}

TEST(BookmarkFile, NewIdsAreNeverOnesAlreadyGiven)
{
    // The used ids are shared by the whole process, so those left by earlier tests are cleared
    // first.
    UsedBookmarkIds::Clear();
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString id = NewBookmarkId();
        ASSERT_FALSE(seen.contains(id));
        ASSERT_TRUE(id.startsWith(u"rdf:#$"_qs));
        // Each new id is entered as used before the next one is asked for, so that the next call
        // has it to avoid.
        UsedBookmarkIds::Add(id);
        seen.insert(id);
    }
}

// A title and a URL full of markup are added and read back by two readers. The Python parser shows
// that other programs see one entry, and the project's own reader that nothing is lost on the way
// back.
TEST(BookmarkFile, TextFromOutsideStaysOneTitleAndOneAttribute)
{
    syncmodel::CXMLObjectArray list;
    ParseBookmarkBytes(fixture("bookmarks.html"), list);
    CCollectionObject* top = FirstFolderList(list);
    ASSERT_TRUE(top);
    const QString title = u"A & <b> </A>"_qs;
    const QString url = u"http://x.example/?q=\"quoted\"&<tag>"_qs;
    // The index is kept, because the entry must stand at the same place when the written file is
    // read again.
    const int index = top->AddBookmark(title, url);
    ASSERT_GE(index, 0);
    top->FindOrAddFolder(u"Q & <A>"_qs);
    const QByteArray written = rendered(list);

    const QJsonArray items = parsedByPython(written);
    const QJsonObject added = itemTitled(items, title);
    ASSERT_FALSE(added.isEmpty()) << written.constData();
    // Quotes and angle brackets of a URL are percent-encoded, " as %22, < as %3C and > as %3E, so
    // none can end the attribute or the tag. The & comes back as it was.
    EXPECT_EQ(added.value(u"attrs").toObject().value(u"href").toString(),
              u"http://x.example/?q=%22quoted%22&%3Ctag%3E"_qs);
    EXPECT_FALSE(itemTitled(items, u"Q & <A>"_qs).isEmpty());
    // Every entry of the file survives the added one.
    for (const char* other : {"Headlines", "Tools", "Blög & more", "Plain", "Reading", "Toolbar"})
        EXPECT_FALSE(itemTitled(items, QString::fromUtf8(other)).isEmpty()) << other;

    syncmodel::CXMLObjectArray again;
    ParseBookmarkBytes(written, again);
    auto* readBack = dynamic_cast<CFFBKMObject*>(FirstFolderList(again)->GetChild(index));
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->GetTitle(), title);
}

/// An entry that cannot be written, as a damaged element would be.
class UnwritableEntry : public CBookmarkElement
{
public:
    // Fails without writing a byte, which stands for any element that gives up during a save.
    HRESULT WriteHtml(CByteStream*, int) override { return syncmodel::E_FAIL; }
};

TEST(BookmarkFile, AnEntryThatDoesNotRenderFailsTheSaveAndKeepsTheOldFile)
{
    const QString path = support::writeFile(u"keep/bookmarks.html"_qs, fixture("bookmarks.html"));
    syncmodel::CXMLObjectArray list;
    ASSERT_EQ(ReadBookmarkFile(path, list, nullptr), syncmodel::S_OK);
    CCollectionObject* reading = FirstFolderList(list)->FindFolderByPath(u"Reading"_qs);
    ASSERT_TRUE(reading);
    // The entry goes into a folder below the top, so its failure has to travel up through the
    // folders to reach the save.
    reading->AppendChild(std::make_unique<UnwritableEntry>());
    EXPECT_EQ(SaveBookmarkFile(path, list), syncmodel::E_FAIL);
    // The old file must be whole, byte for byte: it may be replaced only after everything has been
    // rendered.
    EXPECT_EQ(support::readFile(path), fixture("bookmarks.html"));
}
