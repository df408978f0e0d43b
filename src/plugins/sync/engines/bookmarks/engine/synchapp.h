#pragma once

// The bookmark engine: one of three browser stores, as the settings choose: the favourites
// folder, the browser's bookmark file, or the bookmarks that only the browser's extension
// reaches. Its only settings are those of the main record.

#include "sync/engines/bookmarks/engine/firefox2store.h"
#include "sync/engines/bookmarks/engine/firefox3link.h"
#include "sync/engines/bookmarks/engine/internetexplorerstore.h"

#include "engineshell/synchappshell.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace syncmodel {
class CvStream;
}

namespace pindle {

class CEngineLog;

class CSynchApp : public engineshell::CSynchAppShell
{
public:
    CSynchApp();
    ~CSynchApp() override;

protected:
    void ClaimDataTypes(syncmodel::CSynchSetup& setup, int side) override;
    std::int32_t TakeMainSettings(syncmodel::CSynchSetup& setup) override;
    std::int32_t StartEngine() override;
    void EndEngine() override;
    std::int32_t OpenStore() override;
    std::int32_t CloseStore() override;
    std::int32_t CheckStore() override;
    std::int32_t ReadStore(platform::IComponent* stream, std::int16_t dataType, std::int16_t mode,
                           const QString& text) override;
    std::int32_t WriteStore(platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t action, const QString& text) override;

private:
    bool feeds() const;
    bool toolbarFeeds() const;
    QString browserName() const;
    Firefox2Options firefox2Options() const;
    std::int32_t readStore(syncmodel::CvStream& records);
    std::int32_t readFirefox3(syncmodel::CvStream& records);
    std::int32_t writeFirefox3(platform::IComponent* stream, std::int16_t action);
    QByteArray readRequest() const;
    void deleteTemporaryFiles();
    void reply(syncmodel::CvStream& records, const StoreAnswer& answer,
               bookmarks::FeedAddress feedAddress);

    std::uint16_t m_browser = 1;
    std::uint32_t m_options = 0;
    std::int16_t m_nestLevel = 0;
    QString m_syncRootName;
    QString m_feedFolderName;
    bool m_toolbarMovePending = false;
    CInternetExplorerStore m_internetExplorer;
    CFirefox2Store m_firefox2;
    std::unique_ptr<CFirefox3Link> m_firefox3;
    QStringList m_temporaryFiles;
};

} // namespace pindle
