#pragma once

#include "harvane/dialogs/webupdate/updateitemform.h"

#include <QStringList>
#include <QWidget>

namespace harvane {

/// One offered component of the web update's list. A click checks it, unless the list has
/// locked its selection while a download runs.
class QellWebUpdateItem : public QWidget, public Ui::QellUpdateItemMainLabelUI
{
    Q_OBJECT

public:
    explicit QellWebUpdateItem(QWidget* parent);
    ~QellWebUpdateItem() override;

    void setTitle(const QString& text);
    void setSize(const QString& text);
    void setDescription(const QString& text);
    void addBullet(const QString& text);
    /// An empty address shows no link. Only a web address opens.
    void setLearnMoreLink(const QString& url);
    /// A file or a resource path; empty shows no picture.
    void setIcon(const QString& path);

    bool selectable = true;
    bool checkedState = false;

public slots:
    void checked();
    void linkClicked(const QString& link);

signals:
    void Sig_itemChecked(QellWebUpdateItem* itm);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateDescription();

    QString bulletPrefix;
    QString description;
    QStringList bullets;
};

} // namespace harvane
