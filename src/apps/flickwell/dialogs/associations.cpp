#include "flickwell/dialogs/associations.h"

#include "platform/fileassociations.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace flickwell {

namespace {

using platform::Registry;

const QString kProductName = u"Kavrel Flickwell"_qs;

struct VideoType
{
    const char* suffix;
    const char* description;
    bool takenOver;
};

constexpr VideoType kFirstRunTypes[] = {
    {"3gp", QT_TRANSLATE_NOOP("QObject", "%1 3gp File"), true},
    {"avi", QT_TRANSLATE_NOOP("QObject", "%1 avi File"), false},
    {"mov", QT_TRANSLATE_NOOP("QObject", "%1 mov File"), false},
    {"mp4", QT_TRANSLATE_NOOP("QObject", "%1 mp4 File"), true},
    {"mpg", QT_TRANSLATE_NOOP("QObject", "%1 mpg File"), false},
    {"wmv", QT_TRANSLATE_NOOP("QObject", "%1 wmv File"), false},
};

QString classKey(const QString& name)
{
    return "Software\\Classes\\" + name;
}

void setDefault(const QString& name, const QString& text)
{
    Registry::user().setString(classKey(name), {}, text);
}

void registerClass(const QString& name, const QString& description)
{
    const QString program = '"' + QCoreApplication::applicationFilePath() + '"';
    setDefault(name, description);
    setDefault(name + "\\DefaultIcon", program);
    setDefault(name + "\\shell\\Open\\Command", program + " \"%1\"");
}

QString progIdOf(const QString& extension)
{
    return "Kavrel" + extension;
}

bool isThisProgram(const QString& path)
{
    return path == QCoreApplication::applicationFilePath()
           || QFileInfo(path).baseName() == u"Flickwell";
}

bool isRegisteredToThisProgram(const QString& extension)
{
    return isThisProgram(platform::openCommandFor(extension).value(0));
}

/// Empties the class that the extension names, wherever it is registered.
void removeZorvAssoc(const QString& extension)
{
    std::optional<QString> progId = Registry::user().string(classKey(extension));
    if (!progId)
        progId = Registry::machine().string(classKey(extension));
    if (!progId || progId->isEmpty())
        return;

    for (const Registry& registry : {Registry::user(), Registry::machine()}) {
        for (const QString& subkey : registry.subkeys(classKey(*progId)))
            registry.removeKey(classKey(*progId) + '\\' + subkey);
    }
}

} // namespace

bool isAssociatedToZorv(const QString& extension)
{
    return isThisProgram(platform::programOpening(extension));
}

void associate(const QString& extension)
{
    const QString progId = progIdOf(extension);
    setDefault(extension, progId);
    registerProgId(progId);
}

void registerProgId(const QString& progId)
{
    registerClass(progId, kProductName);
    setDefault(progId + "\\shell", "Open");
    Registry::user().setString(classKey(progId + "\\shell\\Open\\DropTarget"), "Clsid", u""_qs);
    platform::reclaimFileType(progId.mid(progId.indexOf(u'.')));
}

void unregisterProgId(const QString& progId)
{
    Registry::user().removeKey(classKey(progId));
}

void dissociate(const QString& extension)
{
    const Registry registry = Registry::user();
    if (isRegisteredToThisProgram(extension) && registry.subkeys(classKey(extension)).isEmpty())
        registry.removeKey(classKey(extension));
    unregisterProgId(progIdOf(extension));
    if (isRegisteredToThisProgram(extension))
        removeZorvAssoc(extension);
}

void registerProgram()
{
    setDefault("Applications\\Flickwell.exe", kProductName);
    for (const VideoType& type : kFirstRunTypes) {
        const QString progId = u"Kavrel.Flickwell"_qs + type.suffix;
        registerClass(progId, QObject::tr(type.description).arg(kProductName));
        if (type.takenOver)
            setDefault(u"."_qs + type.suffix, progId);
    }
    registerClass("flw", "URL:Kavrel Video Download Protocol");
    Registry::user().setString(classKey("flw"), "URL Protocol", u""_qs);
    platform::mirrorFileAssociations();
}

} // namespace flickwell
