// SPDX-License-Identifier: MIT
#include "QtResultsView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/controls/MemoryEdit.h"
#include "platform/text/AnsiText.h"

namespace {

// Displays a MemoryEdit's text with a caret, a selection and scroll bars. Positions are byte
// offsets into the model's text, whose lines end in CR LF; m_anchor is the fixed end of the
// selection and m_caret the moving one. Keys and mouse work out an offset and pass it to
// MoveCaret(), which updates the model's selection and scrolls. Changes made to the model
// elsewhere must be reported through ModelChanged() or SelectionChanged(), which read the
// selection back. Painting, hit testing and caret placement must measure text by the same tab
// rule, or the caret drifts from the glyphs.
constexpr int kMargin = 2;  // pixels between the frame and the text

bool IsContinuation(char c) {
    // UTF-8 continuation bytes have the top bits 10: in the pair C3 A9, A9 passes and the lead
    // byte C3 does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

QString Decode(std::string_view bytes, bool utf8) {
    if (utf8) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // Outside UTF-8 each byte becomes exactly one QChar, so an index into the text is also a byte
    // column; ColumnAt() relies on this.
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        text +=
            QChar(static_cast<char16_t>(ansi_text::AnsiToUnicode(static_cast<unsigned char>(c))));
    }
    return text;
}

// The advance of the first `count` characters of `text`, each TAB going on to the next stop.
qreal Advance(const QFontMetricsF& metrics, const QString& text, qsizetype count, qreal tab) {
    qreal x = 0;
    qsizetype from = 0;
    while (from < count) {
        const qsizetype t = text.indexOf(QLatin1Char('\t'), from);
        const qsizetype end = t < 0 || t >= count ? count : t;
        x += metrics.horizontalAdvance(text.mid(from, end - from));
        if (end == count) {
            break;
        }
        // Adding one after the floor makes a TAB always advance, even from a stop: with stops
        // every 32, both x = 32 and x = 40 go on to 64.
        x = (std::floor(x / tab) + 1) * tab;
        from = end + 1;
    }
    return x;
}

}  // namespace

QtResultsView::QtResultsView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent() draws no background of its own, so the viewport has to be cleared for it.
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
}

void QtResultsView::SetModel(MemoryEdit* model) {
    m_model = model;
    ModelChanged(false);
}

void QtResultsView::SetTabStop(int pixels) {
    // Kept at 1 or more because the tab arithmetic divides by it.
    m_tabStop = std::max(pixels, 1);
    MeasureLongestLine();
    viewport()->update();
}

void QtResultsView::ModelChanged(bool showCaret) {
    // The remembered x for vertical moves belongs to the old text, so it is dropped.
    m_goalX = -1;
    // The caret is read from the model first, since EnsureCaretVisible() below scrolls to m_caret.
    SelectionChanged();
    MeasureLongestLine();
    if (showCaret) {
        EnsureCaretVisible();
    }
}

void QtResultsView::SelectionChanged() {
    m_anchor = m_model != nullptr ? m_model->selectionStart() : 0;
    m_caret = m_model != nullptr ? m_model->selectionEnd() : 0;
    viewport()->update();
}

QString QtResultsView::ShownText() const {
    QStringList lines;
    for (std::size_t i = 0; i < LineCount(); ++i) {
        lines += Line(i).text;
    }
    return lines.join(QLatin1Char('\n'));
}

std::size_t QtResultsView::FirstVisibleLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t QtResultsView::LineCount() const {
    return m_model != nullptr ? m_model->LineCount() : 0;
}

QtResultsView::ShownLine QtResultsView::Line(std::size_t index) const {
    ShownLine line;
    if (m_model == nullptr) {
        return line;
    }
    // Only the first kShownBytes of a line are decoded, which bounds the work on very long lines.
    // The encoding is judged line by line from that same slice; XOfColumn(), Previous() and Next()
    // use the same slice so that all agree.
    std::string_view bytes = m_model->LineText(index).substr(0, kShownBytes);
    line.utf8 = ansi_text::IsUtf8(bytes);
    line.text = Decode(bytes, line.utf8);
    return line;
}

int QtResultsView::LineHeight() const {
    return std::max(fontMetrics().lineSpacing(), 1);
}

int QtResultsView::PageLines() const {
    // Counts whole lines only: a viewport 302 high with lines of 20 gives (302 - 2) / 20 = 15. At
    // least 1, so that Page Up and Page Down still move in a tiny window.
    return std::max((viewport()->height() - kMargin) / LineHeight(), 1);
}

