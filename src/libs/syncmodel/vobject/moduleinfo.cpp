#include "syncmodel/vobject/moduleinfo.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace syncmodel {

bool GetModuleInfo(const void* addressInModule, QString& fileName, QString& folder,
                   QString& versionText, bool&)
{
    Dl_info info{};
    if (!addressInModule || dladdr(addressInModule, &info) == 0 || !info.dli_fname)
        return false;
    const QFileInfo file(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath());
    fileName = file.fileName();
    folder = file.absolutePath() + u'/';
    // Libraries of this platform carry no version resource.
    versionText.clear();
    return true;
}

} // namespace syncmodel
