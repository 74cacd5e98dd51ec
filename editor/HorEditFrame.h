// The side group of a row of four matrix frames: the top and bottom sides of the board.
#pragma once

#include "editor/SideGroup.h"

class THorEd : public TSideGroup {
    Q_OBJECT
public:
    // The group's own form: 378 x 138, its panel 375 x 137 with a strip below the
    // matrices, places 1 to 4 from left to right. tag is the group's number (3 top,
    // 4 bottom).
    THorEd(QWidget* parent, QObject* owner, int tag);

    // The panel of the row whose drag is under way; shared by all rows.
    static inline QPointer<TPanel> HorDragPanel;

protected:
    QPointer<TPanel>& DragPanel() const override { return HorDragPanel; }
};
