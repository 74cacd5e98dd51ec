// The side group of a row of four matrix frames.
#include "editor/HorEditFrame.h"

#include "pieces/Colors.h"

THorEd::THorEd(QWidget* parent, QObject* owner, int tag) : QWidget(parent), TComponent(this, owner, tag) {
    setGeometry(0, 0, 378, 138);
    pnlBrd = new TPanel(this, this, {0, 0, 375, 137}, clGroupPanel, TPanel::TBorder::RaisedBevels);
    TEdMx** places[4] = {&EdMx1, &EdMx2, &EdMx3, &EdMx4};
    const int lefts[4] = {2, 95, 188, 281};
    for (int p = 1; p <= 4; ++p) {
        auto* m = new TEdMx(pnlBrd, this, p);
        m->setGeometry(lefts[p - 1], 2, 92, 113);
        m->pnlMX->resize(m->size());
        *places[p - 1] = m;
    }
}
