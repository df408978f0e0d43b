// Bookmarks between the virtual phone and the browser's bookmark file, run as the sync application
// runs them: a slow run and a fast one carry each side's changes and the next writes nothing, a
// bookmark added to the later of two folders of one name reaches that one on the phone, as do
// bookmarks in two new folders of one name, through a slow run too, a bookmark moved out of a
// folder that either side's user then deletes ends where it went, a file that cannot be read
// fails the run with neither side changed, and runs killed at random moments leave a whole file
// that the next run ends equal to the phone. The file is read by Python's html.parser.

#include "wholerunfixture.h"

#include "support/files.h"
#include "support/permissions.h"
#include "support/process.h"

#include "bookmarks/file/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>

using namespace bookmarkstest;

namespace {

const QString kProfileFolder = u"/Profiles/ab12cd.default"_qs;

QString bookmarkFile()
{
    return bookmarks::FirefoxFolder() + kProfileFolder + u"/bookmarks.html"_qs;
}

/// The file as the browser leaves it, holding `list`: by default Start at the top and a folder
/// Work with Wiki and Old.
void writeBookmarkFile(const QByteArray& list = R"(
    <DT><A HREF="http://start.example/" ADD_DATE="1200000001" ID="rdf:#$start">Start</A>
    <DT><H3 ADD_DATE="1200000002" ID="rdf:#$work">Work</H3>
    <DL><p>
        <DT><A HREF="http://wiki.example/" ID="rdf:#$wiki">Wiki</A>
        <DT><A HREF="http://old.example/" ID="rdf:#$old">Old</A>
    </DL><p>
)")
{
    support::writeFile(bookmarks::FirefoxFolder() + u"/profiles.ini"_qs,
                       "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=default\r\n"
                       "IsRelative=1\r\nPath=Profiles/ab12cd.default\r\n");
    support::writeFile(bookmarkFile(), R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1 LAST_MODIFIED="1200000000">Bookmarks</H1>

<DL><p>)" + list + "</DL><p>\n");
}

/// The file's folders and bookmarks by title, with the title of the folder that holds each,
/// and its bookmarks' URLs, as Python's html.parser reads them. Its places tell folders of one
/// title apart: each title with the folder that holds it as that folder's title and its number
/// among the folders of that title, in the file's order ("Same 2").
struct FileByPython
{
    Tree tree;
    std::map<QString, QString> urls;
    Tree places;
};

FileByPython readByPython()
{
    const support::Finished parsed = support::runPython(uR"(
import json, sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tree, self.urls, self.places, self.seen = {}, {}, {}, {}
        self.folders, self.heading, self.text, self.href = [], ('', ''), None, None
    def handle_starttag(self, tag, attrs):
        if tag == 'dl':
            self.folders.append(self.heading)
            self.heading = ('', '')
        elif tag in ('a', 'h3'):
            self.text, self.href = '', dict(attrs).get('href')
    def handle_data(self, data):
        if self.text is not None:
            self.text += data
    def handle_endtag(self, tag):
        if tag == 'dl':
            self.folders.pop()
        elif tag in ('a', 'h3') and self.text is not None:
            self.tree[self.text], self.places[self.text] = self.folders[-1]
            if tag == 'a':
                self.urls[self.text] = self.href
            else:
                self.seen[self.text] = self.seen.get(self.text, 0) + 1
                self.heading = (self.text, '%s %d' % (self.text, self.seen[self.text]))
            self.text = None
reader = Reader()
reader.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps({'tree': reader.tree, 'urls': reader.urls, 'places': reader.places}))
)"_qs,
                                                        {bookmarkFile()});
    EXPECT_EQ(parsed.exitCode, 0) << parsed.errors.constData();
    const QJsonObject read = QJsonDocument::fromJson(parsed.output).object();
    FileByPython file;
    const QJsonObject tree = read.value(u"tree").toObject();
    for (auto it = tree.begin(); it != tree.end(); ++it)
        file.tree[it.key()] = it.value().toString();
    const QJsonObject urls = read.value(u"urls").toObject();
    for (auto it = urls.begin(); it != urls.end(); ++it)
        file.urls[it.key()] = it.value().toString();
    const QJsonObject places = read.value(u"places").toObject();
    for (auto it = places.begin(); it != places.end(); ++it)
        file.places[it.key()] = it.value().toString();
    return file;
}

