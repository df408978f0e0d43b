/*
 * Turns the files of one folder into grid items on a worker thread. Each candidate is given its
 * launcher name, checked against the skip lists and read for embedded strings; a marker string
 * admits it, and a prefix string leads to its theme and language modules. The settings then give
 * it a grid place or make it an add-on, and the model takes it or refuses it for its title.
 * Built-in items and a sort follow, and last the successor's offer, which is also made when no
 * folder is searched.
 */
#include "harvane/grid/applicationlistmodelthread.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/grid/applicationlistmodel.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace harvane {

namespace {

// The program's own strings.
constexpr std::uint32_t kResourcePrefix = 17300;
constexpr std::uint32_t kLauncherMarker = 17301;
constexpr std::uint32_t kExplorerArgument = 17303;
// Asked for when the string before it is absent.
constexpr std::uint32_t kExplorerArgumentOther = 17304;
// Its language module's.
constexpr std::uint32_t kTitle = 17350;
constexpr std::uint32_t kDescription = 17360;
// Its theme module's.
constexpr std::uint32_t kIcon = 17310;
constexpr std::uint32_t kCenteredIcon = 17315;
/// Texts are read up to this length, as the program strings are specified.
constexpr int kLongestText = 260;

/// Files that the built-in items or other parts of the suite stand for.
constexpr const char* kSkippedExactCase[] = {"Brennock.exe", "Torvane64.dll"};
constexpr const char* kSkippedAnyCase[] = {"ferrule.exe",  "torvane.dll",  "scrivlet.exe",
                                           "tollard.exe",  "palisaid.exe", "palisade.exe",
                                           "cassibel.exe", "wexholt.exe",  "ellomar.exe"};

/// The video program is listed under its former grid name, and the other way round.
constexpr char kFormerVideoProgram[] = "Cassibel.exe";
constexpr char kVideoProgram[] = "Flickwell.exe";

// A missing string stays distinct from an empty one; itemForFile relies on this to decide whether
// a program is started through Explorer.
std::optional<QString> text(const platform::ResourceModule& module, std::uint32_t id)
{
    std::optional<QString> found = module.string(id);
    if (found)
        found->truncate(kLongestText);
    return found;
}

/// A picture of a theme module: the first entry of its number among the PNG, dialog picture and
/// binary entries, read as PNG. Null when there is none.
QImage loadResourceImage(const platform::ResourceModule& module, std::uint32_t id)
{
    using platform::ResourceType;
    // The first type that has the number decides: if its bytes are not a PNG the result is a null
    // image, and the later types are not tried.
    for (ResourceType type : {ResourceType::Png, ResourceType::DialogPng, ResourceType::Binary}) {
        if (const std::optional<QByteArray> bytes = module.data(type, id))
            return QImage::fromData(*bytes, "png");
    }
    return QImage();
}

// A path without a slash comes back whole, since left treats a negative length as the full string.
QString folderOf(const QString& path)
{
    return path.left(path.lastIndexOf(u'/'));
}

} // namespace

// Runs on the creating thread, so the language and manufacturer are copied here and the worker
// uses its own copies.
QellApplicationListModelThread::QellApplicationListModelThread(const QString& folder,
                                                               QellApplicationListModel* model,
                                                               bool enumerate)
    : QThread(model)
    , m_folder(enumerate ? folder : QString())
    , m_language(QellUtil::currentLanguage())
    , m_manufacturer(QellUtil::uiManufacturer())
    , m_model(model)
    , m_enumerate(enumerate)
{}

QString QellApplicationListModelThread::windowsName(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.endsWith(u".so"_qs)) {
        const QString base = name.chopped(3);
        // "libTorvane.so" loses its ending and its "lib" to become "Torvane.dll"; "Torvane.so"
        // gives the same name. A versioned "libTorvane.so.1" matches none of the cases and is left
        // out.
        return (base.startsWith(u"lib"_qs) ? base.mid(3) : base) + u".dll"_qs;
    }
    if (name.endsWith(u".exe"_qs, Qt::CaseInsensitive) || name.endsWith(u".dll"_qs))
        return name;
    // The folder listing contains directories too, and these commonly have the executable bit, so
    // isFile is needed to keep them out.
    if (info.isFile() && info.isExecutable() && !name.contains(u'.'))
        return name + u".exe"_qs;
    return {};
}

bool QellApplicationListModelThread::isSkipped(const QString& windowsPath)
{
    // Letter case counts here: "Torvane64.dll" is skipped, "torvane64.dll" is not. The second list
    // is compared with a lowered path, so its entries must be in lower case.
    for (const char* name : kSkippedExactCase) {
        if (windowsPath.endsWith(QLatin1String(name)))
            return true;
    }
    const QString lower = windowsPath.toLower();
    for (const char* name : kSkippedAnyCase) {
        if (lower.endsWith(QLatin1String(name)))
            return true;
    }
    return false;
}

QString QellApplicationListModelThread::languageLibraryPath(const QString& programPath,
                                                            const QString& prefix) const
{
    // With the prefix "Demo_" and the language "en", a program in /opt/suite leads to
    // /opt/suite/Lang/Demo_en.ZRL. The prefix brings its own separator.
    return folderOf(programPath) + u"/Lang/"_qs + prefix + m_language + u".ZRL"_qs;
}

QString QellApplicationListModelThread::themeLibraryPath(const QString& programPath,
                                                         const QString& prefix) const
{
    return folderOf(programPath) + u"/Resource/"_qs + prefix + m_manufacturer + u".ZRG"_qs;
}

