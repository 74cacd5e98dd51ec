// What the row and the column of matrix frames share: a panel that holds the four
// matrices of one side of the board and lets the whole side be dragged onto another.
#pragma once

#include "editor/EditFrame.h"
#include "platform/DragManager.h"
#include "platform/Input.h"
#include "platform/Panels.h"

#include <QPointer>
#include <QWidget>

#include <array>

class TSideGroup : public QWidget, public TComponent {
    Q_OBJECT
public:
    // The matrix frame at place 1 to 4.
    TEdMx* Matrix(int place) const { return Matrices()[place - 1]; }
    std::array<TEdMx*, 4> Matrices() const { return {EdMx1, EdMx2, EdMx3, EdMx4}; }

    // A press of any button on the panel where no matrix covers it begins a drag of
    // the group.
    void pnlBrdMouseDown(QObject* sender, TMouseButton button, TShiftState shift, QPoint global);
    // Accepts matrices, rows and columns; lights the panel for a drag of anything but
    // this group.
    bool pnlBrdDragOver(QObject* sender, QObject* source, TDragState state);
    // A matrix goes into all four places, a group place by place, each copy through
    // the page's CopyMatrix.
    void pnlBrdDragDrop(QObject* sender, QObject* source);
    void pnlBrdEndDrag(QObject* sender, QObject* target);

    TPanel* pnlBrd = nullptr;
    TEdMx *EdMx1 = nullptr, *EdMx2 = nullptr, *EdMx3 = nullptr, *EdMx4 = nullptr;

protected:
    // The frame of the given size with its panel at (0, 0) and a matrix frame of the
    // given size at each place; tag is the group's number.
    TSideGroup(QWidget* parent, QObject* owner, int tag, QSize frame, QSize panel,
               const std::array<QPoint, 4>& places, QSize matrix);

    // The panel of the group of this class whose drag is under way.
    virtual QPointer<TPanel>& DragPanel() const = 0;
};
