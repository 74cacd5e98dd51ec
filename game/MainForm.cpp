// The main window: board, handles, level display, buttons, options and menu.
#include "game/MainForm.h"

#include "game/Common.h"
#include "game/Placement.h"
#include "game/RuleFiles.h"
#include "pieces/Colors.h"
#include "platform/Dialogs.h"
#include "platform/QtCanvas.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

// Set by the constructor before anything else runs. Cleared by the destructor only while it still
// names this window. Tcdm's actions test it for null before they use it.
TGWin* GWin = nullptr;

namespace {

// The design's client area. BuildDesign adds the menu bar's height to ClientHeight, so the board
// keeps its designed size below the menu.
constexpr int ClientWidth = 1004;
constexpr int ClientHeight = 795;

constexpr TColor clDecorPen = 0x001F2F47;
constexpr TColor clButtonFace = 0x00AFBDC9;
constexpr TColor clExitFace = 0x004B509C;
constexpr TColor clButtonPressed = 0x00C9E3E9;
constexpr TColor clButtonText = 0x00400040;
constexpr TColor clNewGameText = 0x00404000;
constexpr TColor clLevelCaption = 0x00B19F7E;
constexpr TColor clLevelBox = 0x00D2E4EA;

// The handle lambda in BuildDesign looks up an entry as HandleDesigns[tag - 1], so entry n must
// carry tag n + 1 and tags run 1 to 16.
struct THandleDesign {
    int Tag;
    QRect Rect;
};

// Left side top to bottom, right side top to bottom, top and bottom left to right.
constexpr THandleDesign HandleDesigns[16] = {
    {1, {36, 158, 92, 77}},   {2, {36, 291, 92, 78}},   {3, {36, 430, 92, 78}},   {4, {36, 560, 92, 78}},
    {5, {710, 150, 93, 78}},  {6, {710, 284, 93, 79}},  {7, {710, 423, 93, 78}},  {8, {710, 553, 93, 78}},
    {9, {173, 25, 91, 78}},   {10, {308, 25, 90, 78}},  {11, {443, 25, 90, 78}},  {12, {576, 25, 92, 78}},
    {13, {173, 683, 91, 77}}, {14, {308, 683, 90, 77}}, {15, {443, 683, 90, 77}}, {16, {576, 683, 92, 77}},
};

// Left edges of the four cell columns and top edges of the four rows inside Panel1. The pitch is
// about 135 and cells are 159 or 160 wide, so neighbouring cells overlap by about 25 pixels.
constexpr int CellEdges[4] = {1, 136, 270, 404};

}  // namespace

// FBoard gets this window as its host. The order matters: BindEvents reads the controls that
// BuildDesign creates, FormCreate needs the cells and handles hooked up, and show comes last.
TGWin::TGWin() : FBoard(*this) {
    GWin = this;
    BuildDesign();
    BindEvents();
    FormCreate();
    show();
}

TGWin::~TGWin() {
    if (GWin == this) GWin = nullptr;
}

