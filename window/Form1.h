#pragma once

#include "platform/widgets/Application.h"
#include "platform/widgets/Calendar.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RadioGroup.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <string>

namespace tolvane {

// The main window: two charts, the start and final levels, the data-set
// selector, the Curve, Sim and End buttons, a calendar and the status log.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(Application& application, QWidget* parent = nullptr);

    // The controls, in creation order; a later one lies above an earlier one.
    PaintBox* PaintBox1;  // reaction curve and cobweb
    PaintBox* PaintBox2;  // time series
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Panel1;
    PictureButton* CurveBtn;
    PictureButton* EndBtn;
    QLineEdit* Edit1;       // start level of the last run
    QPlainTextEdit* Memo1;  // status log
    QLineEdit* Edit2;       // latest level of the last run
    Calendar* Calendar1;
    QLabel* StaticText1;
    RadioGroup* RadioGroup1;
    PictureButton* SimBtn;

    // Draws both charts empty.
    void SetScreen();

    void FormCreate();
    void CurveBtnClick();
    void SimBtnClick();
    void EndBtnClick();

    // Appends a whole line to the status log and scrolls to it.
    void AppendLog(const QString& line);

    // Where Sim takes its seed from; the clock unless a test sets another.
    std::function<std::uint32_t()> seedSource;

    // The locale's decimal separator as the edit boxes use it.
    const std::string& DecimalSeparator() const { return m_decimalSeparator; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What Enter does while a control has the focus.
    enum class EnterKey {
        ClicksIt,   // a button: clicks it, if enabled
        NewLine,    // the status log: starts a new line
        ClicksEnd,  // anything else that takes the focus: clicks End, the default button
        Ignored,    // a control that never has the focus
    };
    struct Control;
    static const std::vector<Control>& Controls();

    void CreateControls();
    void FitOuterSize();

    std::map<QObject*, EnterKey> m_enterKey;
    Application& m_application;
    std::string m_decimalSeparator;
    // The frame the outer size was last fitted to; none before the first show.
    std::optional<QSize> m_fittedFrame;
};

// The one main window of the program.
extern TForm1* Form1;

}
