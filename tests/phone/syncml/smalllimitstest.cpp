// What a phone that declares small limits keeps of an item that a server sends it: what it
// declares, as often as it declares it, each value cut to the size that it declares, and a name
// for each thing that it leaves out.

#include "virtualphone/syncml/client/smalllimits.h"
#include "virtualphone/pellucar/versit/document.h"

#include <gtest/gtest.h>

using virtualphone::Kind;
using virtualphone::syncml::keptWithinSmallLimits;
using virtualphone::syncml::NoteForm;
using virtualphone::syncml::Version;

namespace {

struct Kept
{
    QByteArray data;
    QString leftOut;
};

Kept keep(Kind kind, Version version, const QByteArray& data, NoteForm notes = NoteForm::PlainText)
{
    virtualphone::versit::Leftovers leftovers;
    const QByteArray kept = keptWithinSmallLimits(kind, version, notes, data, leftovers);
    return {kept, leftovers.describe()};
}

QByteArray card(const QByteArray& lines)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\n" + lines + "END:VCARD\r\n";
}

/// Each property of the one card of `data` as a reader takes it, "NAME;TYPE=component;component",
/// one a line: what the phone keeps, however it encodes it.
std::string described(const QByteArray& data, QByteArrayView object = "VCARD")
{
    const std::optional<virtualphone::versit::Component> document =
        virtualphone::versit::parseDocument(data);
    if (!document || document->children.size() != 1 || document->children.front().name != object)
        return "no one object: " + data.toStdString();
    QStringList lines;
    for (const virtualphone::versit::Property& property : document->children.front().properties) {
        QByteArrayList head = {property.name};
        head += property.types;
        lines.append(QString::fromLatin1(head.join(';')) + u'=' + property.components().join(u';'));
    }
    return lines.join(u'\n').toStdString();
}

struct CardCase
{
    const char* name;
    QByteArray lines;
    const char* kept; ///< As described() gives it, without the card's version.
    const char* leftOut;
};

class SmallLimitsOfACard : public testing::TestWithParam<CardCase>
{
};

TEST_P(SmallLimitsOfACard, KeepsWhatItDeclaresWithinItsLimitsAndNamesTheRest)
{
    const std::string versionLine = "VERSION=2.1\n";
    for (const Version version : {Version::V11, Version::V12}) {
        const Kept kept = keep(Kind::Contact, version, card(GetParam().lines));
        EXPECT_EQ(described(kept.data), versionLine + GetParam().kept);
        EXPECT_EQ(kept.leftOut.toStdString(), GetParam().leftOut);
    }
}

