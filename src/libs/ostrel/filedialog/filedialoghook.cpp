#include "ostrel/filedialog/filedialoghook.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/filedialog/filedialogstate.h"
#include "ostrel/filedialog/filedialogwindow.h"
#include "ostrel/filedialog/phonefolders.h"

#include "platform/resources/formatmessage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace ostrel {

namespace {

// The language module's texts.
constexpr std::uint32_t kOpenCaption = 19;
constexpr std::uint32_t kSaveCaption = 20;
constexpr std::uint32_t kLookInText = 21;
constexpr std::uint32_t kSaveInText = 22;
constexpr std::uint32_t kNameText = 23;
constexpr std::uint32_t kOpenTypeText = 24;
constexpr std::uint32_t kSaveTypeText = 25;
constexpr std::uint32_t kOpenButtonText = 26;
constexpr std::uint32_t kSaveButtonText = 27;
constexpr std::uint32_t kReadOnlyText = 28;
constexpr std::uint32_t kCancelText = 6003;
constexpr std::uint32_t kHelpText = 6009;
constexpr std::uint32_t kOverwriteQuestion = 15;
constexpr std::uint32_t kFolderTakesNoFiles = 17;
constexpr std::uint32_t kFileNotFound = 18;
constexpr std::uint32_t kFileReadOnly = 33;
constexpr std::uint32_t kNameTooLong = 60;
constexpr std::uint32_t kNameNotValid = 61;

/// The check box's room beyond its text.
constexpr int kReadOnlyWidening = 100;
/// The terminator and the one character that the length check keeps free.
constexpr int kPathReserve = 2;
/// Where a data-layer item's own name begins, and the mark that it carries there.
constexpr qsizetype kDataLayerMarkAt = 15;
constexpr char16_t kDataLayerMark[] = u"!2!2!2";

QString text(std::uint32_t id)
{
    return Ostrel_LoadString(id);
}

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash > 0 ? path.first(slash) : (slash == 0 ? u"/"_qs : QString());
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString unquoted(const QString& spec)
{
    if (spec.size() >= 2 && spec.startsWith(u'"') && spec.endsWith(u'"'))
        return spec.mid(1, spec.size() - 2);
    return spec;
}

bool hasWildcard(const QString& spec)
{
    return spec.contains(u'*') || spec.contains(u'?');
}

} // namespace

CFileDialogHook::CFileDialogHook(CFileDialogWindow& window, OPENFILENAMEW& record)
    : m_window(window)
    , m_record(record)
{}

void CFileDialogHook::initDialog()
{
    if (QWidget* ok = m_window.control(IDOK))
        m_okCaption = static_cast<QPushButton*>(ok)->text();
    SetFileDialogLabels();
    UpdateOkButton();
    callerHook(WM_INITDIALOG, 0, reinterpret_cast<std::intptr_t>(&m_record));
}

void CFileDialogHook::destroy()
{
    callerHook(WM_DESTROY, 0, 0);
}

std::intptr_t CFileDialogHook::callerHook(std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam)
{
    const LPOFNHOOKPROC hook = fileDialogState().callerHook;
    return hook ? hook(&m_window, message, wParam, lParam) : 0;
}

std::intptr_t CFileDialogHook::notify(int code)
{
    OFNOTIFYW notify{code, &m_record, {}};
    if (code == CDN_FILEOK && fileDialogState().saveMode && !saveChecksPass())
        return 1;
    ownHandling(code);
    if (fileDialogState().listener) {
        const std::intptr_t answer = listenerAnswer(code, notify);
        if (answer)
            return answer;
    }
    return callerHook(WM_NOTIFY, 0, reinterpret_cast<std::intptr_t>(&notify));
}

