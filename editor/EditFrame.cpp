// The matrix editor frame.
#include "editor/EditFrame.h"

#include "editor/RulesEditorFrame.h"
#include "pieces/Colors.h"
#include "platform/QtCanvas.h"

#include <cstdint>

namespace {

constexpr TColor clCellText = 0x00400040;
// Cells sit at 2 + 22 * index within the panel, so the four columns span x 2 to 90 of the 113-wide
// panel, leaving a strip at its right.
constexpr int CellSize = 22;

}  // namespace

TEdMx::TEdMx(QWidget* parent, QObject* owner, int tag) : QWidget(parent), TComponent(this, owner, tag) {
    setGeometry(0, 0, 132, 92);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clMoneyGreen));
    setPalette(pal);
    setAutoFillBackground(true);

    pnlMX = new TPanel(this, this, {0, 0, 113, 92}, clMatrixPanel, TPanel::TBorder::RaisedBevels);
    const QFont font = DesignFont("Arial", 15, true);
    // Tags run row by row from 1 to 16. Tag 6 gives row (6 - 1) / 4 = 1 and column (6 - 1) % 4 =
    // 1, so that cell is placed at (24, 24).
    for (int t = 1; t <= 16; ++t) {
        const int row = (t - 1) / 4, column = (t - 1) % 4;
        auto* cell = new TStaticText(pnlMX, this, {2 + CellSize * column, 2 + CellSize * row, CellSize, CellSize},
                                     "0", t);
        cell->SetStyle(font, clCellText, Qt::AlignHCenter, TStaticText::TBorder::SunkenSoft);
        cell->SetColor(clCellZero);
        StaticText[t - 1] = cell;
    }

    // The grid is filled by each child's tag, not by creation order, and children whose tag is 0
    // are skipped. Cell(row, column) depends on this mapping.
    for (QObject* child : pnlMX->children())
        if (const int t = TagOf(child)) FCells[(t - 1) / 4][(t - 1) % 4] = static_cast<TStaticText*>(child);
    pnlMX->SetColor(clMatrixPanel);

    // One press handler serves the panel and all 16 cells; EdMouseDown tells them apart by the
    // sender's type.
    const auto mouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, QPoint g) { EdMouseDown(s, b, sh, g); };
    TDragHandlers target;
    // The panel and every cell are drop targets that share these handlers. The frame itself gets
    // the same DragOver plus an EndDrag that restores the panel's colour.
    target.DragOver = [this](QObject* sender, QObject* source, TDragState state) {
        return EdDragOver(sender, source, state);
    };
    target.DragDrop = [this](QObject* sender, QObject* source) { EdDragDrop(sender, source); };
    TDragManager& drag = TDragManager::Instance();
    pnlMX->OnMouseDown = mouseDown;
    drag.SetHandlers(pnlMX, target);
    for (TStaticText* cell : StaticText) {
        cell->OnMouseDown = mouseDown;
        drag.SetHandlers(cell, target);
    }
    TDragHandlers frame;
    frame.DragOver = target.DragOver;
    frame.EndDrag = [this](QObject* sender, QObject* target) { pnlMXEndDrag(sender, target); };
    drag.SetHandlers(this, frame);
    drag.SetDragCursor(this, MultiDragCursor());
}

void TEdMx::ShowValues() {
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) Cell(r, c)->SetCaption(QString::number(FMatrix(r, c)));
}

void TEdMx::ShowColors() {
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            const int v = FMatrix(r, c);
            Cell(r, c)->SetColor(v > 0 ? clCellPositive : v < 0 ? clCellNegative : clCellZero);
        }
}

// Left steps the value down by 1, right steps it up by 1, and any other button steps by 0, which
// rewrites the same value. A press on a cell at -128 with the left button gives -129, whose low
// byte reads as 127.
void TEdMx::EdMouseDown(QObject* sender, TMouseButton button, TShiftState shift, QPoint global) {
    if (auto* cell = qobject_cast<TStaticText*>(sender)) {
        if (shift & (ssShift | ssAlt | ssCtrl | ssMiddle)) return;
        const int step = button == TMouseButton::mbLeft ? -1 : button == TMouseButton::mbRight ? 1 : 0;
        // The value comes from the caption, not from FMatrix. ShowValues below keeps the two equal
        // after every step.
        const int v = cell->Caption().toInt();
        // The low eight bits, read as signed: 127 + 1 wraps to -128.
        const auto stepped = static_cast<std::int8_t>(static_cast<std::uint8_t>(v + step));
        // The tag maps back to the 1-based matrix position: tag 16 gives (4, 4).
        const int t = TagOf(cell);
        FMatrix((t - 1) / 4 + 1, (t - 1) % 4 + 1) = stepped;
        ShowValues();
        ShowColors();
        return;
    }
    // The panel is recorded in the shared MxDragPanel before the drag starts, so pnlMXEndDrag can
    // restore its colour afterwards.
    if (sender != pnlMX) return;
    pnlMX->SetColor(clMatrixPanelDrag);
    MxDragPanel = pnlMX;
    TDragManager::Instance().BeginDrag(this, global, 5);
}

bool TEdMx::EdDragOver(QObject* sender, QObject* source, TDragState state) {
    const bool accept = qobject_cast<TEdMx*>(source) != nullptr;
    // The sender is a cell or a panel; its owner is the frame under the pointer. That frame is lit
    // unless it is the drag's own source, and leaving it restores the plain colour.
    auto* owner = qobject_cast<TEdMx*>(OwnerOf(sender));
    if (owner && owner != source)
        owner->pnlMX->SetColor(state == TDragState::dsDragLeave ? clMatrixPanel : clMatrixPanelTarget);
    return accept;
}

void TEdMx::EdDragDrop(QObject* sender, QObject* source) {
    if (auto* owner = qobject_cast<TEdMx*>(OwnerOf(sender))) DropMatrix(source, owner);
}

void TEdMx::DropMatrix(QObject* source, TEdMx* target) {
    // The page is this frame's owner's owner. If either the page or the source frame is missing,
    // nothing is copied.
    auto* page = qobject_cast<TRulesEdFrame*>(OwnerOf(OwnerOf(this)));
    auto* matrix = qobject_cast<TEdMx*>(source);
    if (page && matrix) page->CopyMatrix(matrix, target);
}

void TEdMx::pnlMXEndDrag(QObject*, QObject*) {
    // MxDragPanel is a QPointer, so a panel destroyed since the drag began is skipped.
    if (MxDragPanel) MxDragPanel->SetColor(clMatrixPanel);
}

void TEdMx::MoveCells(int dx, int dy) {
    // Only the cells move, in panel coordinates; the panel and the frame keep their places.
    for (TStaticText* cell : StaticText) cell->move(cell->pos() + QPoint(dx, dy));
}
