#pragma once

#include "platform/export.h"

#include <QStringList>

namespace phone {

/// A file or folder on a phone: the memory ("C:") and the names below it. Letter case is kept but
/// plays no part in comparing. It is never a path of the PC.
class KAVREL_EXPORT PhonePath
{
public:
    /// The root, which holds the memories.
    PhonePath() = default;
    /// Splits at backslashes; leading, trailing and doubled ones are ignored.
    explicit PhonePath(QStringView text);

    /// Whether a phone accepts it as the name of one file or folder.
    static bool isValidName(QStringView name);

    bool isRoot() const { return m_parts.isEmpty(); }
    bool isMemory() const { return m_parts.size() == 1; }
    /// Whether every name below the memory is valid, which ".." is not.
    bool isValid() const;

    const QStringList& parts() const { return m_parts; }
    QString memory() const { return m_parts.value(0); }
    QString name() const { return m_parts.value(m_parts.size() - 1); }
    /// What follows the name's last dot.
    QString suffix() const;

    /// The root is its own parent.
    PhonePath parent() const;
    PhonePath operator/(QStringView below) const;
    /// Whether `other` is this path or lies below it.
    bool contains(const PhonePath& other) const;

    /// The layer's form: two backslashes, then the parts with one between them.
    QString toString() const;

    bool operator==(const PhonePath& other) const;

private:
    QStringList m_parts;
};

KAVREL_EXPORT size_t qHash(const PhonePath& path, size_t seed = 0);

} // namespace phone