/// The file's lines, edited as the browser saves its user's changes.
class BookmarkFileEdit
{
public:
    BookmarkFileEdit()
        : m_lines(support::readFile(bookmarkFile()).split('\n'))
    {}

    void rename(const QByteArray& title, const QByteArray& newTitle)
    {
        QByteArray& line = m_lines[lineOf(">" + title + "</A>")];
        line.replace(">" + title + "</A>", ">" + newTitle + "</A>");
    }

    void remove(const QByteArray& title) { m_lines.removeAt(lineOf(">" + title + "</A>")); }

    /// Removes the folder's heading and its list with all that it holds.
    void removeFolder(const QByteArray& title)
    {
        const qsizetype heading = lineOf(">" + title + "</H3>");
        int depth = 0;
        qsizetype end = heading + 1;
        for (; end < m_lines.size(); ++end) {
            depth += int(m_lines[end].count("<DL>")) - int(m_lines[end].count("</DL>"));
            if (depth == 0)
                break;
        }
        m_lines.remove(heading, end - heading + 1);
    }

    void changeAddress(const QByteArray& url, const QByteArray& newUrl)
    {
        QByteArray& line = m_lines[lineOf("HREF=\"" + url + "\"")];
        line.replace("HREF=\"" + url + "\"", "HREF=\"" + newUrl + "\"");
    }

    /// Moves the bookmark to the top of the folder's list.
    void move(const QByteArray& title, const QByteArray& folder)
    {
        const QByteArray line = m_lines.takeAt(lineOf(">" + title + "</A>"));
        m_lines.insert(listOf(folder), line);
    }

    /// Adds a folder with one bookmark in it at the top of the folder's list.
    void addFolder(const QByteArray& title, const QByteArray& folder, const QByteArray& bookmark,
                   const QByteArray& url)
    {
        const QByteArrayList lines = {
            "<DT><H3 ID=\"rdf:#$" + title + "\">" + title + "</H3>\r",
            "<DL><p>\r",
            "<DT><A HREF=\"" + url + "\" ID=\"rdf:#$" + title + "page\">" + bookmark + "</A>\r",
            "</DL><p>\r",
        };
        qsizetype at = listOf(folder);
        for (const QByteArray& line : lines)
            m_lines.insert(at++, line);
    }

    void save() const { support::writeFile(bookmarkFile(), m_lines.join('\n')); }

private:
    qsizetype lineOf(const QByteArray& part) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].contains(part))
                return i;
        }
        ADD_FAILURE() << "no line with " << part.constData();
        return 0;
    }

    /// The first line inside the folder's list.
    qsizetype listOf(const QByteArray& folder) const { return lineOf(">" + folder + "</H3>") + 2; }

    QByteArrayList m_lines;
};

class FileWholeRun : public BookmarksWholeRun
{
protected:
    /// The phone seeded, the bookmark file made and one slow run that ends both sides equal.
    void syncOnce()
    {
        prepare(bookmarks::kFirefox2);
        m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
        writeBookmarkFile();
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        expectTheFileEqualToThePhone();
        ASSERT_EQ(phoneUrls(m_phone).size(), 9u);
        // The file took each of the phone's folders before what it holds.
        const QStringList written = addedTitles();
        EXPECT_GE(written.indexOf(u"News"_qs), 0) << written.join(u", "_qs).toStdString();
        EXPECT_LT(written.indexOf(u"News"_qs), written.indexOf(u"Travel"_qs));
        EXPECT_LT(written.indexOf(u"Travel"_qs), written.indexOf(u"bank 6"_qs));
    }

