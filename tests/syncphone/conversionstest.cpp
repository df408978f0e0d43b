// Notes and bookmarks between the PC side's properties and the phone's: plain-text notes both
// ways with their lines, the note names of a vNote store, and bookmarks with their folders.

#include "sync/duzezudaruzi/phoneapp/recordconversions.h"
#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/syncsession.h"

#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"

#include <gtest/gtest.h>

using namespace duzezudaruzi;
using syncmodel::CEntry;
using syncmodel::CvProperty;

namespace {

/// The phone application serving one sync session of the given store type.
class ConversionsTest : public ::testing::Test
{
protected:
    // The store type decides how notes are converted, so a test may call this again midway to
    // compare two types with the same record. The same session object is reused, with any size
    // limits set on it.
    void serve(std::uint16_t storeType)
    {
        m_session.m_wDataType = storeType;
        m_application->SetSyncSession(&m_session);
    }

    // Builds an entry of the given kind with the fixed identifier uid-1 and properties without
    // parameters, in the order given.
    static std::unique_ptr<CEntry> record(std::int32_t kind,
                                          std::initializer_list<std::pair<QString, QString>> lines)
    {
        auto entry = std::make_unique<CEntry>(0, kind);
        entry->GetUid()->SetValue(u"uid-1"_qs);
        for (const auto& [name, value] : lines)
            entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
        return entry;
    }

    static QStringList linesOf(const CEntry& entry)
    {
        QStringList lines;
        for (int i = 0; i < entry.GetData()->GetCount(); ++i) {
            const CvProperty& property = *entry.GetData()->GetAt(i);
            lines << property.GetName() + u':' + property.GetValue();
        }
        return lines;
    }

    // Declared before the application, which keeps a pointer to it, and so destroyed after it.
    CSMLSyncSession m_session;
    platform::ComponentPtr<CSynchApp2> m_application{new CSynchApp2};
};

TEST_F(ConversionsTest, APlainTextNoteKeepsItsSubjectAndLines)
{
    serve(0x8);
    const auto note = record(syncmodel::kVNote,
                             {{u"SUBJECT"_qs, u"Shopping"_qs}, {u"BODY"_qs, u"milk\r\nbread"_qs}});
    syncmodel::CByteStream text;
    // The text carries the subject and the body but not the identifier uid-1. On the way back the
    // caller has to supply one, which is why the result below has 7.
    NoteToPlainText(text, note.get(), *m_application.get());
    ASSERT_FALSE(text.IsEmpty());

    const QString uid = u"7"_qs;
    const auto back = PlainTextToNote(&text, &uid, *m_application.get(), 7);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetUid()->GetValue(), u"7"_qs);
    EXPECT_EQ(linesOf(*back), (QStringList{u"SUBJECT:Shopping"_qs, u"BODY:milk\r\nbread"_qs}));

    // The first line becomes the subject and the remaining lines the body. The phone's single \n
    // comes out as \r\n within the body.
    const QByteArray phoneText = "Call Ann\nabout\nthe party";
    const syncmodel::CByteStream bytes(phoneText.constData(), int(phoneText.size()));
    const auto fromPhone = PlainTextToNote(&bytes, &uid, *m_application.get(), 7);
    EXPECT_EQ(linesOf(*fromPhone),
              (QStringList{u"SUBJECT:Call Ann"_qs, u"BODY:about\r\nthe party"_qs}));
}