qreal QtResultsView::XOfColumn(std::size_t line, std::size_t column) const {
    const std::string_view bytes = m_model->LineText(line).substr(0, kShownBytes);
    const bool utf8 = ansi_text::IsUtf8(bytes);
    // The column is in bytes, so the prefix is cut before decoding. A column beyond the shown part
    // is drawn at the end of the shown text.
    const QString prefix = Decode(bytes.substr(0, std::min(column, bytes.size())), utf8);
    return Advance(QFontMetricsF(font()), prefix, prefix.size(), m_tabStop);
}

std::size_t QtResultsView::ColumnAt(std::size_t line, qreal x) const {
    const ShownLine shown = Line(line);
    const QFontMetricsF metrics(font());
    qreal at = 0;
    qsizetype index = 0;
    for (; index < shown.text.size(); ++index) {
        const QChar c = shown.text[index];
        const qreal next = c == QLatin1Char('\t') ? (std::floor(at / m_tabStop) + 1) * m_tabStop
                                                  : at + metrics.horizontalAdvance(c);
        // The nearer edge of a character wins: for one spanning 10 to 18, x = 13 lands before it
        // and x = 15 after it.
        if (x < (at + next) / 2) {
            break;
        }
        at = next;
    }
    if (index > 0 && index < shown.text.size() && shown.text[index].isLowSurrogate()) {
        --index;  // not between the halves of a character
    }
    // Turns the character index back into a byte column. After one "é" the index is 1, but in
    // UTF-8 the column is 2.
    return shown.utf8 ? static_cast<std::size_t>(shown.text.left(index).toUtf8().size())
                      : static_cast<std::size_t>(index);
}

std::size_t QtResultsView::OffsetAt(const QPoint& point) const {
    if (m_model == nullptr || LineCount() == 0) {
        return 0;
    }
    // Points above the text count as the first visible row, and points below the last line are
    // held to that line. A row below the viewport is still counted, which lets a drag scroll down.
    const long long row = std::max(point.y() - kMargin, 0) / LineHeight();
    const std::size_t line =
        std::min(FirstVisibleLine() + static_cast<std::size_t>(row), LineCount() - 1);
    // Undoes the margin and horizontal scroll that paintEvent() adds to x.
    const qreal x = point.x() - kMargin + horizontalScrollBar()->value();
    return m_model->LineStart(line) + ColumnAt(line, x);
}

std::size_t QtResultsView::Previous(std::size_t offset) const {
    if (offset == 0) {
        return 0;
    }
    const std::size_t line = m_model->LineOf(offset);
    const std::size_t start = m_model->LineStart(line);
    if (offset == start) {
        return start - 2;  // before the CR LF that ends the line above
    }
    const std::string_view bytes = m_model->LineText(line);
    std::size_t column = offset - start - 1;
    if (ansi_text::IsUtf8(bytes.substr(0, kShownBytes))) {
        // Backs over continuation bytes to the lead byte, so the caret never stops inside a
        // character: from column 2, after "é", it tries 1 and settles on 0.
        while (column > 0 && IsContinuation(bytes[column])) {
            --column;
        }
    }
    return start + column;
}

std::size_t QtResultsView::Next(std::size_t offset) const {
    const std::size_t line = m_model->LineOf(offset);
    const std::size_t start = m_model->LineStart(line);
    const std::string_view bytes = m_model->LineText(line);
    std::size_t column = offset - start;
    if (column >= bytes.size()) {
        // At a line's end the caret skips the CR LF in one step to the next line's start; at the
        // end of the last line it stays put.
        return line + 1 < LineCount() ? m_model->LineStart(line + 1) : offset;
    }
    ++column;
    if (ansi_text::IsUtf8(bytes.substr(0, kShownBytes))) {
        while (column < bytes.size() && IsContinuation(bytes[column])) {
            ++column;
        }
    }
    return start + column;
}

// Key and mouse moves all end here. Without extend the anchor follows the caret and the selection
// collapses; with it the anchor stays. Only vertical moves pass keepGoal, so any other move
// forgets the remembered x.
void QtResultsView::MoveCaret(std::size_t to, bool extend, bool keepGoal) {
    m_caret = to;
    if (!extend) {
        m_anchor = to;
    }
    if (!keepGoal) {
        m_goalX = -1;
    }
    if (m_model != nullptr) {
        m_model->Select(m_anchor, m_caret);
    }
    EnsureCaretVisible();
    viewport()->update();
}

