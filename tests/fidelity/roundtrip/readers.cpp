#include "readers.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QFileInfo>

namespace roundtrip {

QString convertDump(const QString& kind, const QByteArray& dump, const QString& file)
{
    const QString dumped =
        support::writeFile(support::scratchPath(QFileInfo(file).fileName() + u".json"_qs), dump);
    const support::Finished converted =
        support::runPython(u"import os, runpy, sys\n"
                           "sys.argv = sys.argv[1:]\n"
                           "sys.path.insert(0, os.path.dirname(sys.argv[0]))\n"
                           "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                           {QStringLiteral(FIDELITY_READERS "/dumps.py"), kind, dumped, file});
    if (converted.exitCode != 0)
        return u"the %1 dump cannot be converted: "_qs.arg(kind)
               + QString::fromUtf8(converted.errors);
    return {};
}

} // namespace roundtrip
