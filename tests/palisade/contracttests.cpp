// The frame connects signals and slots by their names, and a name that a plug-in spells another way
// is missed without a word. These tests hold the installed plug-ins against the frame's names.

#include "platform/resolver.h"
#include "support/printers.h"

#include <QMetaMethod>
#include <QPluginLoader>

#include <gmock/gmock.h>

using testing::IsEmpty;

namespace {

/// The signals and slots that the frame connects by name on every plug-in object.
#define EVERY_PLUGIN_SIGNATURES                                                                    \
    "viewSelected(QUuid,QStringList,qint32)", "onViewSelected(QUuid,QStringList,qint32)",          \
        "onMainWindowRunning(qint32)", "onSettingsUpdated(QUuid)"

/// And on the views and the plug-ins without a widget.
const QList<QByteArray> kViewSignatures = {
    EVERY_PLUGIN_SIGNATURES,
    "viewIconUpdated(QUuid,QString,QString,QIcon,QMap<qint32,QMovie*>)",
    "viewActivated(QUuid,qint32)",
    "onPhoneSelected(QString,QString,qint32)",
    "setNewItem(QUuid,QIcon,QString,QStringList,qint32,qint32)",
    "clearNewItem(QUuid,QString)",
    "clearAllNewItems(QUuid)",
    "progressBegin(QUuid,qint32,QString,QAction*)",
    "progressStep(QUuid,qint32,qint32,QString)",
    "progressEnd(QUuid,qint32,QString)",
    "onProgressCancel(QUuid)",
    "showPreferences(QUuid,qint32)",
    "settingsUpdated(QUuid)",
    "serviceClosing(qint32)",
    "serviceEnabled(qint32,bool)",
    "onServiceClosing(qint32)",
    "onServiceEnabled(qint32,bool)",
    "onExecuteService(qint32,QStringList)",
};

/// And on the left and navigation hosts.
const QList<QByteArray> kHostSignatures = {
    EVERY_PLUGIN_SIGNATURES,
    "phoneSelected(QString,QString,qint32)",
    "onPhoneSelected(QString,QString,qint32)",
    "onViewIconUpdated(QUuid,QString,QString,QIcon,QMap<qint32,QMovie*>)",
    "viewOrderChanged(QList<QUuid>)",
    "onSetNewItem(QUuid,QIcon,QString,QStringList,qint32,qint32)",
    "onClearNewItem(QUuid,QString)",
    "onClearAllNewItems(QUuid)",
    "onProgressBegin(QUuid,qint32,QString,QAction*)",
    "onProgressStep(QUuid,qint32,qint32,QString)",
    "onProgressEnd(QUuid,qint32,QString)",
    "progressCancel(QUuid)",
    "switchMode(qint32)",
    "onSwitchMode(qint32)",
};

/// What each plug-in does nothing without: a view hears the phone and reports its activation,
/// which brings its menus; a provider carries its services out.
struct Plugin
{
    const char* name;
    QList<QByteArray> required;
};

const Plugin kPlugins[] = {
    {"Tessaly",
     {"onPhoneSelected(QString,QString,qint32)", "viewActivated(QUuid,qint32)",
      "onExecuteService(qint32,QStringList)", "progressBegin(QUuid,qint32,QString,QAction*)",
      "progressEnd(QUuid,qint32,QString)", "onProgressCancel(QUuid)"}},
    {"Rostik",
     {"onPhoneSelected(QString,QString,qint32)", "viewActivated(QUuid,qint32)",
      "onExecuteService(qint32,QStringList)", "viewSelected(QUuid,QStringList,qint32)",
      "progressBegin(QUuid,qint32,QString,QAction*)", "progressEnd(QUuid,qint32,QString)",
      "onProgressCancel(QUuid)"}},
    {"Almery",
     {"onPhoneSelected(QString,QString,qint32)", "viewActivated(QUuid,qint32)",
      "progressBegin(QUuid,qint32,QString,QAction*)", "progressEnd(QUuid,qint32,QString)",
      "onProgressCancel(QUuid)"}},
    {"PhoneHost",
     {"phoneSelected(QString,QString,qint32)", "onPhoneSelected(QString,QString,qint32)",
      "onSetNewItem(QUuid,QIcon,QString,QStringList,qint32,qint32)",
      "onClearNewItem(QUuid,QString)", "onClearAllNewItems(QUuid)",
      "onProgressBegin(QUuid,qint32,QString,QAction*)",
      "onProgressStep(QUuid,qint32,qint32,QString)", "onProgressEnd(QUuid,qint32,QString)",
      "progressCancel(QUuid)", "switchMode(qint32)", "onSwitchMode(qint32)"}},
    {"NavigationHost",
     {"onViewIconUpdated(QUuid,QString,QString,QIcon,QMap<qint32,QMovie*>)",
      "viewOrderChanged(QList<QUuid>)"}},
};

QByteArray nameOf(const QByteArray& signature)
{
    return signature.left(signature.indexOf('('));
}

const QList<QByteArray>& signaturesFor(const char* plugin)
{
    return QByteArray(plugin).endsWith("Host") ? kHostSignatures : kViewSignatures;
}

class Contract : public testing::TestWithParam<Plugin>
{
protected:
    void SetUp() override
    {
        m_loader.setFileName(platform::suiteFolder() + "/plugins/" + GetParam().name + ".so");
        m_object = m_loader.instance();
        ASSERT_TRUE(m_object) << qPrintable(m_loader.errorString());
    }

    /// The plug-in's signals and slots that bear a name the frame uses, but that none of the
    /// frame's signatures finds.
    QStringList misspelt() const
    {
        const QMetaObject& type = *m_object->metaObject();
        QList<QByteArray> names;
        QList<int> found;
        for (const QByteArray& signature : signaturesFor(GetParam().name)) {
            names.append(nameOf(signature));
            found.append(type.indexOfMethod(QMetaObject::normalizedSignature(signature)));
        }

        QStringList unmatched;
        for (int index = 0; index < type.methodCount(); ++index) {
            const QMetaMethod method = type.method(index);
            if (names.contains(method.name()) && !found.contains(index))
                unmatched.append(QString::fromLatin1(method.methodSignature()));
        }
        return unmatched;
    }

    bool has(const QByteArray& signature) const
    {
        return m_object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature))
               >= 0;
    }

    QPluginLoader m_loader;
    QObject* m_object = nullptr;
};

} // namespace

TEST_P(Contract, SpellsEveryNameOfTheFrameAsTheFrameDoes)
{
    EXPECT_THAT(misspelt(), IsEmpty());
}

TEST_P(Contract, HasWhatItsPartInTheFrameNeeds)
{
    QStringList missing;
    for (const QByteArray& signature : GetParam().required) {
        if (!has(signature))
            missing.append(QString::fromLatin1(signature));
    }
    EXPECT_THAT(missing, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Installed, Contract, testing::ValuesIn(kPlugins),
                         [](const auto& info) { return std::string(info.param.name); });