void CFileDialogHook::ownHandling(int code)
{
    switch (code) {
    case CDN_INITDONE:
        if (m_record.lpstrTitle.isEmpty())
            m_window.setWindowTitle(text(fileDialogState().saveMode ? kSaveCaption : kOpenCaption));
        extensionFollowsFilter();
        filterToView();
        break;
    case CDN_SELCHANGE:
        // The window brings its own controls up to date first.
        QTimer::singleShot(0, &m_window, [this] {
            UpdateOkButton();
            callerHook(WM_CFD_REFRESHOK, 0, 0);
        });
        filterToView();
        break;
    case CDN_FOLDERCHANGE:
        if (m_window.control(kViewHost))
            m_window.folderChangedInView(m_record.Flags, fileDialogState().phoneFolderSetting);
        UpdateOkButton();
        filterToView();
        break;
    case CDN_TYPECHANGE:
        extensionFollowsFilter();
        filterToView();
        break;
    default:
        break;
    }
}

std::intptr_t CFileDialogHook::listenerAnswer(int code, OFNOTIFYW& notify)
{
    CFileDialogListener& listener = *fileDialogState().listener;
    switch (code) {
    case CDN_INITDONE:
        listener.OnInitDone(&m_window, &notify);
        break;
    case CDN_SELCHANGE:
        listener.OnFileNameChange(&m_window, &notify);
        break;
    case CDN_FOLDERCHANGE:
        listener.OnFolderChange(&m_window, &notify);
        break;
    case CDN_SHAREVIOLATION:
        return std::intptr_t(listener.OnShareViolation(&m_window, &notify));
    case CDN_HELP:
        listener.OnHelp(&m_window, &notify);
        break;
    case CDN_FILEOK:
        return listener.OnFileNameOK(&m_window, &notify) == 0 ? 1 : 0;
    case CDN_TYPECHANGE:
        listener.OnTypeChange(&m_window, &notify);
        break;
    default:
        break;
    }
    return 0;
}

bool CFileDialogHook::includeItem(const QString& folder, const QString& name)
{
    CFileDialogListener* listener = fileDialogState().listener;
    if (!listener)
        return true;
    OFNOTIFYEXW notify{CDN_INCLUDEITEM, &m_record, folder, name};
    return listener->OnIncludeItem(&m_window, &notify) != 0;
}

void CFileDialogHook::SetFileDialogLabels()
{
    const bool save = fileDialogState().saveMode;
    const std::pair<int, std::uint32_t> labels[] = {
        {kTypeLabel, save ? kSaveTypeText : kOpenTypeText},
        {kNameLabel, kNameText},
        {kLookInLabel, save ? kSaveInText : kLookInText},
        {kReadOnlyCheck, kReadOnlyText},
        {IDOK, save ? kSaveButtonText : kOpenButtonText},
        {IDCANCEL, kCancelText},
        {kHelpButton, kHelpText},
    };
    for (const auto& [id, string] : labels)
        m_window.setControlText(id, text(string));
    if (QWidget* check = m_window.control(kReadOnlyCheck))
        check->setMinimumWidth(check->sizeHint().width() + kReadOnlyWidening);
}

QString CFileDialogHook::toolTip(int command)
{
    switch (command) {
    case kBackCommand:
        return text(29);
    case kUpCommand:
        return text(30);
    case kViewMenuCommand:
        return text(31);
    case kNewFolderCommand:
        return text(32);
    default:
        return {};
    }
}

QString CFileDialogHook::okCaption(const QString& caption) const
{
    return text(caption == m_okCaption ? kSaveButtonText : kOpenButtonText);
}

void CFileDialogHook::nameChanged()
{
    UpdateOkButton();
}

bool CFileDialogHook::UpdateOkButton()
{
    const QString folder = m_window.folderPath();
    const QString typed = m_window.controlText(m_window.control(kNameBox) ? kNameBox : kNameEdit);
    bool fileSelected = false;
    bool folderSelected = false;
    if (m_window.control(kViewHost)) {
        for (const QString& name : m_window.selectedNames()) {
            const QFileInfo item(joined(folder, name));
            const int kind = !folder.isEmpty() && item.exists() ? (item.isDir() ? 2 : 1)
                                                                : m_window.queryItem(name);
            folderSelected = folderSelected || kind == 2;
            fileSelected = fileSelected || kind == 1;
        }
    }
    if (QWidget* ok = m_window.control(IDOK))
        ok->setEnabled(!typed.isEmpty() || fileSelected || folderSelected);
    return folderSelected;
}

