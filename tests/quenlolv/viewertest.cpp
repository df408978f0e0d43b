// The log viewer without its window: the command line, reading both stored forms, the session
// tree, the pages of its items and the search through them.

#include "logfixture.h"

#include "quenlolv/viewer/commandline.h"
#include "quenlolv/viewer/logloader.h"
#include "quenlolv/viewer/searchabletext.h"

#include "support/process.h"

#include "logml/logobjectptrarray.h"
#include "syncmodel/bytes/scramblebytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace quenlolv::test {
namespace {

using namespace logml;

TEST(CommandLineTest, ArgumentsAreTakenWholeAndLastOnlyAsAWholeArgument)
{
    // The newest log comes first, and that is the one the "last" argument opens.
    const QStringList recent = {u"/logs/newest.lml"_qs, u"/logs/older.lml"_qs};
    struct Case
    {
        QStringList arguments;
        QStringList files;
    };
    // The switch is matched without regard to case, but only as a whole argument, so a folder
    // called lastweek stays a path. Quotes around a path are taken off and its case is kept, a
    // bare name is completed with the given folder, and the switch replaces files named beside it.
    const Case cases[] = {
        {{u"/LAST"_qs}, {u"/logs/newest.lml"_qs}},
        {{u"/data/A B/Day One.lml"_qs, u"/data/lastweek/Two.lml"_qs},
         {u"/data/A B/Day One.lml"_qs, u"/data/lastweek/Two.lml"_qs}},
        {{u"\"/Data/Mixed Case.lml\""_qs}, {u"/Data/Mixed Case.lml"_qs}},
        {{u"Bare.lml"_qs}, {u"/suite/Bare.lml"_qs}},
        {{u"/x/one.lml"_qs, u"/Last"_qs}, {u"/logs/newest.lml"_qs}},
        {{}, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(LogFilesFromArguments(test.arguments, recent, u"/suite"_qs), test.files)
            << test.arguments.join(u' ').toStdString();
    // With no recent logs the switch yields nothing, and its own text is not taken for a file.
    EXPECT_TRUE(LogFilesFromArguments({u"/last"_qs}, {}, u"/suite"_qs).isEmpty());
}

/// A run's log: a contact added, changed and deleted on each side, a conflict and warnings.
void fillRun(CLogObjectPtrArray& log)
{
    log.Add(record(kLogAdd, kStorePhone, u"Ada Added"_qs, contactCard(u"Added"_qs)));
    log.Add(record(kLogAdd, kStorePim, u"Bea Added"_qs, contactCard(u"Bea"_qs)));
    // The first card is the new one and the second the old one. They differ in the telephone
    // number, and the e-mail address exists in the new card alone, which gives both a changed
    // value and a new property.
    log.Add(record(kLogMod, kStorePhone, u"Cid Changed"_qs,
                   contactCard(u"Cid"_qs, u"+44 7700 900999"_qs, u"EMAIL:cid@example.com\r\n"_qs),
                   contactCard(u"Cid"_qs)));
    log.Add(record(kLogDel, kStorePim, u"Dee Deleted"_qs, contactCard(u"Dee"_qs)));
    auto conflict = record(kLogCon, kStoreNone, u"Eve Conflict"_qs,
                           contactCard(u"Eve"_qs, u"+44 7700 900555"_qs));
    // The test of the conflict's page further down expects this record to name the computer's
    // version as the winner.
    conflict->m_nValue3 = 1;
    log.Add(std::move(conflict));
    // The same warning is added twice to exercise merging. Its title breaks with a carriage return
    // and a line feed, the next one with a line feed alone, so both kinds of break are covered.
    log.Add(warning(u"The phone's memory is\r\nnearly full"_qs, u"Free some memory."_qs));
    log.Add(warning(u"The phone's memory is\r\nnearly full"_qs, u"Free some memory."_qs));
    log.Add(warning(u"Synchronisation error\nNora Newcome"_qs, u"The disk is full."_qs));
}

TEST_F(ViewerTest, TreeCountsEntriesByCategoryAndSideAndPrunesEmptyNodes)
{
    CLogObjectPtrArray log;
    fillRun(log);
    auto viewer = document();
    load(*viewer, writeLog(log, u"run.lml"_qs));
    // Pruning comes after loading and takes out the nodes that got no entries, which the lookups
    // below then report as -1.
    viewer->PruneTree();
    const CSessionTree& tree = viewer->tree();

    EXPECT_EQ(tree.count(kLogAdd, kStorePhone), 1);
    EXPECT_EQ(tree.count(kLogAdd, kStorePim), 1);
    // Without a side the count covers the whole category: one from the phone and one from the
    // computer.
    EXPECT_EQ(tree.count(kLogAdd), 2);
    EXPECT_EQ(tree.count(kLogMod, kStorePhone), 1);
    EXPECT_EQ(tree.count(kLogCon), 1);
    // The repeated warning is merged into the first.
    EXPECT_EQ(tree.count(kLogWrn), 2);
    EXPECT_EQ(tree.item(tree.categoryNode(kLogAdd)).text, u"Added (2)"_qs);
    // Each side counts its own, as its category counts them all.
    EXPECT_EQ(tree.item(tree.sideNode(kLogAdd, kStorePhone)).text, u"Phone (1)"_qs);
    EXPECT_EQ(tree.item(tree.sideNode(kLogAdd, kStorePim)).text, u"Computer (1)"_qs);
    // A category with entries on one side still has a side node, here with a fuller wording that
    // names the category too.
    EXPECT_EQ(tree.item(tree.sideNode(kLogDel, kStorePim)).text, u"Deleted on the computer (1)"_qs);
    EXPECT_TRUE(tree.item(tree.categoryNode(kLogAdd)).bold);
    // No entry came from files, so this side went away although its category stayed.
    EXPECT_EQ(tree.sideNode(kLogAdd, kStoreFiles), -1);
    EXPECT_EQ(tree.sideNode(kLogMod, kStorePim), -1);
    EXPECT_EQ(tree.categoryNode(kLogMat), -1);
    EXPECT_EQ(tree.categoryNode(kLogInf), -1);
    // A break inside a title becomes a single space in the tree, whether it was stored as two
    // characters or one.
    EXPECT_GE(findEntry(*viewer, u"The phone's memory is nearly full"_qs), 0);
    EXPECT_GE(findEntry(*viewer, u"Synchronisation error Nora Newcome"_qs), 0);

    // Only top nodes are listed, and the comparison fixes their order as well as their counts: the
    // warnings come before the categories of changes.
    std::vector<QString> roots;
    for (const int root : tree.roots())
        roots.push_back(tree.item(root).text);
    // The repeat became a debug element, which the summary's notice names.
    EXPECT_EQ(roots,
              (std::vector<QString>{u"Summary (1)"_qs, u"Warnings (2)"_qs, u"Added (2)"_qs,
                                    u"Changed (1)"_qs, u"Deleted (1)"_qs, u"Conflicts (1)"_qs}));
}

TEST_F(ViewerTest, BothStoredFormsAndTheWrappedCopyGiveEqualTrees)
{
    CLogObjectPtrArray log;
    fillRun(log);
    const QString wrapped = writeLog(log, u"wrapped.lml"_qs);
    auto write = [&](const QString& name, bool binary) {
        const QString path = m_folder.filePath(name);
        // The file is closed when the lambda returns, so its content is complete on disk before
        // the viewer opens the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The last argument picks the stored form, WBXML when true and text when false. Neither
        // has the wrapping that writeLog() adds.
        file.write(log.BuildDocument(u"Synchronisation"_qs, u"20260105T143000"_qs, binary).bytes());
        return path;
    };
    auto texts = [&](const QString& path) {
        auto viewer = document();
        load(*viewer, path);
        viewer->PruneTree();
        QStringList all;
        for (int item = 0; item < viewer->tree().size(); ++item) {
            // A pruned item keeps its index and is just marked as removed, so a walk over the
            // whole tree has to skip it.
            if (!viewer->tree().item(item).removed)
                all.append(viewer->tree().item(item).text);
        }
        return all;
    };
    const QStringList expected = texts(wrapped);
    EXPECT_EQ(texts(write(u"plain.xml"_qs, false)), expected);
    EXPECT_EQ(texts(write(u"plain.wbxml"_qs, true)), expected);
}

TEST_F(ViewerTest, AHandWrittenTextLogReadsAsItsWbxmlTwinAndItsWrappedCopy)
{
    const QString handwritten = QStringLiteral(QUENLOLV_TEST_LOGS "/handwritten.xml");
    // An independent parser confirms first that the file is well formed, so that a failure further
    // down speaks about the viewer's reader and not about the sample.
    EXPECT_EQ(support::run(u"xmllint"_qs, {u"--noout"_qs, handwritten}).exitCode, 0);
    LoadedLog loaded = ReadLogFile(handwritten, m_language);
    ASSERT_EQ(loaded.result, 0) << loaded.error.toStdString();
    const QString wbxml = m_folder.filePath(u"handwritten.wbxml"_qs);
    QFile twin(wbxml);
    ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
    // The title read from the file is written back, because it would otherwise make the pages of
    // the twins differ.
    twin.write(loaded.log->BuildDocument(loaded.log->m_strHeaderTitle, u"20260105T143000"_qs, true)
                   .bytes());
    // Closing flushes the twin to disk. The reader opens it by path and would otherwise see a part
    // of it.
    twin.close();
    const QString copy = writeLog(*loaded.log, u"handwritten.lml"_qs);

    // Joins each node's text with its page, so that equal lists mean equal content and not just
    // equal trees. The viewer's own folder is cut out of the pages, since it differs from one
    // viewer to the next.
    auto shape = [&](const QString& path) {
        auto viewer = document();
        load(*viewer, path);
        viewer->PruneTree();
        QStringList texts;
        for (int item = 0; item < viewer->tree().size(); ++item) {
            if (!viewer->tree().item(item).removed)
                texts.append(viewer->tree().item(item).text + u'|'
                             + viewer->PageText(item, false).remove(viewer->folder()));
        }
        // Records whose sort key the stored form cannot keep may stand in another order.
        texts.sort();
        return texts;
    };
    const QStringList expected = shape(handwritten);
    // These two guard against lists that agree because the content was lost on every way: an
    // address and a Cyrillic name must really be there.
    EXPECT_TRUE(expected.join(u'\n').contains(u"irina@example.com"_qs));
    EXPECT_TRUE(expected.join(u'\n').contains(u"Ирина Плотникова"_qs));
    for (const QString& path : {wbxml, copy}) {
        const QStringList texts = shape(path);
        // Ends the test when the sizes differ, as the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(texts.size(), expected.size()) << path.toStdString();
        for (qsizetype i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].toStdString(), expected[i].toStdString()) << path.toStdString();
    }
}

TEST(SearchableTextTest, EveryPlaceholderTakesTheMarkedTextAndTheTextIsNotFilledAgain)
{
    // The third case is the delicate one. The text put in looks like the placeholder, and a
    // replacement that scanned its own result would fill it again; two places have to give exactly
    // two marked copies.
    const struct
    {
        const char16_t* page;
        const char16_t* text;
        const char16_t* filled;
    } cases[] = {
        {u"<P>no place</P>", u"x", u"<P>no place</P>"},
        {u"#T#", u"", u"<SEARCHABLE></SEARCHABLE>"},
        {u"a#T#b#T#", u"#T#", u"a<SEARCHABLE>#T#</SEARCHABLE>b<SEARCHABLE>#T#</SEARCHABLE>"},
    };
    for (const auto& [page, text, filled] : cases) {
        EXPECT_EQ(ReplaceWithSearchable(QString::fromUtf16(page), u"#T#", QStringView(text)),
                  QString::fromUtf16(filled));
    }
    // Marking and extracting are inverse steps: what was put in comes back without the markup
    // around it.
    EXPECT_EQ(ExtractSearchableText(ReplaceWithSearchable(u"<P>#T#</P>"_qs, u"#T#", u"word")),
              u"word");
}

TEST_F(ViewerTest, PagesEscapeWhatLogsHoldAndFillTheItemTextLast)
{
    CLogObjectPtrArray log;
    // The title holds both markup and the name of a template placeholder. Escaping has to defuse
    // the first, and the order of filling has to leave the second as plain text.
    const QString hostile = u"<img src=\"/etc/hosts\">#LOGOPATH#"_qs;
    log.Add(record(kLogAdd, kStorePhone, hostile, contactCard(hostile)));
    // The text already contains a reference, so it shows whether escaping treats "&amp;" as five
    // ordinary characters.
    log.Add(warning(u"<b>&amp; warning"_qs, u"<b>&amp; detail #SUMMARYTABLE#"_qs));
    auto viewer = document();
    load(*viewer, writeLog(log, u"hostile.lml"_qs));
    viewer->PruneTree();

    const int added = findEntry(*viewer, hostile);
    const int warned = findEntry(*viewer, u"<b>&amp; warning"_qs);
    ASSERT_GE(added, 0);
    ASSERT_GE(warned, 0);
    // The category pages list the same titles as the entries' own pages, through another template,
    // so they are checked too.
    const QString pages[] = {viewer->PageText(added), viewer->PageText(warned),
                             viewer->PageText(viewer->tree().categoryNode(kLogAdd)),
                             viewer->PageText(viewer->tree().categoryNode(kLogWrn))};
    for (const QString& page : pages) {
        // An escaped page holds &quot; in place of the quotation marks, so this piece can appear
        // only if the title got through as markup.
        EXPECT_FALSE(page.contains(u"<img src=\"/etc/hosts\""_qs, Qt::CaseInsensitive))
            << page.toStdString();
        EXPECT_FALSE(page.contains(u"<b>&amp;"_qs)) << page.toStdString();
    }
    // The placeholder's name is still readable, which shows that the item's text went in after the
    // template's own places had been filled.
    EXPECT_TRUE(pages[0].contains(u"&lt;img src=&quot;/etc/hosts&quot;&gt;#LOGOPATH#"_qs));
    EXPECT_TRUE(pages[1].contains(u"&lt;b&gt;&amp;amp; detail #SUMMARYTABLE#"_qs));
    // Extraction undoes the escaping, so a search sees the characters that the log holds and not
    // their references.
    EXPECT_TRUE(ExtractSearchableText(pages[1]).contains(u"<b>&amp; detail"_qs));

    const QString file = viewer->PageFile(added);
    EXPECT_TRUE(file.startsWith(viewer->folder() + u'/'));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    ASSERT_GE(bytes.size(), 2);
    // The page is stored as UTF-16 with its byte order mark, FF FE for little endian.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    // Skips the two bytes of the mark and halves the rest, since fromUtf16() counts code units and
    // not bytes.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                 (bytes.size() - 2) / 2),
              pages[0]);
}

TEST_F(ViewerTest, ANumberAfterAnArabicNameStaysLeftToRightAndIsFoundAsTheLogHoldsIt)
{
    // The two strings differ in the left-to-right marks, U+200E, on either side of the number. The
    // first is what the log holds, the second what a page shows.
    const QString title = u"ليلى الحداد +1555400"_qs;
    const QString held = u"ليلى الحداد \u200E+1555400\u200E"_qs;
    CLogObjectPtrArray log;
    log.Add(record(
        kLogAdd, kStorePhone, title,
        contactCard(
            u"Haddad"_qs, u"+1555400"_qs,
            u"NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D8=B4=D8=A7=D8=B1=D8=B9 12\r\n"_qs)));
    auto viewer = document();
    load(*viewer, writeLog(log, u"arabic.lml"_qs));
    viewer->PruneTree();

    const int added = findEntry(*viewer, title);
    ASSERT_GE(added, 0);
    const QString listing = viewer->PageText(viewer->tree().categoryNode(kLogAdd));
    EXPECT_TRUE(listing.contains(held)) << listing.toStdString();
    // The marks are dropped from the searchable text. If they stayed, a user who typed the title
    // as it is known would not find it.
    EXPECT_TRUE(ExtractSearchableText(listing).contains(title));
    const QString entry = viewer->PageText(added);
    // The number in the note follows Arabic text and gets the marks as well, so the rule is not
    // limited to titles or to numbers with a plus sign.
    EXPECT_TRUE(entry.contains(u"شارع \u200E12\u200E"_qs)) << entry.toStdString();
    // The telephone number stands alone in its cell with no Arabic before it, and so it gets no
    // marks.
    EXPECT_TRUE(entry.contains(u">+1555400</FONT>"_qs)) << entry.toStdString();
}

TEST_F(ViewerTest, EntriesShowTheTextThatTheLogHolds)
{
    // In the text form a reference is read once, by the XML reader, and "&amp;lt;" holds "&lt;".
    const QString textLog = m_folder.filePath(u"references.xml"_qs);
    QFile file(textLog);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The XML reader turns the note's "&amp;lt;" into "&lt;", the same text that the second log
    // holds directly. Both entries must therefore give the same page.
    file.write("<?xml version=\"1.0\"?>\n<LogML><Header><Title>References</Title></Header><Body>\n"
               "<Add><Dev/><Title>Read once</Title><Type>4</Type><Ent>BEGIN:VCARD\n"
               "VERSION:2.1\nN:Once;Ann\nNOTE:&amp;lt;\nEND:VCARD\n</Ent></Add>\n"
               "</Body></LogML>\n");
    file.close();
    // The writer's form holds the entry's text as it is.
    CLogObjectPtrArray log;
    log.Add(record(kLogAdd, kStorePhone, u"As written"_qs,
                   contactCard(u"Written"_qs, u"+44 7700 900123"_qs, u"NOTE:&lt;\r\n"_qs)));

    auto viewer = document();
    load(*viewer, textLog);
    // Both logs go into one viewer, and the loop below finds each entry by its title.
    load(*viewer, writeLog(log, u"written.lml"_qs));
    for (const QString& title : {u"Read once"_qs, u"As written"_qs}) {
        const int entry = findEntry(*viewer, title);
        ASSERT_GE(entry, 0) << title.toStdString();
        const QString page = viewer->PageText(entry);
        // What the log holds is the four characters "&lt;", and escaping their ampersand for the
        // page gives "&amp;lt;".
        EXPECT_TRUE(page.contains(u">&amp;lt;</FONT>"_qs)) << page.toStdString();
        // This is what would appear if the reference were decoded once too often: the note would
        // then hold a bare "<", which escapes to "&lt;".
        EXPECT_FALSE(page.contains(u">&lt;</FONT>"_qs)) << title.toStdString();
    }
}

TEST_F(ViewerTest, ChangedValuesAndNewPropertiesAreBoldAndConflictsShowTheWinner)
{
    CLogObjectPtrArray log;
    fillRun(log);
    auto viewer = document();
    load(*viewer, writeLog(log, u"run.lml"_qs));
    const QString changed = viewer->PageText(findEntry(*viewer, u"Cid Changed"_qs));
    // The number differs from the one in the old card, so the value is bold.
    EXPECT_TRUE(changed.contains(u"<B>+44 7700 900999</B>"_qs)) << changed.toStdString();
    // The property is absent from the old card, so its label is bold along with its value. The
    // label may be either of two wordings.
    EXPECT_TRUE(changed.contains(u"<B>Work e-mail</B>"_qs)
                || changed.contains(u"<B>E-mail</B>"_qs));
    EXPECT_TRUE(changed.contains(u"<B>cid@example.com</B>"_qs));

    const QString conflict = viewer->PageText(findEntry(*viewer, u"Eve Conflict"_qs));
    EXPECT_TRUE(conflict.contains(u"The computer's version"_qs));
    EXPECT_TRUE(
        conflict.contains(
            u"+44 7700 900555</FONT></TD><TD VALIGN=\"left\"><FONT FACE=\"MS Shell Dlg\" SIZE=-1>The computer&apos;s version"_qs)
        || conflict.contains(u"The computer's version</FONT></TD></TR>"_qs))
        << conflict.toStdString();
}

TEST_F(ViewerTest, SearchFindsTextsOfPagesAndTreeInOrderWithoutWrapping)
{
    CLogObjectPtrArray log;
    // The first entry has the word in its note alone and in small letters, the second has it with
    // a capital in the name too. That difference lets the case-sensitive search tell them apart.
    log.Add(record(kLogAdd, kStorePhone, u"First"_qs,
                   contactCard(u"Aalto"_qs, u"1"_qs, u"NOTE:hidden needle\r\n"_qs)));
    log.Add(record(kLogAdd, kStorePhone, u"Second"_qs,
                   contactCard(u"Needle"_qs, u"2"_qs, u"NOTE:another needle\r\n"_qs)));
    log.Add(warning(u"Третий"_qs, u"Запись Плотникова не прочитана"_qs));
    auto viewer = document();
    load(*viewer, writeLog(log, u"search.lml"_qs));
    viewer->PruneTree();
    const int first = findEntry(*viewer, u"First"_qs);
    const int second = findEntry(*viewer, u"Second"_qs);
    const int third = findEntry(*viewer, u"Третий"_qs);
    const int summary = viewer->tree().summaryNode();

    // The last argument asks for matching case. Without it Cyrillic letters are folded like Latin
    // ones, and with it the same word gives -1 on the next line.
    EXPECT_EQ(viewer->FindFrom(summary, u"плотникова"_qs, false), third);
    EXPECT_EQ(viewer->FindFrom(summary, u"плотникова"_qs, true), -1);
    EXPECT_EQ(viewer->FindFrom(summary, u"NEEDLE"_qs, false), first);
    // A search begins behind the item it is given. The first entry contains the word too, but
    // repeating the search from there moves on to the second.
    EXPECT_EQ(viewer->FindFrom(first, u"needle"_qs, false), second);
    // Nothing after the second entry matches, and the search reports -1 instead of starting again
    // from the top.
    EXPECT_EQ(viewer->FindFrom(second, u"needle"_qs, false), -1);
    // With matching case the first entry is passed over, since it holds the word in small letters.
    EXPECT_EQ(viewer->FindFrom(summary, u"Needle"_qs, true), second);
    // Markup of the pages is never found.
    EXPECT_EQ(viewer->FindFrom(summary, u"VALIGN"_qs, false), -1);
    EXPECT_EQ(viewer->FindFrom(summary, u"FONT"_qs, false), -1);
    // A search makes no files: only pages that are shown do.
    EXPECT_TRUE(QDir(viewer->folder()).entryList({u"LV*"_qs}, QDir::Files).isEmpty());
}

TEST_F(ViewerTest, LogsLoadedTogetherKeepTheirOwnElements)
{
    CLogObjectPtrArray one;
    one.Add(record(kLogAdd, kStorePhone, u"From one"_qs, contactCard(u"Onesson"_qs)));
    CLogObjectPtrArray two;
    two.Add(record(kLogAdd, kStorePhone, u"From two"_qs, contactCard(u"Twosson"_qs)));
    auto viewer = document();
    load(*viewer, writeLog(one, u"one.lml"_qs));
    // A second load adds to the tree and does not replace what the first one brought.
    load(*viewer, writeLog(two, u"two.lml"_qs));
    viewer->PruneTree();
    EXPECT_EQ(viewer->tree().count(kLogAdd), 2);
    // Each log holds a single entry, so the two stand at the same place in their own logs. A page
    // that looked up its element by that place alone could show the other log's contact.
    EXPECT_TRUE(viewer->PageText(findEntry(*viewer, u"From one"_qs)).contains(u"Onesson"_qs));
    EXPECT_TRUE(viewer->PageText(findEntry(*viewer, u"From two"_qs)).contains(u"Twosson"_qs));
}

TEST_F(ViewerTest, EntriesPastSixteenBitsShowTheirOwnPagesAndAreFound)
{
    CLogObjectPtrArray log;
    // Larger than 65536, so an index kept in sixteen bits would wrap and lead to the page of an
    // earlier entry.
    constexpr int kCount = 70000;
    for (int i = 0; i < kCount; ++i) {
        auto element = record(kLogAdd, kStorePhone, u"Entry %1"_qs.arg(i, 6, 10, QChar(u'0')),
                              contactCard(u"Person%1"_qs.arg(i), u"%1"_qs.arg(i)));
        // The key is padded to six digits because keys compare as text: without the zeros, 10
        // would sort before 9.
        element->m_strSortKey = u"%1"_qs.arg(i, 6, 10, QChar(u'0'));
        element->m_bSortKeyValid = true;
        log.Add(std::move(element));
    }
    auto viewer = document();
    load(*viewer, writeLog(log, u"large.lml"_qs));
    viewer->PruneTree();
    // These are the last index that fits a signed sixteen-bit number, the first that does not, and
    // the first that does not fit an unsigned one.
    for (const int index : {32767, 32768, 65536}) {
        const QString title = u"Entry %1"_qs.arg(index, 6, 10, QChar(u'0'));
        const int item = findEntry(*viewer, title);
        ASSERT_GE(item, 0) << index;
        // The "<" closes the number, so a name that merely begins with the same digits does not
        // match.
        EXPECT_TRUE(viewer->PageText(item).contains(u"Person%1<"_qs.arg(index))) << index;
        // The search starts behind the item it is given, so it has to start one earlier to be able
        // to find this one.
        EXPECT_EQ(viewer->FindFrom(item - 1, u"Person%1 "_qs.arg(index), false), item) << index;
    }
}

TEST_F(ViewerTest, DamagedFilesAreRefusedWithTheReadersText)
{
    CLogObjectPtrArray log;
    fillRun(log);
    QFile whole(writeLog(log, u"whole.lml"_qs));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();

    // Keeps everything up to and including the first 0xC3, which in WBXML announces opaque data
    // with a length after it.
    QByteArray pastEnd = bytes.left(bytes.indexOf('\xC3') + 1);
    // WBXML lengths carry seven bits in each byte. These four spell 33554431, far more than the
    // file holds, so a reader that trusted the length would run past the end.
    pastEnd.append("\x8F\xFF\xFF\x7F", 4);
    QByteArray randomPayload = pastEnd.left(pastEnd.size() - 4);
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    QRandomGenerator random(49);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    // Here the length is honest: 0x1F * 128 + 0x7F = 4095, as many bytes as follow, and then 0x01
    // ends the element. The structure is valid and the payload is what must be refused.
    randomPayload.append(char(0x9F)).append(char(0x7F));
    randomPayload.append(noise.left(4095)).append('\x01');
    const std::pair<const char*, QByteArray> files[] = {
        {"empty", {}},
        {"truncated", bytes.left(bytes.size() / 2)},
        {"random", noise},
        {"opaque past the end", pastEnd},
        {"random payload", randomPayload},
    };
    for (const auto& [name, content] : files) {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const LoadedLog loaded = ReadLogFile(path, m_language);
        // Opening and reading are reported apart. A damaged file counts as opened, with a result
        // other than 0 and a text for the user.
        EXPECT_TRUE(loaded.opened) << name;
        EXPECT_NE(loaded.result, 0) << name;
        EXPECT_FALSE(loaded.error.isEmpty()) << name;
    }
    // A path with no file behind it is the other case, where opening itself fails.
    EXPECT_FALSE(ReadLogFile(m_folder.filePath(u"missing"_qs), m_language).opened);
}

TEST_F(ViewerTest, AnOverlapOfAppointmentsIsShownAsAnOverlapAndNotAsAnOverwrite)
{
    // What the synchronizer logs when an appointment it stored overlaps one that stayed as it
    // was: the stored appointment and the other one, neither of them replaced.
    const QString stored = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Review\r\n"
                           "DTSTART:20260105T100000\r\nDTEND:20260105T113000\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n"_qs;
    const QString other = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Lunch\r\n"
                          "DTSTART:20260105T110000\r\nDTEND:20260105T120000\r\nEND:VEVENT\r\n"
                          "END:VCALENDAR\r\n"_qs;
    CLogObjectPtrArray log;
    // The stored appointment goes first and the one it overlaps second, and the record belongs to
    // no side.
    auto overlap = record(kLogOvr, kStoreNone, u"Review"_qs, stored, other);
    overlap->m_nValue1 = 0;
    log.Add(std::move(overlap));
    auto viewer = document();
    load(*viewer, writeLog(log, u"overlap.lml"_qs));
    viewer->PruneTree();

    const int category = viewer->tree().categoryNode(kLogOvr);
    ASSERT_GE(category, 0);
    EXPECT_EQ(viewer->tree().item(category).text, u"Overlapping appointments (1)"_qs);
    const int entry = findEntry(*viewer, u"Review"_qs);
    ASSERT_GE(entry, 0);
    // Both pages are checked as one text. The expected words may stand on either, while the wrong
    // ones must be absent from both.
    const QString pages = viewer->PageText(entry) + viewer->PageText(category);
    EXPECT_TRUE(pages.contains(u"Overlaps with"_qs)) << pages.toStdString();
    EXPECT_TRUE(pages.contains(u"Lunch"_qs)) << pages.toStdString();
    for (const QString& wrong : {u"Overwritten"_qs, u"replaced"_qs})
        EXPECT_FALSE(pages.contains(wrong)) << pages.toStdString();
}

} // namespace
} // namespace quenlolv::test
