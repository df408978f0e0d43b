/*
 * Supplies the machine-wide registry keys and the play list format for the list that the base
 * class writes.
 */
#include "glimmet/viewers/viewerwmp.h"

#include "glimmet/settings/xmlsettingshandler.h"

namespace glimmet {

CViewerWMP::CViewerWMP(const QString& listFolder)
    : CListedViewer(
        kViewerMediaPlayer,
        {platform::Registry::machine(), u"SOFTWARE\\Clients\\Media\\Windows Media Player"_qs,
         u"SOFTWARE\\Clients\\Media\\Windows Media Player\\shell\\open\\command"_qs, u".m3u"_qs},
        listFolder)
{}

QString CViewerWMP::header() const
{
    return u"#EXTM3U\n"_qs;
}

QString CViewerWMP::entry(const QString& path, const QString& name) const
{
    // Both texts go in with one call, so a "%2" within a file name is not replaced.
    return u"#EXTINF:-1,%1\n%2\n"_qs.arg(name, path);
}

} // namespace glimmet
