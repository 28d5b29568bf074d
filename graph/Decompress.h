#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace tolvane::graph {

// Compressed graph files, known by their first bytes and read as a stream:
// nothing is decompressed to disk, and memory holds a piece at a time.
enum class Compression { None,
    Gzip,
    Xz,
    Zstd,
    Bzip2 };

// The compression the first bytes of a file show (six are enough).
Compression CompressionOf(std::string_view firstBytes);
const char* CompressionName(Compression compression);

// Damaged or cut-short compressed data, said in words.
class DecompressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pulls compressed bytes through `raw` (0 at the end of the file) and gives
// them back decompressed; several streams one after another (as `cat a.gz
// b.gz` makes) read as one. Throws DecompressError; what `raw` throws goes
// through.
class Decompressor {
public:
    using RawRead = std::function<std::size_t(char*, std::size_t)>;
    static std::unique_ptr<Decompressor> Make(Compression compression, RawRead raw);
    virtual ~Decompressor() = default;
    // Up to `capacity` bytes, 0 at the end of the data.
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

}
