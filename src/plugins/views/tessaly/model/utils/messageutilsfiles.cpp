// Messages and business cards as files on the PC, kinds of media files, and the file dialogs.

#include "tessaly/model/utils/messageutils.h"

#include "corbane/contacts/contact.h"
#include "corbane/filedialogs/commonfiledialog.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/media/mmediabase.h"
#include "tamlin/immcu.h"
#include "tamlin/parameterelement.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/utils/utils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Handed to each dialog that makeDialog builds, so all the pickers here share this one id.
const QString kPluginId = u"{DCFE9F94-57A7-47a3-BF32-055264C02DBE}"_qs;
// Compared with the length of the whole path, temporary folder included, not of the file name
// alone.
constexpr int kMaxVCardPathLength = 256;
// Characters dropped in one pass of the shortening loop. The suffix of four is then put back, so a
// pass makes the path six shorter.
constexpr int kVCardPathCut = 10;

struct SuffixKind
{
    // Words parted by one space, in lower case, because GetMediaFileType lowers the suffix before
    // it looks here.
    const char16_t* suffixes;
    int kind;
};

/// The kinds of media files by suffix; 3gp and mp4 are asked of the media engine.
constexpr SuffixKind kSuffixKinds[] = {
    {u"txt", AAttachmentFile::KindText},
    {u"png jpg jpeg svg bmp", AAttachmentFile::KindImage},
    {u"vcf", AAttachmentFile::KindBusinessCard},
    {u"avi mpg wmv mov", AAttachmentFile::KindVideo},
    {u"aac amr awb m4a mp3 mid midi wav wma", AAttachmentFile::KindMusic},
};

// These two containers can hold sound alone or video as well, so the suffix does not settle the
// kind and the file itself is opened.
bool isProbed(const QString& suffix)
{
    return suffix == u"3gp" || suffix == u"mp4";
}

/// Whether the container parameter is an INTEGER of value 1.
bool containerHas(tamlin::IMMCU* engine, const char16_t* key)
{
    tamlin::ParameterElement* element = nullptr;
    if (engine->getParameters(key, &element) != 0 || !element)
        return false;
    // Evaluated before the element goes back to the engine, since it must not be read after that.
    // The type is tested first, so the integer is taken from an INTEGER element alone.
    const bool has =
        element->getType() == tamlin::ParameterElement::INTEGER && element->getIntegerValue() == 1;
    engine->freeParameters(element);
    return has;
}

// Opens the file in the media engine and asks which streams the container has. Video wins: a clip
// with picture and sound is KindVideo, sound alone is KindMusic. Without an engine, when the file
// does not open, or with neither stream, the result is KindUnusable.
int probeContainer(const QString& path)
{
    CMMediaBase media;
    tamlin::IMMCU* engine = media.GetIMMCU();
    if (!engine)
        return AAttachmentFile::KindUnusable;
    tamlin::ParameterElement type{std::int32_t(tamlin::IMMCU::PROCESS_TYPE_SOURCEINFO)};
    engine->setParameters(u"process.type", &type);
    if (engine->open(path.toStdU16String().c_str()) != 0)
        return AAttachmentFile::KindUnusable;
    const bool audio = containerHas(engine, u"source.container.audio");
    const bool video = containerHas(engine, u"source.container.video");
    // Both answers are fetched while the source is still open, so the close has to stay behind
    // them.
    engine->close();
    if (video)
        return AAttachmentFile::KindVideo;
    return audio ? AAttachmentFile::KindMusic : AAttachmentFile::KindUnusable;
}

// The text is also the second half of its translation comment, so changing a filter changes its
// lookup key. The UTF-8 copy of the comment is a temporary that lives until translate returns; a
// pointer to it must not be kept.
QString translatedFilter(const char* text)
{
    return QCoreApplication::translate(
        "File filter", text, (u"File filter: "_qs + QLatin1StringView(text)).toUtf8().constData());
}

/// A dialog over the plug-in's settings, built under the wait cursor.
std::unique_ptr<CCommonFileDialog> makeDialog(QWidget* parent, int mode)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto dialog = std::make_unique<CCommonFileDialog>(parent, kPluginId, mode);
    QApplication::restoreOverrideCursor();
    return dialog;
}

/// The folder of a path that the file dialog gave, in the dialog's own form: on a phone, the
/// serial number and the folders below it.
QString folderOf(const QString& chosen)
{
    if (!CCommonFileDialog::isPhonePath(chosen))
        return QFileInfo(chosen).absolutePath();
    // The last part is the file's name. With the parts SERIAL, Photos and a.jpg the result is
    // \\SERIAL\Photos.
    QStringList parts = corbane::splitPhonePath(chosen);
    parts.removeLast();
    return u"\\\\"_qs + parts.join(u'\\');
}

} // namespace

