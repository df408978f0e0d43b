#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class AAttachmentFile;

/// The file names and Content-IDs that a message's files hold, compared without regard to case,
/// so that each file that joins the message gets names of its own. Finding a name costs the same
/// however many files the message has; the index only grows, so it serves one run of additions.
class CAttachmentNames
{
public:
    explicit CAttachmentNames(const QList<AAttachmentFile*>& files);

    /// The name that a new file of `kind` called `name` gets: its base replaced by the kind's
    /// default where the phone cannot show it, then the first free "base", "base1", "base2"...
    QString UniqueName(const QString& name, int kind);
    /// `contentName` itself when it is empty or free, else a new generated one.
    QString UniqueContentName(const QString& contentName) const;
    /// Counts a file's names as taken.
    void Take(const AAttachmentFile& file);

private:
    QSet<QString> m_names;
    QSet<QString> m_contentNames;
    /// The first number that may still be free after a base and suffix; all below it are taken.
    QHash<QString, int> m_nextNumber;
};