    void expectTheFileEqualToThePhone() const
    {
        const FileByPython file = readByPython();
        EXPECT_EQ(describe(phoneTree()), describe(file.tree));
        EXPECT_EQ(phoneUrls(m_phone), file.urls);
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), qsizetype(file.tree.size()));
    }

    /// The next run writes nothing, on either side.
    void expectTheNextRunToWriteNothing()
    {
        const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
        const QByteArray fileBefore = support::readFile(bookmarkFile());
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        expectNothingWritten();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
        EXPECT_EQ(support::readFile(bookmarkFile()), fileBefore);
    }

    /// What runs leave beside the bookmark file in the profile's folder.
    static QStringList profileFiles()
    {
        return QDir(bookmarks::FirefoxFolder() + kProfileFolder)
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST_F(FileWholeRun, AFastRunCarriesAnAddARenameAMoveAndADeleteOfEachSideAndTheNextWritesNothing)
{
    syncOnce();
    editThePhone();
    BookmarkFileEdit edit;
    edit.addFolder("Fresh", "Work", "Fresh page", "http://fresh.example/");
    edit.rename("Start", "Start renamed");
    edit.move("Old", "News");
    edit.remove("Wiki");
    edit.save();

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(phoneAlerts(), QStringList{u"200"_qs});
    EXPECT_EQ(describe(readByPython().tree), describe(editedTree()));
    expectTheFileEqualToThePhone();
    EXPECT_EQ(readByPython().urls.size(), 10u);
    const QStringList written = addedTitles();
    EXPECT_GE(written.indexOf(u"Kitchen"_qs), 0) << written.join(u", "_qs).toStdString();
    EXPECT_LT(written.indexOf(u"Kitchen"_qs), written.indexOf(u"cake"_qs));

    expectTheNextRunToWriteNothing();
    EXPECT_EQ(profileFiles(), QStringList{u"bookmarks.html"_qs});
}

namespace {

/// Inserts `line` at the top of the list of the `occurrence`th folder titled `title`, counted
/// from 1 in the file's order.
void insertIntoFolder(const QByteArray& title, int occurrence, const QByteArray& line)
{
    QByteArrayList lines = support::readFile(bookmarkFile()).split('\n');
    const QByteArray heading = ">" + title + "</H3>";
    for (qsizetype at = 0; at + 1 < lines.size(); ++at) {
        if (lines[at].contains(heading) && --occurrence == 0) {
            lines.insert(at + 2, line);
            support::writeFile(bookmarkFile(), lines.join('\n'));
            return;
        }
    }
    ADD_FAILURE() << "no such folder " << title.constData();
}

/// Two folders of one name at the top, each with a bookmark of its own.
const QByteArray kTwinFolders = R"(
    <DT><H3 ID="rdf:#$twin1">Twin</H3>
    <DL><p>
        <DT><A HREF="http://one.example/" ID="rdf:#$one">In the first</A>
    </DL><p>
    <DT><H3 ID="rdf:#$twin2">Twin</H3>
    <DL><p>
        <DT><A HREF="http://two.example/" ID="rdf:#$two">In the second</A>
    </DL><p>
)";

/// Inserts `lines` at the top of the file's list.
void insertIntoList(const QByteArray& lines)
{
    QByteArray file = support::readFile(bookmarkFile());
    const QByteArray list = "<DL><p>";
    const qsizetype at = file.indexOf(list);
    ASSERT_GE(at, 0);
    file.insert(at + list.size(), lines);
    support::writeFile(bookmarkFile(), file);
}

} // namespace

