// Whole tasks with a phone whose notes travel as vNotes (`vphone set SERIAL syncml notes vnote`),
// in both versions and both encodings: the PC's notes reach the phone with their subject as the
// first line, in other scripts, with every escape and at every length about a folded line, and
// the phone's edit comes back to the PC as its subject and body.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "pcfolders.h"
#include "runwarnings.h"
#include "support/engines/recordingsink.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const std::vector<std::int64_t> kSucceeded{0, 0};

struct Dialect
{
    std::int16_t version;
    bool wbxml;
    const char* name;
};

/// A note's subject and body as the PC keeps them.
struct PcNote
{
    QString uid;
    QString subject;
    QString body; ///< Lines end with "\n".
};

/// Quoted-printable of UTF-8, as a PC store writes a text that needs it, on one line.
QString quotedPrintable(const QString& text)
{
    QString encoded;
    for (const char byte : QString(text).replace(u"\n"_qs, u"\r\n"_qs).toUtf8()) {
        const auto value = std::uint8_t(byte);
        if (value >= 33 && value <= 126 && value != '=')
            encoded += QChar(value);
        else
            encoded += u"=%1"_qs.arg(value, 2, 16, QChar(u'0')).toUpper();
    }
    return encoded;
}

/// The notes of other scripts, escapes, and lines about the length at which a line is folded,
/// with a character of several bytes where the fold may fall.
std::vector<PcNote> pcNotes()
{
    std::vector<PcNote> notes = {
        {u"cyrillic"_qs, u"Покупки"_qs, u"мука, яйца; масло\nмолоко"_qs},
        {u"japanese"_qs, u"会議メモ"_qs, u"東京で ☎ 03-1234 😀\n二行目"_qs},
        {u"arabic"_qs, u"ملاحظة"_qs, u"Ελληνικά και العربية"_qs},
        {u"escapes"_qs, u"Path C:\\new\\tab; a,b: c"_qs,
         u"back\\slash; semi, comma: colon\n\tand a tab"_qs},
        {u"subjectonly"_qs, u"Only a subject"_qs, QString()},
        // Lines of the user's own that say what the subject says, and a note without a title.
        {u"repeated"_qs, u"Shopping"_qs, u"Shopping\nShopping\nMilk"_qs},
        {u"untitled"_qs, QString(), u"Milk\nEggs"_qs},
    };
    for (int length = 70; length <= 80; length += 2) {
        notes.push_back({u"fold%1"_qs.arg(length), u"Fold %1"_qs.arg(length),
                         QString(length, u'x') + u"é😀ü"_qs + QString(length, u'y')});
    }
    return notes;
}

class VNoteStoreRun : public smlservertest::PcFoldersTest,
                      public ::testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set({u"syncml"_qs, u"notes"_qs, u"vnote"_qs});
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x11 ? u"1.1"_qs : u"1.2"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam().wbxml ? u"wbxml"_qs : u"xml"_qs});
        m_phone.select();
        writeNotesProfile(0x40);
    }

    /// The run's warnings of fields that stayed on the PC.
    QStringList run()
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get());
        const std::vector<std::int64_t> results = task.finishedThenClosedDown();
        EXPECT_EQ(results, kSucceeded);
        m_received = transport.received();
        return smlservertest::fieldsNotHeldOf(*sink.get());
    }

    /// The phone's notes by their text.
    std::map<QString, QString> phoneNotes() const
    {
        std::map<QString, QString> notes;
        for (const QJsonValue note : m_phone.dump(u"notes"_qs))
            notes[note[u"text"].toString()] = note[u"uid"].toString();
        return notes;
    }

    void fillPc(const std::vector<PcNote>& notes)
    {
        for (const PcNote& note : notes) {
            QStringList lines = {u"SUBJECT;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:"_qs
                                 + quotedPrintable(note.subject)};
            if (!note.body.isEmpty())
                lines << u"BODY;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:"_qs
                             + quotedPrintable(note.body);
            lines << u"CATEGORIES:Kept on the PC"_qs;
            engine(u"MEMC"_qs).store[note.uid] = lines;
        }
    }

    support::VirtualPhone m_phone;
    QByteArrayList m_received;
};

