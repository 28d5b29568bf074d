/*
 * Checks the two word catalogs and the lessons written from them, from raw text up to finished
 * pages. The English and Japanese catalogs are first compared key by key, and the parser behind
 * such texts is tried on small inputs. Then the whole book is built over the karate graph, each
 * step is set up in a model, and its paragraphs are searched for gaps. Lookups that find no key
 * are collected in a list that outlives the call, so the book must be walked before a test asks
 * for a bad key on purpose. The last test matches lessons and published results in both
 * directions.
 */
#include "lessons/LessonBook.h"
#include "lessons/LessonWords.h"

#include "graph/GraphFiles.h"
#include "results/PublishedResults.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>

namespace tolvane::explorer {
namespace {

// Gives the distinct markers %1 to %9 in a text. As a set it ignores order and repeats, so a
// translation may move a number or say it twice: "%2 of %1" and "%1, %2, %1" both give {%1, %2}.
// Only one digit is read, so "%10" counts as %1.
std::set<std::string> Slots(const std::string& text)
{
    std::set<std::string> slots;
    const std::regex slot("%[1-9]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), slot); it != std::sregex_iterator(); ++it)
        slots.insert(it->str());
    return slots;
}

// A Japanese text missing, or one that lost or gained a number, would show
// a class an English sentence or a sentence with a hole in it.
TEST(LessonWords, BothCatalogsHaveEveryKeyWithTheSameNumbers)
{
    const Catalog& en = EnglishWords();
    const Catalog& ja = JapaneseWords();
    ASSERT_FALSE(en.empty());
    for (const auto& [key, text] : en) {
        const auto other = ja.find(key);
        // Must be an ASSERT: the lines below dereference the iterator, which is not allowed at the
        // end of the map.
        ASSERT_NE(other, ja.end()) << key << " has no Japanese";
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_NE(other->second, text) << key << " is not translated";
        EXPECT_EQ(Slots(other->second), Slots(text)) << key;
    }
    for (const auto& entry : ja)
        EXPECT_TRUE(en.contains(entry.first)) << entry.first << " has no English";
}

TEST(LessonWords, ACatalogReadsKeyEqualsTextAndRefusesTheRest)
{
    // Only the first "=" divides key from text, so the second stays in the title; blanks around
    // both parts and the carriage return are dropped.
    const Catalog catalog = ReadCatalog("# a comment\n\nriot.title = A riot = of a hundred  \r\n  tent.0.label =   Near  \n");
    EXPECT_EQ(catalog, (Catalog { { "riot.title", "A riot = of a hundred" }, { "tent.0.label", "Near" } }));

    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : { Case { "a = b\nno equals here\n", "line 2: not \"key = text\"" }, Case { " = text\n", "line 1: not \"key = text\"" },
             Case { "a = one\n\na = two\n", "line 3: a given twice" } }) {
        try {
            ReadCatalog(c.text);
            ADD_FAILURE() << c.text;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

// Every view of every lesson, in both languages, with its numbers: no key
// the book asks for is missing and every slot is filled.
TEST(LessonWords, EveryViewIsWrittenFromTheCatalogsInBothLanguages)
{
    const std::string examples = TOLVANE_SOURCE_EXAMPLES;
    const auto club = std::make_shared<graph::GraphFile>(graph::ReadGraphFile(examples + "/graphs/karate.txt", false));
    const std::vector<BookLesson> book = MakeLessonBook(club, examples + "/graphs/karate.txt");
    std::set<std::string> keys;
    for (const BookLesson& lesson : book) {
        EXPECT_TRUE(keys.insert(lesson.key).second) << lesson.key;
        for (std::size_t step = 0; step < lesson.steps.size(); ++step) {
            const BookStep& view = lesson.steps[step];
            // A fresh model for each step, so a view can't lean on what an earlier one left
            // behind.
            ExplorerModel model;
            if (view.exampleFile.empty()) {
                ApplyView(model, view.plan, view.members, view.label.en, view.starts);
            } else {
                model.OpenFile(examples + "/" + view.exampleFile);
                StartViewRuns(model, view.starts);
            }
            for (const bool japanese : { false, true }) {
                const Paragraphs text = lesson.text(model, static_cast<int>(step), japanese);
                for (const std::string& part : { text.see, text.tryThis, text.ask, view.label.In(japanese), lesson.title.In(japanese) }) {
                    EXPECT_FALSE(part.empty()) << lesson.key << " " << step;
                    // A marker still present here is a number the lesson never filled in.
                    EXPECT_TRUE(Slots(part).empty()) << part;
                }
            }
        }
    }
    EXPECT_TRUE(keys.contains("karate"));
    // Has to come before the lookup below, which adds a key to this same list.
    EXPECT_EQ(MissingWords(), std::vector<std::string>());
    BookWords("no.such.key");
    EXPECT_EQ(MissingWords(), std::vector<std::string> { "no.such.key" });
    // An unknown key comes back as its own text, so the gap shows on the page.
    EXPECT_EQ(BookWords("no.such.key").en, "no.such.key");
}

// Each lesson names published results the companion reproduces, and each
// result is shown by some lesson: a result renamed or added without its
// lesson would leave the Lessons menu pointing nowhere.
TEST(LessonBook, EveryPublishedResultHasItsLesson)
{
    const std::string examples = TOLVANE_SOURCE_EXAMPLES;
    const auto club = std::make_shared<graph::GraphFile>(graph::ReadGraphFile(examples + "/graphs/karate.txt", false));
    std::set<std::string> shown;
    for (const BookLesson& lesson : MakeLessonBook(club, examples + "/graphs/karate.txt"))
        for (const std::string& name : lesson.results) {
            EXPECT_NE(results::FindPublishedResult(name), nullptr) << lesson.key << " shows " << name << ", which reproduce does not know";
            shown.insert(name);
        }
    // The other direction: the loop above finds names without a result, this one results without a
    // lesson.
    for (const results::PublishedResult& result : results::PublishedResults())
        EXPECT_TRUE(shown.contains(result.name)) << result.name << " is in no lesson";
}

}
}
