#include "styles/common/application.h"

#include "styleapi/fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

namespace styles {

QString wideCoverageFamily(const QString& otherwise)
{
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"Arial Unicode MS", "Tahoma"}) {
        if (installed.contains(family))
            return family;
    }
    return otherwise;
}

void setApplicationFont(const QString& family, int pointSize)
{
    styleapi::installFontSubstitutions();
    QFont font(family, pointSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
}

void dropClassFonts()
{
    QApplication::setFont(QApplication::font());
}

QString readSheet(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromLatin1(file.readAll())
                                                            : QString();
}

} // namespace styles
