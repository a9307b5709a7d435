// SPDX-License-Identifier: MIT
// QtListWidget: the widget of a list box. The keyboard selects as the Windows list does: Home,
// End, the arrows and the page keys select the entry they reach (in an extended-selection
// list with Shift, the range from the anchor to it) also when the caret is there already, as
// it is on the first entry of a list just filled anew (where the caret stands, also when the
// list was refilled while it had the focus). Typing finds an entry by the start of its name,
// a folder's "[name]" by "name". While the list has the focus, the caret's entry has a focus
// rectangle. Entries are clipped at the edge, never elided. What the list holds is
// QtListBox's.
#pragma once

#include <QListWidget>
#include <QPersistentModelIndex>

class QtListWidget : public QListWidget {
    Q_OBJECT
  public:
    explicit QtListWidget(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  public:
    void keyboardSearch(const QString& search) override;

  private:
    // The entry that a Shift selection extends from.
    QPersistentModelIndex m_anchor;
    // The text typed so far and when its last key came.
    QString m_typed;
    qint64 m_typedAt = 0;
};
