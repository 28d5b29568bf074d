/*
 * Runs the built command-line program as a child process in a temporary folder and compares its
 * exit status, standard output and standard error with expected text. A test writes its data files
 * into the fixture's folder, calls RunCli, and takes the output apart with Lines, CsvRows or
 * JsonOf. The exit status sorts the failures: 1 when a data file or an output path is at fault, 2
 * when the arguments are. Most expected numbers follow by hand from the thresholds a test writes,
 * so changing a data row means working out its expectations again.
 */
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tolvane {
namespace {

using test::Lines;
using test::Outcome;
using test::ReadFile;

// Passes the folder as the place to run in, so relative names such as "tolvane.txt" in the
// arguments and in the expected messages refer to files the test wrote there.
Outcome RunCli(const test::TempDir& folder, const std::vector<std::string>& arguments)
{
    return test::RunProgram(folder.Path(), TOLVANE_CLI, arguments);
}

// googletest builds a new fixture object for each test, so files written by one test are not seen
// by the next.
class Companion : public ::testing::Test {
protected:
    // Starts without data: tests on this fixture that read a file write it first, or expect the
    // complaint that it is missing.
    test::TempDir folder;
};

TEST_F(Companion, CurvePrintsEveryLevelInShortestForm)
{
    // Data set 0: three members, two from 0 and one from 50. Data set 1: one in
    // 80, 23 of whom take part from level 10.
    std::string data = "0 999 10 0\n0 0 10 0\n50 0 10 0\n";
    // Rows 3 to 79 have entry 101 in data set 0, which is above 100 and keeps them out of its
    // count: the divisor there stays 3, and two members from level 0 give 66.67 %. In data set 1
    // these rows add 20 members with entry 10 to the first three, so 23 of 80 is 28.75 %.
    for (int m = 3; m < 80; ++m)
        data += m < 23 ? "101 0 10 0\n" : "101 0 100 0\n";
    folder.Write("tolvane.txt", data);

    // No --file is given, so the program must find tolvane.txt by itself in the folder it runs in.
    auto set0 = RunCli(folder, { "curve" });
    EXPECT_EQ(set0.status, 0);
    EXPECT_EQ(set0.err, "");
    auto lines = Lines(set0.out);
    // One line per level from 0 to 100. This is an ASSERT because the indexing below would run
    // past the end of a shorter vector.
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], "0\t66.66666666666667");
    EXPECT_EQ(lines[49], "49\t66.66666666666667");
    EXPECT_EQ(lines[50], "50\t100");
    EXPECT_EQ(lines[100], "100\t100");

    // A data set can be chosen by number or by name, and both spellings have to reach data set 1.
    for (const char* name : { "1", "服装" }) {
        auto set1 = RunCli(folder, { "curve", "--data-set", name });
        auto lines1 = Lines(set1.out);
        ASSERT_EQ(lines1.size(), 101u) << name;
        EXPECT_EQ(lines1[9], "9\t0");
        EXPECT_EQ(lines1[10], "10\t28.75");
        EXPECT_EQ(lines1[100], "100\t100");
    }
}

TEST_F(Companion, SimWithSeedIsReproducible)
{
    std::string data;
    // One member for each entry from 0 to 99, so a level x below 100 is followed by the number of
    // entries not above x. From 31.79 that is the 32 entries 0 to 31, from 32 it is 33, and so on
    // up by one a step.
    for (int entry = 0; entry < 100; ++entry)
        data += std::to_string(entry) + " 0 0 0\n";
    auto path = folder.Write("cascade.txt", data);

    auto run = RunCli(folder, { "sim", "--file", path.string(), "--seed=42" });
    EXPECT_EQ(run.status, 0);
    auto lines = Lines(run.out);
    // The start and 50 steps. Step 1 is at 32 and each further step adds 1, so step 50 is at 32 +
    // 49 = 81.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "0\t31.795745040290058");
    EXPECT_EQ(lines[1], "1\t32");
    EXPECT_EQ(lines[50], "50\t81");
    // The same run with the options in another order and the seed as a separate argument: neither
    // may change the output.
    EXPECT_EQ(RunCli(folder, { "sim", "--seed", "42", "--file", path.string() }).out, run.out);

    // Without --seed the levels are not known beforehand, so only the status and the number of
    // lines can be checked.
    auto clocked = RunCli(folder, { "sim", "--file", path.string() });
    EXPECT_EQ(clocked.status, 0);
    EXPECT_EQ(Lines(clocked.out).size(), 51u);
}

