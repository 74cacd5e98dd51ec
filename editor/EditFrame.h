// The matrix editor frame: one handle's rule matrix as 4 x 4 cells that step on a press,
// coloured by sign, and the source and target of the editor's matrix drag.
#pragma once

#include "game/Rules.h"
#include "platform/DragManager.h"
#include "platform/Input.h"
#include "platform/Panels.h"

#include <QPointer>
#include <QWidget>

#include <array>

class TEdMx : public QWidget, public TComponent {
    Q_OBJECT
public:
    // The frame's own form: 132 x 92, its panel 113 x 92 with the cells at the left.
    // tag is its place in its side group.
    TEdMx(QWidget* parent, QObject* owner, int tag);

    // Every cell's text from FMatrix, then every cell's colour by its sign.
    void ShowValues();
    void ShowColors();

    // A press on a cell steps it; a press on the panel begins a drag of the frame.
    void EdMouseDown(QObject* sender, TMouseButton button, TShiftState shift, QPoint global);
    // Accepts matrix frames; lights this frame's panel for a drag of anything else.
    bool EdDragOver(QObject* sender, QObject* source, TDragState state);
    void EdDragDrop(QObject* sender, QObject* source);
    // Asks the page that holds the target's side group to copy source into target.
    void DropMatrix(QObject* source, TEdMx* target);
    void pnlMXEndDrag(QObject* sender, QObject* target);

    // Moves every cell within the panel, leaving the panel's strip on the other side.
    void MoveCells(int dx, int dy);

    TStaticText* Cell(int row, int column) const { return FCells[row - 1][column - 1]; }

    TPanel* pnlMX = nullptr;
    std::array<TStaticText*, 16> StaticText{};  // StaticText1 .. StaticText16, tags 1 to 16
    TRuleMatrix FMatrix{};

    // The panel of the matrix whose drag is under way; shared by all matrix frames.
    static inline QPointer<TPanel> MxDragPanel;

private:
    TStaticText* FCells[4][4] = {};
};
