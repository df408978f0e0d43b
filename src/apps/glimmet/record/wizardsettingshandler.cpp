#include "glimmet/record/wizardsettingshandler.h"

#include "glimmet/files/phonefolders.h"
#include "glimmet/viewers/viewerexplorer.h"
#include "glimmet/viewers/viewerirfan.h"
#include "glimmet/viewers/viewerwmp.h"
#include "glimmet/viewers/vieweryombe.h"
#include "platform/folders.h"

#include <QDir>
#include <QLocale>

namespace glimmet {

CWizardSettingsHandler::CWizardSettingsHandler(CXMLSettingsHandler& store,
                                               const QString& folderViewerName)
    : m_store(store)
    , m_viewers{std::make_unique<CViewerYombe>(),
                std::make_unique<CViewerWMP>(store.GetBaseFolder()),
                std::make_unique<CViewerIrfan>(store.GetBaseFolder()),
                std::make_unique<CViewerExplorer>(folderViewerName)}
{}

CWizardSettingsHandler::~CWizardSettingsHandler() = default;

bool CWizardSettingsHandler::Load(const QString& phoneFolderName)
{
    if (!m_loadedPhone.isNull() && phoneFolderName == m_loadedPhone)
        return true;
    m_loadedPhone = phoneFolderName;
    m_store.InitPhone();
    if (!m_store.LoadPhone(phoneFolderName)) {
        applyDefaults();
        return false;
    }
    readValues();
    return true;
}

void CWizardSettingsHandler::readValues()
{
    m_autoLaunch = m_store.GetAutoLaunch();
    m_hasLatestBackup = m_store.GetLatestBackup(m_latestBackup);
    m_erase = m_store.GetErase();
    m_previous = m_store.GetPrevious();
    m_images = m_store.GetImages();
    m_videos = m_store.GetVideos();
    m_target = m_store.GetTarget();
    if (m_target.isEmpty())
        m_target = GetDefaultFolder();
    m_store.GetTargetStructure(m_targetStructure);
    m_store.GetViewer(m_viewer, m_userViewerProgram);
    m_previousErase = m_store.GetPreviousErase();
    m_previousStoredImages = m_store.GetPreviousStoredImages();
    m_previousStoredVideos = m_store.GetPreviousStoredVideos();
}

void CWizardSettingsHandler::applyDefaults()
{
    m_autoLaunch = false;
    m_erase = false;
    m_images = true;
    m_videos = true;
    m_target = GetDefaultFolder();
    m_targetStructure = kStructureTransferDay;
    m_viewer = kViewerMakersPlayer;
    m_userViewerProgram.clear();
    m_previous.clear();
    m_hasLatestBackup = false;
    m_latestBackup = QDate();
}

bool CWizardSettingsHandler::Save(const QString& phoneFolderName)
{
    m_store.SetAutoLaunch(m_autoLaunch);
    m_store.SetImages(m_images);
    m_store.SetVideos(m_videos);
    m_store.SetTarget(m_target);
    m_store.SetPrevious(m_previous);
    m_store.SetTargetStructure(m_targetStructure);
    m_store.SetViewer(m_viewer);
    m_store.SetErase(m_erase);
    if (m_hasLatestBackup)
        m_store.SetLatestBackup(m_latestBackup);
    m_store.SetPreviousErase(m_previousErase);
    m_store.SetPreviousStoredImages(m_previousStoredImages);
    m_store.SetPreviousStoredVideos(m_previousStoredVideos);
    return m_store.SavePhone(phoneFolderName) != 0;
}

bool CWizardSettingsHandler::InitShowWelcome()
{
    m_showWelcome = !m_store.GetHideWelcome();
    return m_showWelcome;
}

void CWizardSettingsHandler::SetShowWelcome(bool show)
{
    m_showWelcome = show;
    m_store.SetHideWelcome(!show);
}

int CWizardSettingsHandler::GetViewer(QString* program) const
{
    if (program)
        *program = m_viewer == kViewerUser ? m_userViewerProgram : QString();
    return m_viewer;
}

void CWizardSettingsHandler::SetViewer(int viewer, const QString& program)
{
    m_viewer = viewer;
    m_userViewerProgram = viewer == kViewerUser ? program : QString();
}

void CWizardSettingsHandler::SetLatestBackup(const QDate& date)
{
    m_latestBackup = date;
    m_hasLatestBackup = true;
}

bool CWizardSettingsHandler::GetLatestBackupText(QString& text) const
{
    if (!m_hasLatestBackup)
        return false;
    text = m_latestBackup.isValid() ? QLocale().toString(m_latestBackup, QLocale::ShortFormat)
                                    : QString();
    return true;
}

QString CWizardSettingsHandler::GetDefaultFolder()
{
    // The pictures folder is made when it is missing; only when it cannot be made do the files
    // go where the platform would send them instead, the home folder.
    const QString pictures = platform::knownFolderPath(platform::Folder::Pictures);
    if (!pictures.isEmpty() && QDir().mkpath(pictures))
        return pictures;
    return platform::knownFolder(platform::Folder::Pictures);
}

QString CWizardSettingsHandler::GetLogFolder(const QString& phoneFolderName) const
{
    return phoneDataFolder(m_store.GetBaseFolder(), phoneFolderName);
}

CViewer* CWizardSettingsHandler::GetViewerObject(int number) const
{
    for (const auto& viewer : m_viewers) {
        if (viewer && viewer->Number() == number)
            return viewer.get();
    }
    return nullptr;
}

CViewer* CWizardSettingsHandler::GetViewerByListIndex(int index) const
{
    for (const auto& viewer : m_viewers) {
        if (viewer && viewer->ListIndex() == index)
            return viewer.get();
    }
    return nullptr;
}

void CWizardSettingsHandler::DropUnavailableViewers()
{
    for (auto& viewer : m_viewers) {
        if (viewer && !viewer->IsAvailable())
            viewer.reset();
    }
}

} // namespace glimmet
