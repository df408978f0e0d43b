#pragma once

#include "flickwell/dialogs/dialog.h"

#include <QPointer>

#include <array>

class QStackedWidget;

namespace flickwell {

class CPanelButton;
class CProgressBar;
class CToolTip;
class FoldersPage;

/// The first-run wizard. It is accepted only once both folders are valid and stored, and the
/// program is registered with the desktop.
class C1stDialog : public CDialog
{
    Q_OBJECT

public:
    explicit C1stDialog(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Page { WelcomePage, FolderPage };

    QLayout* createStepRow();
    void createPages();
    QLayout* createButtons();

    void showPage(Page page);
    /// The help panel shows the current page's help; it is made when first asked for.
    void on_helpButton_clicked();
    void createHelpPanel();
    void on_bkButton_clicked();
    /// On the folder page, only valid folders are stored and accepted.
    void on_fwdButton_clicked();
    /// The chosen folders, and the program as the one that opens videos.
    void storeSettings();
    QString helpText() const;

    QLabel* m_stepLabel;
    CProgressBar* m_stepBar;
    QStackedWidget* m_pages;
    FoldersPage* m_folders;
    CPanelButton* m_backButton = nullptr;
    QPointer<CToolTip> m_helpPanel;
    std::array<QPixmap, 2> m_backgrounds;
};

} // namespace flickwell
