#include "platform/folders.h"
#include "platform/msi/products.h"
#include "platform/registry.h"

#include "support/files.h"
#include "support/process.h"
#include "support/setupwalk.h"
#include "support/surroundings.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

const QString kUninstall =
    QStringLiteral(R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\)");
const QString kInstallerRecords = QStringLiteral(R"(Software\Kavrel\Installer)");

QString installFolder()
{
    return support::root() + QStringLiteral("/home/My Apps/Kavrel Suite");
}

QString menuEntry(const QString& program)
{
    return platform::knownFolder(platform::Folder::DesktopData)
           + QStringLiteral("/applications/Kavrel ") + program + QStringLiteral(".desktop");
}

QString cacheOf(const QString& productCode)
{
    return platform::knownFolder(platform::Folder::CommonAppData)
           + QStringLiteral("/Installations/") + productCode;
}

/// What a machine has whatever is installed: the runtime folder, whose locks and events go when
/// the user logs out, the registry's store, whose values are looked at one by one, the desktop's
/// data folders, and the test's own scratch folder.
bool isTheMachines(const QString& path)
{
    static const QStringList kFolders = {"run", "scratch"};
    static const QStringList kPaths = {
        "config",      "config/registry.db", "config/registry.db-shm", "config/registry.db-wal",
        "home/.local", "home/.local/share"};
    return kPaths.contains(path) || std::ranges::any_of(kFolders, [&](const QString& folder) {
               return path == folder || path.startsWith(folder + u'/');
           });
}

/// Every file and folder below the root that an installation could leave, by its path there.
QSet<QString> everything()
{
    QSet<QString> paths;
    const QDir root(support::root());
    for (QDirIterator it(root.path(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = root.relativeFilePath(it.next());
        if (!isTheMachines(path))
            paths.insert(path);
    }
    return paths;
}

QStringList sorted(const QSet<QString>& paths)
{
    QStringList list(paths.begin(), paths.end());
    list.sort();
    return list;
}

/// The keys of a menu entry's [Desktop Entry] group.
std::map<QString, QString> desktopEntry(const QString& path)
{
    std::map<QString, QString> keys;
    for (const QString& line : QString::fromUtf8(support::readFile(path)).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            keys[line.left(equals)] = line.mid(equals + 1);
    }
    return keys;
}

/// The words of an Exec value as a desktop splits them: at blanks outside double quotes, where a
/// backslash keeps the next character.
QStringList execWords(const QString& exec)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

/// The products.list of the installer's files: "name value" lines.
std::map<QString, QString> products(const QString& path)
{
    std::map<QString, QString> values;
    for (const QString& line : QString::fromUtf8(support::readFile(path)).split(u'\n')) {
        const QStringList words = line.simplified().split(u' ');
        if (words.size() == 2 && !line.startsWith(u'#'))
            values[words[0]] = words[1];
    }
    return values;
}

struct Build
{
    QString program;
    QString version;
    QString suiteProduct;
    QString suiteUpgrade;
};

Build shippedBuild()
{
    auto values = products(QStringLiteral(SUITE_SETUP_DATA "/products.list"));
    return {QStringLiteral(SUITE_SETUP_PROGRAM), values["version"], values["suite.product"],
            values["suite.upgrade"]};
}

QString newCode()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

/// The next build of the suite, as its release makes it: a higher version and new product codes,
/// the same upgrade codes.
Build newerBuild(const Build& shipped)
{
    const QString data = support::scratchPath(QStringLiteral("newer/data"));
    QDir().mkpath(data);
    for (const QFileInfo& file : QDir(QStringLiteral(SUITE_SETUP_DATA)).entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), data + u'/' + file.fileName());
    auto values = products(data + QStringLiteral("/products.list"));
    QStringList parts = values["version"].split(u'.');
    EXPECT_EQ(parts.size(), 3) << values["version"].toStdString();
    parts.resize(3);
    parts[1] = QString::number(parts[1].toInt() + 1);
    const Build newer{support::scratchPath(QStringLiteral("newer/out"))
                          + QStringLiteral("/KavrelSetup"),
                      parts.join(u'.'), newCode(), shipped.suiteUpgrade};
    QByteArray list = "version " + newer.version.toUtf8() + "\nsuite.product "
                      + newer.suiteProduct.toUtf8() + "\nsuite.upgrade "
                      + newer.suiteUpgrade.toUtf8() + "\nstandins.product " + newCode().toUtf8()
                      + "\nstandins.upgrade " + values["standins.upgrade"].toUtf8() + "\n";
    QFile::remove(data + QStringLiteral("/products.list"));
    support::writeFile(data + QStringLiteral("/products.list"), list);
    const support::Finished made =
        support::run(QStringLiteral(SUITE_MAKE_SETUP),
                     {data, support::scratchPath(QStringLiteral("newer/out"))});
    EXPECT_EQ(made.exitCode, 0) << made.errors.toStdString();
    QDir(support::scratchPath(QStringLiteral("newer/out/work"))).removeRecursively();
    return newer;
}

/// The wizard's pages, each answered as a user does: the folder is typed into the destination
/// page's field, which the pointer selects.
void installWithTheWizard(const Build& build)
{
    support::SetupWalk walk(build.program);
    walk.press(walk.next("setup-language"), {"Return"});
    walk.press(walk.next("setup-welcome"), {"Return"});
    const QString licence = walk.next("setup-licence");
    walk.press(licence, {"Up", "alt+Right"});
    const QString destination = walk.next("setup-destination");
    constexpr int kFieldX = 150;
    constexpr int kFieldY = 211;
    walk.click(destination, kFieldX, kFieldY);
    walk.press(destination, {"ctrl+a"});
    walk.type(installFolder());
    support::saveScreen("setup-destination-typed");
    walk.press(destination, {"alt+Right"});
    walk.press(walk.next("setup-selection"), {"Return"});
    walk.next("setup-progress");
    walk.press(walk.nextOnceDone("setup-complete"), {"Return"});
    ASSERT_EQ(walk.finish(), 0);
}

/// Starts the program of a menu entry as the desktop does, from its folder, until its main window
/// is up; then ends it. The files it made on the way.
QSet<QString> startFromTheMenu(const QString& program, const QString& title)
{
    const QString entry = menuEntry(program);
    const support::Finished valid = support::run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
    auto keys = desktopEntry(entry);
    const QStringList words = execWords(keys["Exec"]);
    EXPECT_EQ(words.size(), 1) << keys["Exec"].toStdString();
    EXPECT_EQ(words.join(u'|').toStdString(), (installFolder() + u'/' + program).toStdString());
    EXPECT_EQ(keys["Path"].toStdString(), installFolder().toStdString());
    if (words.isEmpty())
        return {};

    const QSet<QString> before = everything();
    QProcess started;
    started.setWorkingDirectory(keys["Path"]);
    started.start(words.front(), words.mid(1));
    EXPECT_TRUE(started.waitForStarted());
    EXPECT_FALSE(support::waitForMainWindow(title).isEmpty()) << program.toStdString();
    support::saveScreen("setup-started-" + program.toLower());
    // Nothing of the build's own tree: the installed program runs on the installed libraries.
    const QString maps = QString::fromUtf8(
        support::readFile(QStringLiteral("/proc/%1/maps").arg(started.processId())));
    EXPECT_FALSE(maps.contains(QStringLiteral(SUITE_BUILD_TREE "/"))) << program.toStdString();
    started.terminate();
    EXPECT_TRUE(started.waitForFinished(30000));
    return everything() - before;
}

void installUnattended(const Build& build)
{
    const support::Finished installed = support::run(build.program, {QStringLiteral("/SILENT=1")});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
}

void removeUnattended(const Build& build)
{
    const QString cached = cacheOf(build.suiteProduct) + QStringLiteral("/KavrelSetup");
    ASSERT_TRUE(QFileInfo(cached).isExecutable());
    const support::Finished removed =
        support::run(cached, {QStringLiteral("/X"), QStringLiteral("/SILENT=1")});
    ASSERT_EQ(removed.exitCode, 0) << removed.errors.toStdString();
}

void expectInstalled(const Build& build)
{
    const platform::Registry machine = platform::Registry::machine();
    EXPECT_EQ(platform::msi::relatedProducts(build.suiteUpgrade).join(u' ').toStdString(),
              build.suiteProduct.toStdString());
    const QString uninstall = kUninstall + build.suiteProduct;
    EXPECT_EQ(machine.string(uninstall, "DisplayVersion").value_or(QString()).toStdString(),
              build.version.toStdString());
    EXPECT_EQ(machine.string(uninstall, "InstallLocation").value_or(QString()).toStdString(),
              installFolder().toStdString());
    // The launcher's web update asks for the installed build by this value.
    EXPECT_EQ(machine.string(QStringLiteral(R"(Software\Kavrel)"), "HarvaneBuildNumber")
                  .value_or(QString())
                  .toStdString(),
              build.version.toStdString());
    for (const char* program : {"Harvane", "Flickwell", "Palisade", "Quenlo2", "Glimmet"}) {
        EXPECT_TRUE(QFileInfo(installFolder() + u'/' + program).isExecutable()) << program;
        EXPECT_TRUE(QFileInfo::exists(menuEntry(program))) << program;
        // The entry's picture is the package's, written where the product keeps its own.
        const QString icon = desktopEntry(menuEntry(program))["Icon"];
        EXPECT_TRUE(support::readFile(icon).startsWith("\x89PNG"))
            << program << " " << icon.toStdString();
    }
}

} // namespace