TEST_P(VNoteStoreRun, ThePcsNotesReachThePhoneAsVNotesWithTheirSubjectAsTheFirstLine)
{
    const std::vector<PcNote> notes = pcNotes();
    fillPc(notes);
    // It keeps a note's subject and body, and names nothing else but the categories that it
    // keeps none of, where its capabilities tell them.
    for (const QString& warning : run())
        EXPECT_TRUE(warning.endsWith(u"keeps: CATEGORIES."_qs)) << warning.toStdString();
    EXPECT_TRUE(smlservertest::messagesAsXml(m_received).contains("text/vNote"))
        << "the items' type";

    const std::map<QString, QString> onPhone = phoneNotes();
    EXPECT_EQ(onPhone.size(), notes.size());
    for (const PcNote& note : notes) {
        const QString text = note.body.isEmpty() ? note.subject : note.subject + u'\n' + note.body;
        EXPECT_TRUE(onPhone.contains(text)) << note.uid.toStdString() << ": " << text.toStdString();
    }

    // A second run has nothing to carry either way.
    const std::map<QString, QStringList> before = engine(u"MEMC"_qs).store;
    run();
    EXPECT_EQ(phoneNotes(), onPhone);
    EXPECT_EQ(engine(u"MEMC"_qs).store, before);
}

TEST_P(VNoteStoreRun, ThePhonesEditReachesThePcAsItsSubjectAndBodyAndLeavesItsCategories)
{
    engine(u"MEMC"_qs).store[u"n1"_qs] = {u"SUBJECT:Shopping"_qs, u"BODY:Flour, eggs"_qs,
                                          u"CATEGORIES:Errands"_qs};
    run();
    const std::map<QString, QString> onPhone = phoneNotes();
    ASSERT_EQ(onPhone.size(), 1);
    const QString edited = QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"edit.vnt"_qs);
    support::writeFile(edited, "BEGIN:VNOTE\r\nVERSION:1.1\r\n"
                               "BODY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Einkauf f=C3=BCr "
                               "morgen=0D=0AMehl; Eier, Milch\\\\Butter\r\nEND:VNOTE\r\n");
    m_phone.run(u"edit"_qs, {onPhone.begin()->second, edited});

    run();
    // The first line is the PC's subject, the rest its body, each once. Over 1.2 the phone
    // declares what its notes keep, so the categories that it keeps none of stay on the PC;
    // over 1.1 the PC keeps no declaration of a note's fields and takes the phone to keep them.
    const bool keepsCategories = GetParam().version == 0x12;
    EXPECT_EQ(engine(u"MEMC"_qs).store[u"n1"_qs].join(u" | "_qs).toStdString(),
              std::string(keepsCategories ? "CATEGORIES:Errands | " : "")
                  + "SUBJECT:Einkauf für morgen | BODY:Mehl; Eier, Milch\\Butter");
    EXPECT_EQ(phoneNotes().begin()->first.toStdString(),
              "Einkauf für morgen\nMehl; Eier, Milch\\Butter");
}

TEST_P(VNoteStoreRun, APhonesNoteWhoseLinesRepeatItsFirstReachesThePcAndComesBackAsWritten)
{
    m_phone.importData(u"vnt"_qs, "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY;ENCODING=QUOTED-PRINTABLE:"
                                  "Milk=0D=0AMilk=0D=0AEggs\r\nEND:VNOTE\r\n");
    run();
    ASSERT_EQ(engine(u"MEMC"_qs).store.size(), 1u);
    EXPECT_EQ(engine(u"MEMC"_qs).store.begin()->second.join(u" | "_qs).toStdString(),
              "SUBJECT:Milk | BODY:Milk\r\nEggs");

    const std::map<QString, QString> onPhone = phoneNotes();
    ASSERT_EQ(onPhone.size(), 1u);
    EXPECT_EQ(onPhone.begin()->first.toStdString(), "Milk\nMilk\nEggs");

    // A second run has nothing to carry either way.
    const std::map<QString, QStringList> before = engine(u"MEMC"_qs).store;
    run();
    EXPECT_EQ(phoneNotes(), onPhone);
    EXPECT_EQ(engine(u"MEMC"_qs).store, before);
}