const CardCase kCardCases[] = {
    {"WithinItsLimits", "N:Berg;Ola\r\nTEL;CELL:+15557000001\r\nNOTE:Ring first\r\n",
     "N=Berg;Ola\nTEL;CELL=+15557000001\nNOTE=Ring first", ""},
    {"WhatItDeclaresNot",
     "N:Berg;Ola\r\nFN:Ola Berg\r\nEMAIL;INTERNET:ola@example.org\r\nADR;HOME:;;Gata 1;Stad\r\n"
     "X-CUSTOM;X-PART=1:value\r\nUID:abc\r\n",
     "N=Berg;Ola", "FN (1), EMAIL (1), ADR (1), X-CUSTOM (1), UID (1)"},
    // The name's size counts its semicolons; a cut through them keeps what comes before.
    {"ANameBeyondItsSize", "N:Lindqvist-Abendroth;Maja-Theodora;;;\r\n",
     "N=Lindqvist-Abendroth;Maja", "N beyond 24 characters (1)"},
    {"ANoteBeyondItsSize", "NOTE:Ring before noon please\r\n", "NOTE=Ring befor",
     "NOTE beyond 10 characters (1)"},
    // Characters, not bytes, and never half of one.
    {"OtherScripts",
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=85str=C3=B6m-=C3=98deg=C3=A5rd;M=C3=A4rta-"
     "Lovisa\r\nNOTE;CHARSET=UTF-8:\xF0\x9F\x93\x9E \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB5\xCE\xAF"
     "\xCF\x83\xCF\x84\xCE\xB5 \xCF\x84\xCF\x8E\xCF\x81\xCE\xB1\r\n",
     "N=\xC3\x85str\xC3\xB6m-\xC3\x98"
     "deg\xC3\xA5rd;M\xC3\xA4rta-Lov\n"
     "NOTE=\xF0\x9F\x93\x9E \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB5\xCE\xAF\xCF\x83\xCF\x84\xCE\xB5",
     "N beyond 24 characters (1), NOTE beyond 10 characters (1)"},
    // Escaped semicolons and backslashes stay what they were.
    {"Escapes", "NOTE:a\\;b\\\\c\r\n", "NOTE=a;b\\c", ""},
    {"NumbersBeyondTheTwoAndKindsItKeepsNot",
     "TEL;CELL:+1\r\nTEL;PAGER:+2\r\nTEL;WORK;VOICE:+3\r\nNOTE:one\r\nNOTE:two\r\n",
     "TEL;CELL=+1\nTEL=+2\nNOTE=one",
     "the PAGER kind of a TEL (1), TEL beyond the 2 that it keeps (1), NOTE beyond the 1 that it "
     "keeps (1)"},
    // A long value that a server folds is read whole, then cut.
    {"AFoldedValue", "NOTE:Ring before\r\n noon please\r\n", "NOTE=Ring befor",
     "NOTE beyond 10 characters (1)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SmallLimitsOfACard, testing::ValuesIn(kCardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SmallLimits, ANoteIsCutToItsDeclaredLengthOver11AloneAndOtherKindsStayAsTheyCame)
{
    const QByteArray note = "Flour, eggs, butter, milk, sugar, lemons, yeast and salt";
    const Kept over11 = keep(Kind::Note, Version::V11, note);
    EXPECT_EQ(over11.data, note.left(40));
    EXPECT_EQ(over11.leftOut.toStdString(), "a note's text beyond 40 characters (1)");
    EXPECT_EQ(keep(Kind::Note, Version::V12, note).data, note);

    const QByteArray event = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:A long "
                             "meeting of many words\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const Kept calendar = keep(Kind::CalendarEntry, Version::V11, event);
    EXPECT_EQ(calendar.data, event);
    EXPECT_TRUE(calendar.leftOut.isEmpty());

    // A note of vNotes keeps its summary, the note's first line, and its body over 1.1, which it
    // declares, each cut to its length, and when it changed.
    const QByteArray vNote = "BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\nSUMMARY:Shopping\r\n"
                             "BODY:"
                             + note
                             + "\r\nLAST-MODIFIED:20270103T120000Z\r\nCATEGORIES:Errands\r\n"
                               "END:VNOTE\r\nEND:VNOTES\r\n";
    const Kept kept = keep(Kind::Note, Version::V11, vNote, NoteForm::VNote);
    EXPECT_EQ(described(kept.data, "VNOTE"),
              "VERSION=1.1\nSUMMARY=Shopping\nBODY=" + note.left(40).toStdString()
                  + "\nLAST-MODIFIED=20270103T120000Z");
    EXPECT_EQ(kept.leftOut.toStdString(), "BODY beyond 40 characters (1), CATEGORIES (1)");
    const Kept longSummary = keep(
        Kind::Note, Version::V11,
        "BEGIN:VNOTE\r\nVERSION:1.1\r\nSUMMARY:" + note + "\r\nEND:VNOTE\r\n", NoteForm::VNote);
    EXPECT_EQ(described(longSummary.data, "VNOTE"),
              "VERSION=1.1\nSUMMARY=" + note.left(40).toStdString());
    EXPECT_EQ(longSummary.leftOut.toStdString(), "SUMMARY beyond 40 characters (1)");
    EXPECT_EQ(keep(Kind::Note, Version::V12, vNote, NoteForm::VNote).data, vNote);

    // What is no card is left for the store's reader to refuse.
    EXPECT_EQ(keep(Kind::Contact, Version::V12, "junk").data, "junk");
}

TEST(SmallLimits, WhatThePhoneSendsIsWhatItDeclaresEachLineAsItWasWritten)
{
    using virtualphone::syncml::sentWithinSmallLimits;
    // The formatted name that the phone makes of the name's parts, and fields that it holds
    // from before, folded or soft-broken over several lines.
    const QByteArray written = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Ola;;;\r\nFN:Ola Berg\r\n"
                               "NOTE;ENCODING=QUOTED-PRINTABLE:Ring=0D=0A=\r\nfirst\r\n"
                               "EMAIL;INTERNET:ola@example.org\r\n"
                               "PHOTO;ENCODING=BASE64;TYPE=PNG:\r\n iVBORw0KGgo=\r\n\r\n"
                               "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Gata=\r\n 1;Stad;;;\r\n"
                               "TEL;CELL:+15557000001\r\nEND:VCARD\r\n";
    const QByteArray sent = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Ola;;;\r\n"
                            "NOTE;ENCODING=QUOTED-PRINTABLE:Ring=0D=0A=\r\nfirst\r\n"
                            "TEL;CELL:+15557000001\r\nEND:VCARD\r\n";
    for (const Version version : {Version::V11, Version::V12})
        EXPECT_EQ(sentWithinSmallLimits(Kind::Contact, version, NoteForm::PlainText, written)
                      .toStdString(),
                  sent.toStdString());

    // A vNote goes whole over 1.1, where it declares each of its properties; a note of plain
    // text, and any note over 1.2, as it was written.
    const QByteArray vNote = "BEGIN:VNOTE\r\nVERSION:1.1\r\nSUMMARY:Shopping\r\nBODY:Milk\r\n"
                             "LAST-MODIFIED:20270103T120000Z\r\nEND:VNOTE\r\n";
    for (const Version version : {Version::V11, Version::V12})
        EXPECT_EQ(sentWithinSmallLimits(Kind::Note, version, NoteForm::VNote, vNote), vNote);
    EXPECT_EQ(sentWithinSmallLimits(Kind::Note, Version::V11, NoteForm::PlainText, "FN:Ola"),
              "FN:Ola");
}

} // namespace