QString CFileDialogHook::filterPattern(const QString& filter, std::uint32_t index)
{
    if (index < 1)
        return {};
    const QStringList parts = filter.split(QChar(0));
    const qsizetype at = 2 * qsizetype(index) - 1;
    return at < parts.size() ? parts.at(at) : QString();
}

QString CFileDialogHook::currentPattern() const
{
    return filterPattern(m_record.lpstrFilter, m_record.nFilterIndex);
}

void CFileDialogHook::extensionFollowsFilter()
{
    if (!fileDialogState().saveMode || m_record.lpstrFilter.isEmpty())
        return;
    const QString path = m_window.filePath();
    if (QFileInfo(path).isDir())
        return;
    const QString name = nameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return;
    const QString extension = currentPattern().mid(1).section(u';', 0, 0);
    if (extension.size() > 1 && extension.at(1) != u'*')
        m_window.setControlText(kNameEdit, name.first(dot) + extension);
}

void CFileDialogHook::filterToView()
{
    const FileDialogState& state = fileDialogState();
    if (!(state.windows2000 || state.wow64))
        return;
    if (isPhonePlace(m_window.folderPath()) && m_window.control(kViewHost))
        m_window.setViewFilter(currentPattern());
}

bool CFileDialogHook::isPhonePlace(const QString& path) const
{
    const QString root = DataLayerRoot();
    return (!root.isEmpty() && IsWithinFolder(path, root)) || IsMirrorPath(path);
}

bool CFileDialogHook::saveChecksPass()
{
    return lengthCheckPasses() && writableFolderCheckPasses() && overwriteCheckPasses()
           && readOnlyCheckPasses();
}

bool CFileDialogHook::lengthCheckPasses()
{
    if (m_record.nMaxFile <= 0)
        return true;
    QString spec = m_window.spec();
    const QString folder = m_window.folderPath();
    qsizetype specLength = spec.size();
    const QString& extension = m_record.lpstrDefExt;
    if (!extension.isEmpty() && !spec.endsWith(extension, Qt::CaseInsensitive))
        specLength += 1 + extension.size();

    qsizetype left = 0;
    if (!folder.isEmpty()) {
        if (folder.size() + specLength + 1 <= m_record.nMaxFile - kPathReserve)
            return true;
        // A folder that leaves no room at all gets the text for a name that cannot be used.
        left = std::max<qsizetype>(0, m_record.nMaxFile - kPathReserve - folder.size() - 1);
    } else if (spec.isEmpty()) {
        spec = m_window.controlText(m_window.control(kNameBox) ? kNameBox : kNameEdit);
    }
    const QString format = text(left == 0 ? kNameNotValid : kNameTooLong);
    if (format.isEmpty())
        return true;
    ShowFileDialogMessage(&m_window, platform::formatMessage(format, spec, qint64(left)));
    return false;
}

bool CFileDialogHook::writableFolderCheckPasses()
{
    const QString folder = folderOf(m_window.filePath());
    const QString root = DataLayerRoot();
    bool refused = false;
    if (!root.isEmpty() && IsWithinFolder(folder, root)) {
        const QString description = joined(folder, u"folder.xml"_qs);
        refused = QFileInfo::exists(description) && !CheckFolderAllowsAdd(description);
    } else if (IsMirrorPath(folder) && m_window.control(kViewHost)) {
        refused = !m_window.queryCanAdd();
    }
    if (refused)
        ShowFileDialogMessage(&m_window, text(kFolderTakesNoFiles));
    return !refused;
}

bool CFileDialogHook::overwriteCheckPasses()
{
    if (!fileDialogState().overwritePrompt)
        return true;
    const QString path = m_record.lpstrFile;
    QString shown = path;
    if (IsMirrorPath(path)) {
        shown = nameOf(path);
        if (m_window.queryItem(shown) == 0)
            return true;
    } else if (!QFileInfo::exists(path)) {
        return true;
    }
    const QString question = platform::formatMessage(text(kOverwriteQuestion), shown);
    return ShowFileDialogMessage(&m_window, question, true) != QMessageBox::No;
}

