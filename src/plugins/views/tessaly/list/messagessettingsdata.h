#pragma once

#include <QObject>
#include <QString>

namespace platform {
class Settings;
}

/// The view's settings of one phone, or of the view itself: the creation mode of new multimedia
/// messages, stored as "MMSCreationMode" below the group given.
class CMessagesSettingsData : public QObject
{
    Q_OBJECT

public:
    enum CreationMode { ModeGuided = 0, ModeFree = 1, ModeRestricted = 2 };

    /// `settings` may be null; it must outlive the object.
    CMessagesSettingsData(platform::Settings* settings, const QString& group, QObject* parent);

    /// Reads the stored mode; when it differs from the held one, takes it and says so.
    void Load();
    void Save();
    int GetCreationMode() const { return m_mode; }
    /// Emits nothing; `Save` stores it.
    void SetCreationMode(int mode) { m_mode = mode; }

signals:
    void CreationModeChanged(const CMessagesSettingsData* ap_data);

private:
    QString key() const;

    platform::Settings* mp_settings;
    QString m_prefix;
    int m_mode = ModeGuided;
};
