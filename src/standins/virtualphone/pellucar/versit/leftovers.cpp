#include "virtualphone/pellucar/versit/leftovers.h"

#include <QStringList>

#include <algorithm>

namespace virtualphone::versit {

void Leftovers::add(const QString& what)
{
    const auto known = std::ranges::find(m_counts, what, &std::pair<QString, int>::first);
    if (known == m_counts.end())
        m_counts.emplace_back(what, 1);
    else
        ++known->second;
}

void Leftovers::add(const Leftovers& others)
{
    for (const auto& [what, count] : others.m_counts) {
        for (int time = 0; time < count; ++time)
            add(what);
    }
}

QString Leftovers::describe() const
{
    QStringList parts;
    for (const auto& [what, count] : m_counts)
        parts.append(u"%1 (%2)"_qs.arg(what).arg(count));
    return parts.join(u", "_qs);
}

QString Leftovers::leftOutOf(const QString& source) const
{
    return u"%1: left out, as the phone cannot keep them: %2"_qs.arg(source, describe());
}

} // namespace virtualphone::versit
