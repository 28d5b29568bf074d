#pragma once

#include <QWidget>

#include <optional>

class QDoubleSpinBox;
class QLabel;
class QSlider;

namespace tolvane::explorer {

// A number with a slider and a box kept in step. The box holds the value
// exactly as typed, to its shown precision, and the slider follows it (never
// the other way round by rounding). On either, the arrow keys step by the
// smallest shown unit and Page Up and Page Down by a tenth of the range. A
// typed value that is out of range or no number is refused visibly: the box
// keeps the previous value and says why in its tooltip, outlined in red
// until the next good value. With a logarithmic scale the slider covers
// 1 … a million evenly.
class NumberControl : public QWidget {
    Q_OBJECT
public:
    enum class Scale { Linear,
        Logarithmic };

    NumberControl(const QString& label, double low, double high, int decimals, Scale scale, QWidget* parent = nullptr);

    double Value() const;
    void SetValue(double value);  // without signalling
    void SetRange(double low, double high);
    // The places shown and typed: 0 for a whole number, which then refuses
    // "2.5" as it refuses any other text that is no such number.
    void SetDecimals(int decimals);
    void SetLabel(const QString& label);
    // What the number means, on the slider and the box.
    void SetToolTip(const QString& text);
    double Low() const { return m_low; }
    double High() const { return m_high; }
    QString Label() const;
    QSlider* Slider() const { return m_slider; }
    QDoubleSpinBox* Box() const { return m_spin; }
    // The smallest shown unit, and the step of Page Up and Page Down.
    double Unit() const;
    double PageStep() const { return (m_high - m_low) / 10; }
    // Whether the last typed text was refused.
    bool Refused() const { return m_refused; }
    // Greys the control out with `figure` in its box in place of its value
    // (a graph file's own node count, say), or with nothing when `figure`
    // is empty; std::nullopt gives the control and its value back.
    void ShowFigure(const std::optional<QString>& figure);
    // What the box shows: the figure while there is one.
    QString ShownText() const;

signals:
    void valueChanged(double value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SliderPosition(double value) const;
    double ValueAt(int position) const;
    // Moves the value by `delta`, within the range, as a user's step.
    void StepBy(double delta);
    void ShowRefusal(const QString& text);
    void TellValue();
    void ClearRefusal();

    QLabel* m_label;
    QSlider* m_slider;
    QDoubleSpinBox* m_spin;
    double m_low;
    double m_high;
    Scale m_scale;
    bool m_updating = false;
    bool m_refused = false;
    QString m_toolTip;
};

}
