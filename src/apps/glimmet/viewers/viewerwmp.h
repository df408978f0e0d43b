#pragma once

#include "glimmet/viewers/listedviewer.h"

namespace glimmet {

/// The media player, given a UTF-8 play list.
class CViewerWMP final : public CListedViewer
{
public:
    explicit CViewerWMP(const QString& listFolder);

private:
    QString header() const override;
    QString entry(const QString& path, const QString& name) const override;
};

} // namespace glimmet
