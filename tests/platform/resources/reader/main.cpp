// platform_resourcesreader: prints what a process that has QtCore alone reads.
//
//     platform_resourcesreader module FILE    every entry of the module, as JSON
//     platform_resourcesreader version        the system version, as JSON

#include "platform/resources/resourcemodule.h"
#include "platform/resources/systemversion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace platform;

namespace {

QJsonArray numbers(std::initializer_list<int> values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

QJsonObject dialogObject(const DialogTemplate& dialog)
{
    QJsonArray items;
    for (const DialogItem& item : dialog.items) {
        const QRect& r = item.rectangle;
        items.append(QJsonObject{{"class", item.className},
                                 {"id", item.id},
                                 {"text", item.text},
                                 {"style", qint64(item.style)},
                                 {"extendedStyle", qint64(item.extendedStyle)},
                                 {"rectangle", numbers({r.x(), r.y(), r.width(), r.height()})}});
    }
    return {{"style", qint64(dialog.style)},
            {"extendedStyle", qint64(dialog.extendedStyle)},
            {"caption", dialog.caption},
            {"font", QJsonObject{{"family", dialog.font.family},
                                 {"size", dialog.font.pointSize},
                                 {"weight", dialog.font.weight},
                                 {"italic", dialog.font.italic}}},
            {"position", numbers({dialog.position.x(), dialog.position.y()})},
            {"size", numbers({dialog.size.width(), dialog.size.height()})},
            {"items", items}};
}

QJsonArray menuItems(const std::vector<MenuItem>& items)
{
    QJsonArray array;
    for (const MenuItem& item : items) {
        array.append(QJsonObject{{"text", item.text},
                                 {"id", qint64(item.id)},
                                 {"flags", qint64(item.flags)},
                                 {"popup", item.isPopup()},
                                 {"items", menuItems(item.items)}});
    }
    return array;
}

QJsonArray acceleratorArray(const AcceleratorTable& table)
{
    QJsonArray array;
    for (const Accelerator& accelerator : table)
        array.append(numbers({accelerator.keys.toCombined(), accelerator.command}));
    return array;
}

/// Each entry's id, as the module's folder of that type lists them.
QList<std::uint32_t> idsOf(const ResourceModule& module, ResourceType type)
{
    QList<std::uint32_t> ids;
    QDirIterator entries(module.root() + '/' + resourceTypeName(type));
    while (entries.hasNext())
        ids.append(entries.next().section('/', -1).toUInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

int printModule(const QString& fileName)
{
    const ResourceModule* module = ResourceModule::load(fileName);
    if (!module)
        return 1;
    QJsonObject strings, files, dialogs, menus, accelerators;
    for (std::uint32_t id : idsOf(*module, ResourceType::String))
        strings[QString::number(id)] = module->string(id).value_or("(missing)");
    for (ResourceType type : {ResourceType::Png, ResourceType::Ttf}) {
        for (std::uint32_t id : idsOf(*module, type)) {
            const QByteArray bytes = module->data(type, id).value_or(QByteArray());
            files[resourceTypeName(type) + '/' + QString::number(id)] = QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        }
    }
    for (std::uint32_t id : idsOf(*module, ResourceType::Dialog))
        dialogs[QString::number(id)] = dialogObject(module->dialog(id).value_or(DialogTemplate()));
    for (std::uint32_t id : idsOf(*module, ResourceType::Menu))
        menus[QString::number(id)] = menuItems(module->menu(id).value_or(Menu()).items);
    for (std::uint32_t id : idsOf(*module, ResourceType::Accelerator))
        accelerators[QString::number(id)] =
            acceleratorArray(module->accelerators(id).value_or(AcceleratorTable()));

    const QJsonObject all{{"strings", strings},
                          {"files", files},
                          {"dialogs", dialogs},
                          {"menus", menus},
                          {"accelerators", accelerators}};
    std::fputs(QJsonDocument(all).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

int printVersion()
{
    const SystemVersion version = systemVersion();
    const QJsonArray fields{qint64(version.platformId), qint64(version.majorVersion),
                            qint64(version.minorVersion), qint64(version.buildNumber),
                            version.servicePack};
    std::fputs(QJsonDocument(fields).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList words = application.arguments().mid(1);
    if (words.size() == 2 && words[0] == "module")
        return printModule(words[1]);
    if (words == QStringList{"version"})
        return printVersion();
    std::fputs("Usage: platform_resourcesreader module FILE | version\n", stderr);
    return 2;
}
