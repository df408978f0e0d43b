/*
 * Supplies the per-user registry keys, the suffix and the plain one-path-per-line format for a
 * list that the base class writes.
 */
#include "glimmet/viewers/viewerirfan.h"

#include "glimmet/settings/xmlsettingshandler.h"

namespace glimmet {

CViewerIrfan::CViewerIrfan(const QString& listFolder)
    : CListedViewer(kViewerSlideShow,
                    {platform::Registry::user(), u"Software\\Classes\\IrfanView"_qs,
                     u"Software\\Classes\\IrfanView\\shell\\open\\command"_qs, u".lst"_qs},
                    listFolder)
{
    // Launch joins this and the list's path into one argument.
    m_argumentPrefix = u"/slideshow="_qs;
}

QString CViewerIrfan::header() const
{
    return {};
}

QString CViewerIrfan::entry(const QString& path, const QString&) const
{
    return path + u'\n';
}

} // namespace glimmet
