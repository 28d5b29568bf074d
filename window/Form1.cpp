/*
 * Builds the main window and runs its look, focus, Enter key, charts and outer size. The
 * constructor sets the window's own look, has CreateControls work through the Controls table, then
 * connects the buttons and calls FormCreate; that order matters, because the later steps use
 * pointers the table fills in. CreateControls also fills m_enterKey, which eventFilter reads to
 * decide what Enter does. Once the window is visible, show, move and resize events lead to
 * FitOuterSize, which remembers the last frame in m_fittedFrame.
 */
#include "Form1.h"

#include "charts/Charts.h"
#include "Layout.h"
#include "platform/core/Clock.h"
#include "platform/gui/Colors.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Glyphs.h"
#include "platform/gui/Locale.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace tolvane {

// RunProgram sets this after the constructor returns and clears it when the event loop ends, so it
// is still null while the controls are being created.
TForm1* Form1 = nullptr;

namespace {

// Starts from the widget's current palette, so roles not named here keep their colours. Both text
// roles are set because labels draw with WindowText and text editors with Text.
void SetColors(QWidget* widget, QRgb text, std::optional<QRgb> background = std::nullopt)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(text));
    palette.setColor(QPalette::Text, QColor::fromRgb(text));
    if (background) {
        palette.setColor(QPalette::Window, QColor::fromRgb(*background));
        // Without this a child widget leaves its background to the parent, and the Window colour
        // would not show.
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

PictureButton* MakeButton(const QString& caption, const QImage& glyph, QRect where, QWidget* parent)
{
    auto* button = new PictureButton(caption, glyph, parent);
    button->setGeometry(where);
    button->setFont(MakeFont(GothicFamily, layout::ButtonFontSize, FontWeight::Bold));
    SetColors(button, color::Black);
    return button;
}

QLabel* MakeLabel(const QString& text, QPoint where, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(MakeFont(HeavySansFamily, layout::LabelFontSize));
    SetColors(label, color::Navy);
    label->move(where);
    // The layout gives labels only a position; their size comes from text and font, so this must
    // follow setFont.
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QRect where, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(where);
    return edit;
}

PaintBox* MakePaintBox(QRect where, QWidget* parent)
{
    auto* box = new PaintBox(parent, where.size());
    box->move(where.topLeft());
    PrepareChartCanvas(box->canvas());
    return box;
}

QFrame* MakePanel(QRect where, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setGeometry(where);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    SetColors(panel, color::WindowText(), color::ScrollBar());
    return panel;
}

QPlainTextEdit* MakeMemo(QRect where, QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setGeometry(where);
    memo->setFont(MakeFont(GothicFamily, layout::MemoFontSize));
    SetColors(memo, color::Navy);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of being typed into the log, which would otherwise
    // hold the keyboard focus.
    memo->setTabChangesFocus(true);
    return memo;
}

Calendar* MakeCalendar(QRect where, QWidget* parent)
{
    auto* calendar = new Calendar(parent);
    calendar->setGeometry(where);
    return calendar;
}

QLabel* MakeHeading(const QString& text, QPoint where, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setFont(MakeFont(HeavySansFamily, layout::HeadingFontSize));
    heading->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    heading->setLineWidth(1);
    SetColors(heading, color::Navy, color::ScrollBar());
    heading->move(where);
    heading->adjustSize();
    return heading;
}

RadioGroup* MakeRadioGroup(QRect where, QWidget* parent)
{
    // The order of the captions matters: CurveBtnClick passes the group's ItemIndex() to
    // LoadMembers, and the help text numbers TV as data set 0 and fashion as 1.
    auto* group = new RadioGroup(QStringLiteral("Data"), { QStringLiteral("ＴＶ"), QStringLiteral("服装") }, 2, parent);
    group->setFont(MakeFont(PGothicFamily, layout::RadioFontSize, FontWeight::Bold));
    SetColors(group, color::Navy, color::Cream);
    group->setGeometry(where);
    return group;
}

}

