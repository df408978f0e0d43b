#include "tessaly/list/messagessettingsdata.h"

#include "platform/settings.h"

CMessagesSettingsData::CMessagesSettingsData(platform::Settings* settings, const QString& group,
                                             QObject* parent)
    : QObject(parent)
    , mp_settings(settings)
    , m_prefix(group.isEmpty() ? QString() : group + u'/')
{}

QString CMessagesSettingsData::key() const
{
    return m_prefix + QStringLiteral("MMSCreationMode");
}

void CMessagesSettingsData::Load()
{
    if (!mp_settings)
        return;
    const int mode = mp_settings->value(key(), ModeGuided).toInt();
    if (mode != m_mode) {
        m_mode = mode;
        emit CreationModeChanged(this);
    }
}

void CMessagesSettingsData::Save()
{
    if (mp_settings)
        mp_settings->setValue(key(), m_mode);
}
