#pragma once

#include <QDateTime>
#include <QIcon>
#include <QObject>
#include <QString>

/// A file offered as an attachment.
class CResourceItem : public QObject
{
    Q_OBJECT

public:
    explicit CResourceItem(QObject* parent = nullptr);

    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    const QDateTime& GetDate() const { return m_date; }
    void SetDate(const QDateTime& date) { m_date = date; }
    const QString& GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name);
    void SetIcon(const QIcon& icon) { m_icon = icon; }
    bool FileExists() const;

private:
    int m_value = 0;
    QDateTime m_date;
    QString m_path;
    QString m_name;
    QIcon m_icon;
    bool m_hasName = false;
};
