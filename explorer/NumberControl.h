#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QSlider;

namespace tolvane::explorer {

// A number with a slider and a spin box kept in step. The slider moves with
// the arrow keys; with a logarithmic scale it covers 1 … a million evenly.
class NumberControl : public QWidget {
    Q_OBJECT
public:
    enum class Scale { Linear, Logarithmic };

    NumberControl(const QString& label, double low, double high, int decimals, Scale scale, QWidget* parent = nullptr);

    double Value() const;
    void SetValue(double value);  // without signalling
    void SetRange(double low, double high);
    void SetLabel(const QString& label);
    double Low() const { return m_low; }
    double High() const { return m_high; }
    QString Label() const;
    QSlider* Slider() const { return m_slider; }

signals:
    void valueChanged(double value);

private:
    int SliderPosition(double value) const;
    double ValueAt(int position) const;

    QLabel* m_label;
    QSlider* m_slider;
    QDoubleSpinBox* m_spin;
    double m_low;
    double m_high;
    Scale m_scale;
    bool m_updating = false;
};

}
