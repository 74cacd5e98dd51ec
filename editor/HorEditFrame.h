// The side group of a row of four matrix frames: the top and bottom sides of the board.
#pragma once

#include "editor/EditFrame.h"
#include "platform/Panels.h"

#include <QWidget>

#include <array>

class THorEd : public QWidget, public TComponent {
    Q_OBJECT
public:
    // The group's own form: 378 x 138, its panel 375 x 137 with a strip below the
    // matrices. tag is the group's number (3 top, 4 bottom).
    THorEd(QWidget* parent, QObject* owner, int tag);

    // The matrix frame at place 1 to 4, from left to right.
    TEdMx* Matrix(int place) const { return Matrices()[place - 1]; }
    std::array<TEdMx*, 4> Matrices() const { return {EdMx1, EdMx2, EdMx3, EdMx4}; }

    TPanel* pnlBrd = nullptr;
    TEdMx *EdMx1 = nullptr, *EdMx2 = nullptr, *EdMx3 = nullptr, *EdMx4 = nullptr;
};