TEST_F(Companion, DataErrorsNameTheProgramTheFileAndTheCause)
{
    // Each file fails for a reason of its own: no rows, a fraction, a negative number on the
    // second line, compressed bytes. The compressed bytes are given with their length, 32, because
    // they contain zero bytes, at which a plain C string would end.
    folder.Write("empty.txt", "");
    folder.Write("broken.txt", "1 2 3 4.5\n");
    folder.Write("negative.txt", "1 2 3 4\n-5 2 3 4\n");
    // "10 20 30 40\n", gzipped.
    folder.Write("tolvane.txt.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x33\x34\x50\x30\x32\x50\x30\x36\x50\x30\x31\xe0\x02\x00\x67\x86\xd5\x46\x0c\x00\x00\x00", 32));
    // One failing command with its complete message in both languages; the texts are compared
    // whole, with the closing newline.
    struct Case {
        std::vector<std::string> arguments;
        const char* english;
        const char* japanese;
    };
    const Case cases[] = {
        { { "curve" }, "tolvane-cli: tolvane.txt: file not found\n", "tolvane-cli: tolvane.txt: ファイルが見つかりません\n" },
        { { "curve", "--file", "no/such.txt" }, "tolvane-cli: no/such.txt: a folder on its path does not exist\n",
            "tolvane-cli: no/such.txt: 途中のフォルダーが見つかりません\n" },
        { { "curve", "--file", "empty.txt" }, "tolvane-cli: empty.txt: data set 0 has no members (every row's entry is above 100, or there are no rows)\n",
            "tolvane-cli: empty.txt: データセット 0 にはメンバーがいません (どの行も参加しきい値が 100 を超えているか、行がありません)\n" },
        { { "sim", "--file", "broken.txt", "--seed", "1" }, "tolvane-cli: broken.txt: line 1: '4.5' is not a whole number\n",
            "tolvane-cli: broken.txt: 1 行目: '4.5' は整数ではありません\n" },
        { { "equilibria", "--file", "negative.txt" }, "tolvane-cli: negative.txt: line 2: an entry threshold is negative\n",
            "tolvane-cli: negative.txt: 2 行目: 参加しきい値が負の値です\n" },
        // A compressed file is said to be one, its bytes not quoted.
        { { "curve", "--file", "tolvane.txt.gz" }, "tolvane-cli: tolvane.txt.gz: the file is compressed; a data file is plain text: decompress it first\n",
            "tolvane-cli: tolvane.txt.gz: ファイルは圧縮されています。データファイルはテキストです：先に展開してください\n" },
        // A folder says it is a folder, not "access denied".
        { { "curve", "--file", "." }, "tolvane-cli: .: it is a folder\n", "tolvane-cli: .: フォルダーです\n" },
    };
    // Runs each command twice, first directly for the English text and then through a shell for
    // the Japanese one. Standard output has to stay empty, so that a script reading it gets no
    // partial result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        auto run = RunCli(folder, c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.english);
        // The shell line is put together as text, so the program's path and each argument are
        // quoted to reach the program unchanged.
        std::string command = "LANG=ja_JP.UTF-8 " + test::ShellQuoted(TOLVANE_CLI);
        for (const auto& argument : c.arguments)
            command += " " + test::ShellQuoted(argument);
        // LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the caller's
        // environment would hide the Japanese setting; they are unset first.
        auto japanese = test::RunProgram(folder.Path(), "/bin/sh", { "-c", "unset LC_ALL LC_MESSAGES; " + command });
        EXPECT_EQ(japanese.status, 1);
        EXPECT_EQ(japanese.err, c.japanese);
    }
}

TEST_F(Companion, ARefusedDegreeDistributionNamesItsKindsLimits)
{
    // poisson:20000 is past the mean degree's limit: the message says that
    // limit, not only KMAX's, which the user did not type.
    const auto run = RunCli(folder, { "theory", "--entry", "const:18", "--degrees", "poisson:20000" });
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("poisson:Z (Z at most 10000)"), std::string::npos) << run.err;
}

TEST_F(Companion, UsageMistakesAreStatus2)
{
    // Each row has to be refused because of its arguments; no data file is written here. Some sit
    // just past a limit: 4294967296 is 2^32, one more than 32 bits hold, and shard 2/2 is out of
    // range because shards count from 0. Others lack a needed option, name a letter the plan does
    // not contain (X where the plan has S), or run a grid backwards, with step 0 or with a
    // negative spread.
    const std::vector<std::string> mistakes[] = {
        { "draw" },
        { "curve", "--data-set", "2" },
        { "curve", "--seed", "1" },
        { "sim", "--seed", "4294967296" },
        { "sim", "--seed", "-1" },
        { "curve", "--file" },
        { "curve", "--bogus" },
        { "curve", "extra" },
        { "render" },
        { "generate" },
        { "generate", "--members", "0" },
        { "generate", "--members", "5", "--entry0", "never" },
        { "generate", "--out", "--members", "5" },
        { "render", "--out", "x.png", "--scale", "17" },
        { "sweep", "--format", "xml" },
        { "equilibria", "--seed", "1" },
        { "help", "curve", "extra" },
        { "scan", "--entry0", "normal:25,S" },
        { "scan", "--entry0", "normal:25,S", "--vary", "X=0:1:0.1" },
        { "scan", "--entry0", "normal:25,S", "--vary", "S=1:0:0.1" },
        { "scan", "--entry0", "normal:25,S", "--vary", "S=0:1:0" },
        { "scan", "--entry0", "normal:25,S", "--vary", "S=0:1:-1" },
        { "scan", "--entry0", "normal:25,S", "--vary", "S=0:100000000:1" },
        { "scan", "--entry0", "normal:25,S", "--vary", "S=-1:1:1" },
        { "scan", "--entry0", "normal:25,S", "--vary", "S=0:1:1", "--shard", "2/2" },
        { "scan", "--entry0", "normal:25,S", "--vary", "S=0:1:1", "--repeats", "5" },
        { "--version", "extra" },
        // A value option given twice: the second would silently win.
        { "scan", "--entry0", "normal:25,S", "--vary", "S=0:1:1", "--vary", "S=2:3:1" },
        { "sim", "--seed", "1", "--seed=2" },
        { "generate", "--members", "5", "--members", "6" },
        // Steps and "until settled" contradict each other.
        { "sweep", "--until-settled", "--steps", "5" },
        { "sim", "--until-settled", "--steps", "5" },
        // The rows already go to standard output.
        { "scan", "--entry0", "normal:25,S", "--vary", "S=0:1:1", "--plot", "-" },
    };
    // The last argument labels a failure. Several rows end alike, so the printed standard error is
    // what tells them apart.
    for (const auto& arguments : mistakes) {
        SCOPED_TRACE(arguments.back());
        auto run = RunCli(folder, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // One line naming the mistake and where to read more.
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.err.starts_with("tolvane-cli: ")) << run.err;
        // The hint names the help of the command that was typed. The unknown word draw, --version
        // and help have no such page, so there it has to point to the general help.
        const bool known = arguments.front() != "draw" && arguments.front() != "--version" && arguments.front() != "help";
        EXPECT_TRUE(run.err.ends_with(known ? "; see 'tolvane-cli " + arguments.front() + " --help'\n" : "; see 'tolvane-cli --help'\n")) << run.err;
    }
    // No command at all: every command with what it does.
    auto bare = RunCli(folder, {});
    EXPECT_EQ(bare.status, 2);
    for (const char* command : { "curve", "sim", "equilibria", "sweep", "render", "generate", "check", "scan" })
        EXPECT_NE(bare.err.find(std::string("\n  ") + command + " "), std::string::npos) << command;
}

