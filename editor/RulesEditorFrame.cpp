// One page of the rules editor.
#include "editor/RulesEditorFrame.h"

#include "editor/MatrixCopy.h"
#include "game/Board.h"
#include "platform/QtCanvas.h"

namespace {

// The page's colours: clCentre fills the central shape and the title's background, clInnerShape
// the three inner shapes and the level label's background.
constexpr TColor clEditPanel = 0x007D86A4;
constexpr TColor clCentre = 0x00ADC4C9;
constexpr TColor clInnerShape = 0x00AFBDC9;
constexpr TColor clShapePen = 0x00400000;
constexpr TColor clPageText = 0x00400000;
constexpr TColor clWindowText = 0x00000000;
constexpr TColor clNavy = 0x00800000;

// A button of the page: it has no handler, so a press does nothing.
QPushButton* InertButton(QWidget* parent, QRect rect, const QString& caption) {
    // Every button gets the same face and colour, and its caption is fitted within the button's
    // width less 6 pixels.
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(rect);
    button->setFont(DesignFont("MS Sans Serif", 13, true));
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, ToQColor(clNavy));
    button->setPalette(pal);
    FitText(button, caption, rect.width() - 6);
    return button;
}

TStaticText* Text(QWidget* parent, QObject* owner, QRect rect, const QString& caption, int pixelSize,
                  TColor text, Qt::Alignment alignment = Qt::AlignLeft,
                  TStaticText::TBorder border = TStaticText::TBorder::None) {
    auto* t = new TStaticText(parent, owner, rect, caption);
    t->SetStyle(DesignFont("Comic Sans MS", pixelSize, true), text, alignment, border);
    return t;
}

}  // namespace

TRulesEdFrame::TRulesEdFrame(QWidget* parent, QObject* owner) : QWidget(parent), TComponent(this, owner, 0) {
    resize(695, 574);
    // The side groups must be children of this panel, because ForEachMatrix looks for them among
    // EditPanel's children only.
    EditPanel = new TPanel(this, this, {0, 4, 689, 565}, clEditPanel, TPanel::TBorder::Single);
    QWidget* e = EditPanel;

    // Shapes lie beneath every other control of the panel.
    Shape17 = new TShape(e, TShape::RoundRect, {184, 156, 321, 249}, clCentre, clShapePen, 5);
    Shape19 = new TShape(e, TShape::RoundRect, {372, 348, 117, 45}, clInnerShape, clShapePen, 3);
    Shape20 = new TShape(e, TShape::RoundRect, {372, 236, 121, 101}, clInnerShape, clShapePen, 3);
    Shape1 = new TShape(e, TShape::RoundRect, {200, 208, 165, 189}, clInnerShape, clShapePen, 3);

    Button3 = InertButton(e, {382, 357, 89, 21}, QStringLiteral("Сохранить"));
    Button4 = InertButton(e, {244, 344, 64, 21}, QStringLiteral("Откат"));
    // The label starts at 1 while FLevel is still 0, so nothing is stored or shown until SetLevel
    // or a press on the label sets a level.
    StaticText1 = Text(e, this, {382, 244, 102, 86}, "1", 57, clPageText, Qt::AlignHCenter,
                       TStaticText::TBorder::LoweredInner);
    StaticText1->SetColor(clInnerShape);

    // The side groups, each strip facing the board: the bottom row's matrices and cells
    // move down, the right column's move right.
    HorEd1 = new THorEd(e, this, 3);
    // Each tag is the group number that HandleOf reads: 3 top and 4 bottom here, then 1 left and 2
    // right below.
    HorEd1->setGeometry(156, 8, 389, 145);
    HorEd2 = new THorEd(e, this, 4);
    HorEd2->setGeometry(156, 416, 385, 145);
    for (TEdMx* m : HorEd2->Matrices()) {
        m->move(m->x(), 22);
        m->MoveCells(0, 21);
    }
    VertEd1 = new TVertEd(e, this, 1);
    VertEd1->setGeometry(12, 95, 141, 401);
    // Left frames sit at x 2 of their group and right frames at x 22 with their cells moved by
    // (21, 0); each frame keeps its y.
    for (TEdMx* m : VertEd1->Matrices()) m->move(2, m->y());
    VertEd2 = new TVertEd(e, this, 2);
    VertEd2->setGeometry(536, 95, 141, 397);
    for (TEdMx* m : VertEd2->Matrices()) {
        m->move(22, m->y());
        m->MoveCells(21, 0);
    }

    StaticText4 = Text(e, this, {212, 168, 240, 33}, QStringLiteral("Редактирование правил"), 20, clPageText);
    StaticText4->SetColor(clCentre);
    StaticText5 = Text(e, this, {396, 204, 75, 29}, QStringLiteral("Уровень"), 18, clWindowText);
    Button1 = InertButton(e, {208, 216, 144, 21}, QStringLiteral("Скопировать"));
    Button2 = InertButton(e, {208, 236, 144, 21}, QStringLiteral("Вставить"));
    StaticText2 = Text(e, this, {244, 260, 60, 23}, QStringLiteral("Отразить"), 13, clWindowText);
    Button5 = InertButton(e, {208, 281, 144, 21}, QStringLiteral("Право <-> Лево"));
    Button6 = InertButton(e, {208, 300, 144, 21}, QStringLiteral("Верх <-> Низ"));
    Button7 = InertButton(e, {208, 319, 144, 21}, QStringLiteral("Транспонировать"));
    Button8 = InertButton(e, {217, 367, 124, 21}, QStringLiteral("Отменить откат"));

    StaticText1->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, QPoint g) {
        StaticText1MouseDown(s, b, sh, g);
    };
}

