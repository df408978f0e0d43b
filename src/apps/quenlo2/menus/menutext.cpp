/*
 * Reads the "&" marks in menu texts, for choosing items by letter and for measuring them.
 */
#include "quenlo2/menus/menutext.h"

namespace quenlo2 {

std::optional<QChar> MnemonicOf(const QString& text)
{
    QString marked = text;
    // "A&&B &Open" becomes "AampB &Open", so the first "&" left is a real mark and gives "o".
    marked.replace(u"&&"_qs, u"amp"_qs);
    const qsizetype mark = marked.indexOf(u'&');
    if (mark < 0 || mark + 1 >= marked.size())
        return std::nullopt;
    return marked.at(mark + 1).toLower();
}

QString PlainMenuText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&')
                plain.append(u'&');
            else
                continue;
            // Steps over the second "&" of the pair.
            ++i;
            continue;
        }
        plain.append(c == u'\t' ? QChar(u' ') : c);
    }
    return plain;
}

} // namespace quenlo2
