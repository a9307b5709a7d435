// SPDX-License-Identifier: MIT
#include "QtListBox.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "backends/qt/QtText.h"
#include "engine/DriveMap.h"
#include "platform/controls/DirectoryListing.h"

// Keeps a MemoryListBox and a QListWidget in step, so that row n of one is row n of the other.
// Additions, deletions and resets go to the model first and are then repeated on the widget at the
// index the model used; counts, texts and searches are answered by the model alone. The selection
// is read from and set on the widget, and which selection calls work depends on the style given
// here: the single-selection and the multiple-selection calls answer kError in the wrong kind of
// list.
QtListBox::QtListBox(QListWidget* widget, MemoryListBox::Style style)
    : m_widget(widget), m_style(style), m_model(style) {
    m_widget->setSelectionMode(style.extendedSelection ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
    m_widget->setSortingEnabled(false);  // the model keeps the order
    // Each entry keeps its own width, so that the list scrolls over its widest entry
    // whichever entry came last; the text is clipped at the edge, not elided.
    m_widget->setUniformItemSizes(false);
    m_widget->setTextElideMode(Qt::ElideNone);
}

void QtListBox::ResetContent() {
    m_model.ResetContent();
    m_widget->clear();
    // A list filled anew starts at its top-left corner.
    m_widget->horizontalScrollBar()->setValue(0);
    m_widget->verticalScrollBar()->setValue(0);
}

int QtListBox::AddString(std::string_view text) {
    const int at = m_model.AddString(text);
    m_widget->insertItem(at, ToQt(text));
    // Until an extent is set, entries keep the widget's own size hint.
    if (m_extent > 0) {
        ApplyExtent(m_widget->item(at));
    }
    return at;
}

void QtListBox::ApplyExtent(QListWidgetItem* item) const {
    const QFontMetrics metrics(m_widget->font());
    const QString text = item->text();
    // The character count times the widest glyph is an upper bound on the width. With an extent of
    // 200 and a widest glyph of 20, ten characters are not measured but eleven are; if those
    // measure 150 with an average of 8, then 166 is under 200 and the extent stands.
    int width = m_extent;
    // Only a name that might be wider than the extent is measured.
    if (text.size() * metrics.maxWidth() > m_extent) {
        width = std::max(width, metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth());
    }
    item->setSizeHint(QSize(width, metrics.height() + 2));
}

int QtListBox::DeleteString(int index) {
    const int left = m_model.DeleteString(index);
    if (left != kError) {
        // takeItem hands the item over to the caller, so it is deleted here. An index the model
        // refuses leaves the widget untouched.
        delete m_widget->takeItem(index);
    }
    return left;
}

int QtListBox::GetCurSel() const {
    if (m_style.extendedSelection) {
        // This is the caret's row, whether or not that entry is selected, and -1 when there is no
        // caret.
        return m_widget->currentRow();
    }
    // The current row can outlast a cleared selection, so the selected items are asked instead.
    const QList<QListWidgetItem*> selected = m_widget->selectedItems();
    return selected.isEmpty() ? kError : m_widget->row(selected.front());
}

int QtListBox::SetCurSel(int index) {
    if (m_style.extendedSelection) {
        return kError;
    }
    if (index < 0 || index >= GetCount()) {
        // An index out of range, such as -1, is the way to deselect; the result is kError even
        // though the selection was cleared.
        m_widget->clearSelection();
        return kError;
    }
    m_widget->setCurrentRow(index);
    return index;
}

int QtListBox::GetSelCount() const {
    if (!m_style.extendedSelection) {
        return kError;
    }
    return static_cast<int>(m_widget->selectedItems().size());
}

int QtListBox::GetSelItems(int max, int* indexes) const {
    if (!m_style.extendedSelection) {
        return kError;
    }
    std::vector<int> rows;
    for (const QModelIndex& i : m_widget->selectionModel()->selectedIndexes()) {
        rows.push_back(i.row());
    }
    // The selection model promises no order. Selected rows 7, 2 and 5 with a max of 2 give 2 and
    // 5.
    std::sort(rows.begin(), rows.end());
    const int n = std::min(max, static_cast<int>(rows.size()));
    std::copy_n(rows.begin(), n, indexes);
    return n;
}

int QtListBox::SetSel(int index, bool select) {
    if (!m_style.extendedSelection) {
        return kError;
    }
    // Index -1 stands for the whole list.
    if (index == -1) {
        if (select) {
            m_widget->selectAll();
        } else {
            m_widget->clearSelection();
        }
        return 0;
    }
    QListWidgetItem* item = m_widget->item(index);
    if (item == nullptr) {
        return kError;
    }
    item->setSelected(select);
    return 0;
}

void QtListBox::SetRedraw(bool redraw) {
    m_model.SetRedraw(redraw);
    m_widget->setUpdatesEnabled(redraw);
}

void QtListBox::SetHorizontalExtent(int pixels) {
    m_model.SetHorizontalExtent(pixels);
    // The list scrolls sideways over at least this width: every entry is made that wide.
    m_extent = pixels;
    m_widget->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < m_widget->count(); ++i) {
        ApplyExtent(m_widget->item(i));
    }
}

int QtListBox::Dir(unsigned attributes, const char* text) {
    const int last = ListBoxBackend::Dir(attributes, text);
    if ((attributes & DDL_DIRECTORY) == 0) {
        return last;
    }
    const std::string_view pattern = text;
    // The folder is the pattern up to its last backslash: c:\src\ for c:\src\*.
    const std::size_t end = pattern.rfind('\\');
    // Without a backslash the folder is empty. When the drive map has no Linux path for the
    // folder, the tooltip stays at one line.
    const std::string_view folder = pattern.substr(0, end == std::string_view::npos ? 0 : end + 1);
    QString tip = ToQt(folder);
    if (const std::optional<std::string> linuxPath = DriveMap::Process().ToLinuxPath(folder)) {
        tip += QLatin1Char('\n') + QString::fromStdString(*linuxPath);
    }
    m_widget->setToolTip(tip);
    return last;
}
