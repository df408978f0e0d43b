#pragma once

#include "corbane/filedialogs/tree/filefolderitem.h"
#include "phone/devicemanager.h"
#include "phone/filesession.h"

/// A phone, one of its memories, or a folder or file on it. Each operation opens the phone's file
/// system on a thread of its own and closes it again. What the item knows without asking the
/// phone, it says is there.
class CPhoneFileFolderItem : public CFileFolderItem
{
public:
    explicit CPhoneFileFolderItem(const phone::Device& device);
    CPhoneFileFolderItem(const phone::FileEntry& entry, bool isDrive);

    QVariant data(int column, int role) const override;
    bool isWritable() const override { return true; }
    Task existenceCheck() const override;
    bool hasChildren() const override;
    /// Two backslashes, the serial number and the path on the phone.
    QString path() const override;

    Lister lister(bool foldersOnly) const override;
    PictureReader pictureReader() const override;
    void extractIcon(const QImage& picture) override;

    Maker createNewFolder(const QString& name, bool foldersOnly) const override;
    Task rename(const QString& newName) const override;
    void takeNewName(const QString& newName) override;
    /// Always for good: a phone has no Recycle Bin.
    Task deleteItem(bool toRecycleBin) const override;
    Reader downloadChild(const QString& fileName) const override;
    Task uploadChild(const QString& fileName, const QByteArray& data) const override;

private:
    const CPhoneFileFolderItem& phoneParent() const;
    QString serialNumber() const;
    phone::PhonePath phonePath() const;

    /// Whether a stop request also ends the phone's call under way, as it should a file's
    /// transfer, or only keeps the next one from starting.
    enum class Stopping { BeforeTheCall, EndsTheCall };

    /// `call(session)` as a task for any thread. It answers a code or a phone::Result and must own
    /// all that it uses.
    template<typename Call>
    auto conversation(Call call, Stopping stopping = Stopping::BeforeTheCall) const;

    QString m_memoryType;
};
