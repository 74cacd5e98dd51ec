// The side group of a column of four matrix frames.
#include "editor/VertEditFrame.h"

#include "pieces/Colors.h"

TVertEd::TVertEd(QWidget* parent, QObject* owner, int tag) : QWidget(parent), TComponent(this, owner, tag) {
    setGeometry(0, 0, 151, 378);
    pnlBrd = new TPanel(this, this, {0, 0, 137, 372}, clGroupPanel, TPanel::TBorder::RaisedBevels);
    TEdMx** places[4] = {&EdMx1, &EdMx2, &EdMx3, &EdMx4};
    const int tops[4] = {2, 94, 186, 278};
    for (int p = 1; p <= 4; ++p) {
        auto* m = new TEdMx(pnlBrd, this, p);
        m->setGeometry(0, tops[p - 1], 113, 92);
        m->pnlMX->resize(m->size());
        *places[p - 1] = m;
    }
}
