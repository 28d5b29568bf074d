// The shared writer, called directly: a file that appears at a free name
// while the new one is written is never overwritten.

#include "platform/core/FileOutput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tolvane {
namespace {

namespace fs = std::filesystem;

bool WritingNow(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".tolvane-"))
            return true;
    return false;
}

TEST(FileOutput, AFileThatAppearsMeanwhileIsKept)
{
    test::TempDir dir;
    const fs::path target = dir.Path() / "new.txt";
    // Large enough that the write takes a while; a watcher makes the file
    // as soon as the temporary one is there.
    const std::string bytes(64 << 20, 'x');
    std::atomic<bool> made { false }, stop { false };
    std::thread watcher([&] {
        while (!stop && !made) {
            if (WritingNow(dir.Path())) {
                std::ofstream(target) << "theirs\n";
                made = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    try {
        WriteOutput(target.string(), bytes, Replace::Always);
        stop = true;
        watcher.join();
        if (!made)
            GTEST_SKIP() << "the write ended before the file could appear";
        FAIL() << "a file that appeared meanwhile was overwritten";
    } catch (const OutputError& error) {
        stop = true;
        watcher.join();
        EXPECT_EQ(error.problem, OutputProblem::Appeared);
        EXPECT_NE(std::string(error.what()).find("appeared while it was written"), std::string::npos);
    }
    std::ifstream in(target);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "theirs");
    EXPECT_FALSE(WritingNow(dir.Path()));
}

}
}
