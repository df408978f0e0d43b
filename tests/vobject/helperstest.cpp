// The codec's text helpers: parameter texts, position indexes, structured values, property
// lists, value texts, the priority scale, XML entities, half-width katakana, date windows and
// folder paths.

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/text/halfwidth.h"
#include "syncmodel/text/paths.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/text/xmlentities.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/importance.h"
#include "syncmodel/vobject/moduleinfo.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/propertylist.h"
#include "syncmodel/vobject/valuetext.h"

#include "support/files.h"

#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using namespace syncmodel;

namespace {

// Checks the codec's text functions by calling them with literal inputs and comparing the exact
// text, code or date that comes back. There is no shared fixture: add fills a property list,
// linesOf turns it back into one line per property, and the tests compare those lines in order.
// definedPosition and definedRemoval are a second, plain working of the parameter functions,
// against which the first test holds the real ones. Two tests reach outside memory: one makes
// folders below a support file's path, the other writes the machine registry value from which the
// module version is worked out.
QStringList linesOf(const CvData& data)
{
    QStringList lines;
    // The ";" goes in only before a non-empty parameter list, so a property without parameters
    // reads "SUBJECT:a" and one with them "TEL;HOME:1". The expected lists in the tests depend on
    // this form.
    for (const auto& property : data.Properties())
        lines << property->GetName() + (property->GetParameters().isEmpty() ? u""_qs : u";"_qs)
                     + property->GetParameters() + u':' + property->GetValue();
    return lines;
}

// The list takes over the new property through the unique_ptr. Properties are read back in the
// order of these calls, which the numbering and sorting tests rely on.
void add(CvData& data, const QString& name, const QString& parameters, const QString& value)
{
    data.AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

/// What the parameter functions are defined as: the wrapped item searched in the wrapped list,
/// both upper-cased, and for a removal that copy without ";" and the item, trimmed of ";".
int definedPosition(const QString& list, const QString& item)
{
    return int((u';' + list + u';').toUpper().indexOf((u';' + item + u';').toUpper()));
}

QString definedRemoval(const QString& list, const QString& item)
{
    QString wrapped = u';' + list + u';';
    const int at = definedPosition(list, item);
    // One separator goes with the item and the other stays to keep its neighbours apart:
    // ";HOME;VOICE;PREF;" loses six characters from 5 on and becomes ";HOME;PREF;". Only the first
    // match is removed; a second CHARSET=UTF-8 in the list survives.
    if (at >= 0)
        wrapped.remove(at, item.size() + 1);
    // Both trims run even when nothing was found, so ";;" comes back empty and ";HOME;;voice;"
    // loses its outer separators while the double one inside stays. The loops end on an empty
    // text, which starts and ends with nothing.
    while (wrapped.startsWith(u';'))
        wrapped.remove(0, 1);
    while (wrapped.endsWith(u';'))
        wrapped.chop(1);
    return wrapped;
}

TEST(Helpers, ParameterSearchAndRemovalKeepTheirDefinition)
{
    // The lists cover null and empty text, separators alone, duplicates that differ in case, an
    // item that begins another one, and letters whose upper case is longer than they are. In the
    // last kind the position and the original text no longer line up, and the real functions must
    // give the same result as the definition there too.
    const QString lists[] = {QString(),
                             u""_qs,
                             u";"_qs,
                             u";;"_qs,
                             u"VOICE"_qs,
                             u"voice"_qs,
                             u"HOME;VOICE;PREF"_qs,
                             u";HOME;;voice;"_qs,
                             u"VOICEMAIL;VOICE"_qs,
                             u"CHARSET=UTF-8;QUOTED-PRINTABLE;CHARSET=utf-8"_qs,
                             u"TYPE=a;TYPE=A"_qs,
                             u"stra\u00DFe;STRASSE;VOICE"_qs,
                             u"\u00DF;\u00E9T\u00C9;VOICE"_qs,
                             u"1;2;3"_qs};
    // An empty item matches wherever two separators meet, and "HOME;VOICE" is an item that spans
    // two entries of a list. Both follow from the wrapped search and need no case of their own in
    // the definition.
    const QString items[] = {u""_qs,       u"VOICE"_qs,     u"voice"_qs,
                             u"HOME"_qs,   u"PREF"_qs,      u"CHARSET=UTF-8"_qs,
                             u"type=a"_qs, u"STRASSE"_qs,   u"\u00E9t\u00E9"_qs,
                             u"3"_qs,      u"HOME;VOICE"_qs};
    for (const QString& list : lists) {
        for (const QString& item : items) {
            SCOPED_TRACE(qPrintable(list + u" / "_qs + item));
            EXPECT_EQ(FindParam(list, item), definedPosition(list, item));
            // RemoveParam changes its argument in place, so each pair starts from a fresh copy of
            // the list.
            QString removed = list;
            RemoveParam(removed, item);
            EXPECT_EQ(removed, definedRemoval(list, item));
            // A null and an empty QString compare equal, so the comparison above cannot tell them
            // apart. This line holds the rule that a removal gives an empty text, never a null
            // one, even for a null list.
            EXPECT_FALSE(removed.isNull());
        }
    }
}

TEST(Helpers, ParameterTexts)
{
    QString list = u"CHARSET=UTF-8;quoted-printable"_qs;
    // The item is already there in lower case, so nothing is added and the existing spelling is
    // kept.
    AddParameter(list, u"QUOTED-PRINTABLE"_qs);
    EXPECT_EQ(list, u"CHARSET=UTF-8;quoted-printable"_qs);
    QString empty;
    AddParameter(empty, u"QUOTED-PRINTABLE"_qs);
    EXPECT_EQ(empty, u"QUOTED-PRINTABLE"_qs);
    QString phone = u"HOME;VOICE;PREF"_qs;
    RemoveParam(phone, u"voice"_qs);
    EXPECT_EQ(phone, u"HOME;PREF"_qs);
    QString mail = u"VOICEMAIL"_qs;
    RemoveParam(mail, u"VOICE"_qs);
    EXPECT_EQ(mail, u"VOICEMAIL"_qs);
    // The 0 is passed over and the 3 is taken as the position. A list without any number counts as
    // position 1.
    EXPECT_EQ(GetPositionParameter(u"HOME;0;3;VOICE"_qs), u"3"_qs);
    EXPECT_EQ(GetPositionParameter(u"HOME"_qs), u"1"_qs);
    // When several kinds are named, the order in the list does not decide: FAX wins over CELL. MSG
    // gives the other kind, and a list that names no kind at all is a voice number.
    EXPECT_EQ(GetTelType(u"HOME;CELL;FAX"_qs), kTelFax);
    EXPECT_EQ(GetTelType(u"VOICE;MSG"_qs), kTelOther);
    EXPECT_EQ(GetTelType(u"WORK"_qs), kTelVoice);
    // WORK wins over HOME although it comes later. Unlike FindParam, the search for a place minds
    // the case and takes whole items, so "work" and "HOMEPAGE" both count for nothing below.
    EXPECT_EQ(GetLocationType(u"CELL;HOME;WORK"_qs), kLocationWork);
    EXPECT_EQ(GetLocationType(u"2;HOME"_qs), kLocationHome);
    EXPECT_EQ(GetLocationType(u"work;HOMEPAGE"_qs), kLocationNone);
    // A phone that types its properties as vCard lists: the same kinds and places.
    EXPECT_EQ(GetTelType(u"TYPE=HOME,CELL,FAX"_qs), kTelFax);
    EXPECT_EQ(GetTelType(u"type=CELL"_qs), kTelCell);
    EXPECT_EQ(GetLocationType(u"TYPE=FAX,WORK"_qs), kLocationWork);
    EXPECT_EQ(GetLocationType(u"TYPE=HOME"_qs), kLocationHome);
    QString target;
    // Only the encoding and the value type are carried over; the character set stays behind.
    CopyEncodingParameters(target, u"ENCODING=BASE64;VALUE=BINARY2;charset=utf-8"_qs);
    EXPECT_EQ(target, u"ENCODING=BASE64;VALUE=BINARY2"_qs);
    const CvProperty tel(u"TEL"_qs, u"1;PREF;WORK;VOICE;ENCODING=QUOTED-PRINTABLE"_qs);
    // The position index and the encoding are dropped here. The comparable form goes further and
    // drops PREF and VOICE as well, so two numbers that differ only in those compare as equal.
    EXPECT_EQ(StripTransferParameters(tel), u"PREF;WORK;VOICE"_qs);
    EXPECT_EQ(GetComparableParameters(tel), u"WORK"_qs);
    // Each comma-separated type becomes an item of its own at the same place in the list. An empty
    // TYPE= adds nothing, and the prefix must begin the item, so X-TYPE=A is left whole.
    EXPECT_EQ(SplitTypeParameters(u"TYPE=CELL,HOME;X-A;type=PREF"_qs), u"CELL;HOME;X-A;PREF"_qs);
    EXPECT_EQ(SplitTypeParameters(u"HOME;TYPE="_qs), u"HOME"_qs);
    EXPECT_EQ(SplitTypeParameters(u"X-TYPE=A;HOME"_qs), u"X-TYPE=A;HOME"_qs);
}

TEST(Helpers, RepeatedPropertiesAreNumberedAndOrdered)
{
    CvData data(kVCard);
    add(data, u"TEL"_qs, u"HOME"_qs, u"1"_qs);
    add(data, u"TEL"_qs, u"HOME"_qs, u"2"_qs);
    add(data, u"TEL"_qs, u"WORK"_qs, u"3"_qs);
    add(data, u"TEL"_qs, u"HOME"_qs, u"4"_qs);
    // Counting goes by name and parameters together. The first of a kind gets no number, the later
    // ones get 2, 3 and so on, and the WORK number in between neither takes a number nor breaks
    // the count for HOME.
    NumberRepeatedProperties(data, false);
    EXPECT_EQ(linesOf(data), (QStringList{u"TEL;HOME:1"_qs, u"TEL;HOME;2:2"_qs, u"TEL;WORK:3"_qs,
                                          u"TEL;HOME;3:4"_qs}));

    CvData shuffled(kVCard);
    add(shuffled, u"TEL"_qs, u"HOME;3"_qs, u"c"_qs);
    add(shuffled, u"N"_qs, {}, u";;;;"_qs);
    add(shuffled, u"NOTE"_qs, {}, {});
    add(shuffled, u"TEL"_qs, u"HOME;2"_qs, u"b"_qs);
    add(shuffled, u"TEL"_qs, u"HOME"_qs, u"a"_qs);
    // In a card, the empty NOTE and the N made up only of separators are dropped, and equal
    // properties are sorted by their position index, with a missing index counting as 1.
    TidyPropertyList(shuffled);
    EXPECT_EQ(linesOf(shuffled),
              (QStringList{u"TEL;HOME:a"_qs, u"TEL;HOME;2:b"_qs, u"TEL;HOME;3:c"_qs}));
    // The indexes are gone afterwards although the result is S_FALSE, so that code must not be
    // read as "nothing was changed".
    EXPECT_EQ(StripPositionIndexes(&shuffled), S_FALSE);
    EXPECT_EQ(linesOf(shuffled),
              (QStringList{u"TEL;HOME:a"_qs, u"TEL;HOME:b"_qs, u"TEL;HOME:c"_qs}));

    // The N that was dropped from the card stays in an event, because the name rules apply to
    // cards only; EnsureNameProperty likewise answers S_FALSE here.
    CvData calendar(kVEvent);
    add(calendar, u"N"_qs, {}, u";;;;"_qs);
    TidyPropertyList(calendar);
    EXPECT_EQ(calendar.GetCount(), 1);
    EXPECT_EQ(EnsureNameProperty(calendar), S_FALSE);
    CvData card(kVCard);
    // The same call on the same card gives E_FAIL first and S_OK next, so the failing call has
    // already changed the card in a way that satisfies the second one.
    EXPECT_EQ(EnsureNameProperty(card), E_FAIL);
    EXPECT_EQ(EnsureNameProperty(card), S_OK);

    CEntry entry(0, kVEvent);
    add(*entry.GetData(), u"SUBJECT"_qs, {}, u"a"_qs);
    add(*entry.GetData(), u"LOCATION"_qs, {}, u"b"_qs);
    add(*entry.GetData(), u"DTSTART"_qs, {}, u"c"_qs);
    KeepKeyProperties(entry, 0);
    EXPECT_EQ(linesOf(*entry.GetData()), (QStringList{u"SUBJECT:a"_qs, u"DTSTART:c"_qs}));
}

TEST(Helpers, StructuredValues)
{
    const QString name = u"Doe;John\\;Jr;;"_qs;
    // The text holds four components for a value of five. An escaped ";" belongs to its component
    // and loses the backslash when read; Join puts it back and writes all five places, hence four
    // separators.
    CvCompoundValue value(5, false, &name);
    QString component;
    EXPECT_TRUE(value.GetComponent(0, component));
    EXPECT_EQ(component, u"Doe"_qs);
    EXPECT_TRUE(value.GetComponent(1, component));
    EXPECT_EQ(component, u"John;Jr"_qs);
    EXPECT_FALSE(value.IsPresent(2));
    QString joined;
    EXPECT_TRUE(value.Join(joined, true));
    EXPECT_EQ(joined, u"Doe;John\\;Jr;;;"_qs);
    // With the second argument true, empty components count as present, even the fifth, which the
    // text does not reach. The joined text is the same either way.
    CvCompoundValue kept(5, true, &name);
    EXPECT_TRUE(kept.IsPresent(4));
    kept.Join(joined, false);
    EXPECT_EQ(joined, u"Doe;John\\;Jr;;;"_qs);

    const QString address = u";;Main St 1;Springfield;;12345;"_qs;
    const CvCompoundValue parts(7, false, &address);
    QString text;
    // Empty components are skipped without leaving a separator behind. The usual order joins with
    // a comma and a blank, the reverse order with a blank alone.
    ComposeDisplayText(parts, text, kDisplayAddress, 0);
    EXPECT_EQ(text, u"Main St 1, Springfield, 12345"_qs);
    ComposeDisplayText(parts, text, kDisplayAddress, kReverseOrder);
    EXPECT_EQ(text, u"12345 Springfield Main St 1"_qs);
}

TEST(Helpers, ValueTexts)
{
    const QString mail = u"Subject\r\nBody\r\nMore"_qs;
    // The split is made at the first line break only; later ones stay in the tail. With an empty
    // tail, Join leaves the separator out too, so "Subject\r\n" comes back as "Subject".
    const CvLineSplit split(&mail);
    EXPECT_EQ(split.GetHead(), u"Subject"_qs);
    EXPECT_EQ(split.GetSeparator(), u"\r\n"_qs);
    EXPECT_EQ(split.GetTail(), u"Body\r\nMore"_qs);
    const QString single = u"Subject\r\n"_qs;
    EXPECT_EQ(CvLineSplit(&single).Join(), u"Subject"_qs);
    QString escaped = u"a;b\\c"_qs;
    // The backslash is escaped along with the separator; otherwise a reader could not tell a
    // backslash in the text from an escape.
    EscapeText(escaped, u';');
    EXPECT_EQ(escaped, u"a\\;b\\\\c"_qs);
    EXPECT_FALSE(HasVisibleText(u" \t\r\n"_qs));
    QString attachment;
    // Each character of the name is written as "=" and its hex code: a is 61, the blank 20 and b
    // 62. The first of the two equals signs belongs to NAME itself.
    BuildAttachmentNameParameter(attachment, u"a b"_qs, u"TYPE=JPEG"_qs);
    EXPECT_EQ(attachment, u"NAME==61=20=62;TYPE=JPEG"_qs);

    CEntry memo(0, kVMemo);
    add(*memo.GetData(), u"SUBJECT"_qs, {}, u"Hello"_qs);
    memo.GetData()->AddProperty(std::make_unique<CvProperty>(
        u"ATTACH"_qs, u"BASE64;VALUE=BINARY2"_qs, u"photo.jpg;\u0201\u0002"_qs));
    QString text;
    // The text form shows an attachment by its file name alone, without parameters or binary data,
    // and writes a UID line although this memo has none. An entry without properties gives
    // S_FALSE.
    EXPECT_EQ(EntryToText(text, &memo, nullptr, true), S_OK);
    EXPECT_EQ(text,
              u"BEGIN:VMEMO\r\nUID:\r\nSUBJECT:Hello\r\nATTACH:photo.jpg\r\nEND:VMEMO\r\n"_qs);
    CEntry empty(0, kVMemo);
    EXPECT_EQ(EntryToText(text, &empty, nullptr, true), S_FALSE);
}

TEST(Helpers, PrioritiesOnTheScaleOfNine)
{
    // One priority text with both answers: the level on the scale, absent outside 1 to 9, and the
    // importance of an event, which falls back to Normal in that case. 1 to 4 are High, 5 is
    // Normal, 6 to 9 are Low.
    struct Case
    {
        const char16_t* priority;
        std::optional<Importance> level;
        Importance ofEvent;
    };
    const Case cases[] = {
        {u"0", std::nullopt, Importance::Normal},
        {u"1", Importance::High, Importance::High},
        {u" 4 ", Importance::High, Importance::High},
        {u"5", Importance::Normal, Importance::Normal},
        {u"6", Importance::Low, Importance::Low},
        {u"9", Importance::Low, Importance::Low},
        {u"10", std::nullopt, Importance::Normal},
        {u"-1", std::nullopt, Importance::Normal},
        {u"high", std::nullopt, Importance::Normal},
        {u"", std::nullopt, Importance::Normal},
    };
    for (const Case& step : cases) {
        const QString priority = QString::fromUtf16(step.priority);
        // toInt gives 0 for "high" and for an empty text, so both land outside the scale like a
        // real 0. The next check passes the text untrimmed, so ImportanceOfEventPriority has to
        // cope with the blanks around 4 itself.
        EXPECT_EQ(ImportanceOnTheScale(priority.trimmed().toInt()), step.level)
            << priority.toStdString();
        EXPECT_EQ(ImportanceOfEventPriority(priority), step.ofEvent) << priority.toStdString();
    }
    // High and Low are written as the two ends of the scale and read back as themselves. Normal is
    // written as an empty text, which also reads back as Normal.
    EXPECT_EQ(EventPriorityOf(Importance::High), u"1"_qs);
    EXPECT_EQ(EventPriorityOf(Importance::Normal), QString());
    EXPECT_EQ(EventPriorityOf(Importance::Low), u"9"_qs);
}

TEST(Helpers, XmlEntitiesInOnePass)
{
    // Decoded text is not scanned again, so "&amp;lt;" stops at "&lt;". A reference to 0 and one
    // without its ";" stay as written, and 128 gives the euro sign, as in Windows-1252, not the
    // control character U+0080.
    const std::pair<QString, QString> cases[] = {
        {u"&amp;lt;"_qs, u"&lt;"_qs},
        {u"&#65;"_qs, u"A"_qs},
        {u"&#0;"_qs, u"&#0;"_qs},
        {u"&#300;"_qs, u"\u012C"_qs},
        {u"&#8364;&#233;"_qs, u"€é"_qs},
        {u"&#128;"_qs, u"€"_qs},
        {u"a &lt;b&gt; &quot;c&apos;"_qs, u"a <b> \"c'"_qs},
        {u"&#12"_qs, u"&#12"_qs},
    };
    for (const auto& [in, out] : cases) {
        QString text = in;
        EXPECT_EQ(DecodeXmlEntities(text), -1);
        EXPECT_EQ(text, out) << in.toStdString();
        // Encoding must escape the "&" of a result such as "&lt;", or decoding it again would give
        // "<" and lose the text.
        QString encoded = out;
        EncodeXmlEntities(encoded);
        DecodeXmlEntities(encoded);
        EXPECT_EQ(encoded, out);
    }
    QString separators = u"a\u2029b"_qs;
    ReplaceLineSeparators(separators);
    EXPECT_EQ(separators, u"a\r\nb"_qs);
    // A backslash goes only before a comma, a semicolon or another backslash. The one before "new"
    // and the one at the very end stay, so a Windows path survives.
    QString escapes = u"a\\,b\\\\c\\;C:\\new\\"_qs;
    RemoveBackslashEscapes(escapes);
    EXPECT_EQ(escapes, u"a,b\\c;C:\\new\\"_qs);
}

TEST(Helpers, CutsKeepWholeCharacters)
{
    QString text = u"aé€"_qs;
    QByteArray bytes;
    // In UTF-8 the three characters take 1, 2 and 3 bytes. A limit of 5 would cut the last one in
    // half, so it is left out and 3 bytes remain.
    EXPECT_TRUE(WideToCodePageLimited(65001, text, bytes, 5, false));
    EXPECT_EQ(bytes, QByteArray("a\xC3\xA9"));
    // Code page 0 needs one byte per character here. A limit of 2 gives false instead of a
    // shortened text, and 3 is just enough.
    EXPECT_FALSE(WideToCodePageLimited(0, text, bytes, 2, false));
    EXPECT_TRUE(WideToCodePageLimited(0, text, bytes, 3, false));
    EXPECT_EQ(bytes, QByteArray("a\xE9\x80"));
}

TEST(Helpers, HiraganaAndFullWidthFormsBecomeHalfWidthKatakana)
{
    EXPECT_EQ(ToHalfWidthKatakana(u"\u3084\u307e\u3060 \u30bf\u30ed\u30a6"_qs),
              u"\uff94\uff8f\uff80\uff9e \uff80\uff9b\uff73"_qs);
    EXPECT_EQ(ToHalfWidthKatakana(u"Taro"_qs), u"Taro"_qs);
    EXPECT_EQ(ToHalfWidthKatakana(QString()), QString());
}

TEST(Helpers, DateWindows)
{
    CDateTime out;
    // A forward limit is midnight after the last day. One month after 31 January is cut to 28
    // February, and the day after is 1 March. Two weeks after 10 March is the 24th, which gives
    // the 25th.
    ComputeDateWindowLimit(out, CDateTime(2009, 1, 31, 14, 30), 1, kWindowMonths, false);
    EXPECT_EQ(out.Format(), u"20090301T000000"_qs);
    // A limit in the past is midnight at the start of the day itself, without the extra day. The
    // 31st is cut to the 29th because 2008 is a leap year.
    ComputeDateWindowLimit(out, CDateTime(2008, 3, 31), 1, kWindowMonths, true);
    EXPECT_EQ(out.Format(), u"20080229T000000"_qs);
    ComputeDateWindowLimit(out, CDateTime(2009, 3, 10, 14, 30), 2, kWindowWeeks, false);
    EXPECT_EQ(out.Format(), u"20090325T000000"_qs);
    ComputeDateWindowLimit(out, CDateTime(2009, 3, 10), 1, kWindowYears, true);
    EXPECT_EQ(out.Format(), u"20080310T000000"_qs);
    const CDateTime before = out;
    // With a unit of 2, out is not touched and keeps the date of the previous call.
    ComputeDateWindowLimit(out, CDateTime(2009, 3, 10), 1, 2, true);
    EXPECT_EQ(out, before);
}

TEST(Helpers, FolderPaths)
{
    // Writing a file also gives the test a base folder that exists; the path of that file is the
    // base.
    const QString base = QFileInfo(support::writeFile(u"base/keep"_qs, "x")).path();
    // Both kinds of slash separate folders, and a separator at the end of the base and another at
    // the start of the path do no harm. Folders that exist already count as success, which is 0; a
    // file in the way does not.
    EXPECT_EQ(CreateDirectoryPath(base + u'/', u"\\a\\b/c"_qs), 0);
    EXPECT_TRUE(QDir(base + u"/a/b/c"_qs).exists());
    EXPECT_EQ(CreateDirectoryPath(base, u"a\\b"_qs), 0);
    support::writeFile(u"base/file"_qs, "x");
    EXPECT_NE(CreateDirectoryPath(base, u"file/sub"_qs), 0);
}

TEST(Helpers, ModulesOfTheSuiteCarryItsVersion)
{
    const auto setBuild = [](const QString& number) {
        platform::Registry::machine().setValue(u"Software\\Kavrel"_qs, u"HarvaneBuildNumber"_qs,
                                               number);
    };
    QString name;
    QString folder;
    QString version;
    bool debug = false;
    setBuild(u"7.1.18.4321"_qs);
    // The module is found by the address of a function inside it. The build number's first part
    // stands before the point, the second and third are run together after it, and the fourth goes
    // in brackets: 7.1.18.4321 gives "7.118 (4321)".
    ASSERT_TRUE(GetModuleInfo(reinterpret_cast<const void*>(&SuiteFileVersion), name, folder,
                              version, debug));
    EXPECT_EQ(name, u"libSyncModel.so"_qs);
    EXPECT_TRUE(QFileInfo::exists(folder + name));
    EXPECT_EQ(version, u"7.118 (4321)"_qs);
    EXPECT_EQ(GetModuleBuildNumber(), 4321u);
    // The registry is read anew on each call, so the new number shows at once. A missing fourth
    // part counts as 0.
    setBuild(u"1.0.0"_qs);
    GetModuleInfo(reinterpret_cast<const void*>(&SuiteFileVersion), name, folder, version, debug);
    EXPECT_EQ(version, u"1.00 (0)"_qs);
    EXPECT_EQ(GetModuleBuildNumber(), 0u);

    // A library from outside the tree has no version of the suite.
    ASSERT_TRUE(
        GetModuleInfo(reinterpret_cast<const void*>(&std::strlen), name, folder, version, debug));
    EXPECT_TRUE(version.isEmpty()) << name.toStdString();
    EXPECT_FALSE(debug);
    EXPECT_FALSE(GetModuleInfo(nullptr, name, folder, version, debug));
}

} // namespace
