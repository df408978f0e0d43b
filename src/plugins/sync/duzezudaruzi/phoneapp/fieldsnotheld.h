#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace duzezudaruzi {

/// The fields of one record that the phone has no place for, by the name the run gives them:
/// a property ("ROLE"), or a property with the parameters that the phone does not take
/// ("TEL;TYPE=PAGER,HOME").
class FieldsNotHeld
{
public:
    void add(const QString& field);
    void remove(const QString& field);
    bool isEmpty() const { return m_counts.empty(); }
    void clear() { m_counts.clear(); }
    /// Each field once, in the order first met, with its count where the record holds it more
    /// than once: "ROLE, X-AIM (2)".
    QString describe() const;

private:
    std::vector<std::pair<QString, int>> m_counts;
};

} // namespace duzezudaruzi
