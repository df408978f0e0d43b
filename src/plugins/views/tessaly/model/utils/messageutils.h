#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class AAttachmentFile;
class AMessage;
class CContact;
class CContactInfo;
class CContactManager;
class CMessageFolder;
class CMessageManager;
class CMessageMMS;
class CMessageSBC;
class CMessageSlide;
class CMessageSMS;
class CPhoneDevice;
class QObject;
class QWidget;

/// What the view's actions, list, editor and viewer share about messages: their owners, new
/// messages, replies and forwards, changes of kind, files on the PC, file dialogs, kinds of media
/// files, recipients and contacts, and a slide on the clipboard.
class CMessageUtils
{
public:
    /// The clipboard format of a copied slide.
    static constexpr char kSlideMimeType[] = "quilvra_internal/mms_slide";
    /// The largest multimedia message that the editor makes.
    static constexpr int kMaxMmsSize = 307200;

    // Owners.
    static CMessageManager* GetMessageManager(const AMessage* message);
    static CMessageManager* GetFolderMessageManager(const CMessageFolder* folder);
    static CMessageFolder* GetMessageFolder(const AMessage* message);
    static CContactManager* GetContactManager(const AMessage* message);
    static CPhoneDevice* GetPhoneDevice(const AMessage* message);
    static CPhoneDevice* GetFolderPhoneDevice(const CMessageFolder* folder);

    // New messages.
    static AMessage* CreateMessage(int kind);
    static CMessageSMS* CreateNewSMS(CMessageManager* manager);
    static CMessageMMS* CreateNewMMS(CMessageManager* manager);
    static CMessageSMS* CreateReply(AMessage* message);
    static AMessage* CreateForward(AMessage* message);

    // Changes of kind; each result is the caller's.
    static CMessageMMS* ConvertBusinessCardToMMS(const CMessageSBC* source);
    static CMessageSMS* ConvertBusinessCardToSMS(const CMessageSBC* source);
    static CMessageMMS* ConvertSMSToMMS(const CMessageSMS* source);
    static CMessageSMS* ConvertMMSToSMS(const CMessageMMS* source);

    // Recipients and contacts.
    static bool IsValidRecipient(const CContactInfo* recipient, bool allowEmail);
    static bool ApplyContactsEvent(const QObject* owner, CContactInfo* recipient, int event,
                                   CContact* contact);
    static bool RelinkContact(CContactInfo* recipient, const QObject* owner);
    /// The same with the contacts of the record's owner, for a caller that has found them.
    static bool RelinkContact(CContactInfo* recipient, CContactManager* contacts);

    // Files on the PC.
    static bool CreateTempMessageFileToPC(AMessage* message, QString& path);
    static QString GetBusinessCardFileName(const CContact* contact);
    static bool GetVCardDataAsTempFile(const CContact* contact, QString& path);
    /// The attachment kind of a media file, or -1.
    static int GetMediaFileType(const QString& path);
    /// `lists` holds one list for each attachment kind 0 to 4.
    static void SortFilesByMediaType(const QList<QUrl>& urls, QStringList* lists);
    static AAttachmentFile* CreateAttachmentFile(int kind);

    // File dialogs; each gives an empty result when cancelled.
    static QStringList GetOpenFileNames(QWidget* parent, const QString& startPath,
                                        const QString& filter);
    /// A file on the phone is given as its copy in the temporary folder. `chosenFolder`, when
    /// given, receives the folder that the user chose the file in, on the PC or on the phone,
    /// which the next dialog can start in.
    static QString GetOpenFileName(QWidget* parent, const QString& startPath, const QString& filter,
                                   QString* chosenFolder = nullptr);
    static QString GetSaveFileName(QWidget* parent, const QString& startPath,
                                   const QString& proposedName, const QString& filter);
    static QString GetExistingDirectory(QWidget* parent, const QString& startPath);

    // File filters.
    static QString GetImportFileFilter();
    static QString GetExportFileFilter(int kind, int count);
    static QString GetBusinessCardFileFilter();
    static QString GetImageFileFilter(int mode);
    static QString GetVideoFileFilter();
    static QString GetMusicFileFilter();

    // A slide on the clipboard.
    static void CopySlideToClipboard(const CMessageMMS* message, const CMessageSlide* slide);
    static CMessageSlide* PasteSlideFromClipboard(QWidget* parent, CMessageMMS* message, int index,
                                                  int mode, int maxSize);
    /// The clipboard record of a slide, and the slide read back from one.
    static QByteArray SlideToBytes(const CMessageSlide* slide);
    static CMessageSlide* SlideFromBytes(QWidget* parent, CMessageMMS* message,
                                         const QByteArray& bytes, int index, int mode, int maxSize);
};
