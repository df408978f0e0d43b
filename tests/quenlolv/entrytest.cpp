// The labels and values of an entry's properties, as the entry tables show them.

#include "logfixture.h"

#include "quenlolv/viewer/entryformatter.h"
#include "quenlolv/viewer/logobjectformatter.h"

#include "logml/logobject.h"
#include "quenlolv/viewer/propertylabels.h"

namespace quenlolv::test {
namespace {

// Checks the formatters on their own, without a window: text goes in and the HTML that comes out
// is searched for the expected pieces.
class EntryTest : public ViewerTest
{
protected:
    QString label(std::int16_t dataType, const QString& name, const QString& parameters) const
    {
        return GetPropertyLabel(dataType, name, parameters, context().strings);
    }

    /// The rows of a bare entry of one property.
    QString rows(int dataType, const QString& kind, const QString& property,
                 const QString& extra = {}) const
    {
        // `extra` is handed on as the text of the third column, which is empty unless a test gives
        // one. No other version of the entry is passed, so nothing is compared.
        const CEntryFormatter formatter(context().strings, {}, nullptr, 0, 3);
        // Both values are put in by one arg() call, so a percent sign in the property is not taken
        // for a placeholder. VCARD and NOTE:a give BEGIN:VCARD, NOTE:a and END:VCARD, each on its
        // own line.
        const QString text = u"BEGIN:%1\r\n%2\r\nEND:%1\r\n"_qs.arg(kind, property);
        return formatter.FormatEntry(text, dataType, extra, nullptr, {}, false);
    }
};

TEST_F(EntryTest, LabelsFollowNameLocationKindAndIndex)
{
    struct Case
    {
        std::int16_t dataType;
        const char16_t* name;
        const char16_t* parameters;
        const char16_t* label;
    };
    // Upper and lower case are alike in names and parameters. With several parameters one decides:
    // CELL beats CAR, and WORK beats HOME. The same name can change with the data type, as TITLE
    // does for 4, 5 and 0. An empty label stands for a property that has none, such as an unknown
    // name or a SOUND without X-IRMC-N.
    const Case cases[] = {
        {4, u"tel", u"work;fax", u"Work fax"},
        {4, u"TEL", u"HOME;WORK;CELL", u"Mobile (work)"},
        {4, u"TEL", u"CELL;CAR", u"Mobile"},
        {4, u"TEL", u"TYPE=WORK", u"Telephone"},
        {4, u"TEL", u"CAR", u"Car telephone"},
        {4, u"EMAIL", u"INTERNET;2", u"E-mail 2"},
        {4, u"EMAIL", u"INTERNET", u"E-mail"},
        {4, u"PHOTO", u"2", u"*"},
        {4, u"TITLE", u"", u"Job title"},
        {0, u"TITLE", u"", u""},
        {5, u"TITLE", u"", u"Title"},
        {0, u"ATTENDEE", u"ROLE=ORGANIZER", u"Organiser"},
        {4, u"X-UNKNOWN", u"", u""},
        {4, u"SOUND", u"", u""},
        {4, u"SOUND", u"X-IRMC-N", u"Pronunciation"},
    };
    // One loop runs all the cases, so the message names the property and its parameters; otherwise
    // a failure would not tell which row it came from.
    for (const Case& test : cases)
        EXPECT_EQ(label(test.dataType, QString::fromUtf16(test.name),
                        QString::fromUtf16(test.parameters)),
                  QString::fromUtf16(test.label))
            << QString::fromUtf16(test.name).toStdString() << ";"
            << QString::fromUtf16(test.parameters).toStdString();
}

TEST_F(EntryTest, ValuesAreReadableAndEscaped)
{
    // Exactly sixty characters is the longest text shown whole: the first case keeps all of them,
    // and the second, with one more, is cut back to sixty and gets the dots.
    const QString sixty(60, u'n');
    struct Case
    {
        int dataType;
        const char16_t* kind;
        QString property;
        QString shown;
    };
    // Sizes count in steps of 1024: 1048576 is 1024 * 1024, and 1572864 is one and a half times
    // that. A single byte is rounded up to 1 KB, so only an empty file shows 0 KB. In the repeat
    // rules #0 adds no count, while #5 gives "5 times".
    const Case cases[] = {
        {4, u"VCARD", u"NOTE:"_qs + sixty, sixty},
        {4, u"VCARD", u"NOTE:"_qs + sixty + u"x"_qs, sixty + u"..."_qs},
        {4, u"VCARD", u"NOTE:a <b> & \"c\""_qs, u"a &lt;b&gt; &amp; &quot;c&quot;"_qs},
        {16, u"VFILE", u"SIZE:1048576"_qs, u"1 MB"_qs},
        {16, u"VFILE", u"SIZE:1572864"_qs, u"1.5 MB"_qs},
        {16, u"VFILE", u"SIZE:0"_qs, u"0 KB"_qs},
        {16, u"VFILE", u"SIZE:1"_qs, u"1 KB"_qs},
        {3, u"VTODO", u"RRULE:W2 #0"_qs, u"Every two weeks"_qs},
        {3, u"VTODO", u"RRULE:D1 #5"_qs, u"Every day, 5 times"_qs},
        {3, u"VTODO", u"STATUS:COMPLETED"_qs, u"Completed"_qs},
        {3, u"VTODO", u"PRIORITY:1"_qs, u"High"_qs},
        {4, u"VCARD", u"N:Lovelace;Ada;;;"_qs, u"Ada Lovelace"_qs},
    };
    for (const Case& test : cases) {
        const QString shown = rows(test.dataType, QString::fromUtf16(test.kind), test.property);
        // The end of the opening tag and the closing tag pin down the whole value. Without the
        // closing tag, the case of sixty characters would pass even with dots after them.
        EXPECT_TRUE(shown.contains(u">"_qs + test.shown + u"</FONT>"_qs))
            << test.property.toStdString() << " -> " << shown.toStdString();
    }
    // An empty value shows only in the conflict view, where it has a third column.
    EXPECT_TRUE(rows(4, u"VCARD"_qs, u"NOTE:"_qs).isEmpty());
    EXPECT_TRUE(
        rows(4, u"VCARD"_qs, u"NOTE:"_qs, u"kept"_qs).contains(u"<I><B>(empty)</B></I>"_qs));
}

TEST_F(EntryTest, AddressListsInAnotherOrderAreNotChanged)
{
    // Both mails name the same two people in reverse order. A changed value would be set in bold,
    // so the names must appear without it. The first check is needed because the second would also
    // pass if the names were missing altogether.
    const CEntryFormatter formatter(context().strings, {}, nullptr, 0, 3);
    const QString mail =
        u"BEGIN:VMEMO\r\nTO:Ann <ann@example.com>;Bob <bob@example.com>\r\nEND:VMEMO\r\n"_qs;
    const QString other =
        u"BEGIN:VMEMO\r\nTO:Bob <bob@example.com>;Ann <ann@example.com>\r\nEND:VMEMO\r\n"_qs;
    const QString shown = formatter.FormatEntry(mail, 6, {}, nullptr, other, true);
    EXPECT_TRUE(shown.contains(u"Ann, Bob"_qs)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"<B>Ann, Bob</B>"_qs));
}

TEST_F(EntryTest, LogObjectsKeepOnlyTheViewersOwnMarkup)
{
    const CEntryFormatter entries(context().strings, {}, nullptr, 0, 3);
    // Two formatters that differ only in the last argument, so the code line can be checked both
    // present and absent for the same object.
    const CLogObjectFormatter withCodes(entries, context().strings, true);
    const CLogObjectFormatter withoutCodes(entries, context().strings, false);
    auto element = [](std::int16_t type, const QString& title, const QString& detail,
                      const QString& solution = {}) {
        auto object = std::make_unique<logml::CLogObject>();
        object->SetType(type);
        object->m_strTitle = title;
        object->m_strText1 = detail;
        object->m_strText2 = solution;
        return object;
    };
    const auto coded = element(kLogWrn, u"Full"_qs, u"a\r\nb"_qs, u"<i>"_qs);
    // The code is above the largest signed 32-bit value, so it is stored as a negative number. The
    // text must still show it as eight hexadecimal digits without a sign.
    coded->m_nValue3 = std::int32_t(0x80040005);
    const QString shown = withCodes.FormatLogObject(*coded);
    EXPECT_TRUE(shown.contains(u"a<BR/>b"_qs)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"[Pellory Problem Code: 0x80040005]"_qs));
    EXPECT_TRUE(shown.contains(u"&lt;i&gt;"_qs));
    EXPECT_FALSE(withoutCodes.FormatLogObject(*coded).contains(u"Pellory"_qs));