// Splits at each comma and knows nothing of quoting, which is enough for the numbers and plain
// words checked here. An empty line gives a row without fields.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& line : Lines(text)) {
        std::vector<std::string> fields;
        std::string field;
        std::istringstream in(line);
        while (std::getline(in, field, ','))
            fields.push_back(field);
        // getline yields no field after a final comma, so the empty last one is added by hand:
        // "1,1,attracting,2,0-1," gives five fields from the loop and the sixth here. The test for
        // an empty line comes first because back() needs at least one character.
        if (!line.empty() && line.back() == ',')
            fields.push_back("");
        rows.push_back(fields);
    }
    return rows;
}

// The false argument turns exceptions off, so text that does not parse comes back as a discarded
// value and is reported here together with the text itself. The check is an EXPECT, so the caller
// goes on with that value.
nlohmann::json JsonOf(const std::string& text)
{
    auto document = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << text;
    return document;
}

// Adds a ready tolvane.txt to the empty folder, so its tests can leave out --file and reason from
// one known curve.
class Analyses : public Companion {
protected:
    void SetUp() override
    {
        // The cascade with the member at 1 moved to 2, in both data sets.
        std::string data;
        // The entries become 0, 2, 2, 3, up to 99. Levels 0 and 1 both lead to 1, because only one
        // entry is at or below them, while level 2 leads to 3 and from there up by one a step to
        // 100. So there are two resting levels, 1 and 100, and the start decides which is reached.
        for (int entry = 0; entry < 100; ++entry) {
            int e = entry == 1 ? 2 : entry;
            data += std::to_string(e) + " 0 " + std::to_string(e) + " 0\n";
        }
        folder.Write("tolvane.txt", data);
    }
};

TEST_F(Analyses, EquilibriaInEveryFormat)
{
    auto text = RunCli(folder, { "equilibria" });
    EXPECT_EQ(text.status, 0);
    // Starts 0 and 1 end at 1 and starts 2 to 99 end at 100, so 2 is both the boundary between the
    // basins and the critical mass, the least start that carries everyone along.
    EXPECT_EQ(text.out, "1\tattracting\t0-1\n100\tattracting\t2-99\ntipping boundaries\t2\ncritical mass\t2\n"
                        "crossing\t1\ttouching\ncrossing\t100\tstable\n");

    auto csv = CsvRows(RunCli(folder, { "equilibria", "--format", "csv" }).out);
    // The header and one row per cycle. The critical mass is given only in the row of cycle 100;
    // the row of cycle 1 ends in an empty field, which CsvRows has to keep for the comparison to
    // hold.
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0], (std::vector<std::string> { "cycle", "period", "kind", "basin_size", "basin", "critical_mass" }));
    EXPECT_EQ(csv[1], (std::vector<std::string> { "1", "1", "attracting", "2", "0-1", "" }));
    EXPECT_EQ(csv[2], (std::vector<std::string> { "100", "1", "attracting", "98", "2-99", "2" }));

    auto json = JsonOf(RunCli(folder, { "equilibria", "--format=json" }).out);
    EXPECT_EQ(json["critical_mass"], 2);
    EXPECT_EQ(json["tipping_boundaries"], nlohmann::json::array({ 2 }));
    auto cycles = json["cycles"];
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[1]["levels"], nlohmann::json::array({ 100 }));
    EXPECT_EQ(cycles[1]["period"], 1);
    EXPECT_EQ(cycles[1]["kind"], "attracting");
    // The basin is a list of levels in JSON, not the range "2-99" of the text: 99 - 2 + 1 = 98 of
    // them.
    EXPECT_EQ(cycles[1]["basin"].size(), 98u);
    EXPECT_EQ(json["crossings"][0], (nlohmann::json { { "from", 1 }, { "to", 1 }, { "kind", "touching" } }));
}

TEST_F(Analyses, SweepCurveAndSimParseBack)
{
    // A header and one row for each start from 0 to 99, so start n is in row n + 1 here but at
    // index n in the text and the JSON.
    auto sweep = CsvRows(RunCli(folder, { "sweep", "--format", "csv" }).out);
    ASSERT_EQ(sweep.size(), 101u);
    EXPECT_EQ(sweep[1], (std::vector<std::string> { "0", "1", "1" }));
    // Start 2 gains one level a step, so after the 50 default steps it is at 52 while the level it
    // finally settles on is 100. The two columns differ only because 50 steps are too few from
    // there.
    EXPECT_EQ(sweep[3], (std::vector<std::string> { "2", "52", "100" }));
    EXPECT_EQ(Lines(RunCli(folder, { "sweep" }).out)[99], "99\t100\t100");
    auto sweepJson = JsonOf(RunCli(folder, { "sweep", "--format", "json" }).out)["sweep"];
    ASSERT_EQ(sweepJson.size(), 100u);
    EXPECT_EQ(sweepJson[50]["final"].get<int>(), 100);

    auto curve = JsonOf(RunCli(folder, { "curve", "--format", "json" }).out)["curve"];
    ASSERT_EQ(curve.size(), 101u);
    // The step in the curve that the duplicate entry makes: one member at level 1, then three at
    // level 2, where both entries of 2 join.
    EXPECT_EQ(curve[1].get<double>(), 1.0);
    EXPECT_EQ(curve[2].get<double>(), 3.0);
    auto curveCsv = CsvRows(RunCli(folder, { "curve", "--format", "csv" }).out);
    ASSERT_EQ(curveCsv.size(), 102u);
    EXPECT_EQ(curveCsv[0], (std::vector<std::string> { "level", "value" }));

    auto sim = JsonOf(RunCli(folder, { "sim", "--seed", "42", "--format", "json" }).out);
    EXPECT_EQ(sim["seed"].get<std::int64_t>(), 42);
    auto levels = sim["trajectory"];
    ASSERT_EQ(levels.size(), 51u);
    EXPECT_EQ(levels[0].get<double>(), 31.795745040290058);
    EXPECT_EQ(levels[50].get<double>(), 81.0);
    // The clock-seeded run tells which seed it took, and that seed repeats it.
    auto clocked = JsonOf(RunCli(folder, { "sim", "--format", "json" }).out);
    // Feeds the printed seed back in and compares the whole documents, metadata included, so the
    // seed has to survive its way through JSON and the command line without loss.
    auto again = JsonOf(RunCli(folder, { "sim", "--format", "json", "--seed", std::to_string(clocked["seed"].get<std::int64_t>()) }).out);
    EXPECT_EQ(again, clocked);
}

