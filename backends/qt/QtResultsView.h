// SPDX-License-Identifier: MIT
// QtResultsView: the Results box on screen, a read-only text view without line wrapping that
// lays out only the lines it shows, straight from an in-memory edit control's text, so that a
// report of millions of lines opens and scrolls at once. It draws the caret, the selection
// and a focus frame; the keyboard (arrows, Home/End, Ctrl+Home/Ctrl+End, Page Up/Down, with
// Shift to select, Ctrl+A) and the mouse move them, and its context menu copies the selection.
// Ctrl+C stays the program's Copy command. The text, and when it changes, are QtEdit's.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <string_view>

class MemoryEdit;

class QtResultsView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    // At most this many bytes of a line are laid out; the rest of a longer line is not shown.
    static constexpr std::size_t kShownBytes = 64 * 1024;

    explicit QtResultsView(QWidget* parent = nullptr);

    // The edit control whose text is shown (it must outlive the view), or none.
    void SetModel(MemoryEdit* model);
    void SetTabStop(int pixels);

    // The model's text changed: shown anew, with the model's selection; the caret is brought
    // into view when `showCaret`.
    void ModelChanged(bool showCaret);
    // Only the model's selection changed; the view does not move.
    void SelectionChanged();

    // The text as shown, lines joined by LF.
    QString ShownText() const;
    bool HasSelection() const { return m_anchor != m_caret; }
    std::size_t Anchor() const { return m_anchor; }
    std::size_t Caret() const { return m_caret; }
    // The line at the top of the view.
    std::size_t FirstVisibleLine() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    struct ShownLine {
        QString text;       // the first kShownBytes bytes of the line, as characters
        bool utf8 = false;  // read as UTF-8 (else byte by byte in the ANSI code page)
    };
    ShownLine Line(std::size_t index) const;
    std::size_t LineCount() const;
    int LineHeight() const;
    int PageLines() const;
    // The x of a line's byte column, from the line's left edge, tabs expanded.
    qreal XOfColumn(std::size_t line, std::size_t column) const;
    // The byte column of a line nearest to `x`.
    std::size_t ColumnAt(std::size_t line, qreal x) const;
    std::size_t OffsetAt(const QPoint& point) const;
    // The offset one character before or after `offset`, across line ends.
    std::size_t Previous(std::size_t offset) const;
    std::size_t Next(std::size_t offset) const;
    void MoveCaret(std::size_t to, bool extend, bool keepGoal = false);
    void EnsureCaretVisible();
    void UpdateScrollBars();
    void MeasureLongestLine();

    MemoryEdit* m_model = nullptr;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    qreal m_goalX = -1;  // the x that Up and Down keep to, or -1
    int m_tabStop = 64;
    int m_widest = 0;  // the widest line laid out, in pixels
};
