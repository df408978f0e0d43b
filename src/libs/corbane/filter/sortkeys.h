#pragma once

#include "corbane/filter/textorder.h"

#include <QAbstractItemModel>

#include <optional>
#include <vector>

namespace corbane {

/// Orders two sort values by the type of the left one: as dates, as numbers (qulonglong and double
/// only) or else as text. With `lettersFirst`, texts that begin with no letter come last.
bool valueLessThan(const QVariant& left, const QVariant& right, bool lettersFirst);

/// The sort values of one column's top-level rows, each fetched and prepared once.
class SortKeys
{
public:
    SortKeys(const QAbstractItemModel& model, int column, bool lettersFirst);

    const QModelIndex& index(int row) const { return m_keys[row].index; }

    /// What valueLessThan says of the two indexes' values; nothing when either is not one of this
    /// column's, or when the values are of different kinds.
    std::optional<bool> lessThan(const QModelIndex& left, const QModelIndex& right) const;

private:
    enum class Kind : quint8 { Date, DateTime, Unsigned, Real, Text };

    struct Key
    {
        QModelIndex index;
        Kind kind = Kind::Text;
        /// Orders like the value. For a text it only tells letters from the rest.
        quint64 rank = 0;
        /// Kept here rather than in a table of its own, so that a comparison reads one entry per
        /// row.
        TextOrder::Key text;
    };

    void append(const QModelIndex& index, const TextOrder& order, bool lettersFirst);
    const Key* find(const QModelIndex& index) const;

    std::vector<Key> m_keys;
};

} // namespace corbane
