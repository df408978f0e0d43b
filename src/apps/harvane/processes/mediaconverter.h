#pragma once

#include <QObject>

#include <cstdint>

namespace harvane {

class ProcessLoader;

/// Converts one media file in a Ferrule process that its loader starts and follows, and passes
/// on what Ferrule reports. The phone is the one selected when the conversion was built.
class QellMediaConverter : public QObject
{
    Q_OBJECT

public:
    /// The device type of the phones whose conversions Ferrule treats apart.
    static constexpr std::uint32_t kSpecialDeviceType = 0x01000001;

    explicit QellMediaConverter(const QString& pipeName, const QString& phoneSerial = {},
                                std::uint32_t phoneDeviceType = 0);

    /// Starts Ferrule on `sourceFile`. The settings are Ferrule's, passed on as numbers.
    bool convert(const QString& destination, int first, int second, int third, int fourth);

    /// Ferrule's arguments for a conversion.
    QStringList arguments(const QString& destination, int first, int second, int third,
                          int fourth) const;

    ProcessLoader* loader = nullptr;
    QString sourceFile;

signals:
    void statusChanged(int status);
    void progressChanged(int percentage);
    void progressChanged(int position, int duration);
    void errorEvent(int code, QString description);
    void Sig_Cancel();

public slots:
    void setProgress(int p);
    void processDone(int err);
    void doProcessCrashed(int err);
    void setStatus(int s);
    void setProgress2(int s, int v);
    void setError(int e, QString s);

private:
    QString m_pipeName;
    QString m_phoneSerial;
    std::uint32_t m_phoneDeviceType;
};

} // namespace harvane
