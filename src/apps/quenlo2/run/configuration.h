#pragma once

#include <QString>

namespace quenlo2 {

/// What a run needs of the partnership configuration: where its settings file and log are, and
/// that it lets go of the settings file.
class CConfiguration
{
public:
    explicit CConfiguration(QString settingsFilePath);
    virtual ~CConfiguration() = default;

    /// The partnership's settings file, with its extension.
    virtual QString SettingsFilePath() const { return m_settingsFilePath; }
    /// The settings file with ".lml" appended.
    QString LogFilePath() const { return SettingsFilePath() + u".lml"_qs; }
    /// Lets go of the settings file, so that a run may open it. Answers 0.
    virtual int ReleaseSynchroniser() { return 0; }
    /// Opens the partnership's log in the log viewer: above 32 when it started.
    virtual int ShowLog();

private:
    QString m_settingsFilePath;
};

/// Holds the configuration of the current phone's partnership; owns nothing.
class CConfig
{
public:
    void SetConfiguration(CConfiguration* configuration) { m_configuration = configuration; }
    CConfiguration* GetConfiguration() const { return m_configuration; }

private:
    CConfiguration* m_configuration = nullptr;
};

} // namespace quenlo2