    // A timing report is the viewer's own markup; a debug text is not.
    EXPECT_EQ(withCodes.FormatLogObject(*element(kLogTmg, {}, u"<TABLE>"_qs)), u"<TABLE>"_qs);
    EXPECT_EQ(withCodes.FormatLogObject(*element(kLogDbg, {}, u"<TABLE>"_qs)), u"&lt;TABLE&gt;"_qs);
    // The viewer's notice keeps its breaks; the same text from a log is escaped.
    const auto notice = element(kLogSum, {}, u"Sections:<BR/>Debug"_qs);
    // The second argument marks the text as the viewer's own. It is off unless given, so text from
    // a log is escaped by default.
    EXPECT_EQ(withCodes.FormatLogObject(*notice, true), u"Sections:<BR/>Debug"_qs);
    EXPECT_EQ(withCodes.FormatLogObject(*notice), u"Sections:&lt;BR/&gt;Debug"_qs);
    // A record warning shows its record, or the words that name it.
    const QString named =
        withCodes.FormatLogObject(*element(kLogWrnUpd, u"Synchronisation error"_qs,
                                           u"\"Ann <A>\" could not be read, so it was kept."_qs));
    EXPECT_TRUE(named.contains(u"&quot;Ann &lt;A&gt;&quot; could not be read, so it was kept."_qs))
        << named.toStdString();
    const QString record = withCodes.FormatLogObject(
        *element(kLogWrnUpd, u"Not written"_qs, u"BEGIN:VCARD\r\nN:Ann\r\nEND:VCARD\r\n"_qs));
    EXPECT_TRUE(record.contains(u">Ann</FONT>"_qs)) << record.toStdString();
    EXPECT_FALSE(record.contains(u"BEGIN"_qs)) << record.toStdString();
    // These types have nothing to show, so the result is empty even though the objects carry a
    // title.
    EXPECT_TRUE(withCodes.FormatLogObject(*element(kLogCompVer, u"x"_qs, {})).isEmpty());
    EXPECT_TRUE(withCodes.FormatLogObject(*element(logml::kLogHeader, u"x"_qs, u"y"_qs)).isEmpty());
}

} // namespace
} // namespace quenlolv::test
