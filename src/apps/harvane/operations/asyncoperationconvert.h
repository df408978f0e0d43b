#pragma once

#include "harvane/operations/asyncoperation.h"

#include <atomic>

namespace harvane {

class ProcessLoader;
class QellMediaConverter;

/// Makes a phone-friendly copy of a music or video file with Ferrule, in a folder of its own
/// below the destination folder. Only a conversion that Ferrule ended without an error leaves
/// its output; the copy that depends on it carries the file to the phone.
class QellAsyncOperationConvert : public QellAsyncOperation
{
    Q_OBJECT

public:
    QellAsyncOperationConvert(QellAsyncManager* manager, const QString& source,
                              const QString& destinationFolder, int audioFormat,
                              quint8 audioQuality, int videoFormat, quint8 videoQuality,
                              const QString& phoneSerial, quint32 phoneDeviceType);
    ~QellAsyncOperationConvert() override;

    QString outputFile() const { return m_outputPath; }

    /// The folder that conversions write below, and whose files a copy may remove.
    static QString temporaryFolder();
    /// The name that the output of `source` gets: its base name with ".aac", ".m4a" or ".mp4".
    static QString outputName(const QString& source, int audioFormat);

    void onCancelled() override;

public slots:
    void convertStatusChanged(int status);
    void convertProgressChanged(int progress);
    void errorEvent(int errorCode, QString errorMessage);
    void doPhoneDisconnected(QString imei);
    /// Ferrule's last record.
    void converterEnded(int value);
    /// Ferrule's process ended, with its exit code.
    void converterExited(int exitCode);

protected:
    void run() override;

private:
    void connectConverter();
    void startConverter();
    /// Until cancelled, an error is recorded, or Ferrule ended.
    void pollConversion();
    void removeOutput();
    void removeUnfinishedOutputs();

    QellMediaConverter* m_converter = nullptr;
    std::atomic_int m_status = 0;
    std::atomic_int m_error = 0;
    std::atomic_bool m_ended = false;
    std::atomic_bool m_exited = false;
    QString m_sourcePath;
    QString m_outputFolder;
    QString m_outputPath;
    int m_audioFormat;
    quint8 m_audioQuality;
    int m_videoFormat;
    quint8 m_videoQuality;
    ProcessLoader* m_pipeServer = nullptr;
    QString m_phoneSerial;
};

} // namespace harvane