TEST_F(FileWholeRun, ABookmarkAddedToTheLaterOfTwoFoldersOfOneNameLandsInThatFolderOnThePhone)
{
    prepare(bookmarks::kFirefox2);
    writeBookmarkFile(R"(
    <DT><H3 ID="rdf:#$work">Work</H3>
    <DL><p>
        <DT><H3 ID="rdf:#$same1">Same</H3>
        <DL><p>
            <DT><A HREF="http://first.example/" ID="rdf:#$first">First page</A>
        </DL><p>
    </DL><p>
)");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    // The PC's user makes another folder of that name in Work, before the first in the file.
    insertIntoFolder("Work", 1,
                     "        <DT><H3 ID=\"rdf:#$same2\">Same</H3>\n"
                     "        <DL><p>\n        </DL><p>");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const qint64 first = phoneParents(m_phone).at(u"First page"_qs);
    const std::vector<qint64> folders = phoneFolders(m_phone, u"Same"_qs);
    ASSERT_EQ(folders.size(), 2u);
    const qint64 later = folders[0] == first ? folders[1] : folders[0];

    // The PC's user adds a bookmark to the later folder: its path names the phone's first folder
    // of that name as well, and only the folder's id tells the two apart.
    insertIntoFolder(
        "Same", 1,
        R"(            <DT><A HREF="http://pc.example/" ID="rdf:#$pc">Added on the PC</A>)");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(phoneParents(m_phone).at(u"Added on the PC"_qs), later);
    EXPECT_EQ(phoneParents(m_phone).at(u"First page"_qs), first);
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), 5);
    const Tree places = {{u"Work"_qs, {}},
                         {u"Same"_qs, u"Work 1"_qs},
                         {u"Added on the PC"_qs, u"Same 1"_qs},
                         {u"First page"_qs, u"Same 2"_qs}};
    EXPECT_EQ(describe(readByPython().places), describe(places));

    expectTheNextRunToWriteNothing();
}

TEST_F(FileWholeRun, TwoFoldersOfOneNameAtTheTopReachThePhoneOnceEach)
{
    prepare(bookmarks::kFirefox2);
    writeBookmarkFile(kTwinFolders);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const std::vector<qint64> twins = phoneFolders(m_phone, u"Twin"_qs);
    ASSERT_EQ(twins.size(), 2u);

    expectTheNextRunToWriteNothing();
    expectTheNextRunToWriteNothing();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), 4);
}

namespace {

/// After a first run, the PC's user makes two folders of one name at the top, each with a
/// bookmark of its own: a fast run takes both to the phone, each bookmark into its own folder,
/// and a slow run after it finds both sides as they were and moves nothing.
class TwinFoldersRun : public FileWholeRun
{
protected:
    void addTwoFoldersOfOneNameThenRunSlowly(bool mapsAfterTheFinal)
    {
        prepare(bookmarks::kFirefox2);
        if (mapsAfterTheFinal)
            m_phone.set({u"syncml"_qs, u"map-after-final"_qs, u"on"_qs});
        writeBookmarkFile(R"(
    <DT><A HREF="http://start.example/" ID="rdf:#$start">Start</A>
)");
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        insertIntoList(kTwinFolders);

        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        expectEachInAFolderOfItsOwn();
        const std::map<QString, qint64> taken = phoneParents(m_phone);
        expectTheNextRunToWriteNothing();

        forgetAnchors();
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(serverAlerts(), QStringList{u"201"_qs});
        expectEachInAFolderOfItsOwn();
        EXPECT_EQ(phoneParents(m_phone), taken);
        expectTheNextRunToWriteNothing();
    }

private:
    /// Each side, by its own reader, holds the two bookmarks in two folders of one name.
    void expectEachInAFolderOfItsOwn() const
    {
        const std::vector<qint64> twins = phoneFolders(m_phone, u"Twin"_qs);
        ASSERT_EQ(twins.size(), 2u);
        const std::map<QString, qint64> parents = phoneParents(m_phone);
        EXPECT_NE(parents.at(u"In the first"_qs), parents.at(u"In the second"_qs));
        for (const QString& title : {u"In the first"_qs, u"In the second"_qs})
            EXPECT_EQ(std::ranges::count(twins, parents.at(title)), 1) << title.toStdString();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), 5);

