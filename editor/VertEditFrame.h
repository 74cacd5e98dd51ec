// The side group of a column of four matrix frames: the left and right sides of the board.
#pragma once

#include "editor/SideGroup.h"

class TVertEd : public TSideGroup {
    Q_OBJECT
public:
    // The group's own form: 151 x 378, its panel 137 x 372 with a strip to the right of
    // the matrices, places 1 to 4 from top to bottom. tag is the group's number (1 left,
    // 2 right).
    TVertEd(QWidget* parent, QObject* owner, int tag);

    // The panel of the column whose drag is under way; shared by all columns.
    static inline QPointer<TPanel> VertDragPanel;

protected:
    QPointer<TPanel>& DragPanel() const override { return VertDragPanel; }
};
