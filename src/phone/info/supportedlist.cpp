#include "phone/info/supportedlist.h"

#include <QRegularExpression>

#include <algorithm>

namespace phone {
namespace {

bool matchesEntry(const QString& model, const QString& entry)
{
    const auto [inModel, inEntry] = std::ranges::mismatch(model, entry);
    if (inModel == model.end())
        return inEntry == entry.end();
    return inEntry != entry.end() && *inEntry == u'*';
}

} // namespace

bool MatchesSupportedList(const QString& model, const QString& list)
{
    if (model.isNull())
        return false;
    if (list == u"*")
        return true;
    static const QRegularExpression separator(u"[;,|]"_qs);
    return std::ranges::any_of(list.split(separator, Qt::SkipEmptyParts),
                               [&](const QString& entry) { return matchesEntry(model, entry); });
}

} // namespace phone