/// The summary and body of each note of the phone's export, as python3-vobject reads them, with
/// the soft line breaks of quoted-printable that vNote 1.1 writes.
const QString kReadNotes = uR"(
import json, sys, vobject
notes = []
for note in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read(), allowQP=True):
    notes.append([note.contents[key][0].value if key in note.contents else None
                  for key in ('summary', 'body')])
print(json.dumps(notes))
)"_qs;

TEST_P(VNoteStoreRun, APhoneOfSmallLimitsKeepsANotesSubjectAndItsBodyWithinThem)
{
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    const QString body = u"Flour, eggs, butter, milk, sugar, lemons, yeast and salt"_qs;
    engine(u"MEMC"_qs).store[u"n1"_qs] = {u"SUBJECT:Shopping"_qs, u"BODY:"_qs + body,
                                          u"CATEGORIES:Errands"_qs};
    // Over 1.1 the phone declares the length of a note's summary and body, to which the PC cuts
    // them, naming the cut; over 1.2, which gives a note's store no length, what its notes keep,
    // as a phone of no small limits does, so that the PC names the categories that it keeps none
    // of.
    const bool over11 = GetParam().version == 0x11;
    const QStringList warnings = run();
    EXPECT_EQ(warnings.join(u" | "_qs).toStdString(),
              over11 ? "The phone has no place for these fields of the note, which the PC "
                       "keeps: BODY beyond 40 characters."
                     : "The phone has no place for these fields of the note, which the PC "
                       "keeps: CATEGORIES.");
    const QString kept = u"Shopping\n"_qs + (over11 ? body.left(40) : body);
    ASSERT_EQ(phoneNotes().size(), 1u);
    EXPECT_EQ(phoneNotes().begin()->first.toStdString(), kept.toStdString());

    const QString exported = QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"notes.vnt"_qs);
    support::writeFile(exported, m_phone.run(u"export"_qs, {u"notes"_qs}));
    const support::Finished read = support::runPython(kReadNotes, {exported});
    EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(read.output).array(),
              (QJsonArray{QJsonArray{u"Shopping"_qs, kept.section(u'\n', 1)}}));

    // The PC keeps its note whole, and a second run has nothing to carry either way.
    const std::map<QString, QStringList> before = engine(u"MEMC"_qs).store;
    EXPECT_TRUE(before.at(u"n1"_qs).contains(u"BODY:"_qs + body));
    run();
    EXPECT_EQ(engine(u"MEMC"_qs).store, before);
    EXPECT_EQ(phoneNotes().begin()->first.toStdString(), kept.toStdString());

    // The phone's user changes the subject. The PC keeps the rest of the body, and over 1.2 the
    // categories; over 1.1, which keeps no declaration of a note's fields, it takes the phone to
    // keep every other field.
    const QString edited = QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"edit.vnt"_qs);
    support::writeFile(edited, "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY;ENCODING=QUOTED-PRINTABLE:"
                               "Errands=0D=0A"
                                   + kept.section(u'\n', 1).toUtf8() + "\r\nEND:VNOTE\r\n");
    m_phone.run(u"edit"_qs, {phoneNotes().begin()->second, edited});
    run();
    QStringList onPc = engine(u"MEMC"_qs).store.at(u"n1"_qs);
    onPc.sort();
    EXPECT_EQ(onPc.join(u" | "_qs).toStdString(),
              over11 ? "BODY:" + body.toStdString() + " | SUBJECT:Errands"
                     : "BODY:" + body.toStdString() + " | CATEGORIES:Errands | SUBJECT:Errands");
}

INSTANTIATE_TEST_SUITE_P(Dialects, VNoteStoreRun,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x11, true, "SyncML11Wbxml"},
                                           Dialect{0x12, false, "SyncML12Xml"},
                                           Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