TEST(SetupRun, InstalledUpgradedAndRemovedTheSuiteLeavesOnlyWhatTheUserMade)
{
    const QSet<QString> before = everything();
    const Build shipped = shippedBuild();
    installWithTheWizard(shipped);
    expectInstalled(shipped);
    const QSet<QString> madeByHarvane =
        startFromTheMenu(QStringLiteral("Harvane"), QStringLiteral("Kavrel Harvane"));
    const QString notes =
        support::writeFile(installFolder() + QStringLiteral("/notes.txt"), "mine\n");

    // The newer build goes where the suite is, and takes the older one's cache and records away.
    const Build newer = newerBuild(shipped);
    installUnattended(newer);
    expectInstalled(newer);
    EXPECT_FALSE(QFileInfo::exists(cacheOf(shipped.suiteProduct)));
    EXPECT_FALSE(
        platform::Registry::machine().hasKey(kInstallerRecords + u'\\' + shipped.suiteProduct));

    removeUnattended(newer);
    EXPECT_TRUE(platform::msi::relatedProducts(shipped.suiteUpgrade).isEmpty());
    EXPECT_FALSE(platform::Registry::machine().hasKey(kUninstall + newer.suiteProduct));
    EXPECT_FALSE(platform::Registry::machine().hasKey(kInstallerRecords));
    EXPECT_EQ(support::readFile(notes), "mine\n");
    const QSet<QString> users = {QStringLiteral("home/My Apps"),
                                 QStringLiteral("home/My Apps/Kavrel Suite"),
                                 QDir(support::root()).relativeFilePath(notes)};
    EXPECT_EQ(sorted(everything() - before - madeByHarvane - users).join(u'\n').toStdString(), "")
        << "left behind by the suite";
}
