#include "virtualphone/vphone/phonecommands.h"

#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/vphone/phonesetup.h"

#include <QJsonDocument>

namespace virtualphone {
namespace {

PhoneState onlyPhone(Arguments& arguments)
{
    PhoneState phone = arguments.nextPhone();
    arguments.finish();
    return phone;
}

} // namespace

void runCreate(Arguments& arguments)
{
    PhoneRequest request{arguments.next(u"SERIAL"_qs),
                         arguments.value(u"name"_qs),
                         arguments.value(u"model"_qs),
                         {}};
    arguments.finish();
    for (const QString& memory : arguments.values(u"memory"_qs)) {
        if (memory.size() < 3 || memory[1] != u'=')
            throw CommandError(u"--memory takes a letter and a folder, such as E=/media/card"_qs);
        request.memoryFolders.insert(memory[0].toUpper(), memory.mid(2));
    }
    createPhone(request);
}

void runRemove(Arguments& arguments)
{
    deletePhone(onlyPhone(arguments));
}

void runPlug(Arguments& arguments)
{
    plugPhone(onlyPhone(arguments).serial);
}

void runUnplug(Arguments& arguments)
{
    unplugPhone(onlyPhone(arguments).serial);
}

void runSelect(Arguments& arguments)
{
    selectPhone(onlyPhone(arguments).serial);
}

void runList(Arguments& arguments)
{
    arguments.finish();
    const QString selected = selectedPhone();
    for (const PhoneState& phone : loadPhones()) {
        printLine(u"%1  %2  %3  %4  %5"_qs.arg(phone.serial)
                      .arg(phone.model->name, -6)
                      .arg(phone.plugged ? u"plugged"_qs : u"unplugged"_qs, -9)
                      .arg(phone.serial == selected ? u"selected"_qs : QString(), -8)
                      .arg(phone.name));
    }
}

void runDump(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    const Dump& dump = choose(dumps(), arguments.next(u"what to dump"_qs), u"dump"_qs);
    arguments.finish();
    const QJsonArray rows = dump.read(phone);
    printLine(rows.isEmpty() ? u"[]"_qs
                             : QString::fromUtf8(QJsonDocument(rows).toJson().trimmed()));
}

QString describeModels()
{
    QStringList lines;
    for (const Model& model : models())
        lines.append(u"  %1  %2"_qs.arg(model.name, -6).arg(model.description));
    return lines.join(u'\n');
}

QJsonArray dumpMemories(const PhoneState& phone)
{
    QJsonArray rows;
    for (const Memory& memory : phone.memories)
        rows.append(QJsonObject{{u"drive"_qs, memory.drive},
                                {u"type"_qs, memory.type},
                                {u"folder"_qs, memoryFolder(phone, memory)}});
    return rows;
}

QJsonArray dumpHandles(const PhoneState& phone)
{
    QJsonArray rows;
    for (const OpenHandle& handle : openHandles(phone.serial))
        rows.append(QJsonObject{{u"process"_qs, handle.process}, {u"kind"_qs, handle.kind}});
    return rows;
}

QJsonArray dumpApplications(const PhoneState& phone)
{
    QJsonArray rows;
    for (const Application& application : phone.applications)
        rows.append(QJsonObject{{u"name"_qs, application.name},
                                {u"type"_qs, qint64(application.type)},
                                {u"folder"_qs, application.folder}});
    return rows;
}

} // namespace virtualphone