        const FileByPython file = readByPython();
        const Tree places = {{u"Start"_qs, {}},
                             {u"Twin"_qs, {}},
                             {u"In the first"_qs, u"Twin 1"_qs},
                             {u"In the second"_qs, u"Twin 2"_qs}};
        EXPECT_EQ(describe(file.places), describe(places));
        EXPECT_EQ(phoneUrls(m_phone), file.urls);
    }
};

} // namespace

TEST_F(TwinFoldersRun, TwoNewFoldersOfOneNameEachKeepTheirBookmarkOnBothSidesThroughASlowRun)
{
    addTwoFoldersOfOneNameThenRunSlowly(false);
}

TEST_F(TwinFoldersRun, TwoNewFoldersOfOneNameKeepTheirBookmarksWithAPhoneThatMapsAfterTheFinal)
{
    addTwoFoldersOfOneNameThenRunSlowly(true);
}

TEST_F(FileWholeRun, TwoNewFoldersOfOneNameOnThePhoneStayTwoOnBothSides)
{
    syncOnce();
    const std::map<QString, qint64> onThePhone = addTwinsOnThePhone();

    // The file places a bookmark by the path of its folder, so both reach the first folder Twin
    // there; the phone keeps each in its own.
    const auto expectTwoFoldersOnEachSide = [&] {
        EXPECT_EQ(phoneParents(m_phone), onThePhone);
        const std::vector<qint64> twins = phoneFolders(m_phone, u"Twin"_qs);
        ASSERT_EQ(twins.size(), 2u);
        for (const QString& title : {u"In the first"_qs, u"In the second"_qs})
            EXPECT_EQ(std::ranges::count(twins, onThePhone.at(title)), 1) << title.toStdString();
        const FileByPython file = readByPython();
        EXPECT_EQ(file.places.at(u"In the first"_qs), u"Twin 1"_qs);
        EXPECT_EQ(file.places.at(u"In the second"_qs), u"Twin 1"_qs);
        EXPECT_EQ(support::readFile(bookmarkFile()).count(">Twin</H3>"), 2);
    };
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectTwoFoldersOnEachSide();
    expectTheNextRunToWriteNothing();
    expectTwoFoldersOnEachSide();
}

TEST_F(FileWholeRun, ABookmarkChangedInAFolderRenamedToItsSiblingsNameStaysInThatFolder)
{
    prepare(bookmarks::kFirefox2);
    writeBookmarkFile(R"(
    <DT><H3 ID="rdf:#$work">Work</H3>
    <DL><p>
        <DT><H3 ID="rdf:#$docs">Docs</H3>
        <DL><p>
            <DT><A HREF="http://docs.example/" ID="rdf:#$indocs">In docs</A>
        </DL><p>
        <DT><H3 ID="rdf:#$drafts">Drafts</H3>
        <DL><p>
            <DT><A HREF="http://drafts.example/" ID="rdf:#$indrafts">In drafts</A>
        </DL><p>
    </DL><p>
)");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const std::map<QString, qint64> before = phoneParents(m_phone);

    // The PC's user renames Drafts to Docs and changes the address of the bookmark in it.
    QByteArray file = support::readFile(bookmarkFile());
    file.replace(">Drafts</H3>", ">Docs</H3>");
    file.replace("http://drafts.example/", "http://drafts.example/new");
    support::writeFile(bookmarkFile(), file);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    const std::map<QString, qint64> after = phoneParents(m_phone);
    EXPECT_EQ(after.at(u"In drafts"_qs), before.at(u"In drafts"_qs));
    EXPECT_EQ(after.at(u"In docs"_qs), before.at(u"In docs"_qs));
    EXPECT_EQ(phoneUrls(m_phone).at(u"In drafts"_qs), u"http://drafts.example/new"_qs);
    EXPECT_EQ(phoneFolders(m_phone, u"Docs"_qs).size(), 2u);
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), 5);

    expectTheNextRunToWriteNothing();
}

