#pragma once

#include <QObject>
#include <QString>

class AAttachmentFile;

/// One file placed on one slide: the file, and where and when the presentation shows it. Making
/// or copying an item leaves the file's use count alone; the message keeps it.
class CAttachment : public QObject
{
    Q_OBJECT

public:
    explicit CAttachment(AAttachmentFile* file);
    /// The same file with the same placement; from null, an item without file.
    explicit CAttachment(const CAttachment* other);

    AAttachmentFile* GetFile() const { return mp_file; }

    const QString& GetId() const { return m_id; }
    void SetId(const QString& id) { m_id = id; }
    const QString& GetRegion() const { return m_region; }
    void SetRegion(const QString& region) { m_region = region; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    /// Milliseconds within the slide; -1 when not set.
    int GetBegin() const { return m_begin; }
    void SetBegin(int ms) { m_begin = ms; }
    int GetEnd() const { return m_end; }
    void SetEnd(int ms) { m_end = ms; }

private:
    AAttachmentFile* mp_file = nullptr;
    QString m_id;
    QString m_region;
    QString m_title;
    int m_begin = -1;
    int m_end = -1;
};