TEST_F(ConversionsTest, APlainTextNoteIsCutAtACharacterWithinTheStoresSize)
{
    serve(0x8);
    // The limit is counted in UTF-8 bytes and not in characters: Grüße has five letters but takes
    // seven bytes, as ü and ß need two each.
    m_session.m_nMaxPropertySize[kNotePropertySize] = 10;
    const auto note = record(syncmodel::kVNote, {{u"SUBJECT"_qs, u"Grüße aus Köln"_qs}});
    syncmodel::CByteStream text;
    // The return value tells whether the text was cut: the limit when it was, and 0 when the whole
    // note fitted, as in the second half of this test.
    EXPECT_EQ(NoteToPlainText(text, note.get(), *m_application.get()), 10) << "the size cut to";
    const QByteArray bytes(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
    EXPECT_LE(bytes.size(), 10);
    // Half a character would decode to the replacement character and encode to other bytes, so an
    // unchanged round trip shows that the cut fell between characters.
    EXPECT_TRUE(QString::fromUtf8(bytes).toUtf8() == bytes) << bytes.toStdString();
    EXPECT_TRUE(QString::fromUtf8(bytes).startsWith(u"Grüße"_qs));

    // Ten bytes exactly, the line break as a paragraph separator of three: whole.
    const auto fits =
        record(syncmodel::kVNote, {{u"SUBJECT"_qs, u"Milk"_qs}, {u"BODY"_qs, u"Ann"_qs}});
    // Four bytes for Milk, three for the separator and three for Ann make exactly 10, so the limit
    // itself is still allowed. The stream is reused, and its length shows that the earlier text
    // was replaced and not extended.
    EXPECT_EQ(NoteToPlainText(text, fits.get(), *m_application.get()), 0);
    EXPECT_EQ(text.GetLength(), 10);
}

TEST_F(ConversionsTest, EmptyAndOneSidedNotes)
{
    serve(0x8);
    const QString uid = u"8"_qs;
    const syncmodel::CByteStream empty;
    // In this store type an empty text is still a note: the entry has its identifier and no
    // properties. In a vNote store, at the end of this test, the same input gives null.
    const auto onlyUid = PlainTextToNote(&empty, &uid, *m_application.get(), 7);
    ASSERT_TRUE(onlyUid);
    EXPECT_EQ(onlyUid->GetData()->GetCount(), 0);

    syncmodel::CByteStream text;
    NoteToPlainText(text, record(syncmodel::kVNote, {{u"SUBJECT"_qs, u"Title"_qs}}).get(),
                    *m_application.get());
    // Five bytes are just the word Title; no separator is added when there is no body.
    EXPECT_EQ(text.GetLength(), 5);
    serve(0x40);
    EXPECT_EQ(PlainTextToNote(&empty, &uid, *m_application.get(), 7), nullptr);
}

TEST_F(ConversionsTest, AVNoteStoreNamesTheSubjectSummary)
{
    // One record goes through both store types. The subject is renamed for 0x40 alone, while DATE
    // becomes LAST-MODIFIED for both.
    const auto note = record(syncmodel::kVNote,
                             {{u"SUBJECT"_qs, u"Plan"_qs}, {u"DATE"_qs, u"20261229T100000"_qs}});
    serve(0x40);
    EXPECT_EQ(linesOf(*NormaliseNoteToPhone(note.get(), *m_application.get())),
              (QStringList{u"SUMMARY:Plan"_qs, u"LAST-MODIFIED:20261229T100000"_qs}));
    serve(0x8);
    EXPECT_EQ(linesOf(*NormaliseNoteToPhone(note.get(), *m_application.get())),
              (QStringList{u"SUBJECT:Plan"_qs, u"LAST-MODIFIED:20261229T100000"_qs}));
    // The way back restores SUBJECT and DATE even though the store served is now 0x8, so SUMMARY
    // is understood there as well.
    const auto phone = record(syncmodel::kVNote, {{u"SUMMARY"_qs, u"Plan"_qs},
                                                  {u"LAST-MODIFIED"_qs, u"20261229T100000"_qs}});
    EXPECT_EQ(linesOf(*NormaliseNoteFromPhone(phone.get(), *m_application.get())),
              (QStringList{u"SUBJECT:Plan"_qs, u"DATE:20261229T100000"_qs}));
    // A note without properties gives null, so callers have to check the result before using it.
    EXPECT_EQ(NormaliseNoteToPhone(record(syncmodel::kVNote, {}).get(), *m_application.get()),
              nullptr);
}

TEST_F(ConversionsTest, BookmarksTakeTheirFolderFromThePhonesParent)
{
    serve(0x20);
    // The folder list links the phone's parent identifier to a path, here 10 to \Work. The
    // conversion takes the identifier from its argument and the path from this list.
    m_session.m_pFolders = std::make_unique<syncmodel::CSyncMLHierarchyFolders>();
    m_session.m_pFolders->AddFolder(u"10"_qs, u"\\Work"_qs, u"FOLDER"_qs);

    // The backslash in the title is removed, the same character that marks folder paths, so A\B
    // becomes AB. X-IRMC-URL is dropped, and the address comes from URL.
    auto phone = record(syncmodel::kVBookmark, {{u"TITLE"_qs, u"A\\B"_qs},
                                                {u"X-IRMC-URL"_qs, u"http://x"_qs},
                                                {u"URL"_qs, u"http://example.org/"_qs}});
    const auto inFolder = NormaliseBookmarkFromPhone(phone.get(), u"10"_qs, *m_application.get());
    EXPECT_EQ(linesOf(*inFolder),
              (QStringList{u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENT-UID:10"_qs,
                           u"X-VOSSA-PARENTPATH:\\Work"_qs, u"TITLE:AB"_qs,
                           u"URL:http://example.org/"_qs}));

    // A parent missing from the list is no error: its identifier is passed on and the path is left
    // out.
    const auto unknownParent =
        NormaliseBookmarkFromPhone(phone.get(), u"99"_qs, *m_application.get());
    EXPECT_TRUE(linesOf(*unknownParent).contains(u"X-VOSSA-PARENT-UID:99"_qs));
    EXPECT_FALSE(linesOf(*unknownParent).join(u' ').contains(u"PARENTPATH"_qs));

    // A feed, while feeds are not synchronised, stays on the phone.
    EXPECT_EQ(NormaliseBookmarkFromPhone(phone.get(), u"50000"_qs, *m_application.get()), nullptr);

    // The way to the phone strips the type, parent and path properties added above and leaves
    // title and address. It needs no application, and the title keeps the form it got on the way
    // in.
    const auto toPhone = NormaliseBookmarkToPhone(inFolder.get());
    EXPECT_EQ(linesOf(*toPhone), (QStringList{u"TITLE:AB"_qs, u"URL:http://example.org/"_qs}));
}

} // namespace