namespace {

/// Page in Docs beside Other, and an empty Drafts: after a first run one side moves Page into
/// Drafts while the other changes its address.
class MovedAndChangedRun : public FileWholeRun
{
protected:
    void moveOnOneSideAndChangeOnTheOther(bool movedOnThePhone)
    {
        prepare(bookmarks::kFirefox2);
        writeBookmarkFile(R"(
    <DT><H3 ID="rdf:#$docs">Docs</H3>
    <DL><p>
        <DT><A HREF="http://page.example/" ID="rdf:#$page">Page</A>
        <DT><A HREF="http://other.example/" ID="rdf:#$other">Other</A>
    </DL><p>
    <DT><H3 ID="rdf:#$drafts">Drafts</H3>
    <DL><p>
    </DL><p>
)");
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        const std::vector<qint64> drafts = phoneFolders(m_phone, u"Drafts"_qs);
        ASSERT_EQ(drafts.size(), 1u);

        BookmarkFileEdit edit;
        if (movedOnThePhone)
            edit.changeAddress("http://page.example/", kNewAddress.toLatin1());
        else
            edit.move("Page", "Drafts");
        edit.save();
        onPhone([&](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
            auto page = std::get<virtualphone::Bookmark>(items.at(u"Page"_qs).content);
            if (movedOnThePhone)
                page.parent = drafts[0];
            else
                page.url = kNewAddress;
            return bool(
                editor.replace(items.at(u"Page"_qs).place.number, page, phone::kFolderRoot));
        });
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

        EXPECT_EQ(phoneParents(m_phone).at(u"Page"_qs), drafts[0]);
        EXPECT_EQ(phoneParents(m_phone).at(u"Other"_qs), phoneFolders(m_phone, u"Docs"_qs).at(0));
        EXPECT_EQ(phoneUrls(m_phone).at(u"Page"_qs), kNewAddress);
        const FileByPython file = readByPython();
        EXPECT_EQ(file.tree.at(u"Page"_qs), u"Drafts"_qs);
        EXPECT_EQ(file.tree.at(u"Other"_qs), u"Docs"_qs);
        EXPECT_EQ(file.urls.at(u"Page"_qs), kNewAddress);
        expectTheFileEqualToThePhone();
        expectTheNextRunToWriteNothing();
    }

private:
    const QString kNewAddress = u"http://page.example/new"_qs;
};

} // namespace

TEST_F(MovedAndChangedRun, ABookmarkMovedOnThePhoneAndChangedOnThePCEndsInItsNewFolderOnBoth)
{
    moveOnOneSideAndChangeOnTheOther(true);
}

TEST_F(MovedAndChangedRun, ABookmarkMovedOnThePCAndChangedOnThePhoneEndsInItsNewFolderOnBoth)
{
    moveOnOneSideAndChangeOnTheOther(false);
}

TEST_F(FileWholeRun, AFileThatCannotBeReadFailsTheRunAndNeitherSideLosesAnything)
{
    syncOnce();
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    const QByteArray whole = support::readFile(bookmarkFile());
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"cut short", whole.left(whole.indexOf(">Travel</H3>"))},
    };
    for (const Case& damaged : cases) {
        support::writeFile(bookmarkFile(), damaged.bytes);
        const std::vector<std::int64_t> failed = run();
        ASSERT_EQ(failed.size(), 2u) << damaged.what;
        EXPECT_TRUE(failed[0] != 0 && failed[1] != 0)
            << damaged.what << ": " << failed[0] << ", " << failed[1];
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore) << damaged.what;
        EXPECT_EQ(support::readFile(bookmarkFile()), damaged.bytes) << damaged.what;

        // The file mended, the next run finds both sides as they were.
        support::writeFile(bookmarkFile(), whole);
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0})) << damaged.what;
        expectNothingWritten();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore) << damaged.what;
        expectTheFileEqualToThePhone();
    }
}

