#include "wholerunfixture.h"

#include "support/files.h"
#include "support/process.h"
#include "support/wait.h"

#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <random>

#include <signal.h>

namespace bookmarkstest {

int randomMoment(int longest)
{
    std::random_device device;
    const int moment = std::uniform_int_distribution<int>(0, longest - 1)(device);
    std::printf("a kill after %d ms\n", moment);
    return moment;
}

namespace {

/// Kills the task where it still runs; true when it did.
bool killIfRunning(QProcess& task)
{
    const bool running = task.state() == QProcess::Running;
    if (running)
        ::kill(pid_t(task.processId()), SIGKILL);
    task.waitForFinished();
    std::printf(running ? "killed the run\n" : "the run had ended\n");
    return running;
}

/// The task of the profile with the phone, in a process of its own.
void startTask(QProcess& task, const QString& profile, const QString& serial)
{
    task.setProgram(QCoreApplication::applicationDirPath() + u"/sml_task_run"_qs);
    task.setArguments({profile, serial});
    task.start();
}

} // namespace

void BookmarksWholeRun::killARunAfter(int moment) const
{
    QProcess task;
    startTask(task, m_profile, m_phone.serial());
    ASSERT_TRUE(task.waitForStarted());
    QThread::msleep(std::uint32_t(moment));
    killIfRunning(task);
}

bool BookmarksWholeRun::killARunWhen(const std::function<bool()>& moment) const
{
    QProcess task;
    startTask(task, m_profile, m_phone.serial());
    if (!task.waitForStarted())
        return false;
    const bool met =
        support::waitUntil([&] { return task.state() != QProcess::Running || moment(); });
    return killIfRunning(task) && met;
}

std::map<QString, qint64> BookmarksWholeRun::addTwinsOnThePhone()
{
    using virtualphone::Bookmark;
    onPhone([](std::map<QString, virtualphone::Item>&, virtualphone::Editor& editor) {
        const auto first = editor.add(Bookmark{u"Twin"_qs, {}, true, 0});
        const auto second = editor.add(Bookmark{u"Twin"_qs, {}, true, 0});
        return first && second
               && editor.add(
                   Bookmark{u"In the first"_qs, u"http://one.example/"_qs, false, first->number})
               && editor.add(
                   Bookmark{u"In the second"_qs, u"http://two.example/"_qs, false, second->number});
    });
    const std::map<QString, qint64> parents = phoneParents(m_phone);
    EXPECT_NE(parents.at(u"In the first"_qs), parents.at(u"In the second"_qs));
    return parents;
}

QString favorites()
{
    return platform::knownFolder(platform::Folder::Favorites);
}

/// The favourites folder's shortcuts and folders, by title, with the folder that holds each.
Tree favoritesTree()
{
    Tree tree;
    for (QDirIterator it(favorites(), QDir::AllEntries | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo entry(it.next());
        const QString parent = entry.path() == favorites() ? QString() : entry.dir().dirName();
        tree[entry.isDir() ? entry.fileName() : entry.completeBaseName()] = parent;
    }
    return tree;
}

void shortcut(const QString& relative, const QByteArray& url)
{
    support::writeFile(favorites() + u'/' + relative, "[InternetShortcut]\r\nURL=" + url + "\r\n");
}

/// Every shortcut below the favourites folder by title, with its URL as configparser reads it.
std::map<QString, QString> urlsByConfigparser()
{
    const support::Finished read = support::runPython(uR"(
import configparser, json, os, sys
urls = {}
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        if name.endswith('.url'):
            parser = configparser.ConfigParser(interpolation=None)
            parser.read(os.path.join(folder, name), encoding='utf-8')
            urls[name[:-4]] = parser.get('InternetShortcut', 'URL', fallback=None)
print(json.dumps(urls))
)"_qs,
                                                      {favorites()});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    std::map<QString, QString> urls;
    const QJsonObject object = QJsonDocument::fromJson(read.output).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        urls[it.key()] = it.value().toString();
    return urls;
}

/// Every folder below the favourites folder, as a path relative to it, as os.walk finds them.
QStringList foldersByPython()
{
    const support::Finished read = support::runPython(uR"(
import os, sys
for folder, names, _ in os.walk(sys.argv[1]):
    for name in names:
        print(os.path.relpath(os.path.join(folder, name), sys.argv[1]))
)"_qs,
                                                      {favorites()});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    QStringList folders = QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
    folders.sort();
    return folders;
}