TEST_F(Companion, GenerateIsReproducibleAndNeverClobbers)
{
    // Kept as a vector so that the same command can be run again and then extended with --out and
    // --force.
    const std::vector<std::string> generate { "generate", "--members", "50", "--entry0", "uniform:0,100", "--exit1", "never", "--seed", "9" };
    auto first = RunCli(folder, generate);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(Lines(first.out).size(), 50u);
    EXPECT_EQ(RunCli(folder, generate).out, first.out);

    // The file written with --out must hold the same bytes as standard output did, which is why
    // first.out serves as the reference from here on.
    auto withOut = generate;
    withOut.insert(withOut.end(), { "--out", "tolvane.txt" });
    EXPECT_EQ(RunCli(folder, withOut).status, 0);
    EXPECT_EQ(ReadFile(folder.Path() / "tolvane.txt"), first.out);
    // The file is read back as a population of 50.
    EXPECT_EQ(Lines(RunCli(folder, { "curve", "--data-set", "1" }).out).size(), 101u);

    // Other content is put in place so that a wrongful overwrite would show. The refusal has to
    // leave it as it is, and only --force may replace it.
    folder.Write("tolvane.txt", "precious\n");
    auto refused = RunCli(folder, withOut);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "tolvane-cli: tolvane.txt already exists; --force replaces it\n");
    EXPECT_EQ(ReadFile(folder.Path() / "tolvane.txt"), "precious\n");

    withOut.push_back("--force");
    EXPECT_EQ(RunCli(folder, withOut).status, 0);
    EXPECT_EQ(ReadFile(folder.Path() / "tolvane.txt"), first.out);
    // No temporary file is left behind.
    int files = 0;
    // The earlier runs without --out wrote to standard output only, so tolvane.txt is the one
    // entry the folder may hold.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 1);  // tolvane.txt

    // The arguments are well formed and only the path fails, hence status 1 and not 2.
    auto badFolder = RunCli(folder, { "generate", "--members", "3", "--out", "no/such/folder/x.txt" });
    EXPECT_EQ(badFolder.status, 1);
    EXPECT_EQ(Lines(badFolder.err).size(), 1u);
}

TEST_F(Companion, HelpWithAnExampleForEverySubcommandAndVersion)
{
    for (const char* command : { "curve", "sim", "equilibria", "sweep", "render", "generate", "check", "scan" }) {
        SCOPED_TRACE(command);
        // The long flag, the short flag and "help" followed by the command must print identical
        // text, so a command's help has a single wording.
        for (const char* flag : { "--help", "-h" }) {
            auto help = RunCli(folder, { command, flag });
            EXPECT_EQ(help.status, 0);
            EXPECT_NE(help.out.find(std::string("usage: tolvane-cli ") + command), std::string::npos);
            EXPECT_NE(help.out.find("Example:\n  tolvane-cli " + std::string(command)), std::string::npos);
            EXPECT_EQ(RunCli(folder, { "help", command }).out, help.out);
        }
        // The same placeholder for the same option everywhere.
        const auto help = RunCli(folder, { command, "-h" }).out;
        // Not all commands need take a seed, so the placeholder is checked only where the option
        // is mentioned.
        if (help.find("--seed") != std::string::npos) {
            EXPECT_NE(help.find("--seed N"), std::string::npos);
        }
    }
    // Naming the type in the first element settles the type of the list, and the bare braces after
    // it then become vectors too. The last case asks for the version after a command name.
    for (const std::vector<std::string>& arguments : { std::vector<std::string> { "--version" }, { "-V" }, { "sim", "-V" } }) {
        auto version = RunCli(folder, arguments);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out.rfind("tolvane-cli ", 0), 0u);
    }
}