void TGWin::BuildDesign() {
    setWindowTitle(QStringLiteral("Vortilane  #  Vortilane"));
    FormSurface = new TFormSurface(this);
    FormSurface->setAutoFillBackground(true);
    setCentralWidget(FormSurface);
    QWidget* w = FormSurface;

    // Every decorative shape gets the same pen colour. Only the kind, rectangle, brush and pen
    // width vary.
    auto shape = [w](TShape::Kind kind, QRect r, TColor brush, int penWidth) {
        return new TShape(w, kind, r, brush, clDecorPen, penWidth);
    };
    // Each handle's rectangle comes from its tag, and the handle is stored in FHandles[tag - 1].
    // Handle(tag) and the loops in BindEvents find it by tag, whatever member name it was given.
    auto handle = [this, w](int tag) {
        auto* s = new TShape(w, TShape::RoundRect, HandleDesigns[tag - 1].Rect, clHandleBrush, clHandlePen, 3, tag);
        FHandles[tag - 1] = s;
        return s;
    };

    // Shapes lie on the window's own surface, each over the ones created before it.
    shp10 = shape(TShape::RoundRect, {16, 38, 969, 710}, 0x00AEC8D2, 2);
    shp11 = shape(TShape::Ellipse, {933, 668, 31, 125}, clBtnFace, 2);
    shp1 = shape(TShape::RoundRect, {64, 65, 714, 659}, clBtnFace, 2);
    // Creation order is stacking order, so handles are made in turn with the shapes between them
    // rather than grouped.
    Shape5 = handle(5);
    Shape6 = handle(6);
    Shape7 = handle(7);
    Shape8 = handle(8);
    Shape9 = handle(9);
    Shape10 = handle(10);
    Shape11 = handle(11);
    Shape12 = handle(12);
    Shape13 = handle(15);  // on the bottom side the names do not follow the tags
    Shape14 = handle(16);
    Shape15 = handle(13);
    Shape16 = handle(14);
    Shape18 = shape(TShape::Ellipse, {853, 0, 88, 713}, clBtnFace, 2);
    Shape25 = handle(1);
    Shape26 = handle(2);
    Shape27 = handle(3);
    Shape28 = handle(4);
    // Each of these frames lies behind a control created later at a matching spot; for example,
    // shp3 at 824,254 sits under chkDoubleCompases at 828,259.
    shp2 = shape(TShape::RoundRect, {824, 438, 145, 29}, clScrollBar, 3);
    shp3 = shape(TShape::RoundRect, {824, 254, 145, 29}, clScrollBar, 3);
    shp4 = shape(TShape::RoundRect, {824, 596, 145, 29}, clScrollBar, 3);
    shp5 = shape(TShape::RoundRect, {819, 21, 155, 152}, clLevelBox, 3);
    shp6 = shape(TShape::RoundRect, {831, 204, 130, 39}, clScrollBar, 3);
    shp7 = shape(TShape::RoundRect, {831, 398, 130, 37}, clScrollBar, 3);
    shp8 = shape(TShape::RoundRect, {831, 483, 130, 37}, clScrollBar, 3);
    shp9 = shape(TShape::RoundRect, {903, 725, 90, 46}, clScrollBar, 3);
    shp12 = shape(TShape::RoundRect, {824, 562, 145, 29}, clScrollBar, 3);

    // Controls above every shape, each above those created before it.
    Panel1 = new TPaintPanel(w);
    Panel1->setGeometry(134, 109, 569, 567);
    // The panel's caption shows the level, and SetLevel keeps it in step with StaticText1.
    Panel1->SetCaptionStyle(DesignFont("Calibri", 583, true), clLevelCaption);
    Panel1->SetCaption("1");
    // GS gets tag 0 so that CollectCells skips it. Only cells tagged 1 to 16 land in FCells.
    GS = Panel1->AddBox({3, 3, 562, 562}, 0);
    for (int t = 1; t <= 16; ++t) {
        const int row = (t - 1) / 4, column = (t - 1) % 4;
        // Tags run row by row. For example, t = 7 gives row 1, column 2, and so the box {270, 136,
        // 160, 159}: only column 1 and row 1 are one pixel narrower.
        GSn[t - 1] = Panel1->AddBox(
            {CellEdges[column], CellEdges[row], column == 1 ? 159 : 160, row == 1 ? 159 : 160}, t);
    }

    chk1 = new TOptionBox(w, {828, 443, 136, 18}, QStringLiteral("Авторазворот"), false);
    btn1 = new TFlatButton(w, {840, 210, 113, 26}, QStringLiteral("Новая игра"), clButtonFace, clButtonPressed,
                           clNewGameText, true);
    cxButton1 = new TFlatButton(w, {840, 488, 113, 26}, QStringLiteral("Разворот"), clButtonFace, clButtonPressed,
                                clButtonText, false);
    cxButton2 = new TFlatButton(w, {840, 403, 113, 26}, QStringLiteral("Сброс"), clButtonFace, clButtonPressed,
                                clButtonText, false);
    // The empty caption is filled by BindActions from FileExit1's text.
    btnFileExit2 = new TFlatButton(w, {916, 733, 67, 30}, QString(), clExitFace, clButtonPressed, clButtonText, true);
    chkSD = new TOptionBox(w, {828, 601, 136, 18}, QStringLiteral("Взбрыки ;)"), false);
    chkDoubleCompases = new TOptionBox(w, {828, 259, 137, 19}, QStringLiteral("Два компаса"), false);
    StaticText1 = new TLevelDisplay(w, {827, 38, 137, 107});
    chkAssistBars = new TOptionBox(w, {828, 567, 136, 18}, QStringLiteral("Индикаторы"), true);
    txt1 = new TStaticLabel(w, {859, 25, 82, 32}, QStringLiteral("Уровень"), DesignFont("Comic Sans MS", 20, false),
                            0x00400080, clLevelBox);
    // txt2 has the same left and top as txt1 and half its height. Being created later, it lies on
    // top of txt1's upper half.
    txt2 = new TStaticLabel(w, {859, 25, 82, 16}, QStringLiteral("Уровень"), DesignFont("Comic Sans MS", 20, false),
                            0x00404000, clLevelBox);

    // The menu bar, in its order.
    N1 = menuBar()->addMenu(QStringLiteral("Файлы"));
    // The empty captions of Exit1, N5, Ghfdbkf1 and q1 get their text and commands only from
    // BindActions. Without that call they stay blank and do nothing.
    Exit1 = N1->addAction(QString());
    N2 = menuBar()->addMenu(QStringLiteral("Настройки"));
    N6 = N2->addAction(QStringLiteral("Игровое поле"));
    N7 = N2->addAction(QStringLiteral("Настройка редактора"));
    N4 = menuBar()->addMenu(QStringLiteral("Инструменты"));
    N5 = N4->addAction(QString());
    N3 = menuBar()->addAction(QStringLiteral("Помощь"));
    Ghfdbkf1 = menuBar()->addAction(QString());
    q1 = menuBar()->addAction(QString());

    // The client area is the design's; the menu bar comes on top of it.
    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
}