// Writes the message to a file in the temporary folder, named after the sender or the first
// recipient, and remembers the path in the message. Later calls return that path without writing
// again.
bool CMessageUtils::CreateTempMessageFileToPC(AMessage* message, QString& path)
{
    if (!message)
        return false;
    if (!message->GetTempFilePath().isEmpty()) {
        path = message->GetTempFilePath();
        return true;
    }
    // From here on a failure leaves the caller with an empty path; for a null message the path is
    // not touched.
    path.clear();

    QString name = message->GetSenderName();
    const QList<CContactInfo> to = message->GetRecipients(AMessage::ListTo);
    // The sender comes first. The recipient's name stands in when there is no sender name and the
    // first recipient has a number.
    if (name.isEmpty() && !to.isEmpty() && !to.first().GetNumber().isEmpty())
        name = to.first().GetName();
    // A name with an illegal character is replaced as a whole, not character by character. The
    // translated word is tested too, as a translation may hold such a character; plain "Message"
    // is the last resort.
    if (name.isEmpty() || CCommonFileDialog::ContainsIllegalCharacters(name)) {
        name = QCoreApplication::translate("Column header text", "Message",
                                           "Column header text: Message");
        if (CCommonFileDialog::ContainsIllegalCharacters(name))
            name = u"Message"_qs;
    }
    if (message->GetDateReceived().isValid())
        name += u'_' + message->GetDateReceived().toString(u"yyyy-MM-dd"_qs);

    // The suffix follows the kind of message. Other kinds are refused here, before any file has
    // been created.
    switch (message->GetType()) {
    case AMessage::KindMultimedia:
        name += u".mms"_qs;
        break;
    case AMessage::KindBusinessCard:
    case AMessage::KindText:
        name += u".vmg"_qs;
        break;
    default:
        return false;
    }

    // GetUniqueFileName normally creates the file empty, which reserves the name; SaveToFile then
    // fills it and reports success as 0.
    const QString unique = CUtils::GetUniqueFileName(CUtils::GetTempFolder() + u'/' + name);
    if (message->SaveToFile(unique) != 0)
        return false;
    message->SetTempFilePath(unique);
    path = unique;
    return true;
}

QString CMessageUtils::GetBusinessCardFileName(const CContact* contact)
{
    if (contact) {
        const QString name = CUtils::ReplaceIllegalCharacters(contact->GetName());
        if (!name.isEmpty())
            return name + u".vcf"_qs;
    }
    return QCoreApplication::translate("File name", "BusinessCard", "File name: BusinessCard")
           + u".vcf"_qs;
}

// Sets the path only when the card has been written. The file name comes from the contact alone,
// so a further card of the same name replaces the file.
bool CMessageUtils::GetVCardDataAsTempFile(const CContact* contact, QString& path)
{
    QByteArray vCard;
    if (!contact || !contact->GetVCard(vCard))
        return false;
    QString target = CUtils::GetTempFolder() + u'/' + GetBusinessCardFileName(contact);
    // The first pass cuts ".vcf" and six more characters, then adds the suffix again. A path of
    // 268 characters goes to 262 and then to 256, where the loop ends.
    while (target.size() > kMaxVCardPathLength) {
        target.chop(kVCardPathCut);
        target += u".vcf"_qs;
    }
    if (!CUtils::SaveToFile(vCard, target))
        return false;
    path = target;
    return true;
}

// Goes by the suffix after the last dot, in any case, and opens the file for 3gp and mp4 alone.
// Missing and unknown suffixes give KindUnusable.
int CMessageUtils::GetMediaFileType(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        return AAttachmentFile::KindUnusable;
    if (isProbed(suffix))
        return probeContainer(path);
    for (const SuffixKind& entry : kSuffixKinds) {
        // The list is split so that whole words are compared; a search in the string would let
        // "mp" match "mpg".
        if (QStringView(entry.suffixes).split(u' ').contains(suffix))
            return entry.kind;
    }
    return AAttachmentFile::KindUnusable;
}

// The kind is the index into the caller's array, which must therefore hold at least
// KindBusinessCard + 1 lists. Paths are appended, so earlier content of the lists stays.
void CMessageUtils::SortFilesByMediaType(const QList<QUrl>& urls, QStringList* lists)
{
    if (!lists)
        return;
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        // Addresses that are not local files give an empty path and are skipped like missing
        // files.
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        const int kind = GetMediaFileType(path);
        // Keeps the index inside the array; files of kinds outside this range are dropped.
        if (kind >= 0 && kind <= AAttachmentFile::KindBusinessCard)
            lists[kind].append(path);
    }
}

QStringList CMessageUtils::GetOpenFileNames(QWidget* parent, const QString& startPath,
                                            const QString& filter)
{
    using Dialog = CCommonFileDialog;
    // The phone mode is left out, so several files can be chosen without any download; compare
    // GetOpenFileName.
    const auto dialog =
        makeDialog(parent, Dialog::ModeFile | Dialog::ModeOpen | Dialog::ModePC
                               | Dialog::ModeFileMustExist | Dialog::ModeMultiSelection);
    dialog->setPath(startPath);
    dialog->setFileFilter(filter);
    return dialog->show() ? dialog->selectedFilePaths() : QStringList();
}

