#pragma once

#include "installer/controls/windowbase.h"

#include <QImage>

#include <memory>
#include <vector>

namespace installer {

class CCheckBox;
class CImageButton;
class CInstallerComboBox;
class CInstallerPage;
class CScrollStrip;
struct PackageRecord;

/// The list of the selection page in which the user chooses what to install: a row a package
/// with a check box, the icon, a title and a status line, and a language box where the package
/// lacks the installer's language. It keeps the package records up to date and lets Next go
/// only while a package is chosen.
class CPackageControl : public CWindowBase
{
    Q_OBJECT

public:
    static constexpr int kFirstCheckBoxId = 118;
    static constexpr int kMaxRowsOfKind = 499;
    static constexpr int kUpId = 619;
    static constexpr int kDownId = 620;

    explicit CPackageControl(CInstallerPage* page);
    ~CPackageControl() override;

    void Build();
    void Refresh();
    bool HasNoSelection() const { return m_noSelection; }
    int GetRowCount() const { return int(m_rows.size()); }
    /// The rows that the user sees, in their order.
    int GetShownRowCount() const;
    CCheckBox* CheckBoxOf(int row) const;
    CInstallerComboBox* LanguageBoxOf(int row) const;
    PackageRecord* PackageOf(int row) const;
    /// Where the row lies: its text top and bottom, in the control's coordinates.
    QRect RowArea(int row) const;
    bool IsScrollBarShown() const;
    int GetTopRow() const { return m_topRow; }

    bool Command(int id, int notification = 0) override;
    void OnVScroll(int code, int position) override;
    void OnButtonFocus(CImageButton& button, bool focused) override;

    /// Lays the rows out and measures their texts, as a paint does.
    void LayOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;

    void AddRow(int packageIndex);
    void FillLanguageBox(Row& row);
    void BuildRowTexts();
    QString TitleLine(const Row& row) const;
    QString StatusLine(const Row& row) const;
    void Toggle(Row& row);
    void ScrollTo(int topRow, bool moveScrollBar);
    void KeepVisible(QWidget* focused);
    void MeasureRows();
    void PlaceChildren();
    void SetupScrolling();
    std::vector<Row*> ShownRows() const;

    CInstallerPage* m_page;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::unique_ptr<CScrollStrip> m_scrollStrip;
    int m_comboX = 0;
    int m_visibleHeight = 0;
    int m_scrollOffset = 0;
    int m_scrollRange = 0;
    int m_totalSize = 0;
    int m_topRow = 0;
    bool m_layoutDirty = true;
    bool m_paintedOnce = false;
    bool m_noSelection = false;
    bool m_followFocus = true;
    bool m_selfScroll = false;
    bool m_built = false;
};

/// The selection page's package control, for the start page; null when there is none.
CPackageControl* GetPackageControl();
void SetPackageControl(CPackageControl* control);

} // namespace installer
