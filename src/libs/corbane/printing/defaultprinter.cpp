#include "corbane/printing/defaultprinter.h"

#include <QPrinterInfo>

namespace corbane {

QString defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? QStringLiteral("PDF") : name;
}

} // namespace corbane
