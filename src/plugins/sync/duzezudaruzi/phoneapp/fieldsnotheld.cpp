#include "fieldsnotheld.h"

#include <QStringList>

#include <algorithm>

namespace duzezudaruzi {

void FieldsNotHeld::add(const QString& field)
{
    const auto known = std::ranges::find(m_counts, field, &std::pair<QString, int>::first);
    if (known == m_counts.end())
        m_counts.emplace_back(field, 1);
    else
        ++known->second;
}

void FieldsNotHeld::remove(const QString& field)
{
    std::erase_if(m_counts, [&](const auto& counted) { return counted.first == field; });
}

QString FieldsNotHeld::describe() const
{
    QStringList parts;
    for (const auto& [field, count] : m_counts)
        parts << (count > 1 ? u"%1 (%2)"_qs.arg(field).arg(count) : field);
    return parts.join(u", "_qs);
}

} // namespace duzezudaruzi
