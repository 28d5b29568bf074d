#include "NumberControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QLabel>
#include <QSlider>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <cmath>

namespace tolvane::explorer {

namespace {

// On a linear scale one slider position is thus a thousandth of the range, whatever the decimals.
constexpr int SliderSteps = 1000;

// A box that lets any text be typed, so that a value out of range or no
// number at all can be refused where the user sees it, when it is entered,
// rather than by keys that silently do nothing.
class TypedBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    // Intermediate text may stay in the box but is still not acceptable input, which is what
    // eventFilter tests.
    QValidator::State validate(QString& text, int& position) const override
    {
        const QValidator::State state = QDoubleSpinBox::validate(text, position);
        return state == QValidator::Invalid ? QValidator::Intermediate : state;
    }

    QString textFromValue(double value) const override { return figure ? *figure : QDoubleSpinBox::textFromValue(value); }

    // Shown in place of the value while the control rests.
    std::optional<QString> figure;
};

// The slider as a screen reader reads it: the control's value (100
// members), not the slider's position on its 0 … 1000 track.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(QSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this) : QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Control()->ShownText();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return Control()->Value(); }
    void setCurrentValue(const QVariant& value) override
    {
        NumberControl* control = Control();
        const double before = control->Value();
        control->SetValue(value.toDouble());
        if (control->Value() != before)
            emit control->valueChanged(control->Value());
    }
    QVariant maximumValue() const override { return Control()->High(); }
    QVariant minimumValue() const override { return Control()->Low(); }
    QVariant minimumStepSize() const override { return Control()->Unit(); }

private:
    NumberControl* Control() const { return static_cast<NumberControl*>(widget()->parentWidget()); }
};

QAccessibleInterface* SliderAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QSlider") && object && object->isWidgetType() && qobject_cast<NumberControl*>(object->parent()))
        return new SliderAccessible(static_cast<QSlider*>(object));
    return nullptr;
}

}

NumberControl::NumberControl(const QString& label, double low, double high, int decimals, Scale scale, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_spin(new TypedBox(this))
    , m_low(low)
    , m_high(high)
    , m_scale(scale)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(SliderAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setMinimumWidth(70);
    m_label->setBuddy(m_slider);
    m_slider->setRange(0, SliderSteps);
    m_slider->setAccessibleName(Label());
    m_slider->installEventFilter(this);
    m_spin->setDecimals(decimals);
    m_spin->setRange(low, high);
    m_spin->setSingleStep(Unit());
    // A value counts when it is entered (Enter, Tab or a click elsewhere), not
    // at each key, so that "12.21" is not taken as 1, then 12 …
    m_spin->setKeyboardTracking(false);
    m_spin->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    m_spin->installEventFilter(this);
    m_spin->setAccessibleName(Label());
    m_spin->setMinimumWidth(90);
    m_slider->setMinimumWidth(50);
    layout->addWidget(m_label);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_spin);

    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (m_updating)
            return;
        const double value = ValueAt(position);
        QSignalBlocker block(m_spin);
        m_spin->setValue(value);
        TellValue();
        emit valueChanged(m_spin->value());
    });
    connect(m_spin, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        ClearRefusal();
        m_updating = true;
        m_slider->setValue(SliderPosition(value));
        m_updating = false;
        TellValue();
        emit valueChanged(value);
    });
}

double NumberControl::Unit() const
{
    return std::pow(10.0, -m_spin->decimals());
}

// Setting the box without a blocker lets its handler move the slider and emit valueChanged. A step
// of 10 from 98 on 0 … 100 stops at 100.
void NumberControl::StepBy(double delta)
{
    const double unit = Unit();
    // On the grid of shown units, so that steps never leave a rounding behind.
    const double stepped = std::round((m_spin->value() + delta) / unit) * unit;
    m_spin->setValue(std::clamp(stepped, m_low, m_high));
}

bool NumberControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool up = key == Qt::Key_Up || key == Qt::Key_Right;
        const bool down = key == Qt::Key_Down || key == Qt::Key_Left;
        // The box's own Left and Right move its text cursor.
        const bool arrow = watched == m_slider ? up || down : key == Qt::Key_Up || key == Qt::Key_Down;
        // A number holds no blanks: Space in the box would only erase it.
        if (watched == m_spin && key == Qt::Key_Space)
            return true;
        if (arrow || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            const double unit = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? std::max(PageStep(), Unit()) : Unit();
            StepBy(up || key == Qt::Key_PageUp ? unit : -unit);
            return true;
        }
        // A good value clears a refusal even when it is the value already
        // held (and so changes nothing).
        if (watched == m_spin && (key == Qt::Key_Return || key == Qt::Key_Enter))
            m_spin->hasAcceptableInput() ? ClearRefusal() : ShowRefusal(m_spin->text());
    } else if (event->type() == QEvent::FocusOut && watched == m_spin) {
        m_spin->hasAcceptableInput() ? ClearRefusal() : ShowRefusal(m_spin->text());
    }
    return QWidget::eventFilter(watched, event);
}

