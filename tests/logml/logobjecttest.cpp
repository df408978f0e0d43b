// The log's elements and list: sort keys, sorted insertion, counts and repeated warnings.

#include "logfixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace logml;

// A key is the data type in eight digits, then the date if there is one, then the name in upper
// case, joined by " : ". The fixed width makes records group by type when the keys are compared as
// text.
TEST(SortKey, IsMadeFromTheRecordsDateAndName)
{
    // The rows cover the choices made: a subject is cut to 32 characters, a task prefers DUE to
    // DTSTART, a missing date leaves out its part, and a text without any entry falls back to the
    // element's title.
    const struct
    {
        std::int32_t dataType;
        const char* record;
        const char* key;
    } cases[] = {
        {kDataContact, "BEGIN:VCARD\r\nN:Doe;John\r\nEND:VCARD\r\n", "00000004 : DOE;JOHN"},
        {0, "BEGIN:VEVENT\r\nSUMMARY:Meeting\r\nDTSTART:20090105T100000\r\nEND:VEVENT\r\n",
         "00000000 : 20090105T100000 : MEETING"},
        {1, "BEGIN:VEVENT\r\nSUBJECT:A subject longer than thirty-two characters\r\nEND:VEVENT\r\n",
         "00000001 : A SUBJECT LONGER THAN THIRTY-TWO"},
        {kDataTodo,
         "BEGIN:VTODO\r\nDUE:20090301T000000\r\nDTSTART:20090201T000000\r\nEND:VTODO\r\n",
         "00000003 : 20090301T000000"},
        {kDataTodo, "BEGIN:VTODO\r\nDTSTART:20090201T000000\r\nEND:VTODO\r\n",
         "00000003 : 20090201T000000"},
        {kDataNote, "no entry at all", "00000007 : THE TITLE"},
    };
    for (const auto& test : cases) {
        CLogObject record;
        record.m_strTitle = QStringLiteral("The title");
        record.m_strText1 = QString::fromLatin1(test.record);
        EXPECT_EQ(record.ComputeSortKey(test.dataType), 0);
        EXPECT_TRUE(record.m_bSortKeyValid);
        EXPECT_EQ(record.m_strSortKey, QString::fromLatin1(test.key)) << test.record;
    }
}

TEST(SortKey, ABookmarksKeyAndKindAreMadeAnewEachTime)
{
    CLogObject bookmark;
    bookmark.m_strText1 =
        QStringLiteral("BEGIN:VBKM\r\nTITLE:News\r\nX-VOSSA-TYPE:RSS_FEED\r\nEND:VBKM\r\n");
    // Marked valid on purpose: a bookmark's key is made again even so, while the contact below
    // keeps the key it has. The contact has no record text, so a key made anew could not be
    // "kept".
    bookmark.m_bSortKeyValid = true;
    bookmark.m_strSortKey = QStringLiteral("stale");
    bookmark.ComputeSortKey(kDataBookmark);
    EXPECT_EQ(bookmark.m_strSortKey, QStringLiteral("00000005 : NEWS"));
    EXPECT_EQ(bookmark.m_nBookmarkKind, 2);
    CLogObject contact;
    contact.m_bSortKeyValid = true;
    contact.m_strSortKey = QStringLiteral("kept");
    contact.ComputeSortKey(kDataContact);
    EXPECT_EQ(contact.m_strSortKey, QStringLiteral("kept"));
}

TEST(LogList, SortedInsertionPutsKeyedElementsInOrderAndAppendsTheOthers)
{
    CLogObjectPtrArray log;
    // The title repeats the key, so the final order can be read from the titles.
    auto keyed = [](const char* key) {
        auto made = element(kLogAdd, QString::fromLatin1(key));
        made->m_strSortKey = QString::fromLatin1(key);
        made->m_bSortKeyValid = true;
        return made;
    };
    EXPECT_EQ(log.InsertSorted(keyed("M")), 0);
    EXPECT_EQ(log.InsertSorted(keyed("C")), 0) << "before the one element there is";
    // InsertSorted returns the place taken. The list is now C, M and this one, so X goes to 2, in
    // front of it; after A moves all up by one, N goes to 3, between M and X.
    EXPECT_EQ(log.InsertSorted(element(kLogWrn, QStringLiteral("no key"))), 2);
    EXPECT_EQ(log.InsertSorted(keyed("X")), 2) << "an element without a key sorts last";
    EXPECT_EQ(log.InsertSorted(keyed("A")), 0);
    EXPECT_EQ(log.InsertSorted(keyed("N")), 3);
    QStringList titles;
    for (int index = 0; index < log.GetSize(); ++index)
        titles.append(log.GetAt(index)->m_strTitle);
    EXPECT_EQ(titles, (QStringList{"A", "C", "M", "N", "X", "no key"}));
    EXPECT_EQ(log.m_nChanges, 1) << "only appending counts";
    EXPECT_EQ(log.m_nWarnings, 1);
    // The lowest bit of the first value is the mark; the element was made with 0 there, so the
    // insertion set it.
    EXPECT_EQ(log.GetAt(5)->m_nValue1 & 1, 1) << "a warning is marked";
}

