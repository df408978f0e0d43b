/*
 * Tells whether a file's header holds an encryption object; an empty path or unreadable file gives
 * false.
 */
#include "tamlin/contentprotection.h"

#include "tamlin/tags/wma/asfheader.h"

#include <QFile>

namespace tamlin {

bool isContentProtected(std::u16string_view path)
{
    QFile file(QStringView(path).toString());
    return !path.empty() && file.open(QIODevice::ReadOnly) && AsfHeader::isEncrypted(file);
}

} // namespace tamlin
