#include "platform/desktopentry.h"

#include <QRegularExpression>

namespace platform {

QString desktopExecWord(QString word)
{
    static const QRegularExpression special(R"((["`$\\]))");
    word.replace(special, R"(\\1)");
    return '"' + word.replace('\\', R"(\\)").replace('\n', R"(\n)").replace('%', "%%") + '"';
}

} // namespace platform
