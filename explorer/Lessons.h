#pragma once

#include "explorers/ExplorerModel.h"
#include "lessons/LessonBook.h"
#include "explorers/NetworkModel.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tolvane::explorer {

// One view of a lesson as the window shows it: the book's view (its
// population, the number the strip moves, the runs drawn, the crowds, the
// network; see LessonBook.h) and its label in the interface's language.
struct LessonStep : BookStep {
    QString shownLabel;
    // The example file the view reads, if any: a path under the examples folder.
    QString ExampleFile() const { return QString::fromStdString(exampleFile); }
};

// A lesson as the window shows it, in the interface's language: made from
// the lesson book (LessonBook.h), which the web page reads too. The text
// says what the class sees, what to try and one question to ask, with every
// number in it read from the model the view was applied to, never written
// in by hand.
struct Lesson {
    QString key;
    QString title;
    // One sentence for the menu and the top of the panel.
    QString summary;
    std::vector<LessonStep> steps;
    std::function<QString(const ExplorerModel& model, int step)> text;
    // The published results it shows (tolvane-cli reproduce NAME).
    std::vector<std::string> results;
};

// The folder of the bundled examples: installed beside the program, or the
// source tree's when it runs from its build folder.
QString ExamplesFolder();
// Zachary's karate club among the examples.
QString KarateClubPath();

// The lessons in the order of the menu: the model's lessons, then the
// bundled examples.
const std::vector<Lesson>& Lessons();

// Puts a view that needs no file into `model`: its population on data set
// 0, the runs from its starts. Returns false for an example file's view,
// which the window reads on its own thread.
bool ApplyLessonStep(ExplorerModel& model, const LessonStep& step);

// TippingSpread, ShareGlobal and ManyCrowdsOf, which the lessons' texts
// use, come with the lessons themselves (LessonBook.h).

}
