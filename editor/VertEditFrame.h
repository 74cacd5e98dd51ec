// The side group of a column of four matrix frames: the left and right sides of the board.
#pragma once

#include "editor/EditFrame.h"
#include "platform/Panels.h"

#include <QWidget>

#include <array>

class TVertEd : public QWidget, public TComponent {
    Q_OBJECT
public:
    // The group's own form: 151 x 378, its panel 137 x 372 with a strip to the right of
    // the matrices. tag is the group's number (1 left, 2 right).
    TVertEd(QWidget* parent, QObject* owner, int tag);

    // The matrix frame at place 1 to 4, from top to bottom.
    TEdMx* Matrix(int place) const { return Matrices()[place - 1]; }
    std::array<TEdMx*, 4> Matrices() const { return {EdMx1, EdMx2, EdMx3, EdMx4}; }

    TEdMx *EdMx1 = nullptr, *EdMx2 = nullptr, *EdMx3 = nullptr, *EdMx4 = nullptr;
    TPanel* pnlBrd = nullptr;
};
