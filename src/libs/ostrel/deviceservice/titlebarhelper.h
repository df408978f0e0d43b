#pragma once

#include "ostrel/deviceservice/csdwrapper.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace ostrel {

/// Keeps a window's caption in the suite's form, "file - application - phone status", and the
/// phone part up to date as a listener of the selected-device service.
class KAVREL_EXPORT CTitleBarHelper : public CCSDWrapperListener
{
public:
    enum PhoneState : std::int32_t { kNoPhone = 0, kUnsupportedPhone = 1, kPhoneAttached = 2 };

    /// Loads its texts from the language module.
    CTitleBarHelper();
    ~CTitleBarHelper() override = default;

    void OnDeviceAttached(const QString& serial, const QString& model, const QString& name,
                          const QString& connection, const QString& manufacturer) override;
    void OnUnsupportedDeviceAttached() override;
    void OnDeviceDetached(const QString& serial) override;

    /// 0, keeping the earlier window, for none.
    int SetWindow(QWidget* window);
    // The flags take effect at the next Update.
    void ShowFilename(int show) { m_showFileName = show != 0; }
    void ShowApplicationName(int show) { m_showApplicationName = show != 0; }
    void ShowDeviceStatus(int show) { m_showDeviceStatus = show != 0; }
    void SetSeparator(const QString& text, int update);
    void SetFilename(const QString& text, int update);
    void SetApplicationName(const QString& text, int update);
    /// Composes the caption and sets it as the window's title.
    void Update();

    /// What Update would set.
    QString Caption() const;
    PhoneState State() const { return m_state; }

private:
    QString StatusText() const;

    PhoneState m_state = kNoPhone;
    QPointer<QWidget> m_window;
    bool m_showFileName = false;
    bool m_showApplicationName = true;
    bool m_showDeviceStatus = true;
    QString m_separator = QStringLiteral(" - ");
    QString m_fileName;
    QString m_applicationName;
    QString m_attachedFormat;
    QString m_noPhoneText;
    QString m_unsupportedText;
    QString m_phoneName;
    QString m_phoneSerial;
};

} // namespace ostrel
