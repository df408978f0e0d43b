#pragma once

#include "tessaly/model/features/featureobjectcontainer_editbusinesscard.h"
#include "tessaly/model/utils/fileremover.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class CServiceHandler;
class IBrowserControl;

namespace platform {
class Settings;
}

/// What the message view shares with its managers, messages and dialogs; one for each view.
class CContext
{
public:
    CContext();
    ~CContext();
    CContext(const CContext&) = delete;
    CContext& operator=(const CContext&) = delete;

    /// Deletes the file on the remover's thread; nothing for an empty path.
    void RemoveTempFile(const QString& path);

    /// Null while the contact view lends no such feature.
    CFeatureObjectContainer_EditBusinessCard* GetEditBusinessCardFeature() const
    {
        return mp_editBusinessCard;
    }
    void SetEditBusinessCardFeature(CFeatureObjectContainer_EditBusinessCard* feature);
    CServiceHandler* GetServiceHandler() const { return m_serviceHandler.get(); }

    /// The view's settings; null before the view is initialised.
    platform::Settings* GetSettings() const { return mp_settings; }
    void SetSettings(platform::Settings* settings) { mp_settings = settings; }
    void SetHelpBrowser(IBrowserControl* browser) { mp_helpBrowser = browser; }

    bool IsInitialized() const { return m_initialized; }
    void SetInitialized(bool initialized) { m_initialized = initialized; }

private:
    QPointer<CFeatureObjectContainer_EditBusinessCard> mp_editBusinessCard;
    std::unique_ptr<CServiceHandler> m_serviceHandler;
    CFileRemover m_fileRemover;
    bool m_initialized = false;
    platform::Settings* mp_settings = nullptr;
    IBrowserControl* mp_helpBrowser = nullptr;
};