TForm1::TForm1(Application& application, QWidget* parent)
    : QWidget(parent)
    , seedSource(ClockSeed)
    , m_application(application)
    , m_decimalSeparator(LocaleDecimalSeparator())
{
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(ApplicationIcon());
    setFont(MakeFont(PGothicFamily, layout::DefaultFontSize));
    SetColors(this, color::WindowText(), color::BtnFace());
    move(layout::FormPosition);
    resize(layout::FormOuterSize);

    CreateControls();

    connect(CurveBtn, &QAbstractButton::clicked, this, [this] { m_application.RunHandler([this] { CurveBtnClick(); }); });
    connect(SimBtn, &QAbstractButton::clicked, this, [this] { m_application.RunHandler([this] { SimBtnClick(); }); });
    connect(EndBtn, &QAbstractButton::clicked, this, [this] { m_application.RunHandler([this] { EndBtnClick(); }); });

    FormCreate();
}

// Every control of the window, in creation order (a later one lies above an
// earlier one): its name, how it is made and placed, its place among the tab
// stops (none: it never takes the focus) and what Enter does while it has
// the focus. Creation, object names, the tab order and the Enter rule all
// follow from this one table.
struct TForm1::Control {
    const char* name;
    std::function<QWidget*(TForm1&)> create;
    std::optional<int> tabStop;
    EnterKey enter;
};

const std::vector<TForm1::Control>& TForm1::Controls()
{
    using Enter = EnterKey;
    // Each create function stores the new widget in its TForm1 member and returns it as well, so
    // CreateControls can treat all controls alike. Tab stops serve only for sorting, so gaps in
    // the numbers, such as 2 and 7, do no harm.
    static const std::vector<Control> controls {
        { "PaintBox1", [](TForm1& f) { return f.PaintBox1 = MakePaintBox(layout::PaintBox1, &f); }, std::nullopt, Enter::Ignored },
        { "PaintBox2", [](TForm1& f) { return f.PaintBox2 = MakePaintBox(layout::PaintBox2, &f); }, std::nullopt, Enter::Ignored },
        { "Label1", [](TForm1& f) { return f.Label1 = MakeLabel(QStringLiteral("Initial %"), layout::Label1, &f); }, std::nullopt, Enter::Ignored },
        { "Label2", [](TForm1& f) { return f.Label2 = MakeLabel(QStringLiteral("Final %"), layout::Label2, &f); }, std::nullopt, Enter::Ignored },
        { "Panel1", [](TForm1& f) { return f.Panel1 = MakePanel(layout::Panel1, &f); }, std::nullopt, Enter::Ignored },
        { "CurveBtn", [](TForm1& f) { return f.CurveBtn = MakeButton(QStringLiteral("Curve"), CheckGlyph(), layout::CurveBtn, &f); }, 0, Enter::ClicksIt },
        { "EndBtn", [](TForm1& f) { return f.EndBtn = MakeButton(QStringLiteral("End"), DoorGlyph(), layout::EndBtn, &f); }, 1, Enter::ClicksIt },
        { "Edit1", [](TForm1& f) { return f.Edit1 = MakeEdit(layout::Edit1, &f); }, 3, Enter::ClicksEnd },
        { "Memo1", [](TForm1& f) { return f.Memo1 = MakeMemo(layout::Memo1, &f); }, 5, Enter::NewLine },
        { "Edit2", [](TForm1& f) { return f.Edit2 = MakeEdit(layout::Edit2, &f); }, 4, Enter::ClicksEnd },
        { "Calendar1", [](TForm1& f) { return f.Calendar1 = MakeCalendar(layout::Calendar1, &f); }, 6, Enter::ClicksEnd },
        { "StaticText1", [](TForm1& f) { return f.StaticText1 = MakeHeading(QStringLiteral("Tolvane Simulation"), layout::StaticText1, &f); }, std::nullopt, Enter::Ignored },
        { "RadioGroup1", [](TForm1& f) { return f.RadioGroup1 = MakeRadioGroup(layout::RadioGroup1, &f); }, 8, Enter::ClicksEnd },
        { "SimBtn", [](TForm1& f) { return f.SimBtn = MakeButton(QStringLiteral("Sim"), CheckGlyph(), layout::SimBtn, &f); }, 9, Enter::ClicksIt },
    };
    return controls;
}

