#pragma once

#include "glimmet/viewers/viewer.h"

namespace glimmet {

/// The maker's media player, which reads the transfer log itself. It is never installed here, so
/// it is always dropped and its choice tells the user that it is missing.
class CViewerYombe final : public CViewer
{
public:
    CViewerYombe();

    bool Launch(const QString& targetFolder, const QString& logFolder) override;
    bool IsAvailable() override { return false; }
};

} // namespace glimmet