void NumberControl::ShowRefusal(const QString& text)
{
    // Saved at the first refusal only, since a second one would store the first one's message as
    // the normal tooltip.
    if (!m_refused)
        m_toolTip = m_spin->toolTip();
    m_refused = true;
    const QLocale locale;
    m_spin->setToolTip(QCoreApplication::translate("NumberControl", "\"%1\" is not a number from %2 to %3; the value stays %4.")
                           .arg(text.trimmed(), locale.toString(m_low, 'f', m_spin->decimals()), locale.toString(m_high, 'f', m_spin->decimals()),
                               locale.toString(m_spin->value(), 'f', m_spin->decimals())));
    m_spin->setStyleSheet(QStringLiteral("QDoubleSpinBox { border: 2px solid #c81e1e; }"));
}

void NumberControl::ClearRefusal()
{
    // Without this, a call with nothing refused would overwrite the tooltip with an old saved one.
    if (!m_refused)
        return;
    m_refused = false;
    m_spin->setToolTip(m_toolTip);
    m_spin->setStyleSheet(QString());
}

// Inverse of ValueAt, up to rounding. On a logarithmic 1 … 1000000, the value 1000 lies halfway
// and gives 500. That scale needs a low above zero and a high above it; a linear range of no width
// gives 0.
int NumberControl::SliderPosition(double value) const
{
    double share = 0;
    if (m_scale == Scale::Logarithmic)
        share = (std::log(std::max(value, m_low)) - std::log(m_low)) / (std::log(m_high) - std::log(m_low));
    else if (m_high > m_low)
        share = (value - m_low) / (m_high - m_low);
    return static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * SliderSteps));
}

double NumberControl::ValueAt(int position) const
{
    const double share = static_cast<double>(position) / SliderSteps;
    // Logarithmic values are rounded to whole numbers: on 1 … 1000000, position 501 gives 1014.
    if (m_scale == Scale::Logarithmic)
        return std::round(std::exp(std::log(m_low) + share * (std::log(m_high) - std::log(m_low))));
    return m_low + share * (m_high - m_low);
}

double NumberControl::Value() const
{
    return m_spin->value();
}

void NumberControl::SetValue(double value)
{
    QSignalBlocker blockSpin(m_spin);
    m_spin->setValue(value);
    m_updating = true;
    m_slider->setValue(SliderPosition(m_spin->value()));
    m_updating = false;
    TellValue();
}

void NumberControl::TellValue()
{
    // The slider said its position when it moved; a screen reader hears the
    // value after it.
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(m_slider, m_spin->value());
    QAccessible::updateAccessibility(&event);
}

// The new bounds are stored first because SliderPosition reads them. The slider moves even if the
// value stays: 50 is at 500 on 0 … 100 and at 250 on 0 … 200. A value clamped by the new range is
// not signalled, so callers must read Value.
void NumberControl::SetRange(double low, double high)
{
    m_low = low;
    m_high = high;
    QSignalBlocker blockSpin(m_spin);
    m_spin->setRange(low, high);
    SetValue(m_spin->value());
}

void NumberControl::SetDecimals(int decimals)
{
    if (m_spin->decimals() == decimals)
        return;
    // SetValue blocks signals again inside this; each blocker restores the state it found, so they
    // nest. Fewer decimals may round the value without a signal, 2.7 becoming 3 at none.
    QSignalBlocker blockSpin(m_spin);
    m_spin->setDecimals(decimals);
    m_spin->setSingleStep(Unit());
    SetValue(m_spin->value());
}

void NumberControl::SetLabel(const QString& label)
{
    // Comes first, as Label reads the text back from the widget.
    m_label->setText(label);
    m_slider->setAccessibleName(Label());
    m_spin->setAccessibleName(Label());
}

void NumberControl::SetToolTip(const QString& text)
{
    m_slider->setToolTip(text);
    // While a refusal shows, the box keeps its message and the new text waits for ClearRefusal.
    if (m_refused)
        m_toolTip = text;
    else
        m_spin->setToolTip(text);
}

void NumberControl::ShowFigure(const std::optional<QString>& figure)
{
    auto* box = static_cast<TypedBox*>(m_spin);
    if (box->figure == figure && isEnabled() == !figure)
        return;
    box->figure = figure;
    // Setting the prefix again has the box write its text anew.
    box->setPrefix(box->prefix());
    setEnabled(!figure);
}

QString NumberControl::ShownText() const
{
    return m_spin->text();
}

QString NumberControl::Label() const
{
    // Without the mnemonic's marker: "Members (&M)"'s translation
    // "人数(&M)" is "人数", as "&Members" is "Members".
    QString text = m_label->text();
    text.remove(QRegularExpression(QStringLiteral("\\s*\\(&[^)]\\)")));
    return text.remove(u'&');
}

}
