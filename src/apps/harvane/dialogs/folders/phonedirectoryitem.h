#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace harvane {

/// One folder of the phone in the folder tree. It owns its subfolders.
class QellPhoneDirectoryItem : public QObject
{
    Q_OBJECT

public:
    QellPhoneDirectoryItem(const QString& path, QellPhoneDirectoryItem* parent);
    ~QellPhoneDirectoryItem() override;

    QString name() const;
    /// Replaces the last part of the path.
    void setName(const QString& name);
    void setLabel(const QString& text) { label = text; }

    /// The subfolder of exactly this path, found by its name; null when there is none.
    QellPhoneDirectoryItem* findChild(const QString& childPath) const;
    /// Appends the child, or deletes it when a subfolder of its name is there already. False
    /// when it was deleted.
    bool addChild(QellPhoneDirectoryItem* child);
    /// Takes the child out without deleting it; the rows after it close up.
    void removeChild(QellPhoneDirectoryItem* child);
    QStringList unexpandedChildPaths() const;
    /// Posts a scan of each subfolder that has not been expanded to `receiver`.
    void requestChildScans(QObject* receiver) const;

    QString path;
    QellPhoneDirectoryItem* parentItem = nullptr;
    QList<QellPhoneDirectoryItem*> children;
    int row = 0;
    bool readOnly = false;
    bool expanded = false;
    QString label;

private:
    QHash<QString, QellPhoneDirectoryItem*> childrenByName;
};

} // namespace harvane
