#pragma once

#include "glimmet/viewers/viewer.h"

namespace glimmet {

/// The desktop's file manager, opened on the target folder.
class CViewerExplorer final : public CViewer
{
public:
    explicit CViewerExplorer(const QString& displayName);

    bool Launch(const QString& targetFolder, const QString& logFolder) override;
    bool IsAvailable() override { return true; }
};

} // namespace glimmet
