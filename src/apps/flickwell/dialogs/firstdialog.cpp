#include "flickwell/dialogs/firstdialog.h"

#include "flickwell/dialogs/associations.h"
#include "flickwell/dialogs/dirdialog.h"
#include "flickwell/dialogs/folderspage.h"
#include "flickwell/dialogs/formparts.h"
#include "flickwell/dialogs/tooltip.h"
#include "flickwell/widgets/progressbar.h"

#include <QBitmap>
#include <QBoxLayout>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>

namespace flickwell {

namespace {

/// The stored folders, as far as they still exist.
ProgramFolders loadFolders()
{
    const ProgramFolders stored = ProgramFolders::stored();
    const ProgramFolders defaults = ProgramFolders::defaults();
    return {QFileInfo(stored.collection).isDir() ? stored.collection : defaults.collection,
            QFileInfo(stored.scan).isDir() ? stored.scan : defaults.scan};
}

QWidget* createPage(const char* name, const char* titleName, const QString& title,
                    const QList<QWidget*>& parts)
{
    auto* page = named(name, new QWidget);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(30, 8, 30, 0);
    column->setSpacing(16);
    column->addWidget(named(titleName, createTextLabel(title, 13)));
    for (QWidget* part : parts)
        column->addWidget(part);
    column->addStretch(1);
    return page;
}

} // namespace

C1stDialog::C1stDialog(QWidget* parent)
    : CDialog(QObject::tr("Kavrel Flickwell"), parent)
    , m_stepLabel(new QLabel)
    , m_stepBar(new CProgressBar)
    , m_pages(new QStackedWidget)
    , m_folders(new FoldersPage(loadFolders(), browseForFolder, {"mcfLabel", "sfiLabel"}))
{
    setBottomPanelStyle(PlainBottomPanel);
    setDialogIcon({});
    const QString pictures =
        isRightToLeft() ? u":/Images/new_1stDlgp%1_RtL.png"_qs : u":/Images/new_1stDlgp%1.png"_qs;
    m_backgrounds = {QPixmap(pictures.arg(1)), QPixmap(pictures.arg(2))};

    createPages();
    auto* contents = new QVBoxLayout(contentsFrame());
    contents->setContentsMargins(1, 1, 1, 10);
    contents->setSpacing(0);
    contents->addLayout(createStepRow());
    contents->addWidget(m_pages, 1);
    contents->addLayout(createButtons());
    showPage(WelcomePage);

    setFixedSize(607, 489);
    move(screen()->geometry().center() - rect().center());
}

QLayout* C1stDialog::createStepRow()
{
    m_stepLabel->setObjectName("progressText");
    m_stepBar->setObjectName("progressBar");
    setTextColor(m_stepLabel, Qt::white);
    m_stepBar->setBarStyle(CProgressBar::TwoSteps);
    m_stepBar->setMaximum(2);
    m_stepBar->setTextVisible(false);
    m_stepBar->setFixedSize(102, 10);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(30, 14, 30, 4);
    row->setSpacing(10);
    row->addStretch(1);
    row->addWidget(m_stepLabel);
    row->addWidget(m_stepBar);
    return row;
}

void C1stDialog::createPages()
{
    QLabel* purpose = createTextLabel(tr("With Kavrel Flickwell, you can transfer videos between "
                                         "the PC and the Gallery folder on your phone. "
                                         "When you transfer videos with Kavrel Flickwell, the "
                                         "application automatically converts them into a "
                                         "mobile format suitable for your phone."),
                                      10);
    QLabel* note = createTextLabel(tr("Note: Keep your phone connected to the PC when transferring "
                                      "videos with Kavrel Flickwell."),
                                   10);
    m_pages->setObjectName("stackedWidget");
    m_pages->addWidget(createPage("step1page", "title1Label", tr("Welcome to Kavrel Flickwell"),
                                  {named("info1Label", purpose), named("info2Label", note)}));
    m_pages->addWidget(
        createPage("step2page", "title2Label", tr("Folder location settings"), {m_folders}));
}

QLayout* C1stDialog::createButtons()
{
    const bool mirrored = isRightToLeft();
    CPanelButton* help =
        createIconButton("helpButton", tr("Help"), CTheme::HelpIcon, CTheme::Small);
    CPanelButton* next = createIconButton(
        "fwdButton", tr("Next"), mirrored ? CTheme::BackIcon : CTheme::ForwardIcon, CTheme::Small);
    m_backButton = createIconButton(
        "bkButton", tr("Back"), mirrored ? CTheme::ForwardIcon : CTheme::BackIcon, CTheme::Small);
    m_backButton->setToolTip(tr("Previous"));
    for (CPanelButton* button : {help, m_backButton, next})
        button->setMinimumWidth(58);

    connect(help, &QToolButton::clicked, this, &C1stDialog::on_helpButton_clicked);
    connect(m_backButton, &QToolButton::clicked, this, &C1stDialog::on_bkButton_clicked);
    connect(next, &QToolButton::clicked, this, &C1stDialog::on_fwdButton_clicked);
    next->setParent(contentsFrame());
    next->setFocus();
    return createButtonRow({help}, {m_backButton, next});
}

void C1stDialog::showPage(Page page)
{
    m_pages->setCurrentIndex(page);
    m_stepBar->setValue(page + 1);
    m_stepLabel->setText(page == WelcomePage ? tr("Step: 1 / 2") : tr("Step: 2 / 2"));
    m_backButton->setEnabled(page != WelcomePage);
    update();
}

void C1stDialog::on_helpButton_clicked()
{
    if (m_helpPanel)
        m_helpPanel->setText(helpText());
    else
        createHelpPanel();
    m_helpPanel->show();
}

void C1stDialog::createHelpPanel()
{
    m_helpPanel = new CToolTip(this, {597, 310}, helpText());
}

void C1stDialog::on_bkButton_clicked()
{
    showPage(WelcomePage);
}

void C1stDialog::on_fwdButton_clicked()
{
    if (m_pages->currentIndex() == WelcomePage) {
        showPage(FolderPage);
    } else if (m_folders->validate({})) {
        storeSettings();
        accept();
    }
}

void C1stDialog::storeSettings()
{
    m_folders->folders().store();
    registerProgram();
}

QString C1stDialog::helpText() const
{
    if (m_pages->currentIndex() == WelcomePage) {
        return tr("This wizard helps you to select folders to scan and store converted videos. "
                  "After you have "
                  "completed the wizard, the program will automatically scan the selected folder "
                  "for video files. "
                  "You can then start using Kavrel Flickwell. <br><br>To continue, connect your "
                  "mobile phone to the "
                  "PC and press Next.");
    }
    return tr("First, select a folder where the converted videos will be stored on the PC. Next, "
              "select another "
              "folder which the program will scan for existing video files. You can use the "
              "default folders or "
              "select another folder by pressing the Browse icon. <br><br>Note: These folders can "
              "be changed later "
              "under Settings. <br><br>To start the scan, select the folders and press Next.");
}

void C1stDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_backgrounds[m_pages->currentIndex()]);
    paintBottomPanel(&painter);
}

void C1stDialog::moveEvent(QMoveEvent*)
{
    if (m_helpPanel)
        m_helpPanel->followOwner(x(), y());
}

void C1stDialog::resizeEvent(QResizeEvent*)
{
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 2, 2, Qt::RelativeSize);
    painter.end();
    setMask(shape);
}

} // namespace flickwell