bool CFileDialogHook::readOnlyCheckPasses()
{
    const QFileInfo file(m_record.lpstrFile);
    const QString format = text(kFileReadOnly);
    if (!file.exists() || file.isWritable() || format.isEmpty())
        return true;
    ShowFileDialogMessage(&m_window, platform::formatMessage(format, file.fileName()));
    return false;
}

bool CFileDialogHook::PathExistsOrOnPhone(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    if (IsMirrorPath(path) && m_window.control(kViewHost) && m_window.queryItem(nameOf(path)))
        return true;
    return path.indexOf(QString::fromUtf16(kDataLayerMark)) == kDataLayerMarkAt;
}

QStringList CFileDialogHook::splitSpec(const QString& spec)
{
    QStringList names;
    QString name;
    bool quoteSeen = false;
    bool inQuotes = false;
    const auto finish = [&] {
        name = name.trimmed();
        if (!name.isEmpty())
            names.append(name);
        name.clear();
    };
    for (const QChar c : spec) {
        if (c == u'"') {
            quoteSeen = true;
            inQuotes = !inQuotes;
        } else if (c == u' ' && quoteSeen && !inQuotes) {
            finish();
        } else {
            name += c;
        }
    }
    finish();
    return names;
}

bool CFileDialogHook::existenceCheckPasses()
{
    QStringList paths;
    if (fileDialogState().multipleSelection) {
        QString folder = m_window.folderPath();
        if (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        for (const QString& name : splitSpec(m_window.spec()))
            paths.append(name.startsWith(u'/') ? name : joined(folder, name));
    } else {
        paths.append(m_window.filePath());
    }
    for (const QString& path : std::as_const(paths)) {
        if (!PathExistsOrOnPhone(path)) {
            ShowFileDialogMessage(m_window.parentWidget() ? m_window.parentWidget() : &m_window,
                                  platform::formatMessage(text(kFileNotFound), nameOf(path)));
            return false;
        }
    }
    return true;
}

bool CFileDialogHook::typedNameIsUsable(const QString& folder)
{
    const QString spec = m_window.spec();
    const QString notValid = text(kNameNotValid);
    const QString root = DataLayerRoot();
    const bool inDataLayer =
        !root.isEmpty() && (IsWithinFolder(folder, root) || IsPhoneShellPath(folder));
    if (inDataLayer && !spec.isEmpty() && hasWildcard(spec) && !notValid.isEmpty()) {
        ShowFileDialogMessage(&m_window, platform::formatMessage(notValid, spec, qint64(0)));
        return false;
    }
    if (fileDialogState().saveMode && !spec.isEmpty() && unquoted(spec).contains(u'"')
        && !notValid.isEmpty()) {
        ShowFileDialogMessage(&m_window,
                              platform::formatMessage(notValid, unquoted(spec), qint64(0)));
        return false;
    }
    return true;
}

bool CFileDialogHook::okCommand()
{
    QString path = m_window.filePath();
    if (!QFileInfo(path).isDir())
        path = folderOf(path);
    if (UpdateOkButton())
        return true;
    QWidget* ok = m_window.control(IDOK);
    if (ok && !ok->isEnabled())
        return false;
    const FileDialogState& state = fileDialogState();
    if (state.saveMode && !path.isEmpty() && !PathExistsOrOnPhone(path)) {
        ShowFileDialogMessage(&m_window, text(kFolderTakesNoFiles));
        return false;
    }
    if (!state.saveMode && state.fileMustExist && !existenceCheckPasses())
        return false;
    return typedNameIsUsable(path);
}

bool CFileDialogHook::toolbarCommand(int command)
{
    if (command != kNewFolderCommand || !IsMirrorPath(m_window.folderPath())
        || !m_window.control(kViewHost))
        return false;
    m_window.createNewFolder();
    return true;
}

int CFileDialogHook::ShowFileDialogMessage(QWidget* owner, const QString& message, bool yesNo) const
{
    QMessageBox box(QMessageBox::Warning, owner->window()->windowTitle(), message,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    if (CRTLHelper::IsRTL(CResHandler::instance().GetLanguageCode()))
        box.setLayoutDirection(Qt::RightToLeft);
    return box.exec();
}

} // namespace ostrel
