// The companion benchmark's baseline: the least a program can do for the
// same answer's shape. It reads the whole file into memory and prints 101
// lines, one per level, with a count of the file's lines.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t lines = 0;
    for (char c : bytes)
        lines += c == '\n';
    for (int level = 0; level <= 100; ++level)
        std::printf("%d\t%zu\n", level, lines);
    return 0;
}
