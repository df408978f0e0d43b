// Formulas, searches and ID tables of the runtime stand-in.

#include "notesfixture.h"

#include <QDate>

#include <set>

using namespace notes;
using namespace notestest;

namespace {

struct Reported
{
    std::set<NOTEID> matching;
    std::set<NOTEID> notMatching;
};

STATUS collect(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    auto* reported = static_cast<Reported*>(parameter);
    (match->SERetFlags & SE_FMATCH ? reported->matching : reported->notMatching)
        .insert(match->NoteID);
    return NOERROR;
}

class SearchTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ASSERT_TRUE(start());
        m_database = openDatabase("mail.nsf");
    }

    FORMULAHANDLE compile(const QByteArray& formula)
    {
        FORMULAHANDLE compiled = NULLHANDLE;
        STATUS error = NOERROR;
        WORD length = 0, line = 0, column = 0, offset = 0, size = 0;
        const STATUS status =
            api().NSFFormulaCompile(nullptr, 0, formula.constData(), WORD(formula.size()),
                                    &compiled, &length, &error, &line, &column, &offset, &size);
        return status == NOERROR ? compiled : NULLHANDLE;
    }

    Reported search(const QByteArray& formula, const TIMEDATE* since = nullptr)
    {
        Reported reported;
        const FORMULAHANDLE compiled = compile(formula);
        EXPECT_NE(compiled, NULLHANDLE) << formula.constData();
        EXPECT_EQ(api().NSFSearch(m_database, compiled, nullptr, 0, NOTE_CLASS_DOCUMENT, since,
                                  collect, &reported, nullptr),
                  NOERROR);
        api().OSMemFree(compiled);
        return reported;
    }

    void setTime(NOTEID id, const char* name, const QDateTime& moment)
    {
        NOTEHANDLE note = NULLHANDLE;
        ASSERT_EQ(api().NSFNoteOpen(m_database, id, 0, &note), NOERROR);
        TIME time{};
        time.year = moment.date().year();
        time.month = moment.date().month();
        time.day = moment.date().day();
        time.hour = moment.time().hour();
        std::int32_t zone = 0, dst = 0;
        api().OSCurrentTimeZone(&zone, &dst);
        time.zone = zone;
        time.dst = dst;
        ASSERT_FALSE(api().TimeLocalToGM(&time));
        api().NSFItemSetTime(note, name, &time.GM);
        ASSERT_EQ(api().NSFNoteUpdate(note, 0), NOERROR);
        api().NSFNoteClose(note);
    }

    /// Waits until the runtime's clock has passed the moment.
    void waitUntilAfter(const TIMEDATE& moment)
    {
        TIMEDATE now{};
        do
            api().OSCurrentTIMEDATE(&now);
        while (api().TimeDateCompare(&now, &moment) <= 0);
    }

    DBHANDLE m_database = NULLHANDLE;
};

} // namespace

TEST_F(SearchTest, FormulasCompileOnlyWhatTheLanguagePartHolds)
{
    const char* compiling[] = {
        "SELECT ((($TITLE = \"Appointment\") | ($TITLE = \"Task\")) & (!@Contains($Flags; "
        "\"n\")));",
        "((FORM = \"Appointment\") & (@IsAvailable(CalendarDateTime)) & "
        "(@Date(@Subset(StartDateTime; 1)) "
        ">= @Date(@Adjust(@Today;0;0;--3;0;0;0))) & (@Date(StartDateTime) < "
        "@Date(@Adjust(@Today;0;0;10;0;0;0))))",
        "(((FORM = \"\") | (FORM = \"Memo\")) & ((!(@IsAvailable(DeliveredDate)) & "
        "(@Modified >= @Date(@Adjust(@Today;0;0;-5;0;0;0))))))",
        "select form = \"Person\"",
    };
    for (const char* formula : compiling)
        EXPECT_NE(compile(formula), NULLHANDLE) << formula;
    const char* failing[] = {"@Left(Subject; 2)", "a > b",         "a <= b",
                             "(FORM = \"x\"",     "FORM = \"open", "SELECT",
                             "FORM = @Today(1)",  "a != b",        "@Subset(a)"};
    for (const char* formula : failing)
        EXPECT_EQ(compile(formula), NULLHANDLE) << formula;
    EXPECT_EQ(compile(QByteArray(5000, '(') + "a" + QByteArray(5000, ')')), NULLHANDLE);
}