TEST_F(FileWholeRun, RunsKilledAtRandomMomentsLeaveAWholeFileThatTheNextRunEndsEqual)
{
    prepare(bookmarks::kFirefox2);
    m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
    writeBookmarkFile();
    // Each run is killed at a random moment of its first seconds, the file checked after each.
    for (int kill = 0; kill < 3; ++kill) {
        killARunAfter(randomMoment(2500));
        const FileByPython file = readByPython();
        EXPECT_TRUE(file.tree.contains(u"Start"_qs) && file.tree.contains(u"Old"_qs));
    }

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectTheFileEqualToThePhone();
    EXPECT_EQ(phoneUrls(m_phone).size(), 9u);
    const QJsonArray phoneAfter = m_phone.dump(u"bookmarks"_qs);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneAfter);
}

namespace {

/// A fault of the bookmark file or of its disk, made after a first run and taken away again.
struct FileFault
{
    const char* what;
    std::function<void()> make;
    std::function<void()> clear;
};

/// Each fault fails the run, named in the log, with the phone's bookmarks and the file as they
/// were; once it is cleared, the next run carries the phone's new bookmark, and the file ends
/// equal to the phone.
class FileFaultRun : public FileWholeRun
{
protected:
    void expectEachFaultToFailTheRunAndLoseNothing(const std::vector<FileFault>& faults)
    {
        syncOnce();
        for (const FileFault& fault : faults) {
            SCOPED_TRACE(fault.what);
            const QByteArray whole = support::readFile(bookmarkFile());
            addOnPhone(QString::fromUtf8(fault.what));
            const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
            fault.make();
            const std::vector<std::int64_t> failed = run();
            ASSERT_EQ(failed.size(), 2u);
            EXPECT_TRUE(failed[0] != 0 && failed[1] != 0) << failed[0] << ", " << failed[1];
            EXPECT_TRUE(std::ranges::any_of(m_log, namesTheBrowser)) << describeLog();
            EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
            fault.clear();
            EXPECT_EQ(support::readFile(bookmarkFile()), whole);

            ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0})) << describeLog();
            EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
            EXPECT_TRUE(readByPython().urls.contains(QString::fromUtf8(fault.what)));
            expectTheFileEqualToThePhone();
        }
    }

    /// The phone's user adds a bookmark of that title at the top.
    void addOnPhone(const QString& title)
    {
        onPhone([&](std::map<QString, virtualphone::Item>&, virtualphone::Editor& editor) {
            return bool(editor.add(virtualphone::Bookmark{
                title, u"https://"_qs + title.simplified().replace(u' ', u'-') + u".example/"_qs,
                false, 0}));
        });
    }

    static bool namesTheBrowser(const support::LogRecord& entry)
    {
        return entry.type == kLogWrn && entry.text.contains(u"Firefox"_qs);
    }

    std::string describeLog() const
    {
        QStringList lines;
        for (const support::LogRecord& entry : m_log)
            lines << u"%1 %2 | %3"_qs.arg(entry.type).arg(entry.title, entry.text);
        return lines.join(u'\n').toStdString();
    }

    /// Keeps the file aside while a fault takes its place, and puts it back.
    static FileFault inPlaceOfTheFile(const char* what, std::function<void()> make)
    {
        const QString kept = bookmarkFile() + u".kept"_qs;
        return {what,
                [make, kept] {
                    ASSERT_TRUE(QFile::rename(bookmarkFile(), kept));
                    make();
                },
                [kept] {
                    QFile::remove(bookmarkFile());
                    QDir(bookmarkFile()).removeRecursively();
                    ASSERT_TRUE(QFile::rename(kept, bookmarkFile()));
                }};
    }
};

/// The file, or the folder that holds it, may not be changed while the fault lasts.
FileFault unchangeable(const char* what, const QString& path)
{
    auto held = std::make_shared<std::unique_ptr<support::Immutable>>();
    return {what,
            [held, path] {
                *held = std::make_unique<support::Immutable>(path);
                ASSERT_TRUE((*held)->made());
            },
            [held] { held->reset(); }};
}

} // namespace

