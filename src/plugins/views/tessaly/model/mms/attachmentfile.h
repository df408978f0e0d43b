#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QIODevice;

/// The octets of one part of a multimedia message, with its names and MIME type. The message owns
/// its files, one list for each kind; slide items that show a file raise its use count.
class AAttachmentFile : public QObject
{
    Q_OBJECT

public:
    /// `GetKind`. No class reports `KindOther`; the message keeps a list for it.
    enum Kind {
        KindUnusable = -1,
        KindImage = 0,
        KindMusic = 1,
        KindVideo = 2,
        KindText = 3,
        KindBusinessCard = 4,
        KindOther = 5
    };
    static constexpr int kKindCount = 6;

    AAttachmentFile();

    virtual int GetKind() const = 0;
    /// A new file of the same class with the same data and names; the caller owns it.
    virtual AAttachmentFile* Clone() const = 0;
    /// Data, names and MIME type; the use count becomes 0.
    virtual void CopyDataFrom(const AAttachmentFile* other);

    /// Nothing for a null device or one that cannot be opened for reading.
    void LoadFromDevice(QIODevice* device, const QString& fileName, const QString& mimeType);

    void SetData(const QByteArray& data) { m_data = data; }
    QByteArray GetData() const { return m_data; }
    const QByteArray& GetDataRef() const { return m_data; }
    int GetDataSize() const { return int(m_data.size()); }
    /// What the file adds to a message: its octets and the characters of its name.
    int GetSize() const { return GetDataSize() + int(m_fileName.size()); }

    /// The name inside the message: the part's file name and the presentation's "src".
    const QString& GetFilePath() const { return m_fileName; }
    void SetFilePath(const QString& name) { m_fileName = name; }
    /// The name the part had before it was made unique, also matched by the presentation.
    const QString& GetOriginalName() const { return m_originalName; }
    void SetOriginalName(const QString& name) { m_originalName = name; }
    /// The part's Content-ID.
    const QString& GetContentName() const { return m_contentName; }
    void SetContentName(const QString& name) { m_contentName = name; }
    const QString& GetMimeType() const { return m_mimeType; }
    void SetMimeType(const QString& type) { m_mimeType = type; }

    /// Where the file came in the message it was read from: 0 for its first part, -1 for a
    /// file made here. A message without a presentation shows its files in this order.
    int GetPartNumber() const { return m_partNumber; }
    void SetPartNumber(int number) { m_partNumber = number; }

    void IncrementUseCount() { ++m_useCount; }
    void DecrementUseCount() { --m_useCount; }
    int GetUseCount() const { return m_useCount; }

protected:
    template<typename File>
    static AAttachmentFile* cloneAs(const File* source)
    {
        auto* copy = new File;
        copy->CopyDataFrom(source);
        return copy;
    }

private:
    QByteArray m_data;
    QString m_contentName;
    int m_useCount = 0;
    int m_partNumber = -1;
    QString m_fileName;
    QString m_originalName;
    QString m_mimeType;
};
