#include "platform/programclasses.h"

#include "platform/registry.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>

namespace platform {
namespace {

const QString kClasses = QStringLiteral("Software\\Classes");
const QString kClassIds = kClasses + QStringLiteral("\\CLSID");
const QString kApplications = kClasses + QStringLiteral("\\Applications");

/// Whether a value's text is a command line or an icon that starts with one of the programs.
bool namesOneOf(const QString& text, const QStringList& programs)
{
    const QString first = QProcess::splitCommand(text).value(0);
    for (const QString& program : programs) {
        if (first == program)
            return true;
        // A program's path may hold blanks although it is not in quotes.
        if (text.startsWith(program)
            && (text.size() == program.size() || text[program.size()] == u' '))
            return true;
    }
    return false;
}

/// Whether a value anywhere below the key names one of the programs.
bool mentionsOneOf(const Registry& registry, const QString& key, const QStringList& programs)
{
    for (const QString& name : registry.valueNames(key)) {
        if (namesOneOf(registry.string(key, name).value_or(QString()), programs))
            return true;
    }
    for (const QString& below : registry.subkeys(key)) {
        if (mentionsOneOf(registry, key + u'\\' + below, programs))
            return true;
    }
    return false;
}

bool isEmptyKey(const Registry& registry, const QString& key)
{
    return registry.subkeys(key).isEmpty() && registry.valueNames(key).isEmpty();
}

/// The names of the programs' files, as an application key names them ("Flickwell.exe").
QSet<QString> applicationNames(const QStringList& programs)
{
    QSet<QString> names;
    for (const QString& program : programs) {
        const QString name = QFileInfo(program).fileName().toCaseFolded();
        names << name << name + QStringLiteral(".exe");
    }
    return names;
}

class ClassForgetting
{
public:
    ClassForgetting(Registry registry, const QStringList& programs)
        : m_registry(std::move(registry))
        , m_programs(programs)
    {}

    bool run()
    {
        forgetClassIds();
        forgetTypes();
        forgetApplications();
        forgetExtensionChoices();
        for (const QString& key : {kClassIds, kApplications, kClasses})
            removeWhenEmpty(key);
        return m_removed;
    }

private:
    void remove(const QString& key) { m_removed = m_registry.removeKey(key) && m_removed; }

    void removeWhenEmpty(const QString& key)
    {
        if (m_registry.hasKey(key) && isEmptyKey(m_registry, key))
            remove(key);
    }

    void forgetClassIds()
    {
        for (const QString& id : m_registry.subkeys(kClassIds)) {
            const QString key = kClassIds + u'\\' + id;
            if (mentionsOneOf(m_registry, key, m_programs)) {
                m_goneClassIds.insert(id.toCaseFolded());
                remove(key);
            }
        }
    }

    /// File types, protocols and ProgIDs: the keys beside "CLSID" that do not start with a dot.
    void forgetTypes()
    {
        for (const QString& name : m_registry.subkeys(kClasses)) {
            if (name.startsWith(u'.') || name.compare(u"CLSID", Qt::CaseInsensitive) == 0
                || name.compare(u"Applications", Qt::CaseInsensitive) == 0)
                continue;
            const QString key = kClasses + u'\\' + name;
            const QString classId =
                m_registry.string(key + QStringLiteral("\\CLSID")).value_or(QString());
            if (m_goneClassIds.contains(classId.toCaseFolded())
                || mentionsOneOf(m_registry, key, m_programs)) {
                m_goneTypes.insert(name.toCaseFolded());
                remove(key);
            }
        }
    }

    void forgetApplications()
    {
        const QSet<QString> names = applicationNames(m_programs);
        for (const QString& name : m_registry.subkeys(kApplications)) {
            const QString key = kApplications + u'\\' + name;
            if (names.contains(name.toCaseFolded()) || mentionsOneOf(m_registry, key, m_programs))
                remove(key);
        }
    }

    /// An extension that chose a type that went chooses none; the key goes when nothing else is
    /// in it.
    void forgetExtensionChoices()
    {
        for (const QString& name : m_registry.subkeys(kClasses)) {
            if (!name.startsWith(u'.'))
                continue;
            const QString key = kClasses + u'\\' + name;
            const QString type = m_registry.string(key).value_or(QString());
            if (type.isEmpty() || !m_goneTypes.contains(type.toCaseFolded()))
                continue;
            m_removed = m_registry.removeValue(key, {}) && m_removed;
            removeWhenEmpty(key);
        }
    }

    const Registry m_registry;
    const QStringList& m_programs;
    QSet<QString> m_goneClassIds;
    QSet<QString> m_goneTypes;
    bool m_removed = true;
};

} // namespace

bool forgetClassesOf(const QStringList& programs)
{
    if (programs.isEmpty())
        return true;
    bool removed = true;
    for (const Registry& registry : {Registry::user(), Registry::machine()})
        removed = ClassForgetting(registry, programs).run() && removed;
    return removed;
}

} // namespace platform
