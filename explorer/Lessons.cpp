#include "Lessons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <thread>

namespace tolvane::explorer {

namespace {

using Kind = Distribution::Kind;

QString Tr(const char* text)
{
    return QCoreApplication::translate("Lessons", text);
}

// A lesson's text in three parts, each a paragraph.
QString Parts(const QString& see, const QString& tryThis, const QString& ask)
{
    return QStringLiteral("<p><b>%1</b> %2</p><p><b>%3</b> %4</p><p><b>%5</b> %6</p>")
        .arg(QCoreApplication::translate("Lessons", "What you see:"), see, QCoreApplication::translate("Lessons", "Try:"), tryThis, QCoreApplication::translate("Lessons", "Ask:"), ask);
}

// The karate club of the examples, read once; none where the examples are
// not there.
std::shared_ptr<const graph::GraphFile> KarateClub()
{
    static const std::shared_ptr<const graph::GraphFile> club = []() -> std::shared_ptr<const graph::GraphFile> {
        try {
            return std::make_shared<graph::GraphFile>(graph::ReadGraphFile(QFile::encodeName(KarateClubPath()).toStdString(), false));
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return club;
}

// The fewest best-connected members that, held taking part, bring everyone
// in; 0 when not even all of them do.
int SeedsForEveryone(NetworkSettings settings)
{
    settings.seeds = NetworkSettings::Seeds::TopDegree;
    const auto nodes = settings.file ? static_cast<int>(settings.file->graph.Nodes()) : static_cast<int>(settings.nodes);
    for (int count = 1; count <= nodes; ++count) {
        settings.seedNumber = count;
        NetworkModel model;
        model.Set(settings);
        if (model.Run().Final() == 100)
            return count;
    }
    return 0;
}

QString Level(double level)
{
    return QString::number(level, 'f', level == std::floor(level) ? 0 : 2);
}

QString Percent(double share)
{
    return QString::number(100 * share, 'f', 1);
}

// The riot of a hundred with one person moved from 1 to 2: thresholds 0,
// 2, 2, 3, …, 99.
MemberTable RiotMoved()
{
    MemberTable members;
    for (int threshold = 0; threshold < 100; ++threshold)
        members.Add(threshold == 1 ? 2 : threshold, NeverExits);
    members.RowCount = 100;
    return members;
}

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
    return Settle(model.CurveNow(), start);
}

QString LevelsText(const std::vector<int>& levels)
{
    QStringList list;
    for (int level : levels)
        list << QString::number(level);
    return list.join(QStringLiteral(" → "));
}

// The first step at which two runs lie more than `gap` levels apart.
int PartingStep(const std::vector<double>& a, const std::vector<double>& b, double gap)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::abs(a[i] - b[i]) > gap)
            return static_cast<int>(i);
    return -1;
}

std::vector<Lesson> MakeLessons()
{
    std::vector<Lesson> lessons;

    lessons.push_back({ QStringLiteral("riot"), QCoreApplication::translate("Lessons", "A riot of a hundred"),
        QCoreApplication::translate("Lessons", "A hundred people with thresholds 0, 1, …, 99; then the same crowd with one person moved from 1 to 2."),
        {
            { QCoreApplication::translate("Lessons", "Thresholds 0 … 99"), Plan(100, { Kind::Ladder }, { Kind::Never }), {}, {}, Parameter::Members, { 0 }, 0 },
            { QCoreApplication::translate("Lessons", "One moved from 1 to 2"), std::nullopt, RiotMoved(), {}, Parameter::EntrySecond, { 0 }, 0 },
        },
        [](const ExplorerModel& model, int step) {
            const Settling settled = SettleFrom(model, 0);
            if (step == 0)
                return Parts(QCoreApplication::translate("Lessons", "The person with threshold 0 starts alone; each newcomer brings in the next. From nobody the run climbs one level a "
                                "step and ends at %1 % after %2 steps: a riot.")
                                 .arg(settled.final)
                                 .arg(settled.steps),
                    QCoreApplication::translate("Lessons", "Press “One moved from 1 to 2” and play the run again."),
                    QCoreApplication::translate("Lessons", "Which person holds the whole riot together?"));
            return Parts(QCoreApplication::translate("Lessons", "The same crowd, but nobody has threshold 1 now. The run from nobody stops at %1 %: one troublemaker and a "
                            "crowd of onlookers.")
                             .arg(settled.final),
                QCoreApplication::translate("Lessons", "Click in the reaction curve above 2 % and watch the riot come back."),
                QCoreApplication::translate("Lessons", "The two crowds differ by one person by one point. Could anyone tell them apart by asking people what they think?"));
        } });

    const double tipping = TippingSpread();
    const DataSetSource spread = Plan(100, { Kind::Normal, 25, tipping - 0.01 }, { Kind::Never });
    lessons.push_back({ QStringLiteral("spread"), QCoreApplication::translate("Lessons", "The spread that tips a crowd"),
        QCoreApplication::translate("Lessons", "Entry thresholds normal with mean 25: a hundredth more spread, and a handful becomes everyone."),
        {
            { QCoreApplication::translate("Lessons", "Spread %1").arg(Level(tipping - 0.01)), spread, {}, {}, Parameter::EntrySecond, { 0 }, 0 },
            { QCoreApplication::translate("Lessons", "Spread %1").arg(Level(tipping)), ExplorerModel::With(spread, Parameter::EntrySecond, tipping), {}, {}, Parameter::EntrySecond, { 0 },
                0 },
        },
        [](const ExplorerModel& model, int) {
            const double sd = model.Source(0).entry.second;
            const Settling settled = SettleFrom(model, 0);
            return Parts(QCoreApplication::translate("Lessons", "100 members, entries normal with mean 25 and spread %1. The run from nobody settles at %2 %. The strip "
                            "below shows where runs from nobody settle for every spread: the jump is at %3.")
                             .arg(Level(sd))
                             .arg(settled.final)
                             .arg(Level(TippingSpread())),
                QCoreApplication::translate("Lessons", "Type %1 and then %2 into the spread box, or press the two buttons, and compare the summary line.")
                    .arg(Level(TippingSpread() - 0.01), Level(TippingSpread())),
                QCoreApplication::translate("Lessons", "Who are the few extra people that a larger spread brings in, and why are they enough?"));
        } });

    lessons.push_back({ QStringLiteral("city"), QCoreApplication::translate("Lessons", "The uniform city"),
        QCoreApplication::translate("Lessons", "Many crowds of 100 drawn from the same uniform population: where does each one end?"),
        {
            { QCoreApplication::translate("Lessons", "1,000 crowds"), Plan(100, { Kind::Uniform, 0, 99 }, { Kind::Never }, Crowd::Random, 1), {}, {}, Parameter::EntryFirst, { 0 }, 1000 },
        },
        [](const ExplorerModel& model, int) {
            const RandomRow row = ManyCrowdsOf(model, 0, 1000, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
            return Parts(QCoreApplication::translate("Lessons", "Every crowd draws 100 thresholds at random from 0 … 99, the same city each time. Of %1 crowds, %2 % never "
                            "start (nobody has threshold 0), half end at %3 % or below and %4 % end above half.")
                             .arg(row.crowds)
                             .arg(Percent(row.histogram[0] / static_cast<double>(row.crowds)))
                             .arg(Level(row.median))
                             .arg(Percent(row.shareAboveHalf)),
                QCoreApplication::translate("Lessons", "Press “New crowd” a few times and watch one crowd's run; change the seed and draw the crowds again."),
                QCoreApplication::translate("Lessons", "Two towns with the same kind of people end one at 3 % and one at 100 %. What would an observer conclude about them?"));
        } });

    lessons.push_back({ QStringLiteral("cycle"), QCoreApplication::translate("Lessons", "Joining and leaving"),
        QCoreApplication::translate("Lessons", "People who join early and leave once too many others take part: a fashion that comes and goes."),
        {
            { QCoreApplication::translate("Lessons", "Boom and bust"), Plan(100, { Kind::Uniform, 0, 20 }, { Kind::Normal, 60, 10 }), {}, {}, Parameter::ExitFirst, { 0 }, 0 },
        },
        [](const ExplorerModel& model, int) {
            const Settling settled = SettleFrom(model, 0);
            return Parts(QCoreApplication::translate("Lessons", "Entries spread over 0 … 20 %, exits around 60 %. From nobody the run never settles: it goes round %1 and "
                            "back, a cycle of period %2.")
                             .arg(LevelsText(settled.cycle))
                             .arg(settled.cycle.size()),
                QCoreApplication::translate("Lessons", "Move the exit's mean up and down, and watch the strip: where does the cycle give way to a steady crowd?"),
                QCoreApplication::translate("Lessons", "Why does the crowd empty at the very moment everyone takes part?"));
        } });

    lessons.push_back({ QStringLiteral("tent"), QCoreApplication::translate("Lessons", "Near chaos"),
        QCoreApplication::translate("Lessons", "Entries uniform on 0 … 50 and exits uniform on 50 … 100: a reaction curve shaped like a tent."),
        {
            { QCoreApplication::translate("Lessons", "Two starts one level apart"), Plan(100, { Kind::Uniform, 0, 50 }, { Kind::Uniform, 50, 100 }), {}, {}, Parameter::ExitFirst,
                { 20, 21 }, 0 },
        },
        [](const ExplorerModel& model, int) {
            const auto& runs = model.Runs();
            const double first = runs.size() >= 2 ? runs[0].levels.front() : 20;
            const double second = runs.size() >= 2 ? runs[1].levels.front() : 21;
            const int parting = runs.size() >= 2 ? PartingStep(runs[0].levels, runs[1].levels, 10) : -1;
            const Settling settled = SettleFrom(model, first);
            return Parts(QCoreApplication::translate("Lessons", "The curve rises to the top at 50 % and falls again. Runs from %1 % and %2 % are more than 10 levels apart "
                            "after %3 steps, and they wander over a cycle of %4 levels before repeating.")
                             .arg(Level(first), Level(second))
                             .arg(parting)
                             .arg(settled.cycle.size()),
                QCoreApplication::translate("Lessons", "Click two starts close together in the curve and step through both runs."),
                QCoreApplication::translate("Lessons", "If a crowd's future hangs on one person more or less at the start, what can a forecast promise?"));
        } });

    // Networks: the same rule among neighbours.
    const auto network = [](NetworkSettings::Family family, std::int64_t nodes, double number, double entry, std::optional<double> exit,
                             NetworkSettings::Seeds seeds, double seedNumber, std::uint32_t seed) {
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
    const NetworkSettings sparse = network(Family::Random, 1000, 3, 18, std::nullopt, Seeds::Fraction, 0.1, 1);
    NetworkSettings dense = sparse;
    dense.number = 8;
    lessons.push_back({ QStringLiteral("cascade-window"), QCoreApplication::translate("Lessons", "The cascade window"),
        QCoreApplication::translate("Lessons", "One early adopter among people who each need 18 % of their friends: a sparse network catches fire, a dense one does not."),
        {
            { QCoreApplication::translate("Lessons", "Mean degree 3"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, WindowNetworks, sparse },
            { QCoreApplication::translate("Lessons", "Mean degree 8"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, WindowNetworks, dense },
        },
        [sparse, dense](const ExplorerModel&, int step) {
            const NetworkSettings& shown = step == 0 ? sparse : dense;
            NetworkModel model;
            model.Set(shown);
            const auto window = CascadeWindow(*EntryProbabilities(shown.entry));
            return Parts(QCoreApplication::translate("Lessons", "%1 people, each with %2 friends on average, one of them starts. This time the run ends at %3 %. Of %4 such "
                            "networks (the strip's and “Many networks”), %5 % of the runs spread beyond the seed to at least 1 % of the others: at mean degree 3 that is %6 %, at 8 it is %7 %. "
                            "The theory says global cascades are possible for mean degrees from %8 to %9.")
                             .arg(shown.nodes)
                             .arg(Level(shown.number))
                             .arg(Level(model.Run().Final()))
                             .arg(WindowNetworks)
                             .arg(Percent(ShareGlobal(shown, WindowNetworks)))
                             .arg(Percent(ShareGlobal(sparse, WindowNetworks)))
                             .arg(Percent(ShareGlobal(dense, WindowNetworks)))
                             .arg(window ? QString::number(window->first, 'f', 2) : QStringLiteral("–"))
                             .arg(window ? QString::number(window->second, 'f', 2) : QStringLiteral("–")),
                QCoreApplication::translate("Lessons", "Move the mean degree from 1 to 10 and press “New network” at each: where does one person stop being enough?"),
                QCoreApplication::translate("Lessons", "With more friends everyone is better connected. Why does the cascade die?"));
        } });

    // People who need two of their four neighbours, two of them side by side.
    NetworkSettings clustered = network(Family::Ring, 400, 2, 50, std::nullopt, Seeds::Clicked, 0, 1);
    clustered.clicked = { 0, 1 };
    NetworkSettings rewired = clustered;
    rewired.family = Family::SmallWorld;
    rewired.rewiring = 1;
    lessons.push_back({ QStringLiteral("clustering"), QCoreApplication::translate("Lessons", "Clustered against random ties"),
        QCoreApplication::translate("Lessons", "People who need two friends: a ring of neighbours against the same ring with its ties rewired at random."),
        {
            { QCoreApplication::translate("Lessons", "Clustered ring"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, LessonNetworks, clustered },
            { QCoreApplication::translate("Lessons", "Ties rewired"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, LessonNetworks, rewired },
        },
        [clustered, rewired](const ExplorerModel&, int step) {
            NetworkModel ring, random;
            ring.Set(clustered);
            random.Set(rewired);
            return Parts(QCoreApplication::translate("Lessons", "%1 people, each tied to %2 neighbours, join when half of them take part. Two seeds side by side: on the ring "
                            "the run reaches %3 % in %4 steps; with every tie rewired at random, the same two reach %5 %.")
                             .arg(clustered.nodes)
                             .arg(Level(2 * clustered.number))
                             .arg(Level(ring.Run().Final()))
                             .arg(ring.Run().Steps())
                             .arg(Level(random.Run().Final())),
                step == 0 ? QCoreApplication::translate("Lessons", "Press “Ties rewired”, then set the share rewired between 0 and 0.1: how few shortcuts stop the spread?")
                          : QCoreApplication::translate("Lessons", "Click two neighbours of a seed to make them seeds too, and play again."),
                QCoreApplication::translate("Lessons", "Random ties spread news fast. Why do they slow down a behaviour that needs two friends?"));
        } });

    // Join at half the neighbours, leave when (nearly) all of them take part.
    NetworkSettings swinging = network(Family::Ring, 200, 3, 50, 90, Seeds::Clicked, 0, 1);
    swinging.startShare = 50;
    NetworkSettings settling = swinging;
    settling.update = Update::Async;
    lessons.push_back({ QStringLiteral("network-exits"), QCoreApplication::translate("Lessons", "Leaving on a network"),
        QCoreApplication::translate("Lessons", "Join when half your six neighbours do, leave when all of them do: everyone at once against one at a time."),
        {
            { QCoreApplication::translate("Lessons", "Everyone at once"), std::nullopt, std::nullopt, {}, Parameter::ExitFirst, {}, LessonNetworks, swinging },
            { QCoreApplication::translate("Lessons", "One at a time"), std::nullopt, std::nullopt, {}, Parameter::ExitFirst, {}, LessonNetworks, settling },
        },
        [swinging, settling](const ExplorerModel&, int) {
            NetworkModel atOnce, inTurn;
            atOnce.Set(swinging);
            inTurn.Set(settling);
            const auto& levels = atOnce.Run().levels;
            const auto [low, high] = std::minmax_element(levels.begin() + 1, levels.end());
            const QString swings = !atOnce.Run().period ? QCoreApplication::translate("Lessons", "never settles in %1 steps").arg(atOnce.Run().Steps())
                : *atOnce.Run().period == 1            ? QCoreApplication::translate("Lessons", "settles after %1 steps").arg(atOnce.Run().Steps())
                                                       : QCoreApplication::translate("Lessons", "repeats every %1 steps").arg(*atOnce.Run().period);
            const QString settles = inTurn.Run().period == 1 ? QCoreApplication::translate("Lessons", "settles at %1 % after %2 steps")
                                                                   .arg(Level(inTurn.Run().Final()))
                                                                   .arg(inTurn.Run().Steps())
                                                             : QCoreApplication::translate("Lessons", "is still moving after %1 steps").arg(inTurn.Run().Steps());
            return Parts(QCoreApplication::translate("Lessons", "%1 people on a ring, half of them in at the start. When everyone looks at once the level swings between "
                            "%2 % and %3 % and %4; when people look one at a time it %5.")
                             .arg(swinging.nodes)
                             .arg(Level(*low))
                             .arg(Level(*high))
                             .arg(swings)
                             .arg(settles),
                QCoreApplication::translate("Lessons", "Step through the first few steps of both and watch single nodes flicker."),
                QCoreApplication::translate("Lessons", "The people and their ties are the same. Why does the timing of looking decide whether the crowd ever comes to rest?"));
        } });

    // A real club: who must start before all of Zachary's karate club
    // follows, at two thresholds a class might choose.
    if (const auto club = KarateClub()) {
        NetworkSettings low;
        low.file = club;
        low.filePath = QFile::encodeName(KarateClubPath()).toStdString();
        low.entry = { Kind::Constant, 30, 0 };
        low.exit = { Kind::Never };
        low.seeds = Seeds::Clicked;
        const auto instructor = std::find(club->names.begin(), club->names.end(), "1");
        low.clicked = { static_cast<std::uint32_t>(instructor == club->names.end() ? 0 : instructor - club->names.begin()) };
        NetworkSettings high = low;
        high.entry.first = 35;
        lessons.push_back({ QStringLiteral("karate"), QCoreApplication::translate("Lessons", "A real club"),
            QCoreApplication::translate("Lessons", "Zachary's karate club: who must start before the whole club follows, at thresholds the class chooses?"),
            {
                { QCoreApplication::translate("Lessons", "Thresholds of 30 %"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, 0, low },
                { QCoreApplication::translate("Lessons", "Thresholds of 35 %"), std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, 0, high },
            },
            [low, high](const ExplorerModel&, int step) {
                const NetworkSettings& shown = step == 0 ? low : high;
                NetworkModel model;
                model.Set(shown);
                return Parts(QCoreApplication::translate("Lessons", "%1 members of a karate club and the %2 friendships seen between them (Zachary, 1977). Each joins "
                                "when %3 % of their friends take part. The instructor alone brings %4 % of the club, and the run stands still after %5 steps. To bring "
                                "everyone it takes %6 of the best-connected members at %7 %, and %8 at %9 %.")
                                 .arg(shown.file->graph.Nodes())
                                 .arg(shown.file->graph.Edges())
                                 .arg(Level(shown.entry.first))
                                 .arg(Level(model.Run().Final()))
                                 .arg(model.Run().Steps())
                                 .arg(SeedsForEveryone(low))
                                 .arg(Level(low.entry.first))
                                 .arg(SeedsForEveryone(high))
                                 .arg(Level(high.entry.first)),
                    QCoreApplication::translate("Lessons", "Let the class vote on a threshold, type it into Entry, and click members to start them: how few can bring the whole club?"),
                    QCoreApplication::translate("Lessons", "A few points more in what each needs, and many more must start. Why does the number jump instead of growing a little?"));
            } });
    }

    // The bundled examples.
    auto example = [](const QString& key, const QString& title, const QString& summary, const QString& file, std::vector<double> starts,
                       const char* see, const char* tryThis, const char* ask) {
        return Lesson { key, title, summary, { { title, std::nullopt, std::nullopt, file, Parameter::EntrySecond, std::move(starts), 0, std::nullopt } },
            [see, tryThis, ask](const ExplorerModel& model, int) {
                const Settling settled = SettleFrom(model, model.Runs().empty() ? 0 : model.Runs().back().levels.front());
                return Parts(Tr(see).arg(LevelsText(settled.cycle)), Tr(tryThis), Tr(ask));
            } };
    };
    lessons.push_back(example(QStringLiteral("example-tv"), QCoreApplication::translate("Lessons", "Television and fashion"),
        QCoreApplication::translate("Lessons", "An example file: buying a television (ＴＶ) and following a fashion (服装)."), QStringLiteral("tolvane.txt"), { 10 },
        QT_TRANSLATE_NOOP("Lessons", "Buying a television: a few buy at once and almost nobody gives the set back. The run from 10 % ends at %1."),
        QT_TRANSLATE_NOOP("Lessons", "Switch the data set to 服装 (fashion) and start a run near 40 %: people leave as it becomes common."),
        QT_TRANSLATE_NOOP("Lessons", "Which of the two needs a push from outside to take off?")));
    lessons.push_back(example(QStringLiteral("example-climbs"), QCoreApplication::translate("Lessons", "The classic cascade"),
        QCoreApplication::translate("Lessons", "An example file: 100 members with thresholds 0, 1, …, 99, a run climbing one level a step."), QStringLiteral("cascade/climbs/tolvane.txt"),
        { 50 },
        QT_TRANSLATE_NOOP("Lessons", "Every level draws one member more than it holds. The run from 50 % ends at %1."),
        QT_TRANSLATE_NOOP("Lessons", "Click at 0 % in the curve: the run climbs all the way, one step at a time."),
        QT_TRANSLATE_NOOP("Lessons", "How many steps does a run from nobody need to reach everyone?")));
    lessons.push_back(example(QStringLiteral("example-stops"), QCoreApplication::translate("Lessons", "The cascade that stops"),
        QCoreApplication::translate("Lessons", "An example file: the classic cascade with the member at 1 moved to 2."), QStringLiteral("cascade/stops/tolvane.txt"), { 0 },
        QT_TRANSLATE_NOOP("Lessons", "Level 1 now draws only itself. The run from nobody ends at %1."),
        QT_TRANSLATE_NOOP("Lessons", "Click above 2 % in the curve and compare."),
        QT_TRANSLATE_NOOP("Lessons", "Where would you place one more person to bring the cascade back?")));
    return lessons;
}

}

QString ExamplesFolder()
{
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tolvane/examples");
        if (QFileInfo::exists(installed + QStringLiteral("/tolvane.txt")))
            return QDir::cleanPath(installed);
    }
    return QStringLiteral(TOLVANE_SOURCE_EXAMPLES);
}

QString KarateClubPath()
{
    return QDir(ExamplesFolder()).filePath(QStringLiteral("graphs/karate.txt"));
}

const std::vector<Lesson>& Lessons()
{
    // Built on first use, after the translator is installed.
    static const std::vector<Lesson> lessons = MakeLessons();
    return lessons;
}

bool ApplyLessonStep(ExplorerModel& model, const LessonStep& step)
{
    if (!step.exampleFile.isEmpty())
        return false;
    model.SetDataSet(0);
    if (step.members) {
        model.SetNamedPopulation(step.label.toStdString(), { *step.members, *step.members });
    } else if (step.plan) {
        model.SetSource(0, *step.plan);
    }
    model.ClearRuns();
    for (double start : step.starts)
        model.StartRun(start);
    return true;
}

double TippingSpread()
{
    // Every hundredth from 5 (nobody joins) up, until the first that
    // reaches everyone: a few thousand small crowds, computed once.
    static const double spread = [] {
        ExplorerModel model;
        DataSetSource source;
        source.exit = { Kind::Never };
        for (std::int64_t hundredths = 500; hundredths <= 6000; ++hundredths) {
            source.entry = { Kind::Normal, 25, static_cast<double>(hundredths) / 100 };
            model.SetSource(0, source);
            if (Settle(model.CurveNow(), 0).final == 100)
                return static_cast<double>(hundredths) / 100;
        }
        return 60.0;
    }();
    return spread;
}

double ShareGlobal(const NetworkSettings& settings, int realisations, double above)
{
    const graph::NetworkPopulation population = settings.Population();
    int global = 0;
    std::vector<double> beyond;
    graph::RealisationFinals(population, settings.Rule(), settings.seed, settings.ScanValue(), realisations, 1, nullptr, nullptr, &beyond).value();
    for (double joined : beyond)
        global += graph::GlobalCascade(joined, above);
    return static_cast<double>(global) / realisations;
}

RandomRow ManyCrowdsOf(const ExplorerModel& model, double start, int crowds, int threads)
{
    const DataSetSource& source = model.Source(model.DataSet());
    return *SettleRandomCrowds(model.CurrentPlan(), { model.DataSet(), start, source.seed, static_cast<double>(source.members), crowds }, threads);
}

}
