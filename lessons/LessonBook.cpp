/*
 * Builds the lessons as plain data and gives each a callback that fills freshly computed numbers
 * into its wording. A callback runs when a view's text is asked for: those about a mixed crowd
 * read the explorer's model, so ApplyView or StartViewRuns has to come first, while those about
 * networks ignore that model and run their own from settings captured by value. Wording comes from
 * BookWords by key and is joined with the numbers in Format. What stays between calls is the
 * tipping spread, searched for once, and the table that ties lessons to published results.
 */
#include "lessons/LessonBook.h"
#include "graph/GraphFiles.h"
#include "model/Decimal.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace tolvane::explorer {

namespace {

using Kind = Distribution::Kind;

// Takes a fraction, not a percentage: 0.256 is handed on as 25.6, with one decimal asked for.
std::string Percent(double share)
{
    return RoundedDecimal(100 * share, 1);
}

// Asks for two decimals whatever the value, where LevelText asks for none on a whole number.
std::string Fixed2(double value)
{
    return RoundedDecimal(value, 2);
}

// A template so that int, 64-bit counts and sizes each reach their own std::to_string overload
// without narrowing. Give it integers: a double would compile too but would not be rounded to a
// whole number.
template <typename Number>
std::string Whole(Number value)
{
    return std::to_string(value);
}

// The fewest best-connected members that, held taking part, bring everyone
// in; 0 when not even all of them do.
int SeedsForEveryone(NetworkSettings settings)
{
    // The settings came by value, so the changes here stay out of the caller's lesson.
    settings.seeds = NetworkSettings::Seeds::TopDegree;
    // With a graph from a file the node count is the graph's own; settings.nodes counts only for
    // generated networks.
    const auto nodes = settings.file ? static_cast<int>(settings.file->graph.Nodes()) : static_cast<int>(settings.nodes);
    // Counts are tried upward one at a time, so the first that succeeds is the smallest, without
    // assuming that success at one count says anything about another. The price is up to one full
    // run per node. With no nodes the loop is skipped and the answer is 0.
    for (int count = 1; count <= nodes; ++count) {
        settings.seedNumber = count;
        NetworkModel model;
        model.Set(settings);
        // Levels are percentages, so exactly 100 means everyone; a run that leaves out a single
        // node does not count.
        if (model.Run().Final() == 100)
            return count;
    }
    return 0;
}

// The riot of a hundred with one person moved from 1 to 2: thresholds 0,
// 2, 2, 3, …, 99.
MemberTable RiotMoved()
{
    MemberTable members;
    // Only the person at 1 is changed. Nobody holds threshold 1 afterwards, which leaves a gap in
    // the ladder right after the person at 0.
    for (int threshold = 0; threshold < 100; ++threshold)
        members.Add(threshold == 1 ? 2 : threshold, NeverExits);
    members.RowCount = 100;
    return members;
}

// The defaults give a crowd placed by quantiles with seed 1. Of the lessons below, only the city
// asks for a random crowd.
DataSetSource Plan(std::int64_t members, Distribution entry, Distribution exit, Crowd crowd = Crowd::Quantile, std::uint32_t seed = 1)
{
    DataSetSource source;
    source.members = members;
    source.entry = entry;
    source.exit = exit;
    source.crowd = crowd;
    source.seed = seed;
    return source;
}

// Where the run from nobody (or from the lesson's first start) settles.
Settling SettleFrom(const ExplorerModel& model, double start)
{
    // Uses the curve the model holds at this moment, so the result follows whatever population the
    // explorer has been given since the lesson was opened.
    return Settle(model.CurveNow(), start);
}

// Levels 12, 40, 7 become "12 → 40 → 7". A single level has no arrow, and an empty list gives an
// empty text.
std::string LevelsText(const std::vector<int>& levels)
{
    std::string text;
    for (std::size_t i = 0; i < levels.size(); ++i)
        text += (i ? " → " : "") + std::to_string(levels[i]);
    return text;
}

// The first step at which two runs lie more than `gap` levels apart.
int PartingStep(const std::vector<double>& a, const std::vector<double>& b, double gap)
{
    // Compares only the steps both runs have. The gap must be exceeded, not just met: with a gap
    // of 10, levels 20 and 30 still count as together, 20 and 31 as parted. The result is -1 when
    // they do not part within the shorter run.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::abs(a[i] - b[i]) > gap)
            return static_cast<int>(i);
    return -1;
}

}