TEST_F(Analyses, RunsTheResearcherChooses)
{
    // From a given start, for given steps, or until settled on the cycle.
    auto fromStart = Lines(RunCli(folder, { "sim", "--start", "31.5", "--steps", "3" }).out);
    EXPECT_EQ(fromStart, (std::vector<std::string> { "0\t31.5", "1\t32", "2\t33", "3\t34" }));
    // The run stops as soon as it reaches the resting level 100, three steps from 97, and does not
    // repeat it up to a fixed number of steps.
    auto settled = Lines(RunCli(folder, { "sim", "--start", "97", "--until-settled" }).out);
    EXPECT_EQ(settled, (std::vector<std::string> { "0\t97", "1\t98", "2\t99", "3\t100" }));
    auto sweep = Lines(RunCli(folder, { "sweep", "--until-settled" }).out);
    ASSERT_EQ(sweep.size(), 100u);
    // With --until-settled a fourth column counts the steps: start 0 needs one to reach 1, start 2
    // needs 100 - 2 = 98 to reach 100.
    EXPECT_EQ(sweep[0], "0\t1\t1\t1");
    EXPECT_EQ(sweep[2], "2\t100\t100\t98");
    EXPECT_EQ(Lines(RunCli(folder, { "sweep", "--steps", "3" }).out)[2], "2\t5\t100");

    // Every random output can be repeated from what it printed.
    auto verbose = RunCli(folder, { "sim", "--verbose" });
    ASSERT_TRUE(verbose.err.starts_with("seed ")) << verbose.err;
    // Drops the five characters of "seed " in front and the newline at the end, 6 in all. The
    // assertion before it makes sure that the prefix is there to be cut.
    const std::string seed = verbose.err.substr(5, verbose.err.size() - 6);
    EXPECT_EQ(RunCli(folder, { "sim", "--seed", seed }).out, verbose.out);
    auto meta = Lines(RunCli(folder, { "sim", "--seed", "42", "--format", "csv", "--meta" }).out);
    EXPECT_EQ(meta[0], "# seed=42");
    EXPECT_EQ(meta[1], "step,level");

    // Several runs: the first keeps the seed, each run names its own.
    auto several = Lines(RunCli(folder, { "sim", "--seed", "42", "--runs", "3", "--steps", "2" }).out);
    // Three runs of three lines each, the start and two steps, with the columns run, seed, step
    // and level. The second run therefore begins at index 3.
    ASSERT_EQ(several.size(), 9u);
    EXPECT_EQ(several[0], "1\t42\t0\t31.795745040290058");
    // The seed stands between "2" with its tab, two characters, and the next tab, whose position
    // less 2 is the seed's length.
    const std::string secondSeed = several[3].substr(2, several[3].find('\t', 2) - 2);
    auto again = Lines(RunCli(folder, { "sim", "--seed", secondSeed, "--steps", "2" }).out);
    // A single run prints only step and level, so the run number and the seed are put in front to
    // rebuild the line of the joint output.
    EXPECT_EQ("2\t" + secondSeed + "\t" + again[0], several[3]);
}

TEST_F(Analyses, JsonNamesItsSources)
{
    auto json = JsonOf(RunCli(folder, { "sim", "--seed", "7", "--format", "json" }).out);
    const auto& meta = json["meta"];
    EXPECT_EQ(meta["program"], "tolvane-cli");
    EXPECT_EQ(meta["file"], "tolvane.txt");
    EXPECT_EQ(meta["data_set"], 0);
    EXPECT_EQ(meta["members"], 100);
    EXPECT_EQ(meta["rows"], 100);
    // A list even for a single run. The 50 steps below are the default, since the command names
    // none.
    EXPECT_EQ(meta["seeds"], nlohmann::json::array({ 7 }));
    EXPECT_EQ(meta["steps"], 50);
    // The checksum of the file's bytes, as sha256sum gives it.
    const auto sum = test::RunProgram(folder.Path(), "sha256sum", { "tolvane.txt" });
    EXPECT_EQ(meta["sha256"], sum.out.substr(0, 64));
}

