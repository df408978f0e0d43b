#pragma once

#include "platform/export.h"
#include "platform/registry.h"

#include <QString>
#include <QStringList>

namespace logml {

/// The most recent sessions: the last logs written, newest first, with the titles they are
/// shown under, kept in the registry as the values F0, D0, F1, D1 … of "<key>\MRSList". Logs
/// that no longer exist are dropped when the list is loaded.
class KAVREL_EXPORT CMRSList
{
public:
    CMRSList(const QString& baseKey, int maximum,
             platform::Registry root = platform::Registry::user());

    void Load();
    /// 1 when the oldest entry had to go, else 0. A file or title already listed moves.
    int Add(const QString& file, const QString& title, bool append);
    void Save() const;

    const QStringList& Files() const { return m_arrFiles; }
    const QStringList& Titles() const { return m_arrTitles; }

private:
    platform::Registry m_hRoot;
    int m_nMax;
    QString m_strKey;
    QStringList m_arrFiles;
    QStringList m_arrTitles;
};

} // namespace logml
