// Resource modules from outside: a file is refused, or Qt reads every entry of it within its
// bytes; and the readers of dialogs, menus, accelerators and formats take any bytes.

#include "platform/resources/accelerators.h"
#include "platform/resources/dialogtemplate.h"
#include "platform/resources/formatmessage.h"
#include "platform/resources/menu.h"
#include "platform/resources/rccfile.h"
#include "platform/resources/resourcemodule.h"

#include <QDirIterator>
#include <QFile>
#include <QResource>

#include <cstdint>

namespace {

const QString kRoot = QStringLiteral("/fuzzed-module");

void readEntry(QByteArrayView bytes)
{
    (void)platform::readDialogTemplate(bytes);
    (void)platform::readMenu(bytes);
    (void)platform::readAccelerators(bytes);
}

/// Reads each entry the ways that callers do: by QResource, by QFile and through the readers.
void readEveryEntry()
{
    QDirIterator entries(':' + kRoot, QDir::AllEntries | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QResource resource(path);
        if (resource.data() == nullptr)
            continue;
        const QByteArray bytes = QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
        readEntry(bytes);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll() != bytes)
            std::abort();
    }
}

/// Touches every byte of every file that the module's own reading of the tree finds.
void readEveryFile(QByteArrayView bytes)
{
    unsigned sum = 0;
    for (const platform::rcc::File& file : platform::rcc::files(bytes)) {
        for (char byte : file.content)
            sum += static_cast<unsigned char>(byte);
        sum += static_cast<unsigned>(file.path.size());
    }
    volatile unsigned keep = sum;
    (void)keep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readEntry(bytes);
    (void)platform::formatMessage(QString::fromUtf8(bytes), 7, u"text", 2.5, std::int64_t(-1),
                                  0xFFFFFFFFu);

    if (platform::ResourceModule::isModule(bytes)) {
        readEveryFile(bytes);
        const auto* start = reinterpret_cast<const uchar*>(bytes.constData());
        if (!QResource::registerResource(start, kRoot))
            return 0;
        readEveryEntry();
        QResource::unregisterResource(start, kRoot);
    }
    return 0;
}
