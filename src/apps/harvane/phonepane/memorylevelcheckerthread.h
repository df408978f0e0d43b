#pragma once

#include <QThread>

namespace harvane {

/// Measures a phone's memories once, away from the GUI thread, and reports them as an HTML table
/// for the memory gauge's tool tip with the used share of all memory. An interruption request
/// ends it at the phone's next busy answer, with no report.
class MemoryLevelCheckerThread : public QThread
{
    Q_OBJECT

public:
    explicit MemoryLevelCheckerThread(QObject* parent = nullptr);

    /// Before `start`: the phone, the six row templates and whether the phone's root folders
    /// without a memory type are left out (the tk-83's are).
    void setParameters(const QString& imei, const QString& totalRow, const QString& totalFreeRow,
                       const QString& driveRow, const QString& phoneMemoryRow,
                       const QString& memoryCardRow, const QString& freeRow,
                       bool skipUntypedFolders);

    /// Whole megabytes of a byte count, rounded down.
    static QString megabytes(qint64 bytes);

signals:
    void Sig_memValues(QString tooltip, double value, QString imei);

protected:
    void run() override;

private:
    QString m_strImei;
    QString m_strTotalRow;
    QString m_strTotalFreeRow;
    QString m_strDriveRow;
    QString m_strPhoneMemoryRow;
    QString m_strMemoryCardRow;
    QString m_strFreeRow;
    QString m_strTooltip;
    bool m_bSkipUntypedFolders = false;
};

} // namespace harvane