TEST_F(SearchTest, ASearchSinceATimeAlsoReportsWhatNoLongerMatchesAndTheDeletionRecords)
{
    const NOTEID kept = addDocument(m_database, {{"Form", "Appointment"}});
    const NOTEID changed = addDocument(m_database, {{"Form", "Appointment"}});
    const NOTEID removed = addDocument(m_database, {{"Form", "Appointment"}});
    const NOTEID memo = addDocument(m_database, {{"Form", "Memo"}});
    EXPECT_EQ(search("FORM = \"Appointment\"").matching, (std::set{kept, changed, removed}));
    EXPECT_TRUE(search("FORM = \"Appointment\"").notMatching.empty());

    // The last document made is as old as the search's time; later changes are newer.
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(api().NSFNoteOpen(m_database, memo, 0, &note), NOERROR);
    TIMEDATE since{};
    api().NSFNoteGetInfo(note, _NOTE_MODIFIED, &since);
    api().NSFNoteClose(note);
    waitUntilAfter(since);

    ASSERT_EQ(api().NSFNoteOpen(m_database, changed, 0, &note), NOERROR);
    api().NSFItemSetText(note, "form", "Task", 4);
    ASSERT_EQ(api().NSFNoteUpdate(note, 0), NOERROR);
    api().NSFNoteClose(note);
    ASSERT_EQ(api().NSFNoteDelete(m_database, removed, 0), NOERROR);

    const Reported reported = search("FORM = \"Appointment\"", &since);
    EXPECT_TRUE(reported.matching.empty());
    EXPECT_EQ(reported.notMatching, (std::set{changed, removed}));
    EXPECT_FALSE(reported.notMatching.contains(memo));
    EXPECT_FALSE(reported.notMatching.contains(kept));
}

TEST_F(SearchTest, DateWindowsCountDaysFromToday)
{
    const NOTEID soon = addDocument(m_database, {{"Form", "Appointment"}});
    const NOTEID later = addDocument(m_database, {{"Form", "Appointment"}});
    const QDateTime today(QDate::currentDate(), QTime(9, 0));
    setTime(soon, "StartDateTime", today.addDays(5));
    setTime(later, "StartDateTime", today.addDays(20));
    const QByteArray window = "(@Date(StartDateTime) >= @Date(@Adjust(@Today;0;0;-2;0;0;0))) & "
                              "(@Date(StartDateTime) < @Date(@Adjust(@Today;0;0;%1;0;0;0)))";
    EXPECT_EQ(search(QByteArray(window).replace("%1", "10")).matching, std::set{soon});
    EXPECT_EQ(search(QByteArray(window).replace("%1", "5")).matching, std::set<NOTEID>{});
    EXPECT_EQ(search(QByteArray(window).replace("%1", "21")).matching, (std::set{soon, later}));
    EXPECT_EQ(search("@Modified >= @Date(@Adjust(@Today;0;0;-1;0;0;0))").matching.size(), 2u);

    // Counts beyond any calendar move dates as far as they go, and take a list whole.
    const QByteArray huge = "77777777777777777777770";
    EXPECT_EQ(search(QByteArray(window).replace("%1", huge)).matching, (std::set{soon, later}));
    EXPECT_EQ(
        search("@Date(StartDateTime) < @Date(@Adjust(@Today;0;-" + huge + ";0;0;0;0))").matching,
        std::set<NOTEID>{});
    EXPECT_EQ(
        search("@Date(@Subset(StartDateTime; -" + huge + ")) < @Date(@Adjust(@Today;0;0;10;0;0;0))")
            .matching,
        std::set{soon});
}

TEST_F(SearchTest, IdTablesAreSortedSets)
{
    DHANDLE first = NULLHANDLE, second = NULLHANDLE, both = NULLHANDLE;
    ASSERT_EQ(api().IDCreateTable(4, &first), NOERROR);
    ASSERT_EQ(api().IDCreateTable(4, &second), NOERROR);
    BOOL done = 0;
    for (NOTEID id : {0x90Au, 0x8F6u, 0x902u})
        api().IDInsert(first, id, &done);
    api().IDInsert(first, 0x8F6, &done);
    EXPECT_FALSE(done);
    api().IDInsert(second, 0x902, nullptr);
    api().IDInsert(second, 0x999, nullptr);
    EXPECT_EQ(api().IDEntries(first), 3u);
    std::vector<NOTEID> scanned;
    NOTEID id = 0;
    for (BOOL first_ = 1; api().IDScan(first, first_, &id); first_ = 0)
        scanned.push_back(id);
    EXPECT_EQ(scanned, (std::vector<NOTEID>{0x8F6, 0x902, 0x90A}));
    ASSERT_EQ(api().IDTableIntersect(first, second, &both), NOERROR);
    EXPECT_EQ(api().IDEntries(both), 1u);
    EXPECT_TRUE(api().IDIsPresent(both, 0x902));
    api().IDDelete(first, 0x902, &done);
    EXPECT_TRUE(done);
    EXPECT_FALSE(api().IDIsPresent(first, 0x902));
    api().IDInsertTable(first, second);
    EXPECT_EQ(api().IDEntries(first), 4u);
    DHANDLE copy = NULLHANDLE;
    ASSERT_EQ(api().IDTableCopy(first, &copy), NOERROR);
    api().IDDestroyTable(first);
    EXPECT_EQ(api().IDEntries(copy), 4u);
    EXPECT_EQ(api().IDDestroyTable(first), ERR_INVALID_HANDLE);
}