void QtResultsView::EnsureCaretVisible() {
    if (m_model == nullptr) {
        return;
    }
    // A scroll bar clamps setValue() to its range, so the range must match the current text before
    // scrolling, or a newly added last line could not be reached.
    UpdateScrollBars();
    const std::size_t line = m_model->LineOf(m_caret);
    QScrollBar* v = verticalScrollBar();
    const std::size_t first = FirstVisibleLine();
    const std::size_t page = static_cast<std::size_t>(PageLines());
    if (line < first) {
        v->setValue(static_cast<int>(std::min<std::size_t>(line, INT_MAX)));
    } else if (line >= first + page) {
        v->setValue(static_cast<int>(std::min<std::size_t>(line - page + 1, INT_MAX)));
    }
    QScrollBar* h = horizontalScrollBar();
    const int x = static_cast<int>(XOfColumn(line, m_caret - m_model->LineStart(line)));
    const int width = viewport()->width() - 2 * kMargin;
    if (x < h->value()) {
        h->setValue(x);
    } else if (x > h->value() + width) {
        h->setValue(x - width);
    }
}

void QtResultsView::MeasureLongestLine() {
    m_widest = 0;
    if (m_model != nullptr) {
        // The line of the most bytes stands for the widest; the lines shown widen the range
        // further if they need to.
        std::size_t longest = 0;
        std::size_t longestSize = 0;
        const std::size_t count = LineCount();
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t size = m_model->LineText(i).size();
            if (size > longestSize) {
                longest = i;
                longestSize = size;
            }
        }
        const ShownLine line = Line(longest);
        m_widest = static_cast<int>(
            std::ceil(Advance(QFontMetricsF(font()), line.text, line.text.size(), m_tabStop)));
    }
    UpdateScrollBars();
}

void QtResultsView::UpdateScrollBars() {
    const std::size_t lines = LineCount();
    const std::size_t page = static_cast<std::size_t>(PageLines());
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(static_cast<int>(page));
    // The largest value puts the last line at the bottom of the page: 100 lines with a page of 15
    // give 85. The comparison comes first because the unsigned subtraction would wrap when the
    // text is shorter than a page.
    v->setRange(0, static_cast<int>(std::min<std::size_t>(lines > page ? lines - page : 0,
                                                          static_cast<std::size_t>(INT_MAX))));
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width() - 2 * kMargin;
    h->setPageStep(std::max(width, 1));
    h->setSingleStep(std::max(fontMetrics().averageCharWidth(), 1) * 4);
    // One average character is added to leave room for the caret after the widest line.
    h->setRange(0, std::max(m_widest + fontMetrics().averageCharWidth() - width, 0));
}

