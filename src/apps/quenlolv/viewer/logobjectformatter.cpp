/*
 * Turns one log element into the HTML fragment that fills the item text of a page. FormatLogObject
 * chooses a layout by the element's type; records go to CEntryFormatter, whose rows are set into
 * tables, and other text is mostly escaped and given line breaks here. The meaning of m_strText1,
 * m_strText2 and the numeric values changes with the type, so each layout must be read on its own.
 * Text has to be escaped before markup is added to it, or that markup would be shown as text.
 */
#include "quenlolv/viewer/logobjectformatter.h"

#include "quenlolv/viewer/viewerstrings.h"

#include "logml/logobject.h"
#include "platform/registry.h"
#include "platform/resources/formatmessage.h"
#include "platform/textdirection.h"
#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/timing/html.h"

namespace quenlolv {

namespace {

using namespace logml;
using namespace syncmodel;

constexpr int kHexBytesPerLine = 32;

QString table()
{
    return HtmlTableStart(100, 1, 0);
}

/// Plain text from outside as page text: escaped, its numbers left to right.
QString plain(const QString& outside)
{
    QString text = platform::withNumbersLeftToRight(outside);
    EscapeHtml(text);
    return text;
}

// The pair is replaced before the single newline, so "a\r\nb" gets one break and no stray carriage
// return. The text must already be escaped, because the breaks are markup.
QString withBreaks(QString text)
{
    text.replace(u"\r\n"_qs, HtmlBreaks(1));
    text.replace(u"\n"_qs, HtmlBreaks(1));
    return text;
}

QString big(const QString& text)
{
    return HtmlFontSize(HtmlUnderline(text), 1, true);
}

// Takes hex digits as text, turns them into bytes and writes them out again in spaced lines. The
// lines end in plain newlines, which the caller turns into breaks after escaping.
QString hexDump(const QString& hex)
{
    CByteStream bytes;
    bytes.SetHexString(hex);
    return bytes.FormatHex(u' ', u"\n"_qs, 1, kHexBytesPerLine);
}

} // namespace

CLogObjectFormatter::CLogObjectFormatter(const CEntryFormatter& entries,
                                         CEntryFormatter::StringSource strings, bool showErrorCodes)
    : m_entries(entries)
    , m_strings(std::move(strings))
    , m_showErrorCodes(showErrorCodes)
{}

// For elements whose m_nValue1 goes with the record. `unmatched` may be null when the caller has
// no use for what it collects; `other` is the version to compare with, empty for none.
QString CLogObjectFormatter::entry(const CLogObject& element, const QString& text,
                                   const QString& other, QString* unmatched, bool markChanges) const
{
    return m_entries.FormatEntry(text, element.m_nValue1, {}, unmatched, other, markChanges);
}

// Gives a complete table row, so it must be placed inside an open table.
QString CLogObjectFormatter::heading(std::uint32_t id) const
{
    QString text = m_strings(id);
    EscapeHtml(text);
    return HtmlRowStart() + HtmlCell(HtmlBold(text), u"top"_qs, -1) + HtmlRowEnd();
}

// The rows sit in a table of their own within a cell of the outer one, so `rows` must be whole
// table rows. `breakFirst` puts a break ahead of the heading.
QString CLogObjectFormatter::section(std::uint32_t id, const QString& rows, bool breakFirst) const
{
    QString text = table();
    if (breakFirst)
        text += HtmlBreaks(1);
    text += heading(id) + HtmlRowStart() + HtmlCellStart(u"top"_qs, -1) + table() + rows
            + HtmlTableEnd() + HtmlCellEnd() + HtmlRowEnd() + HtmlTableEnd();
    return text;
}

// An unknown type gives an empty fragment. `ownMarkup` matters only to kLogSum elements, whose
// text then keeps its tags instead of being escaped.
QString CLogObjectFormatter::FormatLogObject(const CLogObject& element, bool ownMarkup) const
{
    switch (element.m_nType) {
    case kLogAdd:
        return added(element);
    case kLogMod:
        return modified(element);
    case kLogDel:
        return section(kStringDeletedEntry, entry(element, element.m_strText1, {}, nullptr, false));
    case kLogCon:
        return conflict(element);
    case kLogMat:
        return matched(element);
    case kLogOvr:
        return overwritten(element);
    case kLogSum: {
        QString detail = element.m_strText1;
        // White space at the end is cut first, so that trailing line ends do not become empty
        // lines on the page.
        while (!detail.isEmpty() && detail.back().isSpace())
            detail.chop(1);
        if (!ownMarkup)
            EscapeHtml(detail);
        detail.replace(u"\r\n"_qs, HtmlBreaks(1));
        return detail;
    }
    case kLogInf:
    case kLogWrn:
        return information(element);
    case kLogWrnUpd:
        return updateWarning(element);
    case kLogWrnDev:
        return deviceWarning(element);
    case kLogDbg:
    case kLogCfg:
    case kLogTmg:
        return technical(element);
    case kLogDbgXml:
        return rawDocument(element);
    case kLogCompVer:
        return componentVersion(element);
    default:
        return {};
    }
}

QString CLogObjectFormatter::added(const CLogObject& element) const
{
    QString unmatched;
    // The call to entry fills `unmatched` while the first section is being built, so it can be
    // tested only afterwards. The second section appears only when something was collected.
    QString text =
        section(kStringAddedEntry, entry(element, element.m_strText1, {}, &unmatched, false));
    if (!unmatched.isEmpty())
        text += HtmlBreaks(1) + section(kStringUnmatched, unmatched);
    return text;
}

// Here m_strText1 is the new version and m_strText2 the earlier one. Without an earlier version
// only the second section is shown.
QString CLogObjectFormatter::modified(const CLogObject& element) const
{
    QString text;
    if (!element.m_strText2.isEmpty()) {
        text += section(kStringEntryBefore,
                        entry(element, element.m_strText2, element.m_strText1, nullptr, false))
                + HtmlBreaks(1);
    }
    QString unmatched;
    // Only this version is formatted with changes marked and unmatched content collected; the
    // earlier one is compared too, but passes false and null for these.
    text += section(kStringEntryAfter,
                    entry(element, element.m_strText1, element.m_strText2, &unmatched, true));
    if (!unmatched.isEmpty())
        text += HtmlBreaks(1) + section(kStringUnmatched, unmatched);
    return text;
}

QString CLogObjectFormatter::conflict(const CLogObject& element) const
{
    auto bold = [this](std::uint32_t id) {
        QString text = m_strings(id);
        EscapeHtml(text);
        return HtmlCell(HtmlBold(text), u"top"_qs, -1);
    };
    // Zero stands for the phone and any other value for the computer. The text is escaped here
    // because it is handed to FormatEntry, which gets it as the extra argument that the other
    // layouts leave empty.
    QString winner = m_strings(element.m_nValue3 == 0 ? kStringPhoneWins : kStringComputerWins);
    EscapeHtml(winner);
    return plain(element.m_strTitle) + HtmlBreaks(2) + table() + HtmlRowStart()
           + bold(kStringConflictLabel) + bold(kStringConflictValue) + bold(kStringConflictWinner)
           + HtmlRowEnd() + HtmlRowStart()
           + m_entries.FormatEntry(element.m_strText1, element.m_nValue1, winner, nullptr, {},
                                   false)
           + HtmlRowEnd() + HtmlTableEnd();
}

// Shows the two records one below the other without comparing them: `other` is empty and no
// changes are marked.
QString CLogObjectFormatter::matched(const CLogObject& element) const
{
    return section(kStringPhoneWins, entry(element, element.m_strText1, {}, nullptr, false))
           + HtmlBreaks(1)
           + section(kStringComputerWins, entry(element, element.m_strText2, {}, nullptr, false),
                     true);
}

// The texts are the other way round from a modified element: m_strText1 is the entry before and
// m_strText2 the one that replaced it.
QString CLogObjectFormatter::overwritten(const CLogObject& element) const
{
    auto part = [&](std::uint32_t id, const QString& text) {
        QString rows = entry(element, text, {}, nullptr, false);
        // Text that yields no rows is shown as plain text, so that the part is not left empty
        // under its heading.
        if (rows.isEmpty())
            rows = withBreaks(plain(text));
        return table() + heading(id) + HtmlRowStart() + HtmlCell(rows, u"top"_qs, -1) + HtmlRowEnd()
               + HtmlTableEnd() + HtmlBreaks(1);
    };
    return part(kStringEntryBefore, element.m_strText1)
           + part(kStringOverwrittenBy, element.m_strText2);
}

QString CLogObjectFormatter::information(const CLogObject& element) const
{
    QString text = big(plain(element.m_strTitle)) + HtmlBreaks(2) + plain(element.m_strText1);
    // The code needs both a nonzero value and the user's setting. The cast prints a negative
    // result as its bit pattern: -2147467259 appears as 0x80004005, and 5 as 0x00000005.
    if (element.m_nValue3 != 0 && m_showErrorCodes) {
        text += HtmlBreaks(2)
                + platform::formatMessage(u"[Pellory Problem Code: 0x%08X]",
                                          std::uint32_t(element.m_nValue3));
    }
    if (!element.m_strText2.isEmpty()) {
        QString solution = m_strings(kStringSolution);
        EscapeHtml(solution);
        text +=
            HtmlBreaks(2) + HtmlRule() + big(solution) + HtmlBreaks(2) + plain(element.m_strText2);
    }
    return withBreaks(text);
}

// m_strText2 is the explanation, set between two rules when there is one, and m_strText1 is what
// the warning is about.
QString CLogObjectFormatter::updateWarning(const CLogObject& element) const
{
    QString text = big(plain(element.m_strTitle));
    if (!element.m_strText2.isEmpty())
        text += HtmlBreaks(2) + HtmlRule() + withBreaks(plain(element.m_strText2)) + HtmlRule()
                + HtmlBreaks(1);
    else
        text += HtmlBreaks(2);
    // The record that the warning is about, or, where the warning names it in words, such as an
    // item that could not be read, those words.
    if (!element.m_strText1.trimmed().startsWith(u"BEGIN:"_qs))
        return text + withBreaks(plain(element.m_strText1));
    // The kind of the record is taken from m_nValue2 here, not from m_nValue1 as in entry(), which
    // is why FormatEntry is called directly.
    return text + table()
           + m_entries.FormatEntry(element.m_strText1, element.m_nValue2, {}, nullptr, {}, false)
           + HtmlTableEnd();
}

QString CLogObjectFormatter::deviceWarning(const CLogObject& element) const
{
    QString text = big(plain(element.m_strTitle)) + HtmlBreaks(2) + plain(element.m_strText1);
    if (!element.m_strText2.isEmpty())
        text += HtmlBreaks(2) + HtmlRule() + plain(element.m_strText2);
    text.replace(u"\n"_qs, HtmlBreaks(1));
    return text;
}

QString CLogObjectFormatter::technical(const CLogObject& element) const
{
    // A configuration element with a document shows that document alone, and its m_strText1 is not
    // used. With an empty m_strText2 it is treated like the other technical types.
    if (element.m_nType == kLogCfg && !element.m_strText2.isEmpty()) {
        QString document = element.m_strText2;
        EscapeHtml(document);
        return u"<Data>"_qs + withBreaks(document) + u"</Data>"_qs;
    }
    if (element.m_strText1.isEmpty())
        return {};
    QString text = element.m_strText1;
    // Timing text is inserted as it stands, so markup in it takes effect on the page.
    if (element.m_nType != kLogTmg)
        EscapeHtml(text);
    return withBreaks(text);
}

QString CLogObjectFormatter::rawDocument(const CLogObject& element) const
{
    // Readable text wins over the binary form; m_strText2 is looked at only when m_strText1 is
    // empty, and is taken to be hex digits.
    if (!element.m_strText1.isEmpty()) {
        QString text = element.m_strText1;
        EscapeHtml(text);
        return text;
    }
    if (element.m_strText2.isEmpty())
        return {};
    QString dump = hexDump(element.m_strText2);
    EscapeHtml(dump);
    return u"<Data><!-- Raw WBXML (Hex) --><WBXML>"_qs + withBreaks(dump) + u"</WBXML></Data>"_qs;
}

QString CLogObjectFormatter::componentVersion(const CLogObject& element) const
{
    // m_strText1 is the component's path; without it nothing is shown, even if a title or version
    // is present.
    if (element.m_strText1.isEmpty())
        return {};
    const QString breakLine = HtmlBreaks(1);
    return platform::formatMessage(u"<B>%s</B>%s",
                                   element.m_nValue1 != 0 ? u"Debug"_qs : u"Release"_qs, breakLine)
           + platform::formatMessage(u"<B>Component:</B> %s%s", plain(element.m_strTitle),
                                     breakLine)
           + platform::formatMessage(u"<B>Path     :</B> %s%s", plain(element.m_strText1),
                                     breakLine)
           + platform::formatMessage(u"<B>Version  :</B> %s%s", plain(element.m_strText2),
                                     breakLine);
}

bool ShowErrorCodes(const QString& settingsKey)
{
    // Any nonzero number switches the codes on. Text that is not a number converts to 0 and so
    // leaves them off.
    return platform::Registry::user().value(settingsKey, u"ShowErrorCodes"_qs).toUInt() != 0;
}

} // namespace quenlolv
