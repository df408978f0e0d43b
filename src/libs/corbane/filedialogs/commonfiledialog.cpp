#include "corbane/filedialogs/commonfiledialog.h"

#include "corbane/filedialogs/dialogs/filedialog.h"
#include "corbane/filedialogs/dialogs/folderdialog.h"
#include "corbane/filedialogs/phone/phonefilefoldermodel.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/services/corbane.h"
#include "platform/filenames.h"
#include "platform/folders.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using Dialog = CCommonFileDialog;

constexpr qsizetype kMaxTempNameLength = 160;
/// For the separator and a number in parentheses.
constexpr qsizetype kTempNameReserve = 10;

int normalised(int mode)
{
    const auto chooseOne = [&mode](int preferred, int other) {
        if ((mode & preferred) || !(mode & other))
            mode = (mode | preferred) & ~other;
    };
    const auto keepOnlyWith = [&mode](int bits, int required) {
        if ((mode & required) != required)
            mode &= ~bits;
    };

    chooseOne(Dialog::ModeFile, Dialog::ModeFolder);
    chooseOne(Dialog::ModeOpen, Dialog::ModeSave);
    if (!(mode & Dialog::ModePhone))
        mode |= Dialog::ModePC;
    keepOnlyWith(Dialog::ModeConfirmOverwrite, Dialog::ModeSave | Dialog::ModeFile);
    keepOnlyWith(Dialog::ModeFileMustExist | Dialog::ModeMultiSelection,
                 Dialog::ModeOpen | Dialog::ModeFile);
    return mode;
}

std::unique_ptr<CFileFolderModel> makeModel(int mode, const QStringList* phoneFilter)
{
    const bool foldersOnly = !(mode & Dialog::ModeFile);
    if (!(mode & Dialog::ModePhone))
        return std::make_unique<CFileFolderModel>(nullptr, foldersOnly);
    return std::make_unique<CPhoneFileFolderModel>(nullptr, foldersOnly, mode & Dialog::ModePC,
                                                   phoneFilter ? *phoneFilter : QStringList());
}

std::unique_ptr<CFileFolderBaseDialog> makeDialog(QWidget* parent, const QString& settingsKey,
                                                  int mode, CFileFolderModel& model)
{
    const bool openMode = mode & Dialog::ModeOpen;
    if (mode & Dialog::ModeFolder)
        return std::make_unique<CFolderDialog>(parent, model, openMode);

    auto dialog = std::make_unique<CFileDialog>(parent, settingsKey, model, openMode);
    dialog->setConfirmOverwrite(mode & Dialog::ModeConfirmOverwrite);
    dialog->setFileMustExist(mode & Dialog::ModeFileMustExist);
    dialog->setMultiSelection(mode & Dialog::ModeMultiSelection);
    dialog->setDefaultSettings(true, CFileFolderItem::NameColumn, true, nullptr);
    dialog->setFileFilter({});
    return dialog;
}

} // namespace

CCommonFileDialog::CCommonFileDialog(QWidget* parent, const QString& settingsKey, int mode,
                                     const QStringList* phoneFilter)
    : m_flags(normalised(mode))
{
    CCorbane::loadResources();
    m_model = makeModel(m_flags, phoneFilter);
    m_dialog = makeDialog(parent, settingsKey, m_flags, *m_model);
}

CCommonFileDialog::~CCommonFileDialog() = default;

void CCommonFileDialog::setHelp(IBrowserControl*, const QString&, const QString&) {}

void CCommonFileDialog::setDefaultSettings(bool detailView, int sortColumn, bool ascending,
                                           const QList<int>* columns)
{
    m_dialog->setDefaultSettings(detailView, sortColumn, ascending, columns);
}

void CCommonFileDialog::setPath(const QString& path)
{
    m_dialog->setPath(path);
}

void CCommonFileDialog::setFileName(const QString& name)
{
    m_dialog->setFileName(name);
}

void CCommonFileDialog::setFileFilter(const QString& filter)
{
    m_dialog->setFileFilter(filter);
}

bool CCommonFileDialog::show()
{
    m_model->startExplore(m_dialog->path());
    m_dialog->restoreSettings();
    m_dialog->exec();
    m_model->cancelThreads();
    return m_dialog->isAccepted();
}

QString CCommonFileDialog::selectedPath() const
{
    return m_dialog->selectedPath();
}

QPair<QString, QString> CCommonFileDialog::selectedDevicePath() const
{
    return m_dialog->selectedDevicePath();
}

QStringList CCommonFileDialog::selectedFileNames() const
{
    return m_dialog->selectedFileNames();
}

QStringList CCommonFileDialog::selectedFilePaths() const
{
    return m_dialog->selectedFilePaths();
}

bool CCommonFileDialog::downLoad(QByteArray& data)
{
    return m_dialog->downLoad(data);
}

void CCommonFileDialog::upload(const QByteArray& data, std::function<void(bool)> done)
{
    m_dialog->upload(data, std::move(done));
}

bool CCommonFileDialog::isPhonePath(const QString& path)
{
    return corbane::isPhonePath(path);
}

QString CCommonFileDialog::GetUniqueTempFileName(const QString& name, const QString& extension)
{
    if (name.isEmpty() || ContainsIllegalCharacters(name) || ContainsIllegalCharacters(extension))
        return {};

    const QString folder = platform::knownFolder(platform::Folder::Temporary);
    const QString suffix =
        extension.isEmpty() || extension.startsWith(u'.') ? extension : u'.' + extension;
    const qsizetype room =
        corbane::kMaxPathLength - folder.size() - suffix.size() - kTempNameReserve;
    const QFileInfo wanted(platform::safeFileName(
        name.left(std::clamp<qsizetype>(room, 1, kMaxTempNameLength)) + suffix));

    QString path = corbane::joinPath(folder, wanted.fileName());
    for (int number = 1; QFileInfo::exists(path); ++number) {
        path = u"%1/%2(%3).%4"_qs.arg(folder, wanted.baseName(), QString::number(number),
                                      wanted.completeSuffix());
    }
    return path;
}

bool CCommonFileDialog::ContainsIllegalCharacters(const QString& name)
{
    return std::ranges::any_of(name,
                               [](QChar c) { return QStringView(uR"(\/:*?<>|)").contains(c); });
}