TEST(LogList, ManyInsertionsKeepTheOrderOfAPlainSortedList)
{
    CLogObjectPtrArray log;
    std::vector<int> expected;
    std::uint32_t seed = 7;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // After the shift at most 65535 is left, so the cast cannot turn negative. With 500 keys
        // for 3000 elements, most insertions meet equal ones.
        const int key = int(seed >> 16) % 500;
        auto made = element(kLogAdd, QString::number(i));
        // Padding to four digits makes text order the same as number order: 0042 comes before
        // 0100, whereas 42 would come after 100.
        made->m_strSortKey = QString::number(key).rightJustified(4, u'0');
        made->m_bSortKeyValid = true;
        const int position = log.InsertSorted(std::move(made));
        // The plain list follows the places that InsertSorted reports. The loop below shows that
        // the log really put the elements there, and the last check that those places were in
        // order.
        expected.insert(expected.begin() + position, key);
    }
    ASSERT_EQ(log.GetSize(), 3000);
    for (int index = 0; index < log.GetSize(); ++index)
        ASSERT_EQ(log.GetAt(index)->m_strSortKey.toInt(), expected[std::size_t(index)]) << index;
    EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
}

namespace {

/// A sorted insertion as a plain halving search over an array, probing place by place; a key
/// that is missing sorts after every other.
int insertByHalving(std::vector<std::optional<QString>>& list, const std::optional<QString>& key)
{
    // Nothing to compare with, so it goes to the end; elements without a key therefore keep the
    // order in which they came.
    if (!key || list.empty()) {
        list.push_back(key);
        return int(list.size()) - 1;
    }
    const auto orderAt = [&](int at) {
        const std::optional<QString>& probe = list[std::size_t(at)];
        if (!probe)
            return -1;
        const int order = key->compare(*probe);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    };
    int position = 1;
    // A list of one has its own rule: an equal key goes after the element, whereas the search
    // below puts it in the place of the equal one it finds.
    if (list.size() == 1) {
        position = orderAt(0) == -1 ? 0 : 1;
    } else {
        int low = 0;
        int high = int(list.size());
        // With more than one place left, the middle lies strictly between low and high, so the
        // range shrinks; with one left, every outcome ends the loop. D into A, C, E probes C, E
        // and C again, then takes place 2.
        for (;;) {
            const int middle = low + (high - low) / 2;
            const int order = orderAt(middle);
            // An equal key takes the probed place and pushes the found element back. K into A, K,
            // K, K probes place 2 first and lands there, not at either end of the equal ones.
            if (order == 0 || (order == -1 && high - low <= 1)) {
                position = middle;
                break;
            }
            if (order == 1 && high - low <= 1) {
                position = middle + 1;
                break;
            }
            (order == -1 ? high : low) = middle;
        }
    }
    list.insert(list.begin() + position, key);
    return position;
}

} // namespace

TEST(LogList, EqualKeysLandWhereAHalvingSearchFindsThem)
{
    // Few distinct keys, some past the part kept beside the elements, and elements without one.
    CLogObjectPtrArray log;
    std::vector<std::optional<QString>> expected;
    QStringList order;
    std::uint32_t seed = 11;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        auto made = element(kLogAdd, QString::number(i));
        std::optional<QString> key;
        if (seed % 10 != 0) {
            // A third of the seeds put 30 letters before three digits from 000 to 031, so such
            // keys differ only near their end. The few distinct values make equal keys common.
            const QString start = seed % 3 == 0 ? QString(30, u'K') : QString();
            key = start + QString::number(seed >> 16 & 31).rightJustified(3, u'0');
            made->m_strSortKey = *key;
            made->m_bSortKeyValid = true;
        }
        const int position = insertByHalving(expected, key);
        // Among equal keys several places would be in order, so only the same probes in the same
        // sequence give the same place each time.
        ASSERT_EQ(log.InsertSorted(std::move(made)), position) << i;
        order.insert(order.begin() + position, QString::number(i));
    }
    QStringList titles;
    for (int index = 0; index < log.GetSize(); ++index)
        titles.append(log.GetAt(index)->m_strTitle);
    // Titles are the insertion numbers, which tell equal keys apart where the keys themselves
    // could not.
    EXPECT_EQ(titles, order);
}

