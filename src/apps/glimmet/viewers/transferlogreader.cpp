/*
 * Collects the paths of the last transfer by going from the first file node through its siblings,
 * so they keep the log's order.
 */
#include "glimmet/viewers/transferlogreader.h"

#include "glimmet/settings/xmldocument.h"

namespace glimmet {

QStringList previousTransferPaths(const QString& logFolder)
{
    CXmlDocument log;
    if (!log.Load(logFolder + kTransferLogName))
        return {};
    CXmlNode cursor(log.GetRoot());
    cursor.Attach(cursor.SelectSingleNode(u"previous-transfer/file"_qs));
    QStringList paths;
    for (; cursor.IsValid(); cursor.Attach(cursor.GetNextSibling())) {
        // Sibling nodes that are not elements are passed over.
        if (cursor.IsElement())
            paths.append(cursor.GetAttribute(u"path"_qs));
    }
    return paths;
}

} // namespace glimmet
