#pragma once

// What a reader could not give the phone: properties that it has no place for, kinds and
// parameters that it drops, and values that it cannot read.

#include <QString>

#include <utility>
#include <vector>

namespace virtualphone::versit {

class Leftovers
{
public:
    /// Counts one more of `what`, such as "ROLE" or "an unreadable BDAY".
    void add(const QString& what);
    void add(const Leftovers& others);

    bool isEmpty() const { return m_counts.empty(); }
    /// Each thing once with its count, in the order first met: "ROLE (2), GEO (1)".
    QString describe() const;
    /// What the phone left out of `source`, a file or an item, as its user is told:
    /// "SOURCE: left out, as the phone cannot keep them: ROLE (2), GEO (1)".
    QString leftOutOf(const QString& source) const;

private:
    std::vector<std::pair<QString, int>> m_counts;
};

} // namespace virtualphone::versit
