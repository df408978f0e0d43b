#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace syncmodel {
class CTimeZoneInfoHelper;
}

namespace quenlolv {

/// Turns the vObject text of a log's entry into rows of an HTML table: a label and a value for
/// each property worth showing, and a third cell when asked. Compared with another version of
/// the entry it marks changed values and new properties in bold. Every value from the entry is
/// escaped; only pictures and the empty-value marker are markup.
class CEntryFormatter
{
public:
    using StringSource = std::function<QString(std::uint32_t)>;
    /// Stores a picture's bytes as a file of the viewer's own folder: its path, or empty.
    using PictureSink = std::function<QString(const QByteArray&)>;

    CEntryFormatter(StringSource strings, PictureSink pictures,
                    syncmodel::CTimeZoneInfoHelper* zones, std::uint16_t nameOrder,
                    std::uint16_t testingLevel);

    /// The rows of the first entry of `strEntry`. When `pstrUnmatched` is given and the text
    /// holds a second entry with properties the first lacks, their rows go there.
    QString FormatEntry(const QString& strEntry, int nDataType, const QString& strExtraColumn,
                        QString* pstrUnmatched, const QString& strOtherVersion,
                        bool bMarkChanges) const;

private:
    struct Rows;
    QString valueText(const QString& name, const QString& parameters, const QString& value,
                      int dataType, const QString& extraColumn, bool& escape,
                      bool& lineBreaks) const;
    QString dateText(const QString& name, const QString& value, int dataType) const;
    QString pictureText(const QString& value) const;
    QString sizeText(const QString& value) const;
    QString repeatText(const QString& value) const;
    QString exceptionDatesText(const QString& value) const;
    QString lookup(std::uint32_t id, const QString& fallback) const;

    StringSource m_strings;
    PictureSink m_pictures;
    syncmodel::CTimeZoneInfoHelper* m_zones;
    std::uint16_t m_nameOrder;
    std::uint16_t m_testingLevel;
};

} // namespace quenlolv
