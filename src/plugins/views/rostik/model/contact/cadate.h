#pragma once

#include "phone/api/items.h"

#include <QDate>
#include <QDateTime>
#include <QString>

/// A date and time as the phone stores it, with the phone's two further words kept unchanged.
class CCaDate
{
public:
    CCaDate() = default;
    explicit CCaDate(const phone::CA_DATE_RECORD& record)
        : m_record(record)
    {}
    /// The day at 00:00:00; a null date gives an empty one.
    explicit CCaDate(const QDate& date);
    virtual ~CCaDate() = default;
    CCaDate(const CCaDate&) = default;
    CCaDate& operator=(const CCaDate&) = default;

    /// Every member, the phone's words included, is 0.
    bool isEmpty() const;
    /// The automation date: days since 30 December 1899, with the time of day as the fraction
    /// away from zero; 0 when empty.
    double toVariantTime() const;
    /// Local time; invalid when empty.
    QDateTime toDateTime() const;
    /// In the user's short date format; empty when empty.
    QString toString() const;
    phone::CA_DATE_RECORD toRecord() const { return m_record; }

private:
    phone::CA_DATE_RECORD m_record;
};
