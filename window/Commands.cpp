// The Curve and Sim commands of the main window.

#include "charts/Charts.h"
#include "Form1.h"
#include "model/MemberFile.h"
#include "model/ReactionCurve.h"
#include "platform/core/NumberText.h"

namespace tolvane {

namespace {

// Formats the level with the given separator before it goes into the box.
void ShowLevel(QLineEdit* edit, double level, const std::string& separator)
{
    edit->setText(QString::fromStdString(FormatPercent(level, separator)));
    // Shown at once, while the run goes on.
    edit->repaint();
}

}

void TForm1::CurveBtnClick()
{
    // Empties both charts first, so a cobweb and time series from an earlier run don't stay beside
    // the new curve.
    SetScreen();
    BuildReactionCurve(LoadMembers(RadioGroup1->ItemIndex()), ReactionCurve);
    DrawReactionCurve(PaintBox1->canvas(), ReactionCurve);
    AppendLog(QStringLiteral("Drawing Reaction Curve finished."));
    // Reached only once the curve is built and drawn, because a run reads ReactionCurve.
    SimBtn->setEnabled(true);
}

void TForm1::SimBtnClick()
{
    RunPlot plot(PaintBox1->canvas(), PaintBox2->canvas(), ReactionCurve);
    // Step 0 goes to Edit1, which so keeps the start level; each later step overwrites Edit2.
    plot.Run(seedSource(), [this](int step, double level) { ShowLevel(step == 0 ? Edit1 : Edit2, level, DecimalSeparator()); });
    AppendLog(QStringLiteral("Simulation finished."));
}

}
