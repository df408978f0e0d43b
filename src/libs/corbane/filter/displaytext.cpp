/*
 * Turns raw cell values into the text for display, depending on the column's grouping type.
 * columnType reads that type from the horizontal header of a model, and ConvertVariantToText picks
 * the format by it. Dates follow the locale or the system's own formats, sizes get a unit and two
 * decimals.
 */
#include "corbane/filter/displaytext.h"

#include "corbane/filter/filtermodel.h"
#include "corbane/services/systemdatetime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace corbane {
namespace {

// Floating point, so that the divisions below keep their fraction.
constexpr double kKilobyte = 1024;
constexpr double kMegabyte = 1024 * kKilobyte;
constexpr double kGigabyte = 1024 * kMegabyte;

QString withTwoDecimals(double number)
{
    // QString::number ignores the locale, so the decimal sign is a point in each language.
    return QString::number(number, 'f', 2);
}

QString sizeText(double bytes)
{
    // The unit is chosen from the exact number of bytes, before rounding: 1023 gives "1023 B",
    // 1536 gives "1.50 kB". Gigabytes are the largest unit, so 2048 of them are still written as
    // "2048.00 GB".
    if (bytes < kKilobyte) {
        return QCoreApplication::translate("General", "%1 B",
                                           "B means Bytes. The %1 will be replaced with the size "
                                           "of the file (e.g. 230 B)")
            .arg(static_cast<qint64>(bytes));
    }
    if (bytes < kMegabyte) {
        return QCoreApplication::translate("General", "%1 kB",
                                           "kB means KiloBytes. The %1 will be replaced with the "
                                           "size of the file (e.g. 23.1 kB)")
            .arg(withTwoDecimals(bytes / kKilobyte));
    }
    if (bytes < kGigabyte) {
        return QCoreApplication::translate("General", "%1 MB",
                                           "MB means MegaBytes. The %1 will be replaced with the "
                                           "size of the file (e.g. 23.1 MB)")
            .arg(withTwoDecimals(bytes / kMegabyte));
    }
    return QCoreApplication::translate("General", "%1 GB",
                                       "GB means GigaBytes. The %1 will be replaced with the size "
                                       "of the file (e.g. 23.1 GB)")
        .arg(withTwoDecimals(bytes / kGigabyte));
}

QString systemDateTimeText(const QDateTime& time)
{
    CSystemDateTime* const formats = CSystemDateTime::Instance();
    const QString format = formats->getShortDateFormat(true) + u' ' + formats->getTimeFormat(false);
    // The system supplies only the pattern; names of months and days come from the default locale.
    return QLocale().toString(time, format);
}

} // namespace

int columnType(const QAbstractItemModel& model, int column)
{
    const QVariant type = model.headerData(column, Qt::Horizontal, ColumnTypeRole);
    // Only a plain int counts. A header that returns nothing, or the number as a text, gives 0.
    return type.typeId() == QMetaType::Int ? type.toInt() : 0;
}

QVariant ConvertVariantToText(const QVariant& value, int groupingType)
{
    switch (groupingType) {
    case CFilterModel::GroupingDate:
        // A value that is no date converts to an invalid one, which gives an empty text.
        return QLocale().toString(value.toDateTime().date(), QLocale::ShortFormat);
    case CFilterModel::GroupingDateTime:
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case CFilterModel::GroupingSystemDateTime:
        return systemDateTimeText(value.toDateTime());
    case CFilterModel::GroupingSize:
        // A value that is no number converts to 0 and shows as "0 B".
        return sizeText(value.toDouble());
    default:
        return value;
    }
}

} // namespace corbane