TEST_F(Companion, CheckNamesTheLineOfEachDiagnosis)
{
    // The status separates oddities that can still be read, 0, from data that cannot, 1.
    struct CheckCase {
        const char* name;
        std::string data;
        int status;
        const char* line;  // a line of the diagnosis
    };
    // A row holds entry and exit for data set 0 and then for data set 1, so -3 in third place is
    // charged to data set 1. The byte-order mark is a literal of its own because a hexadecimal
    // escape takes in all the hexadecimal digits after it: written together, the 10 would become
    // part of the last escape.
    const CheckCase cases[] = {
        { "a clean file", "10 999 101 0\n20 30 5 5\n", 0, "data set 1 服装\tmembers 1, non-members 1 (entry above 100), never leave 1" },
        { "blank content after the last record", "10 999 20 30\n\n  \n", 0,
            "blank record\tline 2: blank content after the last record counts as a record of zeros, a member who always takes part" },
        { "a record cut short", "10 999 20 30\n40 50", 0, "padded record\tline 2: the file ends after 2 of its 4 numbers; the rest count as 0" },
        { "a bad number", "10 999 20 30\n1 2 3 12.5\n", 1, "number format\tline 2: '12.5' is not a whole number; reading stops here" },
        { "a negative entry", "10 999 20 30\n1 2 -3 4\n", 1, "negative entry\tline 2, data set 1: the data set cannot be read" },
        { "a byte-order mark", "\xEF\xBB\xBF"
                               "10 999 20 30\n",
            1,
            "number format\tline 1: a byte-order mark (EF BB BF) before '10' is not a whole number; reading stops here" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is overwritten for each case, so the command stays the same and only the
        // data differ.
        folder.Write("check.txt", c.data);
        auto run = RunCli(folder, { "check", "--file", "check.txt" });
        EXPECT_EQ(run.status, c.status) << run.err;
        const auto lines = Lines(run.out);
        // Looks for one complete line among the others, so a diagnosis may print further lines
        // without failing the test.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << run.out;
        EXPECT_EQ(Lines(run.err).size(), c.status == 0 ? 0u : 1u) << run.err;
    }
    // The other commands warn of the blank record and go on.
    folder.Write("tolvane.txt", "10 999 20 30\n\n");
    auto curve = RunCli(folder, { "curve" });
    EXPECT_EQ(curve.status, 0);
    EXPECT_EQ(curve.err, "tolvane-cli: warning: line 2 holds only blanks after the last record; the reading rules count it as a member who always takes part\n");
}

TEST_F(Companion, ScansPrintTheirGridAndJoinAcrossShards)
{
    // The value S stands for the varied spread. The grid includes both ends, so 12 to 12.5 by 0.1
    // gives six rows.
    const std::vector<std::string> quantile { "scan", "--members", "100", "--entry0", "normal:25,S", "--vary", "S=12:12.5:0.1" };
    auto whole = RunCli(folder, quantile);
    EXPECT_EQ(whole.status, 0) << whole.err;
    // The jump of the classic figure: from 5 % to everyone between 12.2 and 12.3.
    EXPECT_EQ(Lines(whole.out), (std::vector<std::string> { "12\t4\t4\t3", "12.1\t5\t5\t4", "12.2\t5\t5\t4", "12.3\t100\t100\t15", "12.4\t100\t100\t14", "12.5\t100\t100\t13" }));
    auto csv = Lines(RunCli(folder, { "scan", "--members", "100", "--entry0", "normal:25,S", "--vary", "S=12:12.5:0.1", "--format", "csv" }).out);
    EXPECT_EQ(csv.front(), "value,final,cycle,steps");

    // Shards, joined and sorted, are the whole scan.
    std::vector<std::string> joined;
    // Shards count from 0. The header is left out of each part, because it would otherwise turn up
    // among the joined rows and stop the numeric sort.
    for (const char* shard : { "0/3", "1/3", "2/3" }) {
        auto arguments = quantile;
        arguments.insert(arguments.end(), { "--shard", shard, "--format", "csv", "--no-header" });
        auto part = Lines(RunCli(folder, arguments).out);
        joined.insert(joined.end(), part.begin(), part.end());
    }
    // The order of the joined rows depends on how the grid was divided, so they are sorted by
    // value; stod reads the number in front and stops at the comma. The header is then skipped in
    // the whole scan for the comparison.
    std::sort(joined.begin(), joined.end(), [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); });
    EXPECT_EQ(joined, std::vector<std::string>(csv.begin() + 1, csv.end()));

    // Random crowds: the uniform city, where about .37 of crowds have nobody
    // with threshold 0 and about half end at 0 or 1.
    auto city = RunCli(folder, { "scan", "--members", "100", "--entry0", "uniform:0,H", "--vary", "H=99:99:1", "--crowd", "random", "--repeats", "2000", "--seed", "1", "--format", "json", "--plot", "city.png" });
    EXPECT_EQ(city.status, 0) << city.err;
    auto json = JsonOf(city.out);
    EXPECT_EQ(json["meta"]["seed"], 1);
    const auto& row = json["rows"][0];
    const auto& histogram = row["histogram"];
    // One count for each final level from 0 to 100.
    ASSERT_EQ(histogram.size(), 101u);
    EXPECT_NEAR(histogram[0].get<double>() / 2000, 0.37, 0.03);
    EXPECT_NEAR((histogram[0].get<double>() + histogram[1].get<double>()) / 2000, 0.5, 0.04);
    EXPECT_EQ(row["crowds"], 2000);
    EXPECT_TRUE(ReadFile(folder.Path() / "city.png").starts_with("\x89PNG"));
    // Random crowds give a spread of results for each value, so the columns are statistics and not
    // the final, cycle and steps of a single crowd.
    auto header = Lines(RunCli(folder, { "scan", "--entry0", "uniform:0,H", "--vary", "H=99:99:1", "--crowd", "random", "--repeats", "10", "--seed", "1", "--format", "csv" }).out)
                      .front();
    EXPECT_EQ(header, "value,crowds,mean,min,q25,median,q75,max,share_above_half");
}

// The status decides how the text is used: with 0 it is a second grid to run, otherwise a piece of
// the refusal to look for.
struct GridCase {
    const char* vary;
    int status;
    const char* text;  // the whole output, or a part of standard error
};

TEST_F(Companion, EveryGridEitherGivesExactRowsOrIsRefused)
{
    // Ends in --vary, so the grid pushed after it becomes that option's value.
    const std::vector<std::string> plan { "scan", "--members", "100", "--entry0", "normal:S,5", "--vary" };
    // In units of the ninth decimal place, 18446744074 is 18446744074000000000, far above 2^53 =
    // 9007199254740992, up to which a double holds every whole number. It is also 290448384 more
    // than 2^64, which is how a wrapped step came out as 0.290448384.
    const GridCase cases[] = {
        // Units of the finest place past 2^53: once a signed overflow that
        // stepped by 0.290448384, printed nothing, or a million wrong rows.
        { "S=0.000000001:40:18446744074", 2, "not exact" },
        { "S=0.000000001:40:18446744073", 2, "not exact" },
        { "S=18446744074:18446744074.001:0.000000001", 2, "not exact" },
        { "S=0:40:0.0000000001", 2, "more than 9 decimal places" },
        // What fits is exact, exponents included; zeros after the last place
        // are free. `text` is the grid written plainly, whose rows these equal.
        { "S=2e1:3e1:0.5e1", 0, "S=20:30:5" },
        { "S=25.000000000000:25.0000000020:0.000000001", 0, "S=25:25.000000002:0.000000001" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vary);
        auto arguments = plan;
        arguments.push_back(c.vary);
        auto run = RunCli(folder, arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == 0) {
            auto plain = plan;
            plain.push_back(c.text);
            EXPECT_EQ(run.out, RunCli(folder, plain).out);
            // Both accepted grids have three values: 20, 25, 30, and 25 followed by two steps of
            // 0.000000001. The closing zero of 25.0000000020 must not count as a tenth decimal
            // place.
            EXPECT_EQ(Lines(run.out).size(), 3u);
        } else
            EXPECT_NE(run.err.find(c.text), std::string::npos) << run.err;
    }
}

