#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tolvane {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the companion inside `folder` with the arguments, each quoted for the shell.
Outcome RunCli(const test::TempDir& folder, const std::vector<std::string>& arguments)
{
    std::string command = "cd '" + folder.Path().string() + "' && '" TOLVANE_CLI "'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    auto out = folder.Path() / "stdout";
    auto err = folder.Path() / "stderr";
    command += " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    int raw = std::system(command.c_str());
    return { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out), ReadAll(err) };
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class Companion : public ::testing::Test {
protected:
    test::TempDir folder;
};

TEST_F(Companion, CurvePrintsEveryLevelInShortestForm)
{
    // Data set 0: three members, two from 0 and one from 50. Data set 1: one in
    // 80, 23 of whom take part from level 10.
    std::string data = "0 999 10 0\n0 0 10 0\n50 0 10 0\n";
    for (int m = 3; m < 80; ++m)
        data += m < 23 ? "101 0 10 0\n" : "101 0 100 0\n";
    folder.Write("tolvane.txt", data);

    auto set0 = RunCli(folder, { "curve" });
    EXPECT_EQ(set0.status, 0);
    EXPECT_EQ(set0.err, "");
    auto lines = Lines(set0.out);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], "0\t66.66666666666667");
    EXPECT_EQ(lines[49], "49\t66.66666666666667");
    EXPECT_EQ(lines[50], "50\t100");
    EXPECT_EQ(lines[100], "100\t100");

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
    for (int entry = 0; entry < 100; ++entry)
        data += std::to_string(entry) + " 0 0 0\n";
    auto path = folder.Write("cascade.txt", data);

    auto run = RunCli(folder, { "sim", "--file", path.string(), "--seed=42" });
    EXPECT_EQ(run.status, 0);
    auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "0\t31.795745040290058");
    EXPECT_EQ(lines[1], "1\t32");
    EXPECT_EQ(lines[50], "50\t81");
    EXPECT_EQ(RunCli(folder, { "sim", "--seed", "42", "--file", path.string() }).out, run.out);

    auto clocked = RunCli(folder, { "sim", "--file", path.string() });
    EXPECT_EQ(clocked.status, 0);
    EXPECT_EQ(Lines(clocked.out).size(), 51u);
}

TEST_F(Companion, DataErrorsAreOneLineAndStatus1)
{
    folder.Write("empty.txt", "");
    folder.Write("broken.txt", "1 2 3 4.5\n");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "curve" }, "ファイルが見つかりません.\n" },
        { { "curve", "--file", "empty.txt" }, "不正な浮動小数点数演算命令.\n" },
        { { "sim", "--file", "broken.txt", "--seed", "1" }, "入力値が数値ではありません.\n" },
        { { "curve", "--file", "." }, "ファイルへのアクセスが拒否されました.\n" },
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.back());
        auto run = RunCli(folder, arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, message);
    }
}

TEST_F(Companion, UsageMistakesAreStatus2)
{
    const std::vector<std::string> mistakes[] = {
        {},
        { "draw" },
        { "curve", "--data-set", "2" },
        { "curve", "--seed", "1" },
        { "sim", "--seed", "4294967296" },
        { "sim", "--seed", "-1" },
        { "curve", "--file" },
        { "curve", "--bogus" },
    };
    for (const auto& arguments : mistakes) {
        auto run = RunCli(folder, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1u);
        EXPECT_NE(run.err.find("usage: tolvane-cli"), std::string::npos);
    }
}

TEST_F(Companion, HelpAndVersion)
{
    auto help = RunCli(folder, { "sim", "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Example:"), std::string::npos);
    auto version = RunCli(folder, { "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tolvane-cli ", 0), 0u);
}

}
}
