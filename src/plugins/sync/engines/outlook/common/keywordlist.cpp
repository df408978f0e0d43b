#include "keywordlist.h"

namespace outlook {

namespace {

constexpr char16_t kSeparator = u',';
constexpr char16_t kEscape = u'\\';

bool isEscapedSeparator(const QString& value, qsizetype at)
{
    return value.at(at) == kEscape && at + 1 < value.size() && value.at(at + 1) == kSeparator;
}

} // namespace

QStringList SplitKeywords(const QString& value)
{
    QStringList texts;
    QString text;
    for (qsizetype at = 0; at < value.size(); ++at) {
        if (isEscapedSeparator(value, at)) {
            text += kSeparator;
            ++at;
        } else if (value.at(at) == kSeparator) {
            texts.append(text.trimmed());
            text.clear();
        } else {
            text += value.at(at);
        }
    }
    texts.append(text.trimmed());
    return texts;
}

QString JoinKeywords(const QStringList& texts)
{
    QStringList escaped;
    escaped.reserve(texts.size());
    for (const QString& text : texts)
        escaped.append(QString(text).replace(kSeparator, u"\\,"_qs));
    return escaped.join(u", "_qs);
}

} // namespace outlook