TEST_F(Companion, VariedMemberCountsAreWholeNumbersEverywhere)
{
    // 100000 was once 1e+05: refused at an end, a row of zeros inside.
    for (const char* vary : { "M=99999:100001:1", "M=100000:100000:1" }) {
        SCOPED_TRACE(vary);
        auto run = RunCli(folder, { "scan", "--members", "M", "--entry0", "normal:25,15", "--vary", vary });
        EXPECT_EQ(run.status, 0) << run.err;
        for (const auto& line : Lines(run.out)) {
            // No column may contain the letter e, so a count in exponent form is caught wherever
            // it is printed. The search after it wants both the final level and the cycle at 100,
            // which a row of zeros would not have.
            EXPECT_EQ(line.find('e'), std::string::npos) << line;
            EXPECT_NE(line.find("\t100\t100\t"), std::string::npos) << line;
        }
    }
    auto json = JsonOf(RunCli(folder, { "scan", "--members", "M", "--vary", "M=1000000:1000000:1", "--format", "json" }).out);
    // dump() tells a whole number from a floating-point one, which would be written 1000000.0,
    // whereas a comparison by value would accept both.
    EXPECT_EQ(json["rows"][0]["value"].dump(), "1000000");
    // A step of 0.5 would ask for 10.5 members, so the grid is refused for its step although both
    // of its ends are whole.
    auto inexact = RunCli(folder, { "scan", "--members", "M", "--vary", "M=10:20:0.5" });
    EXPECT_EQ(inexact.status, 2);
    EXPECT_NE(inexact.err.find("whole steps"), std::string::npos) << inexact.err;
}

TEST_F(Companion, APlanMistakeNamesItsOwnOption)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* blamed;
    };
    // A mistake in the plan must be charged to the option that holds it, also when another option
    // carries the varied letter. For uniform:S,10 the values up to 10 are possible, and 11 is the
    // first whose lower end is above the upper one, so that value is named.
    const Case cases[] = {
        { { "--entry0", "normal:S,5", "--exit0", "bogus" }, "--exit0: must be" },
        { { "--entry0", "normal:25,S", "--entry1", "nrmal:1,1" }, "--entry1: must be" },
        { { "--entry0", "normal:25,S", "--members", "many" }, "--members: must be" },
        // The varied number itself: the value and the part that fails.
        { { "--entry0", "uniform:S,10", "--vary", "S=0:20:1" }, "no population at S = 11: --entry0 uniform:11,10" },
        { { "--members", "M", "--vary", "M=0:5:1" }, "no population at M = 0: --members 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blamed);
        std::vector<std::string> arguments { "scan" };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // Cases without a grid of their own get a valid one, so that the missing --vary is not the
        // mistake reported.
        if (std::find(arguments.begin(), arguments.end(), "--vary") == arguments.end())
            arguments.insert(arguments.end(), { "--vary", "S=1:2:1" });
        auto run = RunCli(folder, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.blamed), std::string::npos) << run.err;
    }
}

TEST_F(Companion, ThePictureIsCheckedBeforeTheScan)
{
    // A folder under the picture's name makes that target impossible to write as a file; the
    // second target lies in a folder that does not exist.
    std::filesystem::create_directory(folder.Path() / "taken.png");
    for (const char* target : { "taken.png", "missing/sigma.png" }) {
        SCOPED_TRACE(target);
        // The grid has 4001 values, so there would be many rows to print if the target were looked
        // at only after the scan.
        auto run = RunCli(folder, { "scan", "--entry0", "normal:25,S", "--vary", "S=0:40:0.01", "--plot", target });
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");  // not a single row computed
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    }
}

TEST_F(Companion, MessagesSayWhatHappened)
{
    // A file another program holds locked while it writes.
    folder.Write("tolvane.txt", "10 999 20 60\n");
    // flock holds an exclusive lock on the file for as long as the command it starts is running,
    // so the program meets a file that another process has locked.
    auto locked = test::RunProgram(folder.Path(), "/bin/sh",
        { "-c", "flock -x tolvane.txt " + test::ShellQuoted(TOLVANE_CLI) + " curve" });
    EXPECT_EQ(locked.status, 1);
    EXPECT_EQ(locked.err, "tolvane-cli: tolvane.txt: locked by another program that is writing to it\n");

    // Output refusals in a Japanese locale too.
    auto refusal = test::RunProgram(folder.Path(), "/bin/sh",
        { "-c", "unset LC_ALL LC_MESSAGES; LANG=ja_JP.UTF-8 " + test::ShellQuoted(TOLVANE_CLI) + " generate --members 3 --out tolvane.txt" });
    EXPECT_EQ(refusal.status, 1);
    EXPECT_EQ(refusal.err, "tolvane-cli: tolvane.txt: すでにあります。--force で置き換えます\n");

    // The help says what --out takes.
    auto help = RunCli(folder, { "generate", "--help" });
    EXPECT_EQ(help.out.find("none"), std::string::npos);
}

TEST_F(Companion, JsonCarriesNamesAndTextsThatAreNoUtf8)
{
    // Once "[json.exception.type_error.316] …" and no output at all.
    const std::string name = "data\xff\xfe.txt";
    folder.Write(name, "10 999 20 60\n");
    folder.Write("bad.txt", "10 999 20 60\n5\xffx 1 1 1\n");
    auto curve = RunCli(folder, { "curve", "--file", name, "--format", "json" });
    EXPECT_EQ(curve.status, 0) << curve.err;
    EXPECT_EQ(JsonOf(curve.out)["meta"]["file"], "data\uFFFD\uFFFD.txt");
    auto check = RunCli(folder, { "check", "--file", "bad.txt", "--format", "json" });
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(JsonOf(check.out)["number_format_error"]["text"], "5\uFFFDx");
}

