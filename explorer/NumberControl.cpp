#include "NumberControl.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSignalBlocker>

#include <cmath>

namespace tolvane::explorer {

namespace {

constexpr int SliderSteps = 1000;

}

NumberControl::NumberControl(const QString& label, double low, double high, int decimals, Scale scale, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_spin(new QDoubleSpinBox(this))
    , m_low(low)
    , m_high(high)
    , m_scale(scale)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setMinimumWidth(90);
    m_label->setBuddy(m_slider);
    m_slider->setRange(0, SliderSteps);
    m_slider->setSingleStep(scale == Scale::Logarithmic ? 10 : 5);
    m_slider->setPageStep(50);
    m_slider->setAccessibleName(Label());
    m_spin->setDecimals(decimals);
    m_spin->setRange(low, high);
    m_spin->setSingleStep(decimals == 0 ? 1 : 0.5);
    m_spin->setAccessibleName(Label());
    m_spin->setMinimumWidth(95);
    layout->addWidget(m_label);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_spin);

    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (m_updating)
            return;
        const double value = ValueAt(position);
        QSignalBlocker block(m_spin);
        m_spin->setValue(value);
        emit valueChanged(m_spin->value());
    });
    connect(m_spin, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        m_updating = true;
        m_slider->setValue(SliderPosition(value));
        m_updating = false;
        emit valueChanged(value);
    });
}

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
}

void NumberControl::SetRange(double low, double high)
{
    m_low = low;
    m_high = high;
    QSignalBlocker blockSpin(m_spin);
    m_spin->setRange(low, high);
    SetValue(m_spin->value());
}

void NumberControl::SetLabel(const QString& label)
{
    m_label->setText(label);
    m_slider->setAccessibleName(Label());
    m_spin->setAccessibleName(Label());
}

QString NumberControl::Label() const
{
    // Without the mnemonic's marker.
    QString text = m_label->text();
    return text.remove(u'&');
}

}