TEST(LogList, LongKeysAndKeysMadeOnWritingSortWhole)
{
    CLogObjectPtrArray log;
    // Forty equal characters at the start force the comparison to reach the ends of the keys.
    const QString sharedStart(40, u'K');
    auto keyed = [&](const QString& end) {
        auto made = element(kLogAdd, end);
        made->m_strSortKey = sharedStart + end;
        made->m_bSortKeyValid = true;
        return made;
    };
    EXPECT_EQ(log.InsertSorted(keyed(QStringLiteral("B"))), 0);
    EXPECT_EQ(log.InsertSorted(keyed(QStringLiteral("C"))), 1) << "told apart by their ends";
    EXPECT_EQ(log.InsertSorted(keyed(QStringLiteral("A"))), 0);
    EXPECT_EQ(log.InsertSorted(keyed(QString())), 0) << "the shorter key first";

    // A record appended without a key gets one when the log is built, and later insertions
    // sort against that key.
    CLogObjectPtrArray written;
    for (const char* name : {"Mills", "Page"}) {
        auto contact = element(kLogAdd, QStringLiteral("Contact added"),
                               QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;Ann\r\n"
                                              "END:VCARD\r\n")
                                   .arg(QString::fromLatin1(name)));
        // The first value holds the data type of a record; building the log uses it to make keys
        // such as 00000004 : MILLS;ANN.
        contact->m_nValue1 = kDataContact;
        written.Add(std::move(contact));
    }
    // Called only for its effect on the list: the document is dropped, but the records have their
    // keys afterwards.
    written.BuildDocument(QStringLiteral("Log"), QStringLiteral("20090105T143000"), true);
    ASSERT_TRUE(written.GetAt(1)->m_bSortKeyValid);
    auto withKey = [](const char* key) {
        auto made = element(kLogAdd, QString::fromLatin1(key));
        made->m_strSortKey = QString::fromLatin1(key);
        made->m_bSortKeyValid = true;
        return made;
    };
    // Against the MILLS and PAGE keys, ZEBRA goes last, NASH between them and ADAMS first.
    EXPECT_EQ(written.InsertSorted(withKey("00000004 : ZEBRA")), 2);
    EXPECT_EQ(written.InsertSorted(withKey("00000004 : NASH")), 1);
    EXPECT_EQ(written.InsertSorted(withKey("00000004 : ADAMS")), 0);
}

TEST(LogList, RepeatedWarningsCountOnceAndTheFirstTakesACode)
{
    CLogObjectPtrArray log;
    log.Add(element(kLogWrn, QStringLiteral("Full"), QStringLiteral("The phone"), {}, 0, 0, 0));
    log.Add(element(kLogWrn, QStringLiteral("Other"), QStringLiteral("The phone")));
    // Same title and first text as the first warning, so it is a repeat although its second text
    // differs. The first has no code, so it takes this one.
    log.Add(element(kLogWrn, QStringLiteral("Full"), QStringLiteral("The phone"),
                    QStringLiteral("Delete some"), 0, 0, 0x80300001));
    // A warning of the other type, kLogWrnDev, also counts as a repeat, which leaves Full and
    // Other as the two.
    log.Add(element(kLogWrnDev, QStringLiteral("Full"), QStringLiteral("The phone")));
    EXPECT_EQ(log.GetWarningCount(), 2);
    // The code does not fit a signed 32-bit value and is stored as a negative number, hence the
    // cast back.
    EXPECT_EQ(std::uint32_t(log.GetAt(0)->m_nValue3), 0x80300001u);
    EXPECT_EQ(log.GetAt(2)->m_nType, kLogWrn) << "not relabelled when only counting";

    CLogObjectPtrArray viewer;
    viewer.Add(element(kLogWrn, QStringLiteral("Full"), QStringLiteral("The phone"), {}, 0, 0, 5));
    viewer.Add(element(kLogWrn, QStringLiteral("Full"), QStringLiteral("The phone"),
                       QStringLiteral("Delete some"), 0, 0, 0x80300001));
    // With true the repeat is also relabelled as a debug entry. Its second text and its code move
    // into the first text, parted by blank lines, so nothing of it is lost.
    EXPECT_EQ(viewer.MergeDuplicateWarnings(true), 1);
    EXPECT_EQ(viewer.GetAt(0)->m_nValue3, 5) << "a code of its own is kept";
    EXPECT_EQ(viewer.GetAt(1)->m_nType, kLogDbg);
    EXPECT_EQ(viewer.GetAt(1)->m_strTitle, QStringLiteral("[ACTWRN] Full"));
    EXPECT_EQ(viewer.GetAt(1)->m_strText1,
              QStringLiteral("The phone\r\n\r\nDelete some\r\n\r\n0x80300001"));
}

TEST(LogList, TheFileNameIsTheFirstNamesTitle)
{
    CLogObjectPtrArray log;
    log.Add(element(kLogInf, QStringLiteral("Started")));
    // Neither the element in front nor the later name may win: the search goes by type and stops
    // at the first match.
    log.Add(element(kLogFName, QStringLiteral("KV-500 of Ann")));
    log.Add(element(kLogFName, QStringLiteral("Another")));
    EXPECT_EQ(log.GetFileName(), QStringLiteral("KV-500 of Ann"));
}