void TForm1::CreateControls()
{
    std::vector<std::pair<int, QWidget*>> tabStops;
    for (const auto& control : Controls()) {
        QWidget* widget = control.create(*this);
        widget->setObjectName(QString::fromLatin1(control.name));
        // A radio group takes the focus on its selected item, and so does Enter.
        QList<QWidget*> focusable { widget };
        // The group itself is taken out of the focus chain and its items stand in for it, each
        // with the group's tab stop and Enter rule.
        if (auto* group = qobject_cast<RadioGroup*>(widget)) {
            group->setFocusPolicy(Qt::NoFocus);
            focusable.clear();
            for (auto* item : group->Items())
                focusable.append(item);
        }
        if (!control.tabStop) {
            widget->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        for (QWidget* target : focusable) {
            tabStops.emplace_back(*control.tabStop, target);
            // Keyed by the widget that receives the key press, since eventFilter looks up the
            // watched object; for a radio group that is the item.
            m_enterKey[target] = control.enter;
            target->installEventFilter(this);
        }
    }
    // Needed because creation order differs from tab order: Memo1 (5) is created before Edit2 (4).
    // The sort is stable so that radio items, which share stop 8, keep the order of Items().
    std::stable_sort(tabStops.begin(), tabStops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs:
    // CurveBtn to EndBtn, EndBtn to Edit1, Edit1 to Edit2 and so on.
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    EndBtn->SetDefault(true);
    CurveBtn->setFocus();
}

void TForm1::FormCreate()
{
    SetScreen();
    // CurveBtnClick enables it again, once there is a curve to run on.
    SimBtn->setEnabled(false);
}

void TForm1::SetScreen()
{
    // On the call from the constructor the window has no frame yet, so this is the plain window
    // size; later calls include the frame.
    const QSize windowSize = frameGeometry().size();
    for (auto [box, chart] : { std::pair { PaintBox1, Chart::ReactionCurve }, std::pair { PaintBox2, Chart::TimeSeries } }) {
        box->SetSize({ ChartWidth, ChartHeight });
        DrawEmptyChart(box->canvas(), chart, windowSize);
    }
}

void TForm1::EndBtnClick()
{
    AppendLog(QStringLiteral("Normal End of Job."));
    close();
}

void TForm1::AppendLog(const QString& line)
{
    Memo1->appendPlainText(line);
    // The maximum is read after the append, when it already counts the new line.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

// Returning true consumes the key press; returning false lets the watched widget handle it as
// usual. Only Return and the keypad's Enter on a widget registered in m_enterKey get special
// treatment.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);

    const auto rule = m_enterKey.find(watched);
    if (rule == m_enterKey.end())
        return QWidget::eventFilter(watched, event);
    switch (rule->second) {
    case EnterKey::NewLine:
        // The memo receives the key and breaks the line itself.
        return false;
    case EnterKey::ClicksIt:
        // For a disabled button the click is left out, but the key is still consumed.
        if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->isEnabled())
            button->click();
        return true;
    case EnterKey::ClicksEnd:
        // Enter in an edit box, the calendar or a radio item therefore logs the end of the job and
        // closes the window, through EndBtnClick.
        EndBtn->click();
        return true;
    case EnterKey::Ignored:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event)
{
    // Affects levels shown from now on; text already in Edit1 and Edit2 keeps its old separator
    // until the next run.
    if (event->type() == QEvent::LocaleChange)
        m_decimalSeparator = LocaleDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FitOuterSize();
}

// A window manager puts its frame around the window some time after it is
// shown, and tells its size then; the window shows up as moved into the
// frame. Each time the frame's size is new, the outer size is fitted again.
void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The first fit is left to showEvent, since a window not yet visible may have no frame to
    // measure.
    if (isVisible())
        FitOuterSize();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        FitOuterSize();
}

// Turns the wanted outer size into a client size by taking off the frame. With a frame adding 10
// pixels in width and 30 in height, 585 by 586 becomes a client area of 575 by 556, unless the
// controls need more.
void TForm1::FitOuterSize()
{
    const QSize frame = frameGeometry().size() - size();
    // Ends the recursion, as the resize below raises a resizeEvent that calls this again. It also
    // leaves a size chosen by the user alone, because dragging the border does not change the
    // frame.
    if (m_fittedFrame == frame)
        return;
    // Must be stored before the resize, or the nested call would not find the frame already
    // fitted.
    m_fittedFrame = frame;
    // Aim for the outer size, but never let the client area cut a control off.
    QRect content;
    // Only direct children count, because their geometry is in this window's client coordinates;
    // deeper ones are relative to their own parents.
    for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        content |= child->geometry();
    const QSize client = layout::FormOuterSize - frame;
    // QRect's right() is left + width - 1, so adding 1 just covers the content and adding 2 leaves
    // one pixel free. Memo1, 250 wide at 288, has right() 537 and so asks for a width of at least
    // 539.
    resize(std::max(client.width(), content.right() + 2), std::max(client.height(), content.bottom() + 2));
}

}
