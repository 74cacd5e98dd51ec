// What the row and the column of matrix frames share.
#include "editor/SideGroup.h"

#include "editor/RulesEditorFrame.h"
#include "pieces/Colors.h"

TSideGroup::TSideGroup(QWidget* parent, QObject* owner, int tag, QSize frame, QSize panel,
                       const std::array<QPoint, 4>& places, QSize matrix)
    : QWidget(parent), TComponent(this, owner, tag) {
    resize(frame);
    pnlBrd = new TPanel(this, this, {{0, 0}, panel}, clGroupPanel, TPanel::TBorder::RaisedBevels);
    TEdMx** members[4] = {&EdMx1, &EdMx2, &EdMx3, &EdMx4};
    for (int p = 1; p <= 4; ++p) {
        // Each frame has the panel as parent but the group as owner, with its place as tag; this
        // is how the page finds it and copies into it.
        auto* m = new TEdMx(pnlBrd, this, p);
        m->setGeometry({places[p - 1], matrix});
        m->pnlMX->resize(matrix);
        *members[p - 1] = m;
    }

    pnlBrd->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, QPoint g) {
        pnlBrdMouseDown(s, b, sh, g);
    };
    // Handlers are registered with the drag manager for each object: the panel takes drag-overs
    // and drops, and the frame only the end of its own drag.
    TDragManager& drag = TDragManager::Instance();
    TDragHandlers panelHandlers;
    panelHandlers.DragOver = [this](QObject* sender, QObject* source, TDragState state) {
        return pnlBrdDragOver(sender, source, state);
    };
    panelHandlers.DragDrop = [this](QObject* sender, QObject* source) { pnlBrdDragDrop(sender, source); };
    drag.SetHandlers(pnlBrd, panelHandlers);
    // The frame itself has no drag-over: where the panel leaves it uncovered it refuses.
    TDragHandlers frameHandlers;
    frameHandlers.EndDrag = [this](QObject* sender, QObject* target) { pnlBrdEndDrag(sender, target); };
    drag.SetHandlers(this, frameHandlers);
    drag.SetDragCursor(this, Qt::DragMoveCursor);
}

void TSideGroup::pnlBrdMouseDown(QObject* sender, TMouseButton, TShiftState, QPoint global) {
    // The shared DragPanel slot records the panel, so the end of the drag can restore its colour.
    if (sender != pnlBrd) return;
    pnlBrd->SetColor(clGroupPanelDrag);
    DragPanel() = pnlBrd;
    TDragManager::Instance().BeginDrag(this, global, 5);
}

bool TSideGroup::pnlBrdDragOver(QObject* sender, QObject* source, TDragState state) {
    // A drag of this group itself is accepted but not lit, so its panel keeps the drag colour.
    const bool accept = qobject_cast<TEdMx*>(source) || qobject_cast<TSideGroup*>(source);
    if (source != OwnerOf(sender))
        pnlBrd->SetColor(state == TDragState::dsDragLeave ? clGroupPanel : clGroupPanelTarget);
    return accept;
}

void TSideGroup::pnlBrdDragDrop(QObject*, QObject* source) {
    // Drops do nothing unless the group's owner is the rules page, and each CopyMatrix stores and
    // reshows the whole level.
    auto* page = qobject_cast<TRulesEdFrame*>(Owner());
    if (!page) return;
    if (auto* matrix = qobject_cast<TEdMx*>(source)) {
        for (TEdMx* target : Matrices()) page->CopyMatrix(matrix, target);
    } else if (auto* group = qobject_cast<TSideGroup*>(source)) {
        // A row and a column alike: place k to place k.
        for (int k = 1; k <= 4; ++k) page->CopyMatrix(group->Matrix(k), Matrix(k));
    }
}

void TSideGroup::pnlBrdEndDrag(QObject*, QObject*) {
    // The QPointer is null if that panel was destroyed, and then no colour is restored.
    if (TPanel* panel = DragPanel()) panel->SetColor(clGroupPanel);
}
