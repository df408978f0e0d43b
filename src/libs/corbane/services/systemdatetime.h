#pragma once

#include "platform/export.h"

#include <QString>

#include <memory>

/// How the user wants times and dates written, in Qt's format notation. The settings are read once.
/// For the GUI thread.
class KAVREL_EXPORT CSystemDateTime
{
public:
    /// Made on first use, and again after `CCorbane::unregisterGlobals`.
    static CSystemDateTime* Instance();

    QString getTimeFormat(bool withSeconds) const;
    /// A format that starts with the year always keeps it.
    QString getShortDateFormat(bool withYear) const;
    QString getLongDateFormat() const { return m_longDateFormat; }

private:
    friend class CCorbane;

    CSystemDateTime();
    static void destroyInstance();

    static std::unique_ptr<CSystemDateTime> pinstance; ///< the one object, made on first use

    QString m_timeFormat;
    QString m_longDateFormat;
    QString m_shortDateFormat;
    QString m_timeSeparator;
    QString m_dateSeparator;
};