TEST_F(FileFaultRun, AFileGoneOrAFolderInItsPlaceFailsTheRunAndNeitherSideLosesAnything)
{
    expectEachFaultToFailTheRunAndLoseNothing({
        inPlaceOfTheFile("file gone", [] {}),
        inPlaceOfTheFile("folder in its place", [] { QDir().mkpath(bookmarkFile()); }),
    });
}

TEST_F(FileFaultRun, AFileThatMayNotBeReadFailsTheRunAndNeitherSideLosesAnything)
{
    if (support::ranWherePermissionsHoldBack())
        return;
    expectEachFaultToFailTheRunAndLoseNothing({
        {"file may not be read",
         [] { ASSERT_TRUE(QFile::setPermissions(bookmarkFile(), QFileDevice::WriteOwner)); },
         [] {
             ASSERT_TRUE(QFile::setPermissions(bookmarkFile(),
                                               QFileDevice::ReadOwner | QFileDevice::WriteOwner));
         }},
    });
}

TEST_F(FileFaultRun, AFileThatCannotBeWrittenFailsTheRunAndNeitherSideLosesAnything)
{
    expectEachFaultToFailTheRunAndLoseNothing({
        unchangeable("file may not be changed", bookmarkFile()),
        unchangeable("folder may not be changed", QFileInfo(bookmarkFile()).absolutePath()),
    });
}

namespace {

/// The PC's own bookmarks in the file of `writeBookmarkFile`.
const Tree kFileOwn = {
    {u"Start"_qs, {}}, {u"Work"_qs, {}}, {u"Wiki"_qs, u"Work"_qs}, {u"Old"_qs, u"Work"_qs}};

/// The attributes of the bookmark's tag in the file, by name, but the date of its last change.
std::map<QByteArray, QByteArray> attributesOf(const QByteArray& title)
{
    std::map<QByteArray, QByteArray> attributes;
    for (const QByteArray& line : support::readFile(bookmarkFile()).split('\n')) {
        if (!line.contains(">" + title + "</A>"))
            continue;
        static const QRegularExpression attribute(uR"re(([A-Z_]+)="([^"]*)")re"_qs);
        for (const QRegularExpressionMatch& match : attribute.globalMatch(QString::fromUtf8(line)))
            attributes[match.captured(1).toUtf8()] = match.captured(2).toUtf8();
    }
    attributes.erase("LAST_MODIFIED");
    return attributes;
}

} // namespace

TEST_F(FileWholeRun, ABookmarkMovedOutOfAFolderThatThePhonesUserThenDeletesEndsWhereItWent)
{
    syncOnce();
    const std::map<QByteArray, QByteArray> bankBefore = attributesOf("bank 6");
    ASSERT_TRUE(bankBefore.contains("ID"));

    // The file takes the move before the folder goes with the rest of what it holds, so the
    // bookmark keeps its own id and dates, and the deletion of the rest finds each.
    moveOutAndDeleteOnThePhone();
    const Tree expected = movedOutTree(kFileOwn);
    ASSERT_EQ(describe(phoneTree()), describe(expected));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(describe(readByPython().tree), describe(expected));
    expectTheFileEqualToThePhone();
    EXPECT_EQ(attributesOf("bank 6"), bankBefore);
    expectTheNextRunToWriteNothing();
}

TEST_F(FileWholeRun, ABookmarkMovedOutOfAFolderThatThePCsUserThenDeletesEndsWhereItWent)
{
    syncOnce();
    BookmarkFileEdit edit;
    edit.move("bank 6", "News");
    edit.removeFolder("Travel");
    edit.save();
    const Tree expected = movedOutTree(kFileOwn);
    ASSERT_EQ(describe(readByPython().tree), describe(expected));

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(describe(phoneTree()), describe(expected));
    expectTheFileEqualToThePhone();
    expectTheNextRunToWriteNothing();
}
