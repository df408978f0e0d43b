#include "harvane/dialogs/messagebox/messagetext.h"

#include <QRegularExpression>

namespace harvane {

namespace {

/// The margin that the box keeps beside its widest word.
constexpr int kWordMargin = 40;

/// Calls `visit` with each run of the text outside tags, and `keep` with each tag.
template<typename Visit, typename Keep>
void walkText(const QString& text, Visit visit, Keep keep)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype tagStart = text.indexOf(u'<', start);
        if (tagStart < 0) {
            visit(text.mid(start));
            return;
        }
        if (tagStart > start)
            visit(text.mid(start, tagStart - start));
        const qsizetype tagEnd = text.indexOf(u'>', tagStart);
        if (tagEnd < 0) {
            keep(text.mid(tagStart));
            return;
        }
        keep(text.mid(tagStart, tagEnd - tagStart + 1));
        start = tagEnd + 1;
    }
}

const QRegularExpression& whiteSpace()
{
    static const QRegularExpression expression(u"\\s+"_qs);
    return expression;
}

} // namespace

QString separateLinkMarkup(const QString& text)
{
    if (!text.contains(u"href"_qs))
        return text;
    QString separated = text;
    separated.replace(u"/a>"_qs, u"/a> "_qs);
    separated.replace(u"\">"_qs, u"\"> "_qs);
    return separated;
}

QStringList visibleWords(const QString& text)
{
    QStringList words;
    walkText(
        text,
        [&](const QString& run) {
            for (const QString& word : run.split(whiteSpace(), Qt::SkipEmptyParts))
                words.append(word);
        },
        [](const QString&) {});
    return words;
}

QString replaceOutsideTags(const QString& text, const QString& word, const QString& replacement)
{
    QString result;
    result.reserve(text.size());
    walkText(
        text, [&](const QString& run) { result += QString(run).replace(word, replacement); },
        [&](const QString& tag) { result += tag; });
    return result;
}

MessageLayout layoutMessage(const QString& text, const TextMeasure& measure, int boxWidth,
                            int maximumWidth)
{
    MessageLayout layout{separateLinkMarkup(text), -1};

    QString widest;
    int widestWidth = 0;
    for (const QString& word : visibleWords(layout.text)) {
        const int width = measure.width(word);
        if (width > widestWidth) {
            widest = word;
            widestWidth = width;
        }
    }

    const int wordRoom = maximumWidth - kWordMargin;
    if (widestWidth > boxWidth) {
        if (widestWidth <= wordRoom) {
            layout.width = widestWidth + kWordMargin;
        } else {
            const QString elided = measure.elide(widest, wordRoom);
            layout.text = replaceOutsideTags(layout.text, widest, elided);
            layout.width = maximumWidth;
        }
    }
    return layout;
}

} // namespace harvane
