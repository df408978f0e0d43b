#pragma once

// The settings of the phone in hand, in memory: loaded from its file or the defaults, shown and
// changed by the wizard and the main view, and saved again. It owns the viewers.

#include "glimmet/settings/xmlsettingshandler.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>

namespace glimmet {

class CViewer;

class CWizardSettingsHandler
{
public:
    /// `folderViewerName` is what the file manager's viewer is listed as.
    CWizardSettingsHandler(CXMLSettingsHandler& store, const QString& folderViewerName);
    virtual ~CWizardSettingsHandler();
    Q_DISABLE_COPY_MOVE(CWizardSettingsHandler)

    /// True when the phone's file was valid; otherwise the defaults. Loading the phone of the
    /// last load again reads nothing.
    bool Load(const QString& phoneFolderName);
    bool Save(const QString& phoneFolderName);

    bool InitShowWelcome();
    void SetShowWelcome(bool show);

    bool GetImages() const { return m_images; }
    void SetImages(bool on) { m_images = on; }
    bool GetVideos() const { return m_videos; }
    void SetVideos(bool on) { m_videos = on; }
    bool GetAutoLaunch() const { return m_autoLaunch; }
    void SetAutoLaunch(bool on) { m_autoLaunch = on; }
    bool GetErase() const { return m_erase; }
    void SetErase(bool on) { m_erase = on; }
    bool GetPreviousErase() const { return m_previousErase; }
    void SetPreviousErase(bool on) { m_previousErase = on; }

    const QString& GetTarget() const { return m_target; }
    void SetTarget(const QString& folder) { m_target = folder; }
    const QString& GetPrevious() const { return m_previous; }
    void SetPrevious(const QString& folder) { m_previous = folder; }
    const QString& GetPreviousStoredImages() const { return m_previousStoredImages; }
    void SetPreviousStoredImages(const QString& count) { m_previousStoredImages = count; }
    const QString& GetPreviousStoredVideos() const { return m_previousStoredVideos; }
    void SetPreviousStoredVideos(const QString& count) { m_previousStoredVideos = count; }

    int GetTargetStructure() const { return m_targetStructure; }
    void SetTargetStructure(int structure) { m_targetStructure = structure; }
    /// The program is kept only for a user's own viewer.
    int GetViewer(QString* program = nullptr) const;
    void SetViewer(int viewer, const QString& program = {});

    void SetLatestBackup(const QDate& date);
    /// The date in the user's short form; false when no transfer is known.
    bool GetLatestBackupText(QString& text) const;

    /// The user's pictures folder, made when missing.
    static QString GetDefaultFolder();
    /// The phone's folder of its transfer log, with its trailing "/"; empty when there is none.
    QString GetLogFolder(const QString& phoneFolderName) const;

    /// Null for other numbers and for viewers that were dropped.
    CViewer* GetViewerObject(int number) const;
    CViewer* GetViewerByListIndex(int index) const;
    /// Deletes every viewer that is not installed.
    void DropUnavailableViewers();

private:
    void readValues();
    void applyDefaults();

    CXMLSettingsHandler& m_store;
    /// Ordered as the list index is looked up.
    std::array<std::unique_ptr<CViewer>, 4> m_viewers;

    bool m_showWelcome = true;
    bool m_images = true;
    bool m_videos = true;
    bool m_autoLaunch = true;
    bool m_erase = false;
    bool m_previousErase = false;
    bool m_hasLatestBackup = false;
    int m_targetStructure = 0;
    int m_viewer = 0;
    QString m_userViewerProgram;
    QString m_target;
    QString m_previous;
    QString m_previousStoredImages;
    QString m_previousStoredVideos;
    QDate m_latestBackup;
    QString m_loadedPhone;
};

} // namespace glimmet
