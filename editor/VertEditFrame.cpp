// The side group of a column of four matrix frames.
#include "editor/VertEditFrame.h"

TVertEd::TVertEd(QWidget* parent, QObject* owner, int tag)
    : TSideGroup(parent, owner, tag, {151, 378}, {137, 372}, {{{0, 2}, {0, 94}, {0, 186}, {0, 278}}}, {113, 92}) {}