TEST_F(SearchTest, FoldersHoldDocumentsAndCollectionsReadThemInParts)
{
    NOTEID inbox = 0;
    ASSERT_EQ(api().NIFFindDesignNote(m_database, "($Inbox)", NOTE_CLASS_VIEW, &inbox), NOERROR);
    NOTEID folder = 0;
    ASSERT_EQ(api().FolderCreate(m_database, NULLHANDLE, inbox, NULLHANDLE, "Projects", 0xFFFF, 1,
                                 0, &folder),
              NOERROR);
    NOTEID found = 0;
    ASSERT_EQ(api().NIFFindDesignNote(m_database, "Projects", NOTE_CLASS_VIEW, &found), NOERROR);
    EXPECT_EQ(found, folder);

    DHANDLE table = NULLHANDLE;
    api().IDCreateTable(4, &table);
    std::vector<NOTEID> ids;
    for (int index = 0; index < 3; ++index) {
        ids.push_back(addDocument(m_database, {{"Form", "Memo"}}));
        api().IDInsert(table, ids.back(), nullptr);
    }
    ASSERT_EQ(api().FolderDocAdd(m_database, NULLHANDLE, folder, table, 0), NOERROR);

    HCOLLECTION collection = NULLHANDLE;
    ASSERT_EQ(api().NIFOpenCollection(m_database, m_database, folder, 0, NULLHANDLE, &collection,
                                      nullptr, nullptr, nullptr, nullptr),
              NOERROR);
    COLLECTIONPOSITION position{};
    std::vector<NOTEID> read;
    WORD signal = 0;
    do {
        DHANDLE buffer = NULLHANDLE;
        DWORD returned = 0;
        ASSERT_EQ(api().NIFReadEntries(collection, &position, NAVIGATE_NEXT, 1, NAVIGATE_NEXT, 2,
                                       READ_MASK_NOTEID, &buffer, nullptr, nullptr, &returned,
                                       &signal),
                  NOERROR);
        const auto* entries = static_cast<const NOTEID*>(api().OSLockObject(buffer));
        read.insert(read.end(), entries, entries + returned);
        api().OSMemFree(buffer);
    } while (signal & SIGNAL_MORE_TO_DO);
    api().NIFCloseCollection(collection);
    EXPECT_EQ(read, ids);

    api().IDDelete(table, ids[1], nullptr);
    ASSERT_EQ(api().FolderDocRemove(m_database, NULLHANDLE, folder, table, 0), NOERROR);
    ASSERT_EQ(api().NIFOpenCollection(m_database, m_database, folder, 0, NULLHANDLE, &collection,
                                      nullptr, nullptr, nullptr, nullptr),
              NOERROR);
    position = {};
    DHANDLE buffer = NULLHANDLE;
    DWORD returned = 0;
    api().NIFReadEntries(collection, &position, NAVIGATE_NEXT, 1, NAVIGATE_NEXT, 0xFFFF,
                         READ_MASK_NOTEID, &buffer, nullptr, nullptr, &returned, &signal);
    EXPECT_EQ(returned, 1u);
    EXPECT_EQ(*static_cast<const NOTEID*>(api().OSLockObject(buffer)), ids[1]);
}

TEST_F(SearchTest, UnreadTablesAreKeptPerUser)
{
    const NOTEID memo = addDocument(m_database, {{"Form", "Memo"}});
    DHANDLE unread = NULLHANDLE;
    ASSERT_EQ(api().NSFDbGetUnreadNoteTable(m_database, "CN=Ada Lovelace/O=Kavrel", 24, 1, &unread),
              NOERROR);
    EXPECT_EQ(api().IDEntries(unread), 0u);
    api().IDInsert(unread, memo, nullptr);
    ASSERT_EQ(api().NSFDbSetUnreadNoteTable(m_database, "CN=Ada Lovelace/O=Kavrel", 24, 1,
                                            NULLHANDLE, unread),
              NOERROR);
    api().OSMemFree(unread);
    ASSERT_EQ(api().NSFDbGetUnreadNoteTable(m_database, "CN=Ada Lovelace/O=Kavrel", 24, 1, &unread),
              NOERROR);
    EXPECT_TRUE(api().IDIsPresent(unread, memo));
    DHANDLE other = NULLHANDLE;
    api().NSFDbGetUnreadNoteTable(m_database, "CN=Bob/O=Kavrel", 15, 1, &other);
    EXPECT_EQ(api().IDEntries(other), 0u);
}

TEST_F(SearchTest, ACopiedNoteGoesIntoTheMailBox)
{
    const NOTEID memo = addDocument(m_database, {{"Form", "Memo"}, {"Subject", "Out"}});
    const DBHANDLE box = openDatabase("mail.box");
    NOTEID copy = 0;
    ASSERT_EQ(api().NSFDbCopyNote(m_database, nullptr, nullptr, memo, box, nullptr, nullptr, &copy,
                                  nullptr),
              NOERROR);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(api().NSFNoteOpen(box, copy, 0, &note), NOERROR);
    char subject[32] = {};
    EXPECT_EQ(api().NSFItemGetText(note, "Subject", subject, sizeof subject), 3);
    EXPECT_STREQ(subject, "Out");
}