/// The titles below the browser's sync root "Phone", each with its folder's title, as the
/// browser's own dump shows them; a title held twice is counted in `counts`.
Tree browserTree(std::map<QString, int>& counts)
{
    const support::Finished dumped = support::run(u"vbrowser"_qs, {u"dump"_qs});
    EXPECT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
    Tree tree;
    std::function<void(const QJsonObject&, const QString&)> walk = [&](const QJsonObject& folder,
                                                                       const QString& title) {
        for (const QJsonValue& value : folder.value(u"children").toArray()) {
            const QJsonObject child = value.toObject();
            const QString name = child.value(u"title").toString();
            tree[name] = title;
            ++counts[name];
            walk(child, name);
        }
    };
    const QJsonObject menu =
        QJsonDocument::fromJson(dumped.output).object().value(u"menu").toObject();
    for (const QJsonValue& value : menu.value(u"children").toArray()) {
        if (value.toObject().value(u"title").toString() == u"Phone")
            walk(value.toObject(), QString());
    }
    return tree;
}

/// The phone's bookmarks (not its folders) by title, with their URLs.
std::map<QString, QString> phoneUrls(const support::VirtualPhone& phone)
{
    std::map<QString, QString> urls;
    for (const QJsonValue& value : phone.dump(u"bookmarks"_qs)) {
        const QJsonObject item = value.toObject();
        if (!item.value(u"isFolder").toBool())
            urls[item.value(u"title").toString()] = item.value(u"url").toString();
    }
    return urls;
}

/// Each of the phone's titles with the number of the folder that holds it (0 at the top).
std::map<QString, qint64> phoneParents(const support::VirtualPhone& phone)
{
    std::map<QString, qint64> parents;
    for (const QJsonValue& value : phone.dump(u"bookmarks"_qs)) {
        const QJsonObject item = value.toObject();
        parents[item.value(u"title").toString()] = item.value(u"parent").toInteger();
    }
    return parents;
}

/// The phone's folders titled `title`, by their numbers.
std::vector<qint64> phoneFolders(const support::VirtualPhone& phone, const QString& title)
{
    std::vector<qint64> folders;
    const virtualphone::ItemStore store(phone.serial());
    for (const QJsonValue& value : phone.dump(u"bookmarks"_qs)) {
        const QJsonObject item = value.toObject();
        if (item.value(u"isFolder").toBool() && item.value(u"title").toString() == title)
            folders.push_back(store.numberOf(item.value(u"uid").toString().toLatin1()));
    }
    return folders;
}

/// Titles as a flat text, so that a failure shows them.
QStringList warningsByTitle(const std::vector<support::LogRecord>& log)
{
    QStringList warnings;
    for (const support::LogRecord& entry : log) {
        for (const QString& line : entry.text.split(u'\n')) {
            if (entry.type == kLogWrnUpd && line.startsWith(u"TITLE:"))
                warnings.append(entry.title + u' ' + line.mid(6).trimmed());
        }
    }
    return warnings;
}

std::string describe(const Tree& tree)
{
    std::string text;
    for (const auto& [title, parent] : tree)
        text += (parent.isEmpty() ? QString() : parent + u'/').toStdString() + title.toStdString()
                + "; ";
    return text;
}

namespace {

/// The seeded phone's News with its four bookmarks, `own` and the PC's `pcOwn`.
Tree newsWith(const Tree& own, const Tree& pcOwn)
{
    Tree tree = {{u"News"_qs, {}},
                 {u"trains 1"_qs, u"News"_qs},
                 {u"weather 2"_qs, u"News"_qs},
                 {u"library 3"_qs, u"News"_qs},
                 {u"recipes 4"_qs, u"News"_qs}};
    tree.insert(own.begin(), own.end());
    tree.insert(pcOwn.begin(), pcOwn.end());
    return tree;
}

} // namespace

Tree movedOutTree(const Tree& pcOwn)
{
    return newsWith({{u"bank 6"_qs, u"News"_qs}}, pcOwn);
}

Tree remadeTree(const Tree& pcOwn)
{
    return newsWith({{u"Travel"_qs, u"News"_qs}, {u"new 9"_qs, u"Travel"_qs}}, pcOwn);
}

/// Both sides after the edits of each: the phone's of `editThePhone`, and on the PC Fresh page
/// added in a new folder Fresh in Work, Start renamed, Old moved from Work into News and Wiki
/// deleted.
Tree editedTree()
{
    return {{u"News"_qs, {}},
            {u"Work"_qs, {}},
            {u"weather 2"_qs, {}},
            {u"Start renamed"_qs, {}},
            {u"trains renamed"_qs, u"News"_qs},
            {u"recipes 4"_qs, u"News"_qs},
            {u"Travel"_qs, u"News"_qs},
            {u"Old"_qs, u"News"_qs},
            {u"bank 6"_qs, u"Travel"_qs},
            {u"music 7"_qs, u"Travel"_qs},
            {u"Phone added"_qs, u"Travel"_qs},
            {u"Kitchen"_qs, u"Travel"_qs},
            {u"cake"_qs, u"Kitchen"_qs},
            {u"Fresh"_qs, u"Work"_qs},
            {u"Fresh page"_qs, u"Fresh"_qs}};
}

} // namespace bookmarkstest
