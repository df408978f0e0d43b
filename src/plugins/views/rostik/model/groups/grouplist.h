#pragma once

#include <QListView>
#include <QValidator>

class CContactGroupsModel;

/// The list of contact groups. Contacts of the view dropped on a group join it.
class CGroupList : public QListView
{
    Q_OBJECT

public:
    explicit CGroupList(QWidget* parent);

    /// Data that contacts of the view were dragged with.
    virtual bool canDecode(const QMimeData* data);

signals:
    void AddToContactGroup(QModelIndex index, QStringList ids);
    /// A name editor closed; the groups are sorted again.
    void nameChanged();

public slots:
    /// The group whose name was refused; its editor opens again.
    void onInvalidGroup(QModelIndex index);

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CContactGroupsModel* groupsModel() const;
    void clearHighlight();
    void makeCurrent(const QString& name);

    QPersistentModelIndex m_invalidIndex;
};

/// Group names of at most 50 characters.
class CGroupNameValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};