// Returns a path on the PC in either case: a file on the phone is downloaded and a copy in the
// temporary folder is returned. Cancelling or a failed download gives an empty string.
QString CMessageUtils::GetOpenFileName(QWidget* parent, const QString& startPath,
                                       const QString& filter, QString* chosenFolder)
{
    using Dialog = CCommonFileDialog;
    const auto dialog = makeDialog(parent, Dialog::ModeFile | Dialog::ModeOpen | Dialog::ModePC
                                               | Dialog::ModePhone | Dialog::ModeFileMustExist);
    dialog->setPath(startPath);
    dialog->setFileFilter(filter);
    if (!dialog->show() || dialog->selectedFilePaths().isEmpty())
        return {};
    const QString chosen = dialog->selectedFilePaths().first();
    // Set before the download, so the caller learns the folder even when fetching the file then
    // fails. It is the phone's folder, not that of the temporary copy.
    if (chosenFolder)
        *chosenFolder = folderOf(chosen);
    if (!CCommonFileDialog::isPhonePath(chosen))
        return chosen;

    QByteArray data;
    const QStringList names = dialog->selectedFileNames();
    const QString name = names.isEmpty() ? QString() : names.first();
    if (name.isEmpty() || !dialog->downLoad(data))
        return {};
    // Just the last part of the name is used, with illegal characters replaced, so the copy lands
    // directly in the temporary folder.
    const QString copy = CUtils::GetTempFolder() + QDir::separator()
                         + CUtils::ReplaceIllegalCharacters(QFileInfo(name).fileName());
    return CUtils::SaveToFile(data, copy) ? copy : QString();
}

QString CMessageUtils::GetSaveFileName(QWidget* parent, const QString& startPath,
                                       const QString& proposedName, const QString& filter)
{
    using Dialog = CCommonFileDialog;
    const auto dialog =
        makeDialog(parent, Dialog::ModeFile | Dialog::ModeSave | Dialog::ModeConfirmOverwrite);
    dialog->setPath(startPath);
    // The proposal may come from free text, so it is made a valid file name before the dialog
    // shows it.
    dialog->setFileName(CUtils::ReplaceIllegalCharacters(proposedName));
    dialog->setFileFilter(filter);
    if (!dialog->show() || dialog->selectedFilePaths().isEmpty())
        return {};
    return dialog->selectedFilePaths().first();
}

QString CMessageUtils::GetExistingDirectory(QWidget* parent, const QString& startPath)
{
    using Dialog = CCommonFileDialog;
    const auto dialog = makeDialog(parent, Dialog::ModeFolder | Dialog::ModeOpen);
    dialog->setPath(startPath);
    return dialog->show() ? dialog->selectedPath() : QString();
}

QString CMessageUtils::GetImportFileFilter()
{
    return translatedFilter("Messages (*.csv *.vmg *.mms)");
}

// Several messages, or kind -1, can go to CSV alone. A single message is offered its own format
// first and CSV second, joined by "; ": .mms for multimedia, .vmg for any other kind.
QString CMessageUtils::GetExportFileFilter(int kind, int count)
{
    const QString csv = translatedFilter("Comma Separated Values (*.csv)");
    if (count > 1 || kind == -1)
        return csv;
    if (kind == AMessage::KindMultimedia)
        return translatedFilter("Multimedia Message (*.mms)") + u"; "_qs + csv;
    return translatedFilter("vMessage (*.vmg)") + u"; "_qs + csv;
}

QString CMessageUtils::GetBusinessCardFileFilter()
{
    return translatedFilter("Business Cards (*.vcf)");
}

QString CMessageUtils::GetImageFileFilter(int mode)
{
    // Mode 2 leaves svg out; every other value allows it.
    constexpr int kRestricted = 2;
    return mode == kRestricted ? translatedFilter("Images (*.jpg *.png *.bmp)")
                               : translatedFilter("Images (*.jpg *.png *.bmp *.svg)");
}

QString CMessageUtils::GetVideoFileFilter()
{
    return translatedFilter("Videos (*.avi *.3gp *.mp4 *.mpg *.wmv *.mov)");
}

QString CMessageUtils::GetMusicFileFilter()
{
    // Does not go through translatedFilter, because the comment here differs from the text and
    // that function would build it from the text. The comment is part of the lookup key.
    return QCoreApplication::translate(
        "File filter", "Music (*.amr *.aac *.m4a *.mid *.mp3 *.wav *.wma)",
        "File filter: Music (*.amr *.aac *.3gp *.mp4 *.mid *.mp3 *.wav *.wma)");
}