void TGWin::BindActions(Tcdm& module) {
    // The caption is copied once, when this runs, so a later change to the action's text does not
    // show on the control.
    auto bindButton = [](TFlatButton* button, QAction* action) {
        button->SetCaption(action->text());
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    };
    auto bindItem = [](QAction* item, QAction* action) {
        item->setText(action->text());
        QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    };
    // All five entry points trigger the module's actions: three lead to FileExit1 and two to
    // actShowRulesEd. N6, N7 and N3 are not bound here.
    bindButton(btnFileExit2, module.FileExit1);
    bindItem(Exit1, module.FileExit1);
    bindItem(q1, module.FileExit1);
    bindItem(N5, module.actShowRulesEd);
    bindItem(Ghfdbkf1, module.actShowRulesEd);
}

void TGWin::BindEvents() {
    // Mouse-down on the surface, on the two large frames or on any cell starts a whirl through
    // FormMouseDown, whichever button was pressed.
    auto form = [this](QObject* s, TMouseButton b, TShiftState sh, QPoint g) { FormMouseDown(s, b, sh, g); };
    FormSurface->OnMouseDown = form;
    shp10->OnMouseDown = form;
    shp1->OnMouseDown = form;
    for (TPaintBox* cell : GSn) {
        cell->OnMouseDown = form;
        // Every cell paints through GS1Paint, which finds its row and column from the cell's tag.
        cell->OnPaint = [this](TPaintBox* box) { GS1Paint(box); };
    }
    GS->OnPaint = [this](TPaintBox* box) { GSPaint(box); };

    for (TShape* h : FHandles)
        h->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, QPoint g) {
            RotControlMouseDown(s, b, sh, g);
        };
    StaticText1->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, QPoint g) {
        StaticText2MouseDown(s, b, sh, g);
    };

    connect(btn1, &QPushButton::clicked, this, [this] { NewGameButtonClick(); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    connect(cxButton1, &QPushButton::clicked, this, [this] { btnReangleClick(); });
    connect(chk1, &QCheckBox::clicked, this, [this] { chk1Click(); });
    // chkSD shares chk1's handler, which acts only when chk1 is unchecked. So clicking chkSD
    // resets the turn offset only in that case.
    connect(chkSD, &QCheckBox::clicked, this, [this] { chk1Click(); });
    connect(chkDoubleCompases, &QCheckBox::clicked, this, [this] { chkDoubleCompasesClick(); });
    connect(chkAssistBars, &QCheckBox::clicked, this, [this] { chkAssistBarsClick(); });

    // A handle drag goes on over the window and every control but GS, the exit
    // button and the two "Уровень" captions.
    TDragManager& drag = TDragManager::Instance();
    TDragHandlers over;
    // The handler returns true, so every listed target accepts the drag while it feeds the
    // cursor's x to the board.
    over.DragOver = [this](QObject* sender, QObject* source, TDragState state) {
        return RotControlDragOver_2(sender, source, state);
    };
    std::vector<QObject*> targets = {FormSurface, shp10, shp11, shp1, Shape18, shp2, shp3, shp4, shp5,
                                     shp6,        shp7,  shp8,  shp9, shp12,   Panel1, chk1, chkSD,
                                     chkDoubleCompases, chkAssistBars, btn1, cxButton1, cxButton2, StaticText1};
    for (TPaintBox* cell : GSn) targets.push_back(cell);
    for (QObject* t : targets) drag.SetHandlers(t, over);
    // Handles receive the same drag-over handler, plus the end of their own drag.
    TDragHandlers handleDrag = over;
    handleDrag.EndDrag = [this](QObject* sender, QObject* target) { RotControlEndDrag_2(sender, target); };
    for (TShape* h : FHandles) {
        drag.SetHandlers(h, handleDrag);
        drag.SetDragCursor(h, Qt::SizeHorCursor);
    }
}

void TGWin::FormCreate() {
    // Where the window system knows the frame before the first show, it counts at once;
    // elsewhere the frame comes with the first show, and the window is placed again.
    winId();
    windowHandle()->installEventFilter(this);
    PlaceOnScreen();

    // Must run before the loop below, which reads FCells.
    CollectCells();
    TCanvas* canvases[4][4];
    int widths[4][4], heights[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            canvases[r][c] = &FCells[r][c]->Canvas();
            widths[r][c] = FCells[r][c]->Width();
            heights[r][c] = FCells[r][c]->Height();
        }
    FBoard.CreateCompasses(&GS->Canvas(), canvases, widths, heights, chkDoubleCompases->isChecked());
    LoadRules();
    SetLevel(1);
    // NoDrag marks that no handle drag is in progress. RotControlMouseDown replaces it with the
    // cursor's x.
    FBoard.FDragStartX = NoDrag;
    DrawIndicators();
}

// The outer size is the client size grown by the frame. For example, a 1920x1080 screen and a
// 1020x850 outer size give Left = (900 / 4) * 3 = 675 and Top = (230 / 5) * 3 = 138.
void TGWin::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Kept so that eventFilter can tell when the window system later reports a different frame.
    FPlacedFrame = windowHandle()->frameMargins();
    FPlacedOuterSize = size().grownBy(FPlacedFrame);
    const TWindowPlace place = PlaceWindow(screen->size().width(), screen->size().height(),
                                           FPlacedOuterSize.width(), FPlacedOuterSize.height());
    move(place.Left, place.Top);
}

