// The side group of a row of four matrix frames.
#include "editor/HorEditFrame.h"

THorEd::THorEd(QWidget* parent, QObject* owner, int tag)
    : TSideGroup(parent, owner, tag, {378, 138}, {375, 137}, {{{2, 2}, {95, 2}, {188, 2}, {281, 2}}}, {92, 113}) {}
