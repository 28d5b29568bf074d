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

#include <optional>

namespace tolvane {

TForm1* Form1 = nullptr;

namespace {

void SetColors(QWidget* widget, QRgb text, std::optional<QRgb> background = std::nullopt)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(text));
    palette.setColor(QPalette::Text, QColor::fromRgb(text));
    if (background) {
        palette.setColor(QPalette::Window, QColor::fromRgb(*background));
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
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QRect where, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(where);
    return edit;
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
    SetTabOrder();

    connect(CurveBtn, &QAbstractButton::clicked, this, [this] { m_application.RunHandler([this] { CurveBtnClick(); }); });
    connect(SimBtn, &QAbstractButton::clicked, this, [this] { m_application.RunHandler([this] { SimBtnClick(); }); });
    connect(EndBtn, &QAbstractButton::clicked, this, [this] { m_application.RunHandler([this] { EndBtnClick(); }); });

    FormCreate();
}

void TForm1::CreateControls()
{
    PaintBox1 = new PaintBox(this, layout::PaintBox1.size());
    PaintBox1->move(layout::PaintBox1.topLeft());
    PaintBox2 = new PaintBox(this, layout::PaintBox2.size());
    PaintBox2->move(layout::PaintBox2.topLeft());
    for (auto* box : { PaintBox1, PaintBox2 })
        PrepareChartCanvas(box->canvas());

    Label1 = MakeLabel(QStringLiteral("Initial %"), layout::Label1, this);
    Label2 = MakeLabel(QStringLiteral("Final %"), layout::Label2, this);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(layout::Panel1);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    SetColors(Panel1, color::WindowText(), color::ScrollBar());

    const QImage checkMark = CheckGlyph();
    CurveBtn = MakeButton(QStringLiteral("Curve"), checkMark, layout::CurveBtn, this);
    EndBtn = MakeButton(QStringLiteral("End"), DoorGlyph(), layout::EndBtn, this);
    EndBtn->SetDefault(true);

    Edit1 = MakeEdit(layout::Edit1, this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(layout::Memo1);
    Memo1->setFont(MakeFont(GothicFamily, layout::MemoFontSize));
    SetColors(Memo1, color::Navy);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);

    Edit2 = MakeEdit(layout::Edit2, this);

    Calendar1 = new Calendar(this);
    Calendar1->setGeometry(layout::Calendar1);

    StaticText1 = new QLabel(QStringLiteral("Tolvane Simulation"), this);
    StaticText1->setFont(MakeFont(HeavySansFamily, layout::HeadingFontSize));
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticText1->setLineWidth(1);
    SetColors(StaticText1, color::Navy, color::ScrollBar());
    StaticText1->move(layout::StaticText1);
    StaticText1->adjustSize();

    RadioGroup1 = new RadioGroup(QStringLiteral("Data"), { QStringLiteral("ＴＶ"), QStringLiteral("服装") }, 2, this);
    RadioGroup1->setFont(MakeFont(PGothicFamily, layout::RadioFontSize, FontWeight::Bold));
    SetColors(RadioGroup1, color::Navy, color::Cream);
    RadioGroup1->setGeometry(layout::RadioGroup1);

    SimBtn = MakeButton(QStringLiteral("Sim"), checkMark, layout::SimBtn, this);

    const std::pair<QWidget*, const char*> names[] = {
        { PaintBox1, "PaintBox1" }, { PaintBox2, "PaintBox2" }, { Label1, "Label1" }, { Label2, "Label2" },
        { Panel1, "Panel1" }, { CurveBtn, "CurveBtn" }, { EndBtn, "EndBtn" }, { Edit1, "Edit1" }, { Memo1, "Memo1" },
        { Edit2, "Edit2" }, { Calendar1, "Calendar1" }, { StaticText1, "StaticText1" }, { RadioGroup1, "RadioGroup1" },
        { SimBtn, "SimBtn" },
    };
    for (auto [control, name] : names)
        control->setObjectName(QString::fromLatin1(name));

    // Enter is handled by the window for every control that can have the focus.
    for (QWidget* control : std::initializer_list<QWidget*> { CurveBtn, EndBtn, SimBtn, Edit1, Edit2, Memo1, Calendar1 })
        control->installEventFilter(this);
    for (auto* item : RadioGroup1->Items())
        item->installEventFilter(this);
}

void TForm1::SetTabOrder()
{
    QList<QWidget*> order { CurveBtn, EndBtn, Edit1, Edit2, Memo1, Calendar1 };
    for (auto* item : RadioGroup1->Items())
        order.append(item);
    order.append(SimBtn);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QWidget* passive : std::initializer_list<QWidget*> { Panel1, StaticText1, Label1, Label2, PaintBox1, PaintBox2, RadioGroup1 })
        passive->setFocusPolicy(Qt::NoFocus);
    CurveBtn->setFocus();
}

void TForm1::FormCreate()
{
    SetScreen();
    SimBtn->setEnabled(false);
}

void TForm1::SetScreen()
{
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
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);

    // Enter clicks the focused button, starts a new line in the log and
    // clicks End, the default button, from anywhere else.
    if (watched == Memo1)
        return false;
    if (auto* button = qobject_cast<PictureButton*>(watched)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    EndBtn->click();
    return true;
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        m_decimalSeparator = LocaleDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        FitOuterSize();
    }
}

void TForm1::FitOuterSize()
{
    // The window manager's frame is known only once the window is shown.
    // Aim for the outer size, but never let the client area cut a control off.
    QRect content;
    for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        content |= child->geometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize client = layout::FormOuterSize - frame;
    resize(std::max(client.width(), content.right() + 2), std::max(client.height(), content.bottom() + 2));
}

}