bool TGWin::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Placement is redone at most once, only in the normal (not maximised or minimised) state, and
    // only when the frame differs from the one last placed with.
    if (!FPlacedFromFrame && watched == windowHandle() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose) &&
        windowState() == Qt::WindowNoState && windowHandle()->frameMargins() != FPlacedFrame) {
        FPlacedFromFrame = true;
        PlaceOnScreen();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TGWin::CollectCells() {
    for (const auto& box : Panel1->Boxes()) {
        const int t = box->Tag();
        if (t == 0) continue;
        // The order of the boxes does not matter, since each cell's tag decides its slot. For
        // example, tag 12 goes to FCells[2][3].
        FCells[(t - 1) / 4][(t - 1) % 4] = box.get();
    }
}

// The panel repaints bottom up: every cell that the repaint touches paints after GS.
void TGWin::GSPaint(TPaintBox*) { FBoard.PaintBoard(true); }

void TGWin::GS1Paint(TPaintBox* sender) {
    const int t = sender->Tag();
    // Converts the tag to the board's 1-based row and column; for example, tag 16 gives
    // PaintCell(4, 4).
    FBoard.PaintCell((t - 1) / 4 + 1, (t - 1) % 4 + 1);
}

void TGWin::chkDoubleCompasesClick() { FBoard.ShowSecondLayer(chkDoubleCompases->isChecked()); }

void TGWin::LoadRules() {
    // The rule files are looked for under Rules in the working directory. A set whose file is
    // missing or too short is replaced by the fallback set after a warning.
    LoadRuleSets(".", FBoard.FRules1, FBoard.FRules2,
                 [](const std::string& text) { ShowWarning(QString::fromStdString(text)); });
}

void TGWin::SaveRules() {
    // Set 1 is saved before set 2. The first failure shows an error and stops, so set 2 is not
    // written when set 1 fails.
    SaveRuleSets(
        ".", FBoard.FRules1, FBoard.FRules2, [](const std::string& text) { ShowWarning(QString::fromStdString(text)); },
        [](const std::string& text) { ShowIoError(QString::fromStdString(text)); });
}

// The right button turns the handle in reverse. The press itself makes one turn through
// TurnHandle, before the cursor moves at all, and the drag counters start from zero.
void TGWin::RotControlMouseDown(QObject* sender, TMouseButton button, TShiftState, QPoint global) {
    auto* shape = static_cast<TShape*>(sender);
    const bool right = button == TMouseButton::mbRight;
    shape->SetPenColor(clHandlePenActive);
    shape->SetBrushColor(right ? clHandleBrushRight : clHandleBrushLeft);
    shape->repaint();
    TDragManager::Instance().BeginDrag(shape, global, 0);
    FBoard.FDragStartX = global.x();
    FBoard.DragPixels = 0;
    FBoard.DragAngle = 0;
    TurnHandle(shape->Tag(), right, false);
}

bool TGWin::RotControlDragOver_2(QObject*, QObject* source, TDragState) {
    // A source that is not a TShape, or has tag 0, is ignored, yet the drag is still accepted.
    if (auto* shape = qobject_cast<TShape*>(source); shape && shape->Tag() != 0)
        FBoard.DragOver(shape->Tag(), TDragManager::Instance().CursorPos().x());
    return true;
}

void TGWin::RotControlEndDrag_2(QObject* sender, QObject*) {
    auto* shape = static_cast<TShape*>(sender);
    shape->SetPenColor(clHandlePen);
    shape->SetBrushColor(clHandleBrush);
    shape->update();  // shows the rest colours when the window next paints
    // The board finishes the drag using the handle's tag.
    FBoard.EndDrag(shape->Tag());
}

void TGWin::chkAssistBarsClick() { RefreshBoard(); }

void TGWin::StaticText2MouseDown(QObject* sender, TMouseButton button, TShiftState shift, QPoint) {
    // The level comes from the caption's text, not from FBoard. A caption that is not a number
    // gives 0.
    const int shown = static_cast<TLevelDisplay*>(sender)->Caption().toInt();
    SetLevel(StepLevel(shown, button, shift));
}

void TGWin::SetLevel(int level) {
    // No range check is made here: the value comes from StepLevel or from the rules editor as it
    // is.
    FBoard.FLevel = level;
    const QString caption = QString::number(level);
    StaticText1->SetCaption(caption);
    Panel1->SetCaption(caption);
}

// The whirl uses fixed arguments; the sender, button and position are not used.
void TGWin::FormMouseDown(QObject*, TMouseButton, TShiftState, QPoint) { Whirl(4, 12); }

void TGWin::NewGameButtonClick() { FBoard.NewGame(); }

void TGWin::ResetButtonClick() { FBoard.Reset(); }

void TGWin::btnReangleClick() { Reangle(); }

void TGWin::chk1Click() {
    // Checking the box does nothing here. Unchecking clears TurnOffset and repaints the panel.
    if (chk1->isChecked()) return;
    TurnOffset = 0;
    RefreshPanel();
}

void TGWin::RefreshCell(int row, int column) { Cell(row, column)->Refresh(); }
void TGWin::RefreshBoard() { GS->Refresh(); }
void TGWin::RefreshPanel() { Panel1->Refresh(); }
void TGWin::RefreshWindow() { repaint(); }
void TGWin::FlushDrawing() { Panel1->ShowPending(); }
void TGWin::FlushDrawingAtPace() { Panel1->ShowPendingAtPace(); }

void TGWin::LimitDrawing(const TCellMask* turning) {
    if (!turning) {
        // A null mask lifts the limit, so the whole panel draws again.
        Panel1->LimitDrawing(std::nullopt);
        return;
    }
    // One rectangle around the turning cells, in which every cell that reaches into it is
    // drawn: where cells overlap, the later one still ends on top.
    QRect area;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            if ((*turning)[r - 1][c - 1]) area |= Cell(r, c)->Rect();
    Panel1->LimitDrawing(area);
}
void TGWin::ProcessMessages() { QCoreApplication::processEvents(); }

bool TGWin::Checked(TOption option) const {
    switch (option) {
        case TOption::DoubleCompases: return chkDoubleCompases->isChecked();
        case TOption::AssistBars: return chkAssistBars->isChecked();
        case TOption::AutoReangle: return chk1->isChecked();
        case TOption::ExtraTurns: return chkSD->isChecked();
    }
    // Reached only by a value outside the four named options.
    return false;
}

TColor TGWin::WindowColor() const { return FromQColor(FormSurface->palette().color(QPalette::Window)); }

void TGWin::SetBoardColors(TColor panel, TColor window) {
    Panel1->SetColor(panel);
    // The check on WA_SetPalette makes sure the first call always sets the palette, even when the
    // inherited colour already matches.
    if (WindowColor() == window && FormSurface->testAttribute(Qt::WA_SetPalette)) return;
    QPalette pal = FormSurface->palette();
    pal.setColor(QPalette::Window, ToQColor(window));
    FormSurface->setPalette(pal);  // the check boxes take the window's colour with it
}

TBoardGeometry TGWin::Geometry() const {
    TBoardGeometry g;
    // These are distances between cell corners, not cell sizes. With the design's edges, PX and PY
    // both come to 135, while W and H are 160.
    g.PX = Cell(1, 2)->Left() - Cell(1, 1)->Left();
    g.PY = Cell(2, 1)->Top() - Cell(1, 1)->Top();
    g.W = Cell(1, 1)->Width();
    g.H = Cell(1, 1)->Height();
    g.Width = GS->Width();
    g.Height = GS->Height();
    return g;
}
