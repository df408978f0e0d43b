#pragma once

#include "flickwell/dialogs/dialog.h"
#include "flickwell/dialogs/folderspage.h"

#include <QPointer>

class QStackedWidget;

namespace flickwell {

class AssociationsPage;
class CPanelButton;
class CToolTip;
class MemoryPage;
class QualityPage;
class TransfersPage;

/// The settings of the program and of the current phone. Only Save writes anything.
class CSettingsDialog : public CDialog
{
    Q_OBJECT

public:
    explicit CSettingsDialog(QWidget* parent = nullptr);

    /// The index of the chosen memory; -1 for none.
    int memoryChoice() const;
    bool memoryChoiceChanged() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void createPages();
    QLayout* createPageButtons();
    QLayout* createButtons();

    void on_ctButton_clicked();
    void on_fButton_clicked();
    void on_mButton_clicked();
    void on_aButton_clicked();
    void on_dButton_clicked();
    void showPage(int page);
    void cyclePages(int step);
    /// The help panel shows the current page's help; it is made when first asked for.
    void on_helpButton_clicked();
    void createHelpPanel();
    /// F1: the help file at the topic of the page shown.
    void popupHelp();
    QString helpText() const;
    QString browse(const QString& caption, const QString& start);
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void saveSettings() const;

    // As they were when the dialog opened.
    QString m_phoneId;
    bool m_phoneHadProfile;
    ProgramFolders m_foldersAtOpening;
    int m_memoryAtOpening = -1;

    QStackedWidget* m_pages;
    QList<CPanelButton*> m_pageButtons;
    QualityPage* m_quality = nullptr;
    FoldersPage* m_folders = nullptr;
    MemoryPage* m_memory = nullptr;
    AssociationsPage* m_associations = nullptr;
    TransfersPage* m_transfers = nullptr;
    QPointer<CToolTip> m_helpPanel;
    QPixmap m_background;
};

} // namespace flickwell