void QellApplicationListModelThread::run()
{
    if (m_enumerate)
        enumerateFolder();
    // Also without a folder: the web update asks for the offer again in this way.
    addBrollaOfferItem();
}

void QellApplicationListModelThread::enumerateFolder()
{
    QFileInfoList entries;
    // Sorting by name settles which of two files with the same title comes first and is kept.
    for (const QFileInfo& entry : QDir(m_folder).entryInfoList(
             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (!windowsName(entry.absoluteFilePath()).isEmpty())
            entries.append(entry);
    }
    QellUtil::log(u"Number of applications found: "_qs + QString::number(entries.size()));
    // The count belongs to the whole model, so another folder's thread may change it as well; that
    // costs no more than an extra sort.
    const int countBefore = m_model->applicationCount();
    for (const QFileInfo& entry : std::as_const(entries)) {
        QellApplicationListItem* item = itemForFile(entry.absoluteFilePath());
        if (!item)
            continue;
        // The model owns an item it accepts. A refused one still belongs to this loop and is
        // deleted here.
        const bool added = item->isAddon ? m_model->addAddon(item) : m_model->addApplication(item);
        if (!added)
            delete item;
    }
    // Added after the files, so a program found in the folder keeps its title against a built-in
    // item of the same group.
    addBuiltInItems();
    if (m_model->applicationCount() != countBefore)
        m_model->sortApplications();
}

QellApplicationListItem* QellApplicationListModelThread::itemForFile(const QString& path) const
{
    // The launcher's own names, with which the folder's programs are compared and logged.
    QString windowsPath = folderOf(path) + u'/' + windowsName(path);
    // The new name has to be in place before isSkipped is asked, because "cassibel.exe" is on its
    // list: Cassibel.exe passes as Flickwell.exe, while a spelling in other letter case is not
    // renamed and is skipped.
    const bool renamed = windowsPath.contains(QLatin1String(kFormerVideoProgram));
    windowsPath.replace(QLatin1String(kFormerVideoProgram), QLatin1String(kVideoProgram));
    QellUtil::log(u"Loading application "_qs + windowsPath);
    if (isSkipped(windowsPath))
        return nullptr;
    // A renamed program has to be looked up under its new name; for the others the path from the
    // listing is read as it is.
    const QString file = renamed ? platform::findProgram(windowsPath) : path;
    const platform::ResourceModule* program = platform::ResourceModule::loadEmbedded(file);
    if (!program) {
        QellUtil::log(u"Unable to load library at location: "_qs + windowsPath + u" .Error: 0"_qs);
        return nullptr;
    }
    // A missing string, one that is not a number, zero and negative numbers all end here, and the
    // file is not listed.
    if (text(*program, kLauncherMarker).value_or(QString()).toInt() <= 0)
        return nullptr;

    auto item = std::make_unique<QellApplicationListItem>();
    const std::optional<QString> explorerArgument = text(*program, kExplorerArgument).has_value()
                                                        ? text(*program, kExplorerArgument)
                                                        : text(*program, kExplorerArgumentOther);
    // With an argument present, the item starts Explorer with it instead of the file itself.
    if (explorerArgument) {
        item->arguments = *explorerArgument;
        item->program = u"Explorer.exe"_qs;
    } else {
        item->program = file;
    }
    // Uses the launcher's name rather than the file's: the program "Glimmet" is looked up as
    // "Glimmet.exe" and gets 7, and a renamed Cassibel.exe gets Flickwell's 8.
    item->appIndex = QellApplicationListModel::applicationIndex(QFileInfo(windowsPath).fileName());
    const QString prefix = text(*program, kResourcePrefix).value_or(QString());
    if (!readPicturesAndTexts(*item, windowsPath, prefix))
        return nullptr;
    placeItem(item.get(), prefix);
    return item.release();
}

bool QellApplicationListModelThread::readPicturesAndTexts(QellApplicationListItem& item,
                                                          const QString& path,
                                                          const QString& prefix) const
{
    // Without a theme module the item just has no pictures, but without a language module it is
    // rejected. A language module that lacks the title gives an empty one, and a group holds no
    // more than one item with an empty title.
    if (const auto* theme = platform::ResourceModule::load(themeLibraryPath(path, prefix))) {
        item.centeredIcon = loadResourceImage(*theme, kCenteredIcon);
        item.icon = loadResourceImage(*theme, kIcon);
    }
    const auto* language = platform::ResourceModule::load(languageLibraryPath(path, prefix));
    if (!language)
        return false;
    item.title = text(*language, kTitle).value_or(QString());
    item.description = text(*language, kDescription).value_or(QString());
    return true;
}

void QellApplicationListModelThread::placeItem(QellApplicationListItem* item,
                                               const QString& prefix) const
{
    QString key = prefix;
    // Places are recorded under the former name and without the prefix's last character:
    // "Flickwell_" is looked up as "Cassibel".
    key.replace(u"Flickwell"_qs, u"Cassibel"_qs);
    key.chop(1);
    QellSettings* settings = QellUtil::settings();
    const QString position =
        settings ? settings->values(QLatin1String(kApplicationPositions), key) : QString();
    // One digit, a comma and one digit, the column first: "2,1" means column 2, row 1. Anything
    // else, such as "10,1", an empty value or missing settings, makes the item an add-on without a
    // place.
    static const QRegularExpression place(u"^\\d,\\d$"_qs);
    if (place.match(position).hasMatch()) {
        item->column = position.at(0).digitValue();
        item->row = position.at(2).digitValue();
        item->isAddon = false;
    } else {
        item->column = -1;
        item->row = -1;
        item->isAddon = true;
    }
}

} // namespace harvane
