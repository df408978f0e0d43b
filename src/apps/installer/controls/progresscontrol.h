#pragma once

#include "installer/controls/windowbase.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace installer {

class CScrollStrip;
class CProgressbar;
class CProgressPage;
struct PackageRecord;

/// The rows of the progress page while an action runs: a package a row with its icon, title,
/// bar and percentage, a completion mark when it is done. The main package and its hidden
/// packages share the main row, each taking an equal share of its bar; third-party packages
/// show a line of text instead of a bar.
class CProgressControl : public CWindowBase
{
    Q_OBJECT

public:
    static constexpr int kRowPitch = 50;
    static constexpr int kUpId = 20618;
    static constexpr int kDownId = 20619;
    static constexpr int kFirstBarId = 20117;
    static constexpr int kBarRange = 1000;

    CProgressControl(CProgressPage* page, int reserved);
    ~CProgressControl() override;

    void CreateChildren();
    /// Makes the rows, once; true when it made them now.
    bool Fill();
    void SetRange(std::uint64_t total);
    void SetPosition(std::uint64_t value);
    using CWindowBase::SetPosition;
    void PackageStarted(int index);
    void ResetBars();

    int GetRowCount() const { return int(m_rows.size()); }
    CProgressbar* BarOf(int row) const;
    PackageRecord* PackageOf(int row) const;
    int LastPercentOf(int row) const;
    QString NameOf(int row) const;
    QString NoteOf(int row) const;
    int GetTopRow() const { return m_topRow; }
    bool NeedsScroll() const { return m_needsScroll; }
    /// Lays out and measures the rows, as a paint does.
    void LayOut();

    bool Command(int id, int notification = 0) override;
    void OnVScroll(int code, int position) override;
    void ApplyReadingDirection() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row;

    void AddRow(int packageIndex);
    Row* FindRow(int packageIndex);
    void BuildTexts();
    void ScrollTo(int topRow);
    void RefreshCurrent();
    QRect PercentBox(const Row& row) const;

    CProgressPage* m_page;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::unique_ptr<CScrollStrip> m_scrollStrip;
    int m_scrollOffset = 0;
    int m_scrollRange = 0;
    int m_percentBase = 450;
    Row* m_currentRow = nullptr;
    Row* m_mainRow = nullptr;
    bool m_filled = false;
    bool m_layoutDirty = true;
    bool m_paintedOnce = false;
    bool m_needsScroll = false;
    int m_currentIndex = 0;
    int m_topRow = 0;
    int m_subPackagesDone = 0;
    std::uint64_t m_subRange = 0;
    int m_lastCounted = -1;
    int m_groupSize = 0;
};

} // namespace installer
