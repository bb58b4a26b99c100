// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both priority dialogs ("Order by Priority (by dragging)") share on
// screen: the button row (accept, display toggle, reset, help) at the top left
// and the row area `Lbl` below it, which draws each row as a number and a
// text in the colours of the drag ordering and turns the mouse into
// selections and drags. The row area scrolls; while dragging, the row under
// the mouse is scrolled into view, so a drag near an edge scrolls on.
#include "modules/common/drag_ordering.h"
#include "ui/common/ui_common.h"

#include <QDialog>
#include <string>

class QPushButton;
class QScrollArea;

namespace tessaret::ui {

// Both modules keep the priority dialog's place under this key.
inline constexpr const char* kPriorityPickBoxDlgKey = "PriorityPickBoxDlgLoc";

class TPriorityDialogBase;

class TPriorityRows : public QWidget {
    Q_OBJECT
public:
    explicit TPriorityRows(TPriorityDialogBase& dialog);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TPriorityDialogBase& dialog_;
};

class TPriorityDialogBase : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kNumberWidth = 20;

    QPushButton* OKBtn = nullptr;
    QPushButton* DsplyBtn = nullptr;
    QPushButton* ResetBtn = nullptr;
    QPushButton* HlpBtn = nullptr;
    QScrollArea* Scroller = nullptr;
    TPriorityRows* Lbl = nullptr;

    // The row area's own coordinates of a row's number label.
    QPoint RowOrigin(int row) const;
    QPoint RowCentre(int row) const { return RowOrigin(row) + QPoint(60, kRowHeight / 2); }

    virtual DragOrdering& Ordering() = 0;
    virtual std::string NumberText(int row) const = 0;
    virtual std::string RowText(int row) const = 0;
    virtual bool StruckOut(int) const { return false; }
    // The row under a point of the row area, 0 for none.
    virtual int RowAt(int x, int y) const = 0;
    virtual int RowsPerColumn() const = 0;
    virtual int ColumnWidth() const = 0;
    virtual int TextWidth() const = 0;
    virtual void RightClick(int, const QPoint&) {}
    // After a drop or another change of the rows.
    virtual void Changed() {}

protected:
    // `displayButton` false hides DsplyBtn and moves the buttons after it left.
    TPriorityDialogBase(const std::string& caption, bool displayButton, QWidget* parent);
    // The row area's size from the row count and the current layout.
    void Relayout();
    virtual void ToggleDisplay() = 0;
    virtual void Reset() = 0;
    virtual void ShowHelp() = 0;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
};

} // namespace tessaret::ui
