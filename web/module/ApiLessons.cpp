// The page's requests of the lessons: the book, and a view's text.

#include "ApiShared.h"

#include "results/PublishedResults.h"

using namespace tolvane::web;

extern "C" {

// Describes each lesson's views as data the page can rebuild, without their texts, which
// tolvane_lesson_text makes for one view at a time. A null club text counts as empty, and Club
// then gives the book no graph. Any nonzero japanese selects the Japanese wording.
char* tolvane_lessons(int japanese, const char* clubText)
{
    return Answer([&] {
        Json lessons = Json::array();
        // Book returns a reference to its static vector, so the loop stays valid after the
        // temporary string argument is gone.
        for (const tolvane::explorer::BookLesson& lesson : Book(clubText ? clubText : "")) {
            Json steps = Json::array();
            for (const tolvane::explorer::BookStep& step : lesson.steps) {
                // The first form that is present decides the kind, in the order network, example
                // file, members, plan. A step with none of them leaves this as JSON null.
                Json population;
                if (step.network) {
                    population = NetworkJson(*step.network);
                    population["kind"] = "network";
                } else if (!step.exampleFile.empty()) {
                    // Only the file's name is given; the page sends its content back as
                    // "example_text" when it asks for the view's text.
                    population = Json { { "kind", "example" }, { "file", step.exampleFile } };
                } else if (step.members) {
                    // A throwaway model turns the members into data file text. The empty example
                    // text is never read, because exampleFile is empty in this branch and Apply
                    // goes straight to ApplyView.
                    tolvane::explorer::ExplorerModel model;
                    Apply(model, step, {});
                    population = Json { { "kind", "members" }, { "data", model.DataFileText() } };
                } else if (step.plan) {
                    population = Json { { "kind", "plan" }, { "members", step.plan->members }, { "entry", tolvane::DistributionText(step.plan->entry) },
                        { "exit", tolvane::DistributionText(step.plan->exit) }, { "crowd", step.plan->crowd == tolvane::Crowd::Quantile ? "quantile" : "random" },
                        { "seed", step.plan->seed } };
                }
                steps.push_back(Json { { "label", step.label.In(japanese != 0) }, { "population", population }, { "strip", ParameterName(step.strip) },
                    { "starts", step.starts }, { "crowds", step.crowds } });
            }
            // The published results it shows, as the companion reproduces them.
            Json results = Json::array();
            for (const std::string& name : lesson.results)
                if (const tolvane::results::PublishedResult* result = tolvane::results::FindPublishedResult(name))
                    results.push_back(Json { { "name", name }, { "citation", result->citation } });
            lessons.push_back(Json { { "key", lesson.key }, { "title", lesson.title.In(japanese != 0) }, { "summary", lesson.summary.In(japanese != 0) }, { "steps", steps },
                { "results", results } });
        }
        return Json { { "lessons", lessons }, { "headings", { tolvane::explorer::SeeHeading().In(japanese != 0), tolvane::explorer::TryHeading().In(japanese != 0), tolvane::explorer::AskHeading().In(japanese != 0) } } };
    });
}

char* tolvane_lesson_text(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        // Book keeps one book, for the last club text. Sending the same text as to tolvane_lessons
        // reuses it, and a different one rebuilds it.
        const auto& book = Book(given.value("club_text", std::string()));
        const std::string key = given.value("key", std::string());
        const auto lesson = std::find_if(book.begin(), book.end(), [&](const tolvane::explorer::BookLesson& one) { return one.key == key; });
        const int step = given.value("step", 0);
        // The order matters: the lesson must be found before its steps are read, and a negative
        // step must be refused before the cast turns it into a huge number. A lesson with 3 views
        // accepts 0 to 2.
        if (lesson == book.end() || step < 0 || static_cast<std::size_t>(step) >= lesson->steps.size())
            throw std::runtime_error("no lesson '" + key + "' with a view " + std::to_string(step));
        tolvane::explorer::ExplorerModel model;
        // The view is applied first because the lesson writes its text from the state of this
        // model.
        Apply(model, lesson->steps[static_cast<std::size_t>(step)], given.value("example_text", std::string()));
        const tolvane::explorer::Paragraphs text = lesson->text(model, step, given.value("japanese", false));
        return Json { { "see", text.see }, { "try", text.tryThis }, { "ask", text.ask } };
    });
}
}
