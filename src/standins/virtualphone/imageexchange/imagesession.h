#pragma once

#include "phone/api/imageexchange.h"
#include "phone/phonepath.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/listenerlist.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/imageexchange/transferlog.h"

#include <QSet>

namespace virtualphone::imageexchange {

/// An image-exchange handle: the phone and the listeners of its listings and fetches.
class ImageSession : public HandleObject
{
public:
    explicit ImageSession(std::shared_ptr<PhoneLink> link);

    const std::shared_ptr<PhoneLink>& link() const { return m_link; }
    ListenerList<phone::IIEAPINotify*>& listeners() { return m_listeners; }

    /// ESARV_CANCELLED when a listener asks for it.
    phone::Code notify(std::uint32_t type, std::uint32_t value, std::uintptr_t datum = 0);

    void close() override { m_listeners.clear(); }

private:
    std::shared_ptr<PhoneLink> m_link;
    HandleTicket m_ticket;
    ListenerList<phone::IIEAPINotify*> m_listeners;
};

/// A file that a listing found.
struct ListedFile
{
    phone::PhonePath path;
    qint64 bytes = 0;
    phone::FileTime modified = 0;
};

/// A find handle: the new files of the phone, in the order of their paths, and the log that they
/// are new to.
class ImageListing : public HandleObject
{
public:
    ImageListing(std::shared_ptr<ImageSession> session, QString logFile, TransferLog log,
                 std::vector<ListedFile> files);
    /// Saves the log of the files fetched, once no call uses the listing any more.
    ~ImageListing() override;

    /// Null when all are listed.
    const ListedFile* next();
    /// Begins another transfer; the log of the one before is saved.
    void restart();
    /// The file of the listing that `phonePath` names; null for any other.
    const ListedFile* find(QStringView phonePath) const;

    /// Flushes the name of `folder` in its parent, once for the listing.
    bool putFolderOnDisk(const QString& folder);

    ImageSession& session() const { return *m_session; }
    const QString& logFile() const { return m_logFile; }
    TransferLog& log() { return m_log; }

private:
    /// A log that cannot be saved keeps its journal, which the next listing takes in.
    void saveLog();

    std::shared_ptr<ImageSession> m_session;
    const QString m_logFile;
    TransferLog m_log;
    const std::vector<ListedFile> m_files;
    QHash<QString, std::size_t> m_index;
    std::size_t m_position = 0;
    QSet<QString> m_foldersOnDisk;
};

/// The files below `folder` whose suffix is one of `extensions` (folded) and that `log` does not
/// hold as they are now. Costs the number of files on the phone.
phone::Result<std::vector<ListedFile>> listNewFiles(ImageSession& session,
                                                    const phone::PhonePath& folder,
                                                    const QStringList& extensions,
                                                    const TransferLog& log);

/// Copies the file into `pcFolder` under a name of its own, and erases it when asked.
phone::Code fetchFile(ImageListing& listing, const ListedFile& file, const QString& pcFolder,
                      bool erase);

} // namespace virtualphone::imageexchange
