#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

namespace harvane {

class QellWebUpdateItem;

/// The scrolling list of the web update's offers, of which one at a time is checked.
class QellWebUpdateList : public QScrollArea
{
    Q_OBJECT

public:
    explicit QellWebUpdateList(QWidget* parent);
    ~QellWebUpdateList() override;

    /// The scrolled widget, which gets a layout for the items.
    void setWidget(QWidget* widget);
    /// Adds nothing until the list has its scrolled widget.
    void addItem(const QString& title, const QString& sizeText, const QString& description,
                 const QStringList& bullets, const QString& link, const QString& iconPath);
    /// The positions of the checked items that are shown; none while the list is hidden.
    QList<int> selectedIndexes() const;
    void setItemsSelectable(bool selectable);
    void clear();

    QList<QellWebUpdateItem*> items;

public slots:
    void itemChecked(QellWebUpdateItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> container;
};

} // namespace harvane
