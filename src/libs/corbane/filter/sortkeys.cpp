/*
 * Orders the sort values of a model column, either straight from two variants or through keys
 * prepared once per row. The constructor turns each top-level row's value into a kind and an
 * unsigned rank that orders like the value, plus a text key for texts. lessThan() finds both keys
 * by row number and compares them without going back to the model. The type switches in
 * valueLessThan() and append() go together: a type handled in one needs the same order in the
 * other.
 */
#include "corbane/filter/sortkeys.h"

#include "corbane/filter/listroles.h"

#include <QDateTime>

#include <bit>

namespace corbane {
namespace {

constexpr quint64 kSignBit = quint64(1) << 63;

// Flipping the sign bit moves the negative numbers below the others: -1 becomes 0x7FFFFFFFFFFFFFFF
// and 0 becomes 0x8000000000000000.
quint64 rankOf(qint64 number)
{
    return static_cast<quint64>(number) ^ kSignBit;
}

/// The bits of a double order like the number once the negative ones are mirrored.
quint64 rankOf(double number)
{
    const auto bits = std::bit_cast<quint64>(number);
    // -0.0 is not less than zero, and its sign bit is already set, so it gets the same rank as
    // 0.0.
    return number < 0 ? ~bits : bits | kSignBit;
}

quint64 rankOf(const QDateTime& time)
{
    return time.isValid() ? rankOf(time.toMSecsSinceEpoch()) : 0;
}

bool textLessThan(const QString& left, const QString& right, bool lettersFirst)
{
    const bool leftHasLetter = getFirstLetter(left) != kNoLetter;
    const bool rightHasLetter = getFirstLetter(right) != kNoLetter;
    if (lettersFirst && leftHasLetter != rightHasLetter)
        return leftHasLetter;
    return TextOrder().compare(left, right) < 0;
}

} // namespace

bool valueLessThan(const QVariant& left, const QVariant& right, bool lettersFirst)
{
    switch (left.typeId()) {
    case QMetaType::QDate:
        return left.toDate() < right.toDate();
    case QMetaType::QDateTime:
        return left.toDateTime() < right.toDateTime();
    case QMetaType::ULongLong:
        return left.toULongLong() < right.toULongLong();
    case QMetaType::Double:
        return left.toDouble() < right.toDouble();
    default:
        return textLessThan(left.toString(), right.toString(), lettersFirst);
    }
}

SortKeys::SortKeys(const QAbstractItemModel& model, int column, bool lettersFirst)
{
    const TextOrder order;
    const int rowCount = model.rowCount();
    m_keys.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row)
        append(model.index(row, column), order, lettersFirst);
}

std::optional<bool> SortKeys::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const Key* const leftKey = find(left);
    const Key* const rightKey = find(right);
    if (!leftKey || !rightKey || leftKey->kind != rightKey->kind)
        return std::nullopt;
    // Equal ranks mean both texts are on the same side of the letters-first split, so the text
    // keys decide.
    if (leftKey->kind == Kind::Text && leftKey->rank == rightKey->rank)
        return leftKey->text < rightKey->text;
    return leftKey->rank < rightKey->rank;
}

void SortKeys::append(const QModelIndex& index, const TextOrder& order, bool lettersFirst)
{
    const QVariant value = index.data(SortValueRole);
    switch (value.typeId()) {
    case QMetaType::QDate:
        m_keys.push_back({index, Kind::Date, rankOf(value.toDate().toJulianDay())});
        break;
    case QMetaType::QDateTime:
        m_keys.push_back({index, Kind::DateTime, rankOf(value.toDateTime())});
        break;
    case QMetaType::ULongLong:
        m_keys.push_back({index, Kind::Unsigned, value.toULongLong()});
        break;
    case QMetaType::Double:
        m_keys.push_back({index, Kind::Real, rankOf(value.toDouble())});
        break;
    default:
        const QString text = value.toString();
        // With lettersFirst, "Zoe" gets rank 0 while "42" and an empty text get 1, so they follow
        // it whatever the text keys say.
        const bool comesLast = lettersFirst && getFirstLetter(text) == kNoLetter;
        m_keys.push_back({index, Kind::Text, comesLast ? 1u : 0u, order.key(text)});
    }
}

const SortKeys::Key* SortKeys::find(const QModelIndex& index) const
{
    const auto row = static_cast<std::size_t>(index.row());
    // A row of -1 turns into a huge number and fails the size test. Comparing the whole index then
    // rejects other columns, parents and models.
    return row < m_keys.size() && m_keys[row].index == index ? &m_keys[row] : nullptr;
}

} // namespace corbane