// Goes through the text once and does not look into what it inserts, so a value may itself hold a
// percent sign or a finished sentence. Placeholders have one digit: "%10" is read as %1 followed
// by 0. Nine values are therefore the most a text can take, and the cascade-window and karate
// lessons use all nine.
std::string Format(std::string_view text, std::initializer_list<std::string> values)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length is checked before the next character is read, and the digit's range before
        // the subtraction, so the cast cannot wrap. A percent sign with no digit after it, or with
        // a number beyond the values given, is copied as it stands.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9'
            && static_cast<std::size_t>(text[i + 1] - '1') < values.size()) {
            result += *(values.begin() + (text[i + 1] - '1'));
            // Steps over the digit; the loop's own increment then moves past it.
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// Only an exactly whole value is written without decimals. Rounding to hundredths also hides the
// binary remainder of sums such as TippingSpread() - 0.01.
std::string LevelText(double level)
{
    return RoundedDecimal(level, level == std::floor(level) ? 0 : 2);
}

const Words& SeeHeading()
{
    return BookWords("heading.see");
}

const Words& TryHeading()
{
    return BookWords("heading.try");
}

const Words& AskHeading()
{
    return BookWords("heading.ask");
}

// The callbacks outlive this call, so what they need is captured by value. A null club leaves out
// the karate lesson; otherwise the settings copied into that lesson share ownership of the graph
// and keep it alive.
std::vector<BookLesson> MakeLessonBook(std::shared_ptr<const graph::GraphFile> club, const std::string& clubPath)
{
    std::vector<BookLesson> lessons;

    // Steps are filled by position: label, plan, members, example file, strip, starts, crowds,
    // network. A change to the order of BookStep's fields has to be followed in every lesson here.
    lessons.push_back({ "riot", BookWords("riot.title"),
        BookWords("riot.summary"),
        {
            { BookWords("riot.0.label"), Plan(100, { Kind::Ladder }, { Kind::Never }), {}, {}, Parameter::Members, { 0 }, 0 },
            { BookWords("riot.1.label"), std::nullopt, RiotMoved(), {}, Parameter::EntrySecond, { 0 }, 0 },
        },
        [](const ExplorerModel& model, int step, bool ja) {
            // Settles from 0, the same start both steps draw, so the text and the drawn run tell
            // of the same course.
            const Settling settled = SettleFrom(model, 0);
            if (step == 0)
                return Paragraphs { Format(BookWords("riot.0.see").In(ja),
                                        { Whole(settled.final), Whole(settled.steps) }),
                    BookWords("riot.0.try").In(ja), BookWords("riot.0.ask").In(ja) };
            return Paragraphs { Format(BookWords("riot.1.see").In(ja),
                                    { Whole(settled.final) }),
                BookWords("riot.1.try").In(ja),
                BookWords("riot.1.ask").In(ja) };
        } });

    // The first call does the whole search, so building the book for the first time bears its
    // cost.
    const double tipping = TippingSpread();
    // The second step is this plan with nothing changed but the spread, one hundredth higher. Any
    // difference between the two views comes from that hundredth.
    const DataSetSource spread = Plan(100, { Kind::Normal, 25, tipping - 0.01 }, { Kind::Never });
    // A step's label holds both languages, so the number is formatted into each here, before it is
    // known which one will be shown.
    const Words spreadLabel = BookWords("spread.label");
    lessons.push_back({ "spread", BookWords("spread.title"),
        BookWords("spread.summary"),
        {
            { { Format(spreadLabel.en, { LevelText(tipping - 0.01) }), Format(spreadLabel.ja, { LevelText(tipping - 0.01) }) }, spread, {}, {}, Parameter::EntrySecond, { 0 }, 0 },
            { { Format(spreadLabel.en, { LevelText(tipping) }), Format(spreadLabel.ja, { LevelText(tipping) }) }, ExplorerModel::With(spread, Parameter::EntrySecond, tipping), {}, {},
                Parameter::EntrySecond, { 0 }, 0 },
        },
        [](const ExplorerModel& model, int, bool ja) {
            // Read from the model instead of from the step, so the text keeps up when the strip
            // moves the spread.
            const double sd = model.Source(0).entry.second;
            const Settling settled = SettleFrom(model, 0);
            return Paragraphs { Format(BookWords("spread.see").In(ja),
                                    { LevelText(sd), Whole(settled.final), LevelText(TippingSpread()) }),
                Format(BookWords("spread.try").In(ja),
                    { LevelText(TippingSpread() - 0.01), LevelText(TippingSpread()) }),
                BookWords("spread.ask").In(ja) };
        } });

    lessons.push_back({ "city", BookWords("city.title"), BookWords("city.summary"),
        {
            { BookWords("city.0.label"), Plan(100, { Kind::Uniform, 0, 99 }, { Kind::Never }, Crowd::Random, 1), {}, {}, Parameter::EntryFirst, { 0 }, 1000 },
        },
        [](const ExplorerModel& model, int, bool ja) {
            // The 1000 crowds match the number in the step, which is what the histogram draws.
            // hardware_concurrency may return 0 when it cannot tell, hence the floor of one
            // thread.
            const RandomRow row = ManyCrowdsOf(model, 0, 1000, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
            // The first histogram entry becomes a share of the crowds; the cast keeps the division
            // from being done in integers, where 250 of 1000 would give 0.
            return Paragraphs { Format(BookWords("city.see").In(ja),
                                    { Whole(row.crowds), Percent(row.histogram[0] / static_cast<double>(row.crowds)), LevelText(row.median), Percent(row.shareAboveHalf) }),
                BookWords("city.try").In(ja),
                BookWords("city.ask").In(ja) };
        } });

    lessons.push_back({ "cycle", BookWords("cycle.title"), BookWords("cycle.summary"),
        {
            { BookWords("cycle.0.label"), Plan(100, { Kind::Uniform, 0, 20 }, { Kind::Normal, 60, 10 }), {}, {}, Parameter::ExitFirst, { 0 }, 0 },
        },
        [](const ExplorerModel& model, int, bool ja) {
            const Settling settled = SettleFrom(model, 0);
            // The length of the cycle is its period: three levels are listed with arrows and
            // counted as 3, and a run that comes to rest has one.
            return Paragraphs { Format(BookWords("cycle.see").In(ja),
                                    { LevelsText(settled.cycle), Whole(settled.cycle.size()) }),
                BookWords("cycle.try").In(ja),
                BookWords("cycle.ask").In(ja) };
        } });

    lessons.push_back({ "tent", BookWords("tent.title"), BookWords("tent.summary"),
        {
            { BookWords("tent.0.label"), Plan(100, { Kind::Uniform, 0, 50 }, { Kind::Uniform, 50, 100 }), {}, {}, Parameter::ExitFirst, { 20, 21 }, 0 },
        },
        [](const ExplorerModel& model, int, bool ja) {
            // The starts are taken from the runs in the model, so the text stays right if they
            // were started elsewhere. With fewer than two runs, the lesson's own 20 and 21 stand
            // in and the parting step is -1.
            const auto& runs = model.Runs();
            const double first = runs.size() >= 2 ? runs[0].levels.front() : 20;
            const double second = runs.size() >= 2 ? runs[1].levels.front() : 21;
            // The runs begin one level apart, so a gap of 10 marks the point where that small
            // difference has clearly grown.
            const int parting = runs.size() >= 2 ? PartingStep(runs[0].levels, runs[1].levels, 10) : -1;
            const Settling settled = SettleFrom(model, first);
            return Paragraphs { Format(BookWords("tent.see").In(ja),
                                    { LevelText(first), LevelText(second), Whole(parting), Whole(settled.cycle.size()) }),
                BookWords("tent.try").In(ja),
                BookWords("tent.ask").In(ja) };
        } });

    // Networks: the same rule among neighbours.
    const auto network = [](NetworkSettings::Family family, std::int64_t nodes, double number, double entry, std::optional<double> exit,
                             NetworkSettings::Seeds seeds, double seedNumber, std::uint32_t seed) {
        // All nodes share one constant entry threshold, and likewise one exit threshold; without
        // an exit value nobody leaves. What number counts depends on the family: for the ring it
        // is the neighbours on one side, so the texts double it.
        NetworkSettings settings;
        settings.family = family;
        settings.nodes = nodes;
        settings.number = number;
        settings.entry = { Kind::Constant, entry, 0 };
        settings.exit = exit ? Distribution { Kind::Constant, *exit, 0 } : Distribution { Kind::Never };
        settings.seeds = seeds;
        settings.seedNumber = seedNumber;
        settings.seed = seed;
        return settings;
    };
    using Family = NetworkSettings::Family;
    using Seeds = NetworkSettings::Seeds;
    // One person at random among 1,000 who each need 18 % of their friends;
    // the share of global cascades counted on as many networks as the
    // strip and "Many networks" count.
    constexpr int WindowNetworks = 100;
    // The networks a value the other network lessons' strips and "Many
    // networks" count: enough to see the shape, done in a few seconds.
    constexpr int LessonNetworks = 100;
    // A seed fraction of 0.1 % of 1,000 nodes is one person. At 18 %, one friend is enough for
    // someone with 3 friends (33 %), but not for someone with 8 (12.5 %), who needs two. The dense
    // network differs in that number alone.
    const NetworkSettings sparse = network(Family::Random, 1000, 3, 18, std::nullopt, Seeds::Fraction, 0.1, 1);
    NetworkSettings dense = sparse;
    dense.number = 8;
    lessons.push_back({ "cascade-window", BookWords("cascade-window.title"),
        BookWords("cascade-window.summary"),
        {
            { BookWords("cascade-window.0.label"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, WindowNetworks, sparse },
            { BookWords("cascade-window.1.label"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, WindowNetworks, dense },
        },
        [sparse, dense](const ExplorerModel&, int step, bool ja) {
            // Both settings are captured because the text of either step quotes the share of both
            // networks for comparison.
            const NetworkSettings& shown = step == 0 ? sparse : dense;
            NetworkModel model;
            model.Set(shown);
            // The dereference relies on EntryProbabilities giving a result for the constant entry
            // set above. The window itself may be empty, and dashes then take the place of its two
            // bounds.
            const auto window = CascadeWindow(*EntryProbabilities(shown.entry));
            // Each of the three shares draws its own 100 networks, so one call for this text runs
            // 300 besides the network shown.
            return Paragraphs { Format(BookWords("cascade-window.see").In(ja),
                                    { Whole(shown.nodes), LevelText(shown.number), LevelText(model.Run().Final()), Whole(WindowNetworks),
                                        Percent(ShareGlobal(shown, WindowNetworks)), Percent(ShareGlobal(sparse, WindowNetworks)), Percent(ShareGlobal(dense, WindowNetworks)),
                                        window ? Fixed2(window->first) : std::string("–"), window ? Fixed2(window->second) : std::string("–") }),
                BookWords("cascade-window.try").In(ja),
                BookWords("cascade-window.ask").In(ja) };
        } });

    // People who need two of their four neighbours, two of them side by side.
    NetworkSettings clustered = network(Family::Ring, 400, 2, 50, std::nullopt, Seeds::Clicked, 0, 1);
    // Someone next to both starters has two of four neighbours taking part, exactly the 50 %
    // needed, and can pass it on along the ring. A lone starter would give each neighbour just 25
    // %.
    clustered.clicked = { 0, 1 };
    NetworkSettings rewired = clustered;
    // Size, threshold and starters stay as in the ring, so a different outcome comes from who is
    // tied to whom.
    rewired.family = Family::SmallWorld;
    rewired.rewiring = 1;
    lessons.push_back({ "clustering", BookWords("clustering.title"),
        BookWords("clustering.summary"),
        {
            { BookWords("clustering.0.label"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, LessonNetworks, clustered },
            { BookWords("clustering.1.label"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, LessonNetworks, rewired },
        },
        [clustered, rewired](const ExplorerModel&, int step, bool ja) {
            // Both networks are run whichever step is shown, since the text compares them; the
            // step decides only what to try next.
            NetworkModel ring, random;
            ring.Set(clustered);
            random.Set(rewired);
            return Paragraphs { Format(BookWords("clustering.see").In(ja),
                                    { Whole(clustered.nodes), LevelText(2 * clustered.number), LevelText(ring.Run().Final()), Whole(ring.Run().Steps()),
                                        LevelText(random.Run().Final()) }),
                step == 0 ? BookWords("clustering.0.try").In(ja)
                          : BookWords("clustering.1.try").In(ja),
                BookWords("clustering.ask").In(ja) };
        } });

    // Join at half the neighbours, leave when (nearly) all of them take part.
    NetworkSettings swinging = network(Family::Ring, 200, 3, 50, 90, Seeds::Clicked, 0, 1);
    // No one is clicked here, so the start comes from this share. With 3 neighbours on each side,
    // joining at 50 % takes 3 of 6. Leaving at 90 % takes all 6, because 5 of 6 is only 83 %.
    swinging.startShare = 50;
    NetworkSettings settling = swinging;
    // The one difference between the two views is when people decide: all at once, or in turn.
    settling.update = Update::Async;
    lessons.push_back({ "network-exits", BookWords("network-exits.title"),
        BookWords("network-exits.summary"),
        {
            { BookWords("network-exits.0.label"), std::nullopt, std::nullopt, {}, Parameter::ExitFirst, {}, LessonNetworks, swinging },
            { BookWords("network-exits.1.label"), std::nullopt, std::nullopt, {}, Parameter::ExitFirst, {}, LessonNetworks, settling },
        },
        [swinging, settling](const ExplorerModel&, int, bool ja) {
            NetworkModel atOnce, inTurn;
            atOnce.Set(swinging);
            inTurn.Set(settling);
            const auto& levels = atOnce.Run().levels;
            // The first level is the given start, not something the rule produced, so it is left
            // out of the range. The run must hold at least one further level, or there would be
            // nothing to dereference.
            const auto [low, high] = std::minmax_element(levels.begin() + 1, levels.end());
            // A run without a period is sorted out first, because the other two cases dereference
            // it. Period 1 means the run came to rest; a longer one means it repeats.
            const std::string swings = !atOnce.Run().period ? Format(BookWords("network-exits.at-once.never").In(ja), { Whole(atOnce.Run().Steps()) })
                : *atOnce.Run().period == 1                 ? Format(BookWords("network-exits.at-once.settles").In(ja), { Whole(atOnce.Run().Steps()) })
                                                            : Format(BookWords("network-exits.at-once.repeats").In(ja), { Whole(*atOnce.Run().period) });
            // Comparing the optional with 1 is false when it is empty, so a run without a period
            // and one with a longer period both get the wording for still moving.
            const std::string settles = inTurn.Run().period == 1
                ? Format(BookWords("network-exits.in-turn.settles").In(ja), { LevelText(inTurn.Run().Final()), Whole(inTurn.Run().Steps()) })
                : Format(BookWords("network-exits.in-turn.moving").In(ja), { Whole(inTurn.Run().Steps()) });
            return Paragraphs { Format(BookWords("network-exits.see").In(ja),
                                    { Whole(swinging.nodes), LevelText(*low), LevelText(*high), swings, settles }),
                BookWords("network-exits.try").In(ja),
                BookWords("network-exits.ask").In(ja) };
        } });

    // A real club: who must start before all of Zachary's karate club
    // follows, at two thresholds a class might choose.
    if (club) {
        NetworkSettings low;
        low.file = club;
        low.filePath = clubPath;
        low.entry = { Kind::Constant, 30, 0 };
        low.exit = { Kind::Never };
        low.seeds = Seeds::Clicked;
        // A name's position in the list is used as its node number. If no member is called "1",
        // node 0 is clicked instead.
        const auto instructor = std::find(club->names.begin(), club->names.end(), "1");
        low.clicked = { static_cast<std::uint32_t>(instructor == club->names.end() ? 0 : instructor - club->names.begin()) };
        NetworkSettings high = low;
        // The 5 points matter for someone with three friends: one of them taking part is 33.3 %,
        // enough at 30 but not at 35.
        high.entry.first = 35;
        lessons.push_back({ "karate", BookWords("karate.title"), BookWords("karate.summary"),
            {
                { BookWords("karate.0.label"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, 0, low },
                { BookWords("karate.1.label"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, 0, high },
            },
            [low, high](const ExplorerModel&, int step, bool ja) {
                const NetworkSettings& shown = step == 0 ? low : high;
                NetworkModel model;
                model.Set(shown);
                // SeedsForEveryone replaces the clicked start with its own choice, so its two
                // counts do not depend on who is clicked. Both searches are repeated each time the
                // text is asked for.
                return Paragraphs { Format(BookWords("karate.see").In(ja),
                                        { Whole(shown.file->graph.Nodes()), Whole(shown.file->graph.Edges()), LevelText(shown.entry.first), LevelText(model.Run().Final()),
                                            Whole(model.Run().Steps()), Whole(SeedsForEveryone(low)), LevelText(low.entry.first), Whole(SeedsForEveryone(high)),
                                            LevelText(high.entry.first) }),
                    BookWords("karate.try").In(ja),
                    BookWords("karate.ask").In(ja) };
            } });
    }

    // The bundled examples: the words of each stand under its key.
    auto example = [](std::string key, const char* file, std::vector<double> starts) {
        const Words& title = BookWords(key + ".title");
        // The title serves as the label of the only step. Plan and members stay empty: the
        // explorer reads the named file into the model before the runs start.
        return BookLesson { key, title, BookWords(key + ".summary"), { { title, std::nullopt, std::nullopt, file, Parameter::EntrySecond, std::move(starts), 0, std::nullopt } },
            [key](const ExplorerModel& model, int, bool ja) {
                // Starts where the last run in the model started, which is the animated one, or
                // from nobody when there are no runs.
                const Settling settled = SettleFrom(model, model.Runs().empty() ? 0 : model.Runs().back().levels.front());
                return Paragraphs { Format(BookWords(key + ".see").In(ja), { LevelsText(settled.cycle) }), BookWords(key + ".try").In(ja),
                    BookWords(key + ".ask").In(ja) };
            } };
    };
    lessons.push_back(example("example-tv", "tolvane.txt", { 10 }));
    lessons.push_back(example("example-climbs", "cascade/climbs/tolvane.txt", { 50 }));
    lessons.push_back(example("example-stops", "cascade/stops/tolvane.txt", { 0 }));
    // What each lesson shows of the field's published results.
    static const std::pair<const char*, std::vector<std::string>> shows[] = {
        { "riot", { "riot" } },
        { "spread", { "jump" } },
        { "city", { "uniform-city" } },
        { "tent", { "harris-danforth-dodds-2013" } },
        { "cascade-window", { "watts-window", "watts-2002-fig1", "gleeson-cahalane-2007" } },
        { "clustering", { "centola-macy-2007", "centola-2010" } },
        { "network-exits", { "harris-danforth-dodds-2013" } },
        { "example-climbs", { "riot" } },
        { "example-stops", { "riot" } },
    };
    // Lessons without a row, such as cycle and karate, keep an empty list. A row whose lesson is
    // absent has no effect.
    for (BookLesson& lesson : lessons)
        for (const auto& [key, results] : shows)
            if (lesson.key == key)
                lesson.results = results;
    return lessons;
}

double TippingSpread()
{
    // Every hundredth from 5 (nobody joins) up, until the first that
    // reaches everyone: a few thousand small crowds, computed once.
    static const double spread = [] {
        ExplorerModel model;
        DataSetSource source;
        source.exit = { Kind::Never };
        // Counts in whole hundredths and divides each time, so no rounding error builds up as it
        // would by adding 0.01: 1234 gives 12.34. Going upward makes the first success the
        // smallest spread.
        for (std::int64_t hundredths = 500; hundredths <= 6000; ++hundredths) {
            source.entry = { Kind::Normal, 25, static_cast<double>(hundredths) / 100 };
            model.SetSource(0, source);
            if (Settle(model.CurveNow(), 0).final == 100)
                return static_cast<double>(hundredths) / 100;
        }
        // The last spread tried, returned if none of them brings everyone in.
        return 60.0;
    }();
    return spread;
}

double ShareGlobal(const NetworkSettings& settings, int realisations, double above)
{
    const graph::NetworkPopulation population = settings.Population();
    int global = 0;
    std::vector<double> beyond;
    // The finals go into beyond, one per network. The returned result is used only for its check:
    // value() throws if the draw failed.
    graph::RealisationFinals(population, settings.Rule(), settings.seed, settings.ScanValue(), realisations, 1, nullptr, nullptr, &beyond).value();
    for (double joined : beyond)
        global += graph::GlobalCascade(joined, above);
    // A fraction between 0 and 1, as Percent expects: 23 global cascades in 100 networks give
    // 0.23. The count of realisations must be above 0.
    return static_cast<double>(global) / realisations;
}

RandomRow ManyCrowdsOf(const ExplorerModel& model, double start, int crowds, int threads)
{
    // The seed comes from the current data set's source, so asking again for the same plan and
    // start draws the same crowds.
    const DataSetSource& source = model.Source(model.DataSet());
    return *SettleRandomCrowds(model.CurrentPlan(), { model.DataSet(), start, source.seed, static_cast<double>(source.members), crowds }, threads);
}

void ApplyView(ExplorerModel& model, const std::optional<DataSetSource>& plan, const std::optional<MemberTable>& members, const std::string& name,
    const std::vector<double>& starts)
{
    // The population has to be in place before the runs are started on it. Members set by hand win
    // over a plan and fill both data sets; with neither, the population already in the model
    // stays, as an example file needs.
    model.SetDataSet(0);
    if (members)
        model.SetNamedPopulation(name, { *members, *members });
    else if (plan)
        model.SetSource(0, *plan);
    StartViewRuns(model, starts);
}

void StartViewRuns(ExplorerModel& model, const std::vector<double>& starts)
{
    // Old runs go first, so positions in the model match those in starts: the tent text reads the
    // first two, the example texts the last. An empty list leaves no runs.
    model.ClearRuns();
    for (double start : starts)
        model.StartRun(start);
}

}