// Children tagged 0 are skipped and every other tag is taken as a group number; within a group,
// each TEdMx component with a non-zero tag is the frame at that place.
void TRulesEdFrame::ForEachMatrix(const std::function<void(int handle, TEdMx& matrix)>& action) {
    // Nothing to load or keep before the first SetLevel.
    if (FLevel < 1 || FLevel > 64) return;
    for (QObject* group : EditPanel->children()) {
        const int g = TagOf(group);
        if (g == 0) continue;
        // Components, not children: a group owns its frames while their parent is its inner panel.
        // HandleOf(4, 2) gives 14 for the bottom group's second frame.
        for (QObject* component : ComponentsOf(group)) {
            const int p = TagOf(component);
            if (p == 0) continue;
            if (auto* matrix = qobject_cast<TEdMx*>(component)) action(HandleOf(g, p), *matrix);
        }
    }
}

void TRulesEdFrame::StoreLevel() {
    // Overwrites every handle found for the current level with what the frames hold now.
    ForEachMatrix([this](int handle, TEdMx& m) { FRules[FLevel][handle] = m.FMatrix; });
}

void TRulesEdFrame::ShowLevel() {
    ForEachMatrix([this](int handle, TEdMx& m) {
        m.FMatrix = FRules[FLevel][handle];
        m.ShowValues();
        m.ShowColors();
    });
}

void TRulesEdFrame::GetRules(TRuleSet& rules) {
    StoreLevel();
    rules = FRules;
}

void TRulesEdFrame::SetRules(const TRuleSet& rules) {
    // Edits on the page that were not stored are dropped: the new set replaces FRules before
    // anything is stored.
    FRules = rules;
    ShowLevel();
}

void TRulesEdFrame::SetLevel(int level) {
    // There is no StoreLevel here, and one called before SetRules would write the matrices still
    // shown into the new level.
    FLevel = level;
    StaticText1->SetCaption(QString::number(level));
}

void TRulesEdFrame::StaticText1MouseDown(QObject*, TMouseButton button, TShiftState shift, QPoint) {
    // The step starts from the label's caption, not from FLevel. For example, caption 5 with a
    // left press and Shift gives -5, which is kept at 1.
    const int level = StepLevel(StaticText1->Caption().toInt(), button, shift);
    StaticText1->SetCaption(QString::number(level));
    StoreLevel();  // still the level being left
    // FLevel changes only between the store and the show, so the level being left receives the
    // edits and the new level is loaded.
    FLevel = level;
    ShowLevel();
}

void TRulesEdFrame::CopyMatrix(TEdMx* source, TEdMx* target) {
    // Storing first makes the copy read the source as shown; without it, ShowLevel afterwards
    // would put the stored values back over cells edited on the page.
    StoreLevel();
    if (FLevel < 1 || FLevel > 64) return;
    // Groups come from the tags of the frames' owners and places from the frames' own tags. Left
    // place 1 onto bottom place 3 passes 1, 1, 4, 3 and replaces handle 15.
    CopyHandleMatrix(FRules[FLevel], FScratch, TagOf(OwnerOf(source)), TagOf(source), TagOf(OwnerOf(target)),
                     TagOf(target));
    ShowLevel();
}
