// notes_engine_run MAIN_SETTINGS NOTES_SETTINGS [--type=N] [--action=A] [RECORD...]: one run of
// the notes engine as the synchronizer makes it, over the settings streams kept in the two files:
// the engine opens, reads its entries of the data type (e-mail unless N names another), takes each
// RECORD file (a record of that type from the phone) as a new entry, or as the change (A 2) or
// deletion (A 3) of the entry that its UID names, and closes. Once the records are
// written it prints "written" and waits for a line on its input before it closes, so that a test
// can hold the store at that moment. Prints Close's result and exits 0 when no call failed.

#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include "syncmodel/environment/environmentcontrol.h"

#include "platform/componentfactory.h"
#include "platform/storage/memorystream.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr std::int16_t kEmail = 6;
constexpr std::int16_t kChangedPass = 0;
constexpr std::int16_t kAdd = 1;
const QString kTypeOption = u"--type="_qs;
const QString kActionOption = u"--action="_qs;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr,
                     "usage: notes_engine_run MAIN_SETTINGS NOTES_SETTINGS [--type=N] [--action=A] "
                     "[RECORD...]\n");
        return 2;
    }
    QStringList records = arguments.mid(3);
    std::int16_t dataType = kEmail;
    if (!records.isEmpty() && records.front().startsWith(kTypeOption))
        dataType = std::int16_t(records.takeFirst().mid(kTypeOption.size()).toShort());
    std::int16_t action = kAdd;
    if (!records.isEmpty() && records.front().startsWith(kActionOption))
        action = std::int16_t(records.takeFirst().mid(kActionOption.size()).toShort());
    const QString progId =
        syncmodel::CEnvironmentControl().ExpandProgID(u"%COMPANY%.%PRODUCT%.Notes50.ISynchAppU"_qs);
    auto engine = platform::createComponent(progId).as<ISynchAppU>();
    if (!engine) {
        std::fprintf(stderr, "the notes engine is not registered\n");
        return 2;
    }
    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    auto mainSettings = platform::createMemoryStream(contentOf(arguments[1]));
    auto notesSettings = platform::createMemoryStream(contentOf(arguments[2]));
    bool failed = engine->Init(sink.get(), mainSettings.get(), notesSettings.get()) != 0
                  || engine->Open(sink.get()) != 0;
    if (!failed) {
        auto read = platform::createMemoryStream();
        failed = engine->ReadSource(sink.get(), read.get(), dataType, kChangedPass, {}) < 0;
    }
    for (qsizetype at = 0; !failed && at < records.size(); ++at) {
        auto record = platform::createMemoryStream(contentOf(records[at]));
        failed = engine->WriteSource(sink.get(), record.get(), dataType, action, {}) != 0;
    }
    if (!records.isEmpty() && !failed) {
        std::printf("written\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
    }
    const std::int32_t closed = engine->Close(sink.get());
    engine->Term(sink.get());
    std::printf("%08X\n", unsigned(closed));
    for (const QString& report : sink->reports)
        std::printf("report: %s\n", qPrintable(report));
    return failed || closed < 0 ? 1 : 0;
}