void QtResultsView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const QFontMetricsF metrics(font());
    const QPalette& colors = palette();
    const int height = LineHeight();
    const int left = kMargin - horizontalScrollBar()->value();
    const std::size_t first = FirstVisibleLine();
    const std::size_t count = LineCount();
    const std::size_t selFrom = std::min(m_anchor, m_caret);
    const std::size_t selTo = std::max(m_anchor, m_caret);
    const bool focused = hasFocus();
    // Two more rows than fit whole, to cover the lines partly visible at the bottom; the loop
    // stops at the end of the text in any case.
    const int rows = viewport()->height() / height + 2;
    int widest = m_widest;
    for (int row = 0; row < rows && first + static_cast<std::size_t>(row) < count; ++row) {
        const std::size_t index = first + static_cast<std::size_t>(row);
        const ShownLine line = Line(index);
        const int top = kMargin + row * height;
        const qreal baseline = top + metrics.ascent();
        const qreal width = Advance(metrics, line.text, line.text.size(), m_tabStop);
        widest = std::max(widest, static_cast<int>(std::ceil(width)));
        // Draws the whole line in one colour. It runs once for plain text and again, clipped to
        // the selection, for highlighted text, so the glyphs keep their places and change colour
        // exactly at the band's edge. The tab steps match Advance().
        const auto draw = [&](const QColor& color) {
            painter.setPen(color);
            qreal x = 0;
            for (const QString& piece : line.text.split(QLatin1Char('\t'))) {
                painter.drawText(QPointF(left + x, baseline), piece);
                x = (std::floor((x + metrics.horizontalAdvance(piece)) / m_tabStop) + 1) *
                    m_tabStop;
            }
        };
        draw(colors.color(QPalette::Text));
        const std::size_t start = m_model->LineStart(index);
        const std::size_t end = start + m_model->LineText(index).size();
        // For a line at offsets 10 to 15, a selection of 15 to 17 covers just the line break and
        // still gets a band one space wide, while a selection of 5 to 10 ends at the line's start
        // and gets none.
        if (selFrom < selTo && selFrom <= end && selTo > start) {
            const qreal x1 = selFrom > start ? XOfColumn(index, selFrom - start) : 0;
            // A selection that goes on past the line's end shows a space's width more.
            const qreal x2 = selTo > end ? width + metrics.horizontalAdvance(QLatin1Char(' '))
                                         : XOfColumn(index, selTo - start);
            const QRectF band(left + x1, top, x2 - x1, height);
            painter.fillRect(band, colors.brush(focused ? QPalette::Active : QPalette::Inactive,
                                                QPalette::Highlight));
            painter.save();
            painter.setClipRect(band);
            draw(colors.color(focused ? QPalette::Active : QPalette::Inactive,
                              QPalette::HighlightedText));
            painter.restore();
        }
        if (focused && m_caret >= start && m_caret <= end) {
            const qreal x = left + XOfColumn(index, m_caret - start);
            painter.setPen(colors.color(QPalette::Text));
            painter.drawLine(QPointF(x, top), QPointF(x, top + height - 1));
        }
    }
    if (focused) {
        // A frame in the selection's colour, which every style shows plainly.
        painter.setPen(QPen(colors.color(QPalette::Active, QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
    // The lines just drawn were wider than estimated, so the horizontal range grows. m_widest
    // never shrinks here, so repainting the same lines does not change the range again.
    if (widest > m_widest) {
        m_widest = widest;
        UpdateScrollBars();
    }
}

void QtResultsView::keyPressEvent(QKeyEvent* event) {
    if (m_model == nullptr) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const std::size_t line = m_model->LineOf(m_caret);
    const std::size_t lines = LineCount();
    const auto toLine = [&](long long target) {
        const std::size_t to = static_cast<std::size_t>(
            std::clamp<long long>(target, 0, static_cast<long long>(lines) - 1));
        if (m_goalX < 0) {
            m_goalX = XOfColumn(line, m_caret - m_model->LineStart(line));
        }
        MoveCaret(m_model->LineStart(to) + ColumnAt(to, m_goalX), extend, true);
    };
    const long long here = static_cast<long long>(line);
    switch (event->key()) {
        case Qt::Key_Left:
            MoveCaret(Previous(m_caret), extend);
            break;
        case Qt::Key_Right:
            MoveCaret(Next(m_caret), extend);
            break;
        case Qt::Key_Up:
            toLine(here - 1);
            break;
        case Qt::Key_Down:
            toLine(here + 1);
            break;
        case Qt::Key_PageUp:
            toLine(here - PageLines());
            break;
        case Qt::Key_PageDown:
            toLine(here + PageLines());
            break;
        case Qt::Key_Home:
            MoveCaret(control ? 0 : m_model->LineStart(line), extend);
            break;
        case Qt::Key_End:
            MoveCaret(control ? m_model->text().size()
                              : m_model->LineStart(line) + m_model->LineText(line).size(),
                      extend);
            break;
        case Qt::Key_A:
            if (control && !extend) {
                // The anchor is set by hand because MoveCaret() leaves it alone when extending.
                // The caret ends up at the end of the text, so the view scrolls there.
                m_anchor = 0;
                MoveCaret(m_model->text().size(), true);
                break;
            }
            [[fallthrough]];
        default:
            // An ignored key event goes on to the parent widget, so keys not used here keep their
            // meaning in the window around the view.
            event->ignore();
            return;
    }
    event->accept();
}

void QtResultsView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_model != nullptr) {
        setFocus(Qt::MouseFocusReason);
        // A plain click sets both ends of the selection; with Shift the old anchor stays and the
        // selection reaches to the click.
        MoveCaret(OffsetAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void QtResultsView::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && m_model != nullptr) {
        // Dragging always extends, from the anchor the press left behind.
        MoveCaret(OffsetAt(event->position().toPoint()), true);
    }
}

void QtResultsView::contextMenuEvent(QContextMenuEvent* event) {
    if (m_model == nullptr) {
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"));
    copy->setEnabled(HasSelection());
    QAction* all = menu.addAction(tr("Select &All"));
    // exec() returns null when the menu is dismissed, so then neither branch is taken.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == copy) {
        // The model copies its own selection, which MoveCaret() has kept in step through Select().
        m_model->Copy();
    } else if (chosen == all) {
        m_anchor = 0;
        MoveCaret(m_model->text().size(), true);
    }
}

void QtResultsView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret, the frame and the selection's colours depend on the focus, so gaining or losing
    // it needs a repaint.
    viewport()->update();
}

void QtResultsView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void QtResultsView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Both the page steps and the ranges are derived from the viewport's size.
    UpdateScrollBars();
}

void QtResultsView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Repaints everything instead of shifting the pixels, because the focus frame is fixed to the
    // viewport's edge and would be carried along with the text.
    viewport()->update();
}
