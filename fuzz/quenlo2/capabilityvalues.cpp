// The configuration server's values over a model's record. The input is lines of "key=value";
// the keys are the server's, so any text reaches every field's reading.

#include "quenlo2/devices/capabilityupdate.h"
#include "quenlo2/devices/devicesupport.h"

#include <QMap>

#include <cstddef>
#include <cstdint>

namespace {

// Answers from one map of the input's lines and ignores the other arguments, so a single line can
// serve several objects.
class LineSource : public quenlo2::ICapabilitySource
{
public:
    explicit LineSource(const QString& text)
    {
        for (const QString& line : text.split(u'\n')) {
            const qsizetype equals = line.indexOf(u'=');
            // A line without "=" or with nothing before it is skipped. "a=b=c" gives the key "a"
            // the value "b=c", and a later line with the same key replaces an earlier one.
            if (equals > 0)
                m_values.insert(line.left(equals), line.mid(equals + 1));
        }
    }

    QString Value(const QString&, const QString&, const QString& key) override
    {
        return m_values.value(key);
    }
    QString ObjectVersion(const QString& object, const QString&) override
    {
        return m_values.value(object);
    }
    // Missing or non-numeric text gives 0.
    int TransportType(const QString&) override { return m_values.value(u"type"_qs).toInt(); }

private:
    QMap<QString, QString> m_values;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LineSource source(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const int list : {quenlo2::kProprietaryList, quenlo2::kOmaDsList}) {
        // A fresh record for each list, so that values read for the first do not carry over to the
        // second.
        quenlo2::CDeviceSupport support;
        quenlo2::SupportedDeviceRecord record;
        record.deviceList = std::int16_t(list);
        record.deviceType = u"KV-1"_qs;
        // The update and FindDevice() below use this same name and list, so they must change
        // together.
        support.AddDevice(std::make_unique<quenlo2::CDeviceDetails>(record));
        int transportType = 0;
        quenlo2::UpdateCapabilitiesFrom(source, support, list, u"KV-1"_qs, u"1"_qs, &transportType,
                                        0xFFFF);
        QString report;
        // Formatting comes after the update, so that the values just taken over are also read
        // back.
        support.FindDevice(u"KV-1"_qs, {}, list)->FormatReport(report);
    }
    return 0;
}