TEST_F(Companion, CheckKeepsTheFirstNegativeLinesAndCountsTheRest)
{
    std::string data;
    // Only the first number of a row is negative, so data set 0 alone is affected, on 5000 lines.
    for (int i = 0; i < 5000; ++i)
        data += "-1 0 5 0\n";
    folder.Write("negative.txt", data);
    auto run = RunCli(folder, { "check", "--file", "negative.txt" });
    EXPECT_EQ(run.status, 1);
    const auto lines = Lines(run.out);
    // Ten lines are named one by one and the remaining 5000 - 10 = 4990 are summed up in one. The
    // word "line" in the prefix keeps that summary out of the count.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("negative entry\tline "); }), 10);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "negative entry\t4990 more in data set 0 (5000 in all)"), lines.end()) << run.out;
    auto json = JsonOf(RunCli(folder, { "check", "--file", "negative.txt", "--format", "json" }).out);
    EXPECT_EQ(json["data_sets"][0]["negative_entries"], 5000);
    EXPECT_EQ(json["data_sets"][0]["negative_entry_lines"].size(), 10u);
    EXPECT_EQ(json["data_sets"][0]["negative_entry_lines"][9], 10);
}

TEST_F(Companion, ThePlanMakesTheSameCrowdInEveryCommand)
{
    // A spread wide enough that 18 of 100 members have entries above 100:
    // they stay in the crowd as people who never join, in the scan as in
    // the file generate writes (once the scan dropped them and settled at
    // 98 where the file settles at 72).
    auto scan = RunCli(folder, { "scan", "--members", "100", "--entry0", "normal:25,S", "--vary", "S=80:80:1" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    auto generate = RunCli(folder, { "generate", "--members", "100", "--entry0", "normal:25,80", "--crowd", "quantile", "--seed", "1", "--out", "crowd.txt" });
    ASSERT_EQ(generate.status, 0) << generate.err;
    auto sim = RunCli(folder, { "sim", "--file", "crowd.txt", "--start", "0", "--until-settled" });
    ASSERT_EQ(sim.status, 0) << sim.err;
    // Takes the level after the tab of the last line, which is where the run from 0 came to rest.
    const std::string settled = Lines(sim.out).back().substr(Lines(sim.out).back().find('\t') + 1);
    // "80" and its tab are 3 characters, so the comparison covers the value and the final level
    // and leaves out the columns after them.
    EXPECT_EQ(Lines(scan.out).front().substr(0, 3 + settled.size()), "80\t" + settled) << scan.out;
    EXPECT_EQ(settled, "72");
}

TEST_F(Companion, EachThingDrawnHasAStreamOfItsOwn)
{
    // Editing one data set's distributions never moves the other's members:
    // the columns of data set 0 (entry and exit) stay as they were whatever
    // data set 1 asks for, and the other way round.
    const auto columns = [&](std::vector<std::string> extra, int first, const char* entry0 = "uniform:0,99") {
        std::vector<std::string> arguments { "generate", "--members", "60", "--entry0", entry0, "--exit0", "normal:70,10", "--seed", "1" };
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto outcome = RunCli(folder, arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::string kept;
        for (const std::string& line : Lines(outcome.out)) {
            std::istringstream fields(line);
            std::string value[4];
            fields >> value[0] >> value[1] >> value[2] >> value[3];
            kept += value[first] + " " + value[first + 1] + "\n";
        }
        return kept;
    };
    const std::string dataSet0 = columns({}, 0);
    for (const std::vector<std::string>& other : std::vector<std::vector<std::string>> {
             { "--entry1", "const:50" }, { "--entry1", "uniform:0,99", "--exit1", "never" }, { "--exit1", "normal:10,90" } })
        EXPECT_EQ(columns(other, 0), dataSet0) << other[0] << " " << other[1];
    // The opposite direction: the entries of data set 0 change to a constant, which draws
    // differently from a uniform spread, and data set 1 must not notice.
    const std::string dataSet1 = columns({}, 2);
    EXPECT_EQ(columns({}, 2, "const:3"), dataSet1);
    // The scan's random crowds of data set 0 alike.
    std::string scans[2];
    // The second round differs only in the distributions of data set 1. The rows alone are
    // compared, not the whole document.
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> arguments { "scan", "--members", "100", "--entry0", "uniform:0,H", "--vary", "H=99:99:1", "--crowd", "random", "--repeats", "200",
            "--seed", "1", "--format", "json" };
        if (i == 1)
            arguments.insert(arguments.end(), { "--entry1", "uniform:0,99", "--exit1", "never" });
        const auto outcome = RunCli(folder, arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        scans[i] = nlohmann::json::parse(outcome.out)["rows"].dump();
    }
    EXPECT_EQ(scans[0], scans[1]);
}

TEST_F(Companion, AValuesCrowdsAreTheSameInAnyGrid)
{
    // Value 99 alone, in a grid that reaches it from 90, and in another
    // shard: the same crowds, so the same row.
    const auto row = [&](const std::string& grid, std::vector<std::string> extra) {
        std::vector<std::string> arguments { "scan", "--members", "100", "--entry0", "uniform:0,H", "--vary", grid, "--crowd", "random", "--repeats", "100",
            "--seed", "4", "--format", "csv", "--no-header" };
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto outcome = RunCli(folder, arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        for (const std::string& line : Lines(outcome.out))
            if (line.rfind("99,", 0) == 0)
                return line;
        return std::string("no row for 99 in ") + outcome.out;
    };
    // The reference comes from a grid where 99 is the first value. In the grids below it is fourth
    // (90, 93, 96, 99), third (95, 97, 99) and nineteenth (90 to 99 by 0.5), so crowds that
    // depended on the position in the grid would give another row. The thread count varies as well
    // and must not matter either.
    const std::string alone = row("H=99:99:1", {});
    EXPECT_EQ(row("H=90:99:3", {}), alone);
    EXPECT_EQ(row("H=95:99:2", { "--shard", "0/2", "--threads", "1" }), alone);
    EXPECT_EQ(row("H=90:99:0.5", { "--threads", "2" }), alone);
}

}
}
