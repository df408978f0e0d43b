/*
 * Wraps texts of a page in search marks and later recovers from the page what a search should see.
 * Both writing functions use the same pair of marks that ExtractSearchableText looks for.
 * Extraction joins the marked passages, strips their tags and only then decodes entities, since a
 * decoded "<" would otherwise be taken for the start of a tag.
 */
#include "quenlolv/viewer/searchabletext.h"

namespace quenlolv {

namespace {

const QString kOpen = u"<SEARCHABLE>"_qs;
const QString kClose = u"</SEARCHABLE>"_qs;

QString withoutMarkup(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    bool inTag = false;
    for (const QChar c : text) {
        if (inTag) {
            if (c == u'>') {
                inTag = false;
                // Keeps words on both sides of a tag apart, "a<br>b" becoming "a b", without
                // doubling a space that is already there.
                if (!plain.endsWith(u' '))
                    plain.append(u' ');
            }
        } else if (c == u'<') {
            inTag = true;
        } else {
            plain.append(c);
        }
    }
    return plain;
}

void readEntities(QString& text)
{
    text.replace(u"&lt;"_qs, u"<"_qs);
    text.replace(u"&gt;"_qs, u">"_qs);
    text.replace(u"&quot;"_qs, u"\""_qs);
    text.replace(u"&apos;"_qs, u"'"_qs);
    text.replace(u"&nbsp;"_qs, u" "_qs);
    // Has to come last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand first
    // would turn it into "<".
    text.replace(u"&amp;"_qs, u"&"_qs);
}

} // namespace

QString MakeSearchable(const QString& text)
{
    return kOpen + text + kClose;
}

QString ReplaceWithSearchable(const QString& page, QStringView placeholder, QStringView text)
{
    const qsizetype count = page.count(placeholder);
    if (count == 0)
        return page;
    QString filled;
    filled.reserve(page.size() + count * (kOpen.size() + text.size() + kClose.size()));
    qsizetype from = 0;
    for (qsizetype at = page.indexOf(placeholder); at >= 0; at = page.indexOf(placeholder, from)) {
        filled.append(QStringView(page).sliced(from, at - from));
        filled.append(kOpen);
        filled.append(text);
        filled.append(kClose);
        // The search goes on in the source page, so a placeholder that occurs inside the inserted
        // text is not replaced.
        from = at + placeholder.size();
    }
    filled.append(QStringView(page).sliced(from));
    return filled;
}

QString ExtractSearchableText(const QString& page)
{
    QString collected;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = page.indexOf(kOpen, from);
        if (open < 0)
            break;
        const qsizetype start = open + kOpen.size();
        const qsizetype close = page.indexOf(kClose, start);
        // An opening mark without its closing mark ends the collection; the text after it is left
        // out.
        if (close < 0)
            break;
        collected += QStringView(page).mid(start, close - start);
        collected += u' ';
        from = close + kClose.size();
    }
    QString text = withoutMarkup(collected);
    readEntities(text);
    // The marks that keep numbers left to right are the page's, not the log's.
    text.remove(u'\u200E');
    return text.trimmed();
}

} // namespace quenlolv
