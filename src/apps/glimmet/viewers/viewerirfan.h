#pragma once

#include "glimmet/viewers/listedviewer.h"

namespace glimmet {

/// The slide show, given a plain list of paths.
class CViewerIrfan final : public CListedViewer
{
public:
    explicit CViewerIrfan(const QString& listFolder);

private:
    QString header() const override;
    QString entry(const QString& path, const QString& name) const override;
};

} // namespace glimmet
