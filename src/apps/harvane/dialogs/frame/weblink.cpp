/*
 * Parses a link strictly and passes it to the desktop only if its scheme is http or https, in any
 * letter case.
 */
#include "harvane/dialogs/frame/weblink.h"

#include "platform/outwardactions.h"

#include <QUrl>

namespace harvane {

bool openWebLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_qs && scheme != u"https"_qs))
        return false;
    return platform::outwardActions().open(url);
}

} // namespace harvane
