#include "lessons/LessonBook.h"
#include "graph/GraphFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace tolvane::explorer {

namespace {

using Kind = Distribution::Kind;

std::string Percent(double share)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 100 * share);
    return text;
}

std::string Fixed2(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

template <typename Number>
std::string Whole(Number value)
{
    return std::to_string(value);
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
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::abs(a[i] - b[i]) > gap)
            return static_cast<int>(i);
    return -1;
}

}

std::string Format(std::string_view text, std::initializer_list<std::string> values)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9'
            && static_cast<std::size_t>(text[i + 1] - '1') < values.size()) {
            result += *(values.begin() + (text[i + 1] - '1'));
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string LevelText(double level)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", level == std::floor(level) ? 0 : 2, level);
    return text;
}

const Words& SeeHeading()
{
    static const Words words = Words { "What you see:", "見えること：" };
    return words;
}

const Words& TryHeading()
{
    static const Words words = Words { "Try:", "やってみよう：" };
    return words;
}

const Words& AskHeading()
{
    static const Words words = Words { "Ask:", "問いかけ：" };
    return words;
}

std::vector<BookLesson> MakeLessonBook(std::shared_ptr<const graph::GraphFile> club, const std::string& clubPath)
{
    std::vector<BookLesson> lessons;

    lessons.push_back({ "riot", Words { "A riot of a hundred", "百人の暴動" },
        Words { "A hundred people with thresholds 0, 1, …, 99; then the same crowd with one person moved from 1 to 2.", "しきい値 0, 1, …, 99 の百人。次に、一人だけを 1 から 2 へ移した同じ群衆。" },
        {
            { Words { "Thresholds 0 … 99", "しきい値 0 … 99" }, Plan(100, { Kind::Ladder }, { Kind::Never }), {}, {}, Parameter::Members, { 0 }, 0 },
            { Words { "One moved from 1 to 2", "一人を 1 から 2 へ" }, std::nullopt, RiotMoved(), {}, Parameter::EntrySecond, { 0 }, 0 },
        },
        [](const ExplorerModel& model, int step, bool ja) {
            const Settling settled = SettleFrom(model, 0);
            if (step == 0)
                return Paragraphs { Format(Words { "The person with threshold 0 starts alone; each newcomer brings in the next. From nobody the run climbs one level a step and ends at %1 % after %2 steps: a riot.", "しきい値 0 の人が一人で始め、加わった人が次の人を呼び込みます。誰もいない状態から実行は一歩ごとに一つ上がり、%2 ステップ後に %1 % で終わります。暴動です。" }.In(ja),
                                        { Whole(settled.final), Whole(settled.steps) }),
                    Words { "Press “One moved from 1 to 2” and play the run again.", "「一人を 1 から 2 へ」を押して、もう一度実行を再生しましょう。" }.In(ja), Words { "Which person holds the whole riot together?", "暴動全体を支えているのは誰でしょう？" }.In(ja) };
            return Paragraphs { Format(Words { "The same crowd, but nobody has threshold 1 now. The run from nobody stops at %1 %: one troublemaker and a crowd of onlookers.", "同じ群衆ですが、しきい値 1 の人がいなくなりました。誰もいない状態からの実行は %1 % で止まります。騒ぎを起こす一人と、見ているだけの群衆です。" }.In(ja),
                                    { Whole(settled.final) }),
                Words { "Click in the reaction curve above 2 % and watch the riot come back.", "反応曲線の 2 % より上をクリックして、暴動が戻ってくるのを見ましょう。" }.In(ja),
                Words { "The two crowds differ by one person by one point. Could anyone tell them apart by asking people what they think?", "二つの群衆の違いは、一人の一ポイントだけです。人々に考えを尋ねて、この二つを見分けられるでしょうか？" }.In(ja) };
        } });

    const double tipping = TippingSpread();
    const DataSetSource spread = Plan(100, { Kind::Normal, 25, tipping - 0.01 }, { Kind::Never });
    const Words spreadLabel = Words { "Spread %1", "ばらつき %1" };
    lessons.push_back({ "spread", Words { "The spread that tips a crowd", "群衆を傾けるばらつき" },
        Words { "Entry thresholds normal with mean 25: a hundredth more spread, and a handful becomes everyone.", "参加しきい値は平均 25 の正規分布。ばらつきが百分の一増えるだけで、一握りが全員になります。" },
        {
            { { Format(spreadLabel.en, { LevelText(tipping - 0.01) }), Format(spreadLabel.ja, { LevelText(tipping - 0.01) }) }, spread, {}, {}, Parameter::EntrySecond, { 0 }, 0 },
            { { Format(spreadLabel.en, { LevelText(tipping) }), Format(spreadLabel.ja, { LevelText(tipping) }) }, ExplorerModel::With(spread, Parameter::EntrySecond, tipping), {}, {},
                Parameter::EntrySecond, { 0 }, 0 },
        },
        [](const ExplorerModel& model, int, bool ja) {
            const double sd = model.Source(0).entry.second;
            const Settling settled = SettleFrom(model, 0);
            return Paragraphs { Format(Words { "100 members, entries normal with mean 25 and spread %1. The run from nobody settles at %2 %. The strip below shows where runs from nobody settle for every spread: the jump is at %3.", "100 人、参加しきい値は平均 25・ばらつき %1 の正規分布。誰もいない状態からの実行は %2 % に落ち着きます。下の帯グラフは、ばらつきごとの落ち着き先を示します。跳びは %3 にあります。" }.In(ja),
                                    { LevelText(sd), Whole(settled.final), LevelText(TippingSpread()) }),
                Format(Words { "Type %1 and then %2 into the spread box, or press the two buttons, and compare the summary line.", "標準偏差の欄に %1、次に %2 と入力するか、二つのボタンを押して、要約行を比べましょう。" }.In(ja),
                    { LevelText(TippingSpread() - 0.01), LevelText(TippingSpread()) }),
                Words { "Who are the few extra people that a larger spread brings in, and why are they enough?", "ばらつきが大きくなって加わる少数の人は誰で、なぜそれで足りるのでしょう？" }.In(ja) };
        } });

    lessons.push_back({ "city", Words { "The uniform city", "一様な街" }, Words { "Many crowds of 100 drawn from the same uniform population: where does each one end?", "同じ一様な母集団から引いた 100 人の群衆をたくさん。それぞれはどこで終わるでしょう？" },
        {
            { Words { "1,000 crowds", "1,000 の群衆" }, Plan(100, { Kind::Uniform, 0, 99 }, { Kind::Never }, Crowd::Random, 1), {}, {}, Parameter::EntryFirst, { 0 }, 1000 },
        },
        [](const ExplorerModel& model, int, bool ja) {
            const RandomRow row = ManyCrowdsOf(model, 0, 1000, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
            return Paragraphs { Format(Words { "Every crowd draws 100 thresholds at random from 0 … 99, the same city each time. Of %1 crowds, %2 % never start (nobody has threshold 0), half end at %3 % or below and %4 % end above half.", "どの群衆も 0 … 99 から 100 個のしきい値を無作為に引きます。毎回同じ街です。%1 の群衆のうち %2 % は始まりもせず（しきい値 0 の人がいない）、半分は %3 % 以下で終わり、%4 % は半数を超えて終わります。" }.In(ja),
                                    { Whole(row.crowds), Percent(row.histogram[0] / static_cast<double>(row.crowds)), LevelText(row.median), Percent(row.shareAboveHalf) }),
                Words { "Press “New crowd” a few times and watch one crowd's run; change the seed and draw the crowds again.", "「新しい集団」を何度か押して一つの群衆の実行を見ましょう。シードを変えて、群衆をもう一度引きましょう。" }.In(ja),
                Words { "Two towns with the same kind of people end one at 3 % and one at 100 %. What would an observer conclude about them?", "同じような人々の二つの町が、一方は 3 %、他方は 100 % で終わりました。外から見る人は、二つの町について何と結論するでしょう？" }.In(ja) };
        } });

    lessons.push_back({ "cycle", Words { "Joining and leaving", "加わり、離れる" }, Words { "People who join early and leave once too many others take part: a fashion that comes and goes.", "早く加わり、加わる人が多くなりすぎると離れる人々。来ては去る流行です。" },
        {
            { Words { "Boom and bust", "流行と衰退" }, Plan(100, { Kind::Uniform, 0, 20 }, { Kind::Normal, 60, 10 }), {}, {}, Parameter::ExitFirst, { 0 }, 0 },
        },
        [](const ExplorerModel& model, int, bool ja) {
            const Settling settled = SettleFrom(model, 0);
            return Paragraphs { Format(Words { "Entries spread over 0 … 20 %, exits around 60 %. From nobody the run never settles: it goes round %1 and back, a cycle of period %2.", "参加しきい値は 0 … 20 % に広がり、離脱しきい値は 60 % 前後。誰もいない状態からの実行は落ち着かず、%1 を回って戻ります。周期 %2 のサイクルです。" }.In(ja),
                                    { LevelsText(settled.cycle), Whole(settled.cycle.size()) }),
                Words { "Move the exit's mean up and down, and watch the strip: where does the cycle give way to a steady crowd?", "離脱の平均を上下に動かし、帯グラフを見ましょう。サイクルが安定した群衆に変わるのはどこでしょう？" }.In(ja),
                Words { "Why does the crowd empty at the very moment everyone takes part?", "全員が参加したまさにその時に、なぜ群衆は空になるのでしょう？" }.In(ja) };
        } });

    lessons.push_back({ "tent", Words { "Near chaos", "カオスの手前" }, Words { "Entries uniform on 0 … 50 and exits uniform on 50 … 100: a reaction curve shaped like a tent.", "参加しきい値は 0 … 50、離脱しきい値は 50 … 100 の一様分布。反応曲線はテントの形です。" },
        {
            { Words { "Two starts one level apart", "一つ違いの二つの出発点" }, Plan(100, { Kind::Uniform, 0, 50 }, { Kind::Uniform, 50, 100 }), {}, {}, Parameter::ExitFirst, { 20, 21 }, 0 },
        },
        [](const ExplorerModel& model, int, bool ja) {
            const auto& runs = model.Runs();
            const double first = runs.size() >= 2 ? runs[0].levels.front() : 20;
            const double second = runs.size() >= 2 ? runs[1].levels.front() : 21;
            const int parting = runs.size() >= 2 ? PartingStep(runs[0].levels, runs[1].levels, 10) : -1;
            const Settling settled = SettleFrom(model, first);
            return Paragraphs { Format(Words { "The curve rises to the top at 50 % and falls again. Runs from %1 % and %2 % are more than 10 levels apart after %3 steps, and they wander over a cycle of %4 levels before repeating.", "曲線は 50 % で頂点まで上がり、また下がります。%1 % と %2 % からの実行は %3 ステップ後には 10 以上離れ、%4 の水準からなるサイクルをさまよってから繰り返します。" }.In(ja),
                                    { LevelText(first), LevelText(second), Whole(parting), Whole(settled.cycle.size()) }),
                Words { "Click two starts close together in the curve and step through both runs.", "曲線で近い二つの出発点をクリックし、両方の実行を一歩ずつ進めましょう。" }.In(ja),
                Words { "If a crowd's future hangs on one person more or less at the start, what can a forecast promise?", "群衆の行く末が最初の一人の多い少ないで変わるなら、予測は何を約束できるでしょう？" }.In(ja) };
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
    lessons.push_back({ "cascade-window", Words { "The cascade window", "カスケードの窓" },
        Words { "One early adopter among people who each need 18 % of their friends: a sparse network catches fire, a dense one does not.", "友人の 18 % が参加すれば自分も参加する人々の中に、早く始める人が一人。まばらなネットワークには火がつき、密なネットワークにはつきません。" },
        {
            { Words { "Mean degree 3", "平均次数 3" }, std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, WindowNetworks, sparse },
            { Words { "Mean degree 8", "平均次数 8" }, std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, WindowNetworks, dense },
        },
        [sparse, dense](const ExplorerModel&, int step, bool ja) {
            const NetworkSettings& shown = step == 0 ? sparse : dense;
            NetworkModel model;
            model.Set(shown);
            const auto window = CascadeWindow(*EntryProbabilities(shown.entry));
            return Paragraphs { Format(Words { "%1 people, each with %2 friends on average, one of them starts. This time the run ends at %3 %. Of %4 such networks (the strip's and “Many networks”), %5 % of the runs spread beyond the seed to at least 1 % of the others: at mean degree 3 that is %6 %, at 8 it is %7 %. The theory says global cascades are possible for mean degrees from %8 to %9.", "%1 人が平均 %2 人の友人を持ち、そのうち一人が始めます。今回の実行は %3 % で終わります。このようなネットワーク %4 個（帯グラフと「多くのネットワーク」と同じもの）のうち、%5 % の実行がシードを越えてほかの人の 1 % 以上に広がります。平均次数 3 では %6 %、8 では %7 % です。理論によれば、全体に広がるカスケードは平均次数 %8 から %9 の間で起こりえます。" }.In(ja),
                                    { Whole(shown.nodes), LevelText(shown.number), LevelText(model.Run().Final()), Whole(WindowNetworks),
                                        Percent(ShareGlobal(shown, WindowNetworks)), Percent(ShareGlobal(sparse, WindowNetworks)), Percent(ShareGlobal(dense, WindowNetworks)),
                                        window ? Fixed2(window->first) : std::string("–"), window ? Fixed2(window->second) : std::string("–") }),
                Words { "Move the mean degree from 1 to 10 and press “New network” at each: where does one person stop being enough?", "平均次数を 1 から 10 まで動かし、それぞれで「新しいネットワーク」を押してみましょう。一人では足りなくなるのはどこからでしょう？" }.In(ja),
                Words { "With more friends everyone is better connected. Why does the cascade die?", "友人が多いほど、みんなはよくつながっています。それなのに、なぜカスケードは消えるのでしょう？" }.In(ja) };
        } });

    // People who need two of their four neighbours, two of them side by side.
    NetworkSettings clustered = network(Family::Ring, 400, 2, 50, std::nullopt, Seeds::Clicked, 0, 1);
    clustered.clicked = { 0, 1 };
    NetworkSettings rewired = clustered;
    rewired.family = Family::SmallWorld;
    rewired.rewiring = 1;
    lessons.push_back({ "clustering", Words { "Clustered against random ties", "まとまったつながりと無作為なつながり" },
        Words { "People who need two friends: a ring of neighbours against the same ring with its ties rewired at random.", "友人二人が必要な人々：隣人の輪と、そのつながりを無作為につなぎ替えた同じ輪。" },
        {
            { Words { "Clustered ring", "まとまった輪" }, std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, LessonNetworks, clustered },
            { Words { "Ties rewired", "つなぎ替えた輪" }, std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, LessonNetworks, rewired },
        },
        [clustered, rewired](const ExplorerModel&, int step, bool ja) {
            NetworkModel ring, random;
            ring.Set(clustered);
            random.Set(rewired);
            return Paragraphs { Format(Words { "%1 people, each tied to %2 neighbours, join when half of them take part. Two seeds side by side: on the ring the run reaches %3 % in %4 steps; with every tie rewired at random, the same two reach %5 %.", "%1 人がそれぞれ %2 人の隣人とつながり、その半分が参加すれば参加します。隣り合う二人のシード：輪の上では実行は %4 ステップで %3 % に届きます。すべてのつながりを無作為につなぎ替えると、同じ二人からは %5 % にしか届きません。" }.In(ja),
                                    { Whole(clustered.nodes), LevelText(2 * clustered.number), LevelText(ring.Run().Final()), Whole(ring.Run().Steps()),
                                        LevelText(random.Run().Final()) }),
                step == 0 ? Words { "Press “Ties rewired”, then set the share rewired between 0 and 0.1: how few shortcuts stop the spread?", "「つなぎ替えた輪」を押し、つなぎ替えの割合を 0 から 0.1 の間にしてみましょう。広がりを止めるには近道がいくつあれば足りるでしょう？" }.In(ja)
                          : Words { "Click two neighbours of a seed to make them seeds too, and play again.", "シードの隣人二人をクリックしてシードにし、もう一度再生しましょう。" }.In(ja),
                Words { "Random ties spread news fast. Why do they slow down a behaviour that needs two friends?", "無作為なつながりはニュースを速く広めます。それなのに、なぜ友人二人が必要な行動は遅くなるのでしょう？" }.In(ja) };
        } });

    // Join at half the neighbours, leave when (nearly) all of them take part.
    NetworkSettings swinging = network(Family::Ring, 200, 3, 50, 90, Seeds::Clicked, 0, 1);
    swinging.startShare = 50;
    NetworkSettings settling = swinging;
    settling.update = Update::Async;
    lessons.push_back({ "network-exits", Words { "Leaving on a network", "ネットワーク上で離れる" },
        Words { "Join when half your six neighbours do, leave when all of them do: everyone at once against one at a time.", "六人の隣人の半分が参加すれば参加し、全員が参加すれば離れる：全員が同時に見る場合と、一人ずつ見る場合。" },
        {
            { Words { "Everyone at once", "全員が同時に" }, std::nullopt, std::nullopt, {}, Parameter::ExitFirst, {}, LessonNetworks, swinging },
            { Words { "One at a time", "一人ずつ" }, std::nullopt, std::nullopt, {}, Parameter::ExitFirst, {}, LessonNetworks, settling },
        },
        [swinging, settling](const ExplorerModel&, int, bool ja) {
            NetworkModel atOnce, inTurn;
            atOnce.Set(swinging);
            inTurn.Set(settling);
            const auto& levels = atOnce.Run().levels;
            const auto [low, high] = std::minmax_element(levels.begin() + 1, levels.end());
            const std::string swings = !atOnce.Run().period ? Format(Words { "never settles in %1 steps", "%1 ステップたっても落ち着きません" }.In(ja), { Whole(atOnce.Run().Steps()) })
                : *atOnce.Run().period == 1                 ? Format(Words { "settles after %1 steps", "%1 ステップ後に落ち着きます" }.In(ja), { Whole(atOnce.Run().Steps()) })
                                                            : Format(Words { "repeats every %1 steps", "%1 ステップごとに繰り返します" }.In(ja), { Whole(*atOnce.Run().period) });
            const std::string settles = inTurn.Run().period == 1
                ? Format(Words { "settles at %1 % after %2 steps", "%2 ステップ後に %1 % で落ち着きます" }.In(ja), { LevelText(inTurn.Run().Final()), Whole(inTurn.Run().Steps()) })
                : Format(Words { "is still moving after %1 steps", "%1 ステップたってもまだ動いています" }.In(ja), { Whole(inTurn.Run().Steps()) });
            return Paragraphs { Format(Words { "%1 people on a ring, half of them in at the start. When everyone looks at once the level swings between %2 % and %3 % and %4; when people look one at a time it %5.", "輪の上の %1 人、最初はその半分が参加しています。全員が同時に見ると、水準は %2 % と %3 % の間を揺れ、%4。一人ずつ見ると、%5。" }.In(ja),
                                    { Whole(swinging.nodes), LevelText(*low), LevelText(*high), swings, settles }),
                Words { "Step through the first few steps of both and watch single nodes flicker.", "両方の最初の数ステップを一歩ずつ進め、一つひとつのノードが点滅するのを見ましょう。" }.In(ja),
                Words { "The people and their ties are the same. Why does the timing of looking decide whether the crowd ever comes to rest?", "人々もつながりも同じです。見るタイミングだけで、群衆が落ち着くかどうかが決まるのはなぜでしょう？" }.In(ja) };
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
        const auto instructor = std::find(club->names.begin(), club->names.end(), "1");
        low.clicked = { static_cast<std::uint32_t>(instructor == club->names.end() ? 0 : instructor - club->names.begin()) };
        NetworkSettings high = low;
        high.entry.first = 35;
        lessons.push_back({ "karate", Words { "A real club", "実在のクラブ" }, Words { "Zachary's karate club: who must start before the whole club follows, at thresholds the class chooses?", "ザカリーの空手クラブ：クラスが選んだしきい値で、クラブ全員が続くには誰が始めればよいか？" },
            {
                { Words { "Thresholds of 30 %", "しきい値 30 %" }, std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, 0, low },
                { Words { "Thresholds of 35 %", "しきい値 35 %" }, std::nullopt, std::nullopt, {}, Parameter::EntryFirst, {}, 0, high },
            },
            [low, high](const ExplorerModel&, int step, bool ja) {
                const NetworkSettings& shown = step == 0 ? low : high;
                NetworkModel model;
                model.Set(shown);
                return Paragraphs { Format(Words { "%1 members of a karate club and the %2 friendships seen between them (Zachary, 1977). Each joins when %3 % of their friends take part. The instructor alone brings %4 % of the club, and the run stands still after %5 steps. To bring everyone it takes %6 of the best-connected members at %7 %, and %8 at %9 %.", "空手クラブの会員 %1 人と、その間に見られた %2 の友人関係（Zachary, 1977）。各会員は友人の %3 % が参加すると加わります。指導者ひとりではクラブの %4 % が加わり、%5 ステップで動きが止まります。全員を動かすには、つながりの多い会員が %7 % では %6 人、%9 % では %8 人必要です。" }.In(ja),
                                        { Whole(shown.file->graph.Nodes()), Whole(shown.file->graph.Edges()), LevelText(shown.entry.first), LevelText(model.Run().Final()),
                                            Whole(model.Run().Steps()), Whole(SeedsForEveryone(low)), LevelText(low.entry.first), Whole(SeedsForEveryone(high)),
                                            LevelText(high.entry.first) }),
                    Words { "Let the class vote on a threshold, type it into Entry, and click members to start them: how few can bring the whole club?", "クラスでしきい値を投票で決めて「参加」に入力し、会員をクリックして始めさせましょう：何人でクラブ全体を動かせるでしょうか？" }.In(ja),
                    Words { "A few points more in what each needs, and many more must start. Why does the number jump instead of growing a little?", "各人の必要とする割合が数ポイント上がるだけで、始める人がずっと多く必要になります。なぜ少しずつではなく一気に増えるのでしょうか？" }.In(ja) };
            } });
    }

    // The bundled examples.
    auto example = [](const char* key, Words title, Words summary, const char* file, std::vector<double> starts, Words see, Words tryThis, Words ask) {
        return BookLesson { key, title, summary, { { title, std::nullopt, std::nullopt, file, Parameter::EntrySecond, std::move(starts), 0, std::nullopt } },
            [see, tryThis, ask](const ExplorerModel& model, int, bool ja) {
                const Settling settled = SettleFrom(model, model.Runs().empty() ? 0 : model.Runs().back().levels.front());
                return Paragraphs { Format(see.In(ja), { LevelsText(settled.cycle) }), tryThis.In(ja), ask.In(ja) };
            } };
    };
    lessons.push_back(example("example-tv", Words { "Television and fashion", "テレビと服装" }, Words { "An example file: buying a television (ＴＶ) and following a fashion (服装).", "例のファイル：テレビの購入（ＴＶ）と流行の服装（服装）。" }, "tolvane.txt", { 10 },
        Words { "Buying a television: a few buy at once and almost nobody gives the set back. The run from 10 % ends at %1.", "テレビの購入：すぐに買う人が少しいて、手放す人はほとんどいません。10 % からの実行は %1 で終わります。" },
        Words { "Switch the data set to 服装 (fashion) and start a run near 40 %: people leave as it becomes common.", "データセットを 服装 に切り替え、40 % 付近から実行を始めてみましょう。広まるにつれて人が離れていきます。" },
        Words { "Which of the two needs a push from outside to take off?", "二つのうち、広まるために外からのひと押しが必要なのはどちらでしょう？" }));
    lessons.push_back(example("example-climbs", Words { "The classic cascade", "古典的な連鎖" }, Words { "An example file: 100 members with thresholds 0, 1, …, 99, a run climbing one level a step.", "例のファイル：しきい値 0, 1, …, 99 の 100 人。実行は一歩ごとに一つ上ります。" },
        "cascade/climbs/tolvane.txt", { 50 }, Words { "Every level draws one member more than it holds. The run from 50 % ends at %1.", "どの水準も、いまより一人多くを呼び込みます。50 % からの実行は %1 で終わります。" },
        Words { "Click at 0 % in the curve: the run climbs all the way, one step at a time.", "曲線の 0 % をクリックしてみましょう。実行は一歩ずつ最後まで上ります。" }, Words { "How many steps does a run from nobody need to reach everyone?", "誰もいない状態から全員に届くまで、何ステップかかるでしょう？" }));
    lessons.push_back(example("example-stops", Words { "The cascade that stops", "止まる連鎖" }, Words { "An example file: the classic cascade with the member at 1 moved to 2.", "例のファイル：古典的な連鎖で、1 の人を 2 へ移したもの。" }, "cascade/stops/tolvane.txt",
        { 0 }, Words { "Level 1 now draws only itself. The run from nobody ends at %1.", "水準 1 はもう自分自身しか呼び込みません。誰もいない状態からの実行は %1 で終わります。" }, Words { "Click above 2 % in the curve and compare.", "曲線の 2 % より上をクリックして比べてみましょう。" },
        Words { "Where would you place one more person to bring the cascade back?", "連鎖を取り戻すには、もう一人をどこに置けばよいでしょう？" }));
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

void ApplyView(ExplorerModel& model, const std::optional<DataSetSource>& plan, const std::optional<MemberTable>& members, const std::string& name,
    const std::vector<double>& starts)
{
    model.SetDataSet(0);
    if (members)
        model.SetNamedPopulation(name, { *members, *members });
    else if (plan)
        model.SetSource(0, *plan);
    StartViewRuns(model, starts);
}

void StartViewRuns(ExplorerModel& model, const std::vector<double>& starts)
{
    model.ClearRuns();
    for (double start : starts)
        model.StartRun(start);
}

}
