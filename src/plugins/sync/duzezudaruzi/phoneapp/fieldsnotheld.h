#pragma once

#include <QStringList>

namespace duzezudaruzi {

/// The fields of one record that the phone has no place for, by the name the run gives them:
/// a property ("ROLE"), or a property with the parameters that the phone does not take
/// ("TEL;TYPE=PAGER,HOME").
class FieldsNotHeld
{
public:
    void add(const QString& field) { m_fields.append(field); }
    void remove(const QString& field) { m_fields.removeAll(field); }
    bool isEmpty() const { return m_fields.isEmpty(); }
    void clear() { m_fields.clear(); }
    /// Each field once, in the order first met, with its count where the record holds it more
    /// than once: "ROLE, X-AIM (2)".
    QString describe() const;

private:
    QStringList m_fields;
};

} // namespace duzezudaruzi
