/*
 * Assembles HTML fragments as strings for callers to join into a page. Start and end functions
 * return unpaired tags, so the caller must match them, while the others wrap their text
 * completely. Cells share one font setting through the cell helper, which HtmlCellStart and
 * HtmlCellEnd spell out in halves. Escaping is separate: EscapeHtml rewrites a string in place by
 * way of AppendEscapedHtml, and both ask entityOf what to replace.
 */
#include "syncmodel/timing/html.h"

#include <glob.h>

#include <algorithm>

namespace syncmodel {

namespace {

constexpr qsizetype kLongestPath = 260;

QString cell(const QString& attributes, const QString& text)
{
    return u"<TD "_qs + attributes + u"><FONT FACE=\"MS Shell Dlg\" SIZE=-1>"_qs + text
           + u"</FONT></TD>"_qs;
}

QString alignment(const QString& valign, int width)
{
    QString text = u"VALIGN=\""_qs + valign + u'"';
    if (width != -1)
        text += QStringLiteral(" WIDTH=\"%1\"").arg(width);
    return text;
}

/// Anything at the path, a folder or what a pattern names included.
bool somethingAt(const QString& path)
{
    // A path of 260 characters or more counts as absent and is never looked up.
    if (path.isEmpty() || path.size() >= kLongestPath)
        return false;
    glob_t found{};
    // Wildcards in the path are expanded, so one match is enough; the order of matches is
    // irrelevant, hence no sorting.
    const bool any = glob(path.toLocal8Bit().constData(), GLOB_NOSORT, nullptr, &found) == 0
                     && found.gl_pathc > 0;
    // Runs whether or not there was a match, releasing what glob allocated.
    globfree(&found);
    return any;
}

/// The entity that stands for the character in a page, or empty when it stands as it is.
QStringView entityOf(QChar c, bool apostrophes)
{
    switch (c.unicode()) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'"':
        return u"&quot;";
    case u'\'':
        return apostrophes ? QStringView(u"&apos;") : QStringView();
    default:
        return {};
    }
}

} // namespace

QString HtmlBold(const QString& text)
{
    return u"<B>"_qs + text + u"</B>"_qs;
}

QString HtmlItalic(const QString& text)
{
    return u"<I>"_qs + text + u"</I>"_qs;
}

QString HtmlUnderline(const QString& text)
{
    return u"<U>"_qs + text + u"</U>"_qs;
}

QString HtmlCenter(const QString& text)
{
    return u"<CENTER>"_qs + text + u"</CENTER>"_qs;
}

QString HtmlTableStart(int widthPercent, int cellSpacing, int border)
{
    // The values fill the placeholders in the order of the tag, so border comes before
    // cellSpacing, unlike in the parameter list.
    return QStringLiteral(
               "<TABLE WIDTH=\"%1%\" BORDER=\"%2\" CELLSPACING=\"%3\" CELLPADDING=\"0\">")
        .arg(widthPercent)
        .arg(border)
        .arg(cellSpacing);
}

QString HtmlTableEnd()
{
    return u"</TABLE>"_qs;
}

QString HtmlRowStart()
{
    return u"<TR>"_qs;
}

QString HtmlRowEnd()
{
    return u"</TR>"_qs;
}

QString HtmlCell(const QString& text, const QString& valign, int width)
{
    return cell(alignment(valign, width), text);
}

QString HtmlCellStart(const QString& valign, int width)
{
    return u"<TD "_qs + alignment(valign, width) + u"><FONT FACE=\"MS Shell Dlg\" SIZE=-1>"_qs;
}

QString HtmlCellEnd()
{
    return u"</FONT></TD>"_qs;
}

QString HtmlShadedCell(const QString& text, const QString& bgColor, const QString& valign)
{
    return cell(u"VALIGN=\""_qs + valign + u"\" bgcolor=\""_qs + bgColor + u'"', text);
}

QString HtmlRuledCell(const QString& text, const QString& bgColor)
{
    // The colour is set on the outer and the inner cell alike.
    return u"<TD VALIGN=\"top\" bgcolor=\""_qs + bgColor
           + u"\"><TABLE WIDTH=\"100%\" BORDER=\"0\" BORDERCOLOR=\"blue\" FRAME=\"below\" "
             u"RULES=\"rows\" CELLSPACING=\"0\" CELLPADDING=\"0\"><TR>"_qs
           + cell(u"VALIGN=\"top\" bgcolor=\""_qs + bgColor + u'"', text)
           + u"</TR></TABLE></TD>"_qs;
}

QString HtmlFontSize(const QString& text, int steps, bool larger)
{
    // The text is joined on after the substitution, so a "%1" inside it stays as written.
    return QStringLiteral("<FONT SIZE=%1%2>").arg(QChar(larger ? u'+' : u'-')).arg(steps) + text
           + u"</FONT>"_qs;
}

QString HtmlFontColor(const QString& text, std::uint32_t color)
{
    // The lowest byte is printed first: 0x0000FF gives #FF0000, which is red.
    return QString::asprintf("<FONT COLOR=\"#%02X%02X%02X\">", color & 0xFF, (color >> 8) & 0xFF,
                             (color >> 16) & 0xFF)
           + text + u"</FONT>"_qs;
}

QString HtmlImage(const QString& path, const QString& altText, int hspace)
{
    if (!somethingAt(path))
        return {};
    return u"<IMG SRC=\""_qs + path + u"\" BORDER=0 ALIGN=\"MIDDLE\" ALT=\""_qs + altText
           + QStringLiteral("\" HSPACE=%1/>").arg(hspace);
}

QString HtmlBreaks(int count)
{
    QString text;
    // A count of zero or less gives an empty string.
    for (int i = 0; i < count; ++i)
        text += u"<BR/>"_qs;
    return text;
}

QString HtmlRule()
{
    return u"<HR/>"_qs;
}

QString HtmlStyled(const QString& text, bool bold, bool colored, std::uint32_t color)
{
    QString styled = bold ? HtmlBold(text) : text;
    return colored ? HtmlFontColor(styled, color) : styled;
}

void EscapeHtml(QString& text, bool apostrophes)
{
    const auto plain = [apostrophes](QChar c) { return entityOf(c, apostrophes).isEmpty(); };
    // Text with nothing to escape is left untouched, without building a second string.
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return;
    QString escaped;
    // Leaves a quarter extra for the entities; the string still grows if that is too little.
    escaped.reserve(text.size() + text.size() / 4);
    // Writes to a separate string, because the source is still being read through a view.
    AppendEscapedHtml(escaped, text, apostrophes);
    text = std::move(escaped);
}

void AppendEscapedHtml(QString& out, QStringView text, bool apostrophes)
{
    // Start of the stretch not yet copied. For "a<b", the "<" at 1 copies "a", adds the entity and
    // moves this to 2, and the line after the loop copies "b".
    qsizetype plain = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QStringView entity = entityOf(text[at], apostrophes);
        if (entity.isEmpty())
            continue;
        out.append(text.sliced(plain, at - plain));
        out.append(entity);
        plain = at + 1;
    }
    // Copies the tail, or the whole text when nothing was replaced; after a replaced last
    // character it is empty.
    out.append(text.sliced(plain));
}

} // namespace syncmodel
