#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

namespace almery {

/// The text lengths and repeat intervals that each phone takes, from the calendar capability
/// documents that its reads deliver. For the GUI thread.
class PhoneLimits
{
public:
    static PhoneLimits& instance();

    /// Replaces each of the phone's two tables that the document fills with at least one value.
    /// A document that is empty or not well-formed changes nothing.
    void load(const QString& imei, const QString& document);

    /// 100 where the phone reported nothing.
    int fieldMaxLength(const QString& imei, std::uint32_t fieldId) const;
    /// For recurrence types 1 to 4; the defaults where the phone reported nothing, 0 for others.
    int recurrenceMaxInterval(const QString& imei, std::uint32_t recurrenceType) const;

private:
    using Table = QMap<std::uint32_t, int>;

    QMap<QString, Table> m_fieldLengths;
    QMap<QString, Table> m_intervals;
};

} // namespace almery
