// The Curve and Sim commands of the main window.

#include "Charts.h"
#include "Form1.h"
#include "model/MemberFile.h"
#include "model/ReactionCurve.h"
#include "model/Simulation.h"
#include "platform/NumberText.h"

namespace tolvane {

namespace {

void ShowLevel(QLineEdit* edit, double level, const std::string& separator)
{
    edit->setText(QString::fromStdString(FormatPercent(level, separator)));
    // Shown at once, while the run goes on.
    edit->repaint();
}

}

void TForm1::CurveBtnClick()
{
    SetScreen();
    BuildReactionCurve(LoadMembers(RadioGroup1->ItemIndex()), ReactionCurve);
    DrawReactionCurve(PaintBox1->canvas(), ReactionCurve);
    AppendLog(QStringLiteral("Drawing Reaction Curve finished."));
    SimBtn->setEnabled(true);
}

void TForm1::SimBtnClick()
{
    double level = StartLevel(seedSource());
    ShowLevel(Edit1, level, DecimalSeparator());

    RunPlot plot(PaintBox1->canvas(), PaintBox2->canvas(), ReactionCurve);
    plot.Start(level);
    for (int step = 1; step <= StepCount; ++step) {
        const double previous = level;
        level = NextLevel(ReactionCurve, previous);
        plot.Step(step, previous, level);
        ShowLevel(Edit2, level, DecimalSeparator());
    }
    AppendLog(QStringLiteral("Simulation finished."));
}

}
