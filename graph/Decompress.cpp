/*
 * Recognises gzip, xz, zstd and bzip2 data by its leading bytes and decompresses it as a stream,
 * pulling input through a function the caller supplies. CompressionOf picks the format, Make
 * builds the reader for it, and repeated calls of Read hand out decompressed bytes until one
 * returns 0. Each reader pairs its library's decoder state with an Input that fetches compressed
 * bytes, and keeps unused input between calls. Several compressed streams written one after
 * another are read as one. Input that stops inside a stream, or that the library rejects, ends in
 * a DecompressError.
 */
#include "Decompress.h"

// A build without the compression libraries (the web page's) tells the
// formats apart and refuses to read them, saying so.
#ifndef TOLVANE_WITHOUT_COMPRESSION
#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>
#endif

#include <climits>
#include <string>
#include <vector>

namespace tolvane::graph {

#ifndef TOLVANE_WITHOUT_COMPRESSION

namespace {

// 131072 bytes, small enough for zlib's 32-bit count, so the gzip reader can narrow the available
// size without a clamp.
constexpr std::size_t InputPiece = 1 << 17;

// The input side every format shares: a buffer refilled from the file.
class Input {
public:
    explicit Input(Decompressor::RawRead raw)
        : m_raw(std::move(raw))
        , m_buffer(InputPiece)
    {
    }

    // Refills when everything given was taken; false at the end of the file.
    bool Refill(const char*& next, std::size_t& available)
    {
        // Leftover bytes still lie in m_buffer, and reading now would overwrite them before the
        // decoder has seen them.
        if (available > 0)
            return true;
        // The end is remembered, so the source is not called again once it has returned 0.
        if (m_ended)
            return false;
        const std::size_t count = m_raw(m_buffer.data(), m_buffer.size());
        if (count == 0) {
            m_ended = true;
            return false;
        }
        // The pointer handed out stays valid until the next refill that reads, because m_buffer is
        // never resized.
        next = m_buffer.data();
        available = count;
        return true;
    }
    bool Ended() const { return m_ended; }

private:
    Decompressor::RawRead m_raw;
    std::vector<char> m_buffer;
    bool m_ended = false;
};

[[noreturn]] void CutShort(const char* format)
{
    throw DecompressError(std::string("the ") + format + " data ends before its end (is the file cut short?)");
}

[[noreturn]] void Damaged(const char* format, const std::string& why)
{
    throw DecompressError(std::string("the ") + format + " data is damaged (" + why + ")");
}

// Reads gzip members back to back. m_inMember tells a proper end from a cut: input may run out
// only between members.
class GzipReader final : public Decompressor {
public:
    explicit GzipReader(RawRead raw)
        : m_input(std::move(raw))
    {
        // 15 + 32: the largest window, gzip or zlib headers both taken.
        if (inflateInit2(&m_stream, 15 + 32) != Z_OK)
            throw DecompressError("cannot start reading gzip data (not enough memory)");
    }
    ~GzipReader() override { inflateEnd(&m_stream); }

    // Loops until some output exists, because a return of 0 means the end; input that holds only
    // part of a header yields no bytes and must not look like one.
    std::size_t Read(char* buffer, std::size_t capacity) override
    {
        for (;;) {
            // The decoder's own pointers record what it has not yet taken. They start as null and
            // 0, so the first call goes straight to a refill.
            const char* next = reinterpret_cast<const char*>(m_stream.next_in);
            std::size_t available = m_stream.avail_in;
            if (!m_input.Refill(next, available)) {
                if (m_inMember)
                    CutShort("gzip");
                return 0;
            }
            m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
            m_stream.avail_in = static_cast<uInt>(available);
            m_stream.next_out = reinterpret_cast<Bytef*>(buffer);
            // A larger capacity is clamped to what zlib's counter holds; the caller then gets
            // fewer bytes and reads on.
            m_stream.avail_out = static_cast<uInt>(std::min<std::size_t>(capacity, UINT_MAX));
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            const std::size_t produced = static_cast<std::size_t>(reinterpret_cast<char*>(m_stream.next_out) - buffer);
            if (status == Z_STREAM_END) {
                // Another member may follow.
                inflateReset(&m_stream);
                // inflateReset leaves next_in and avail_in alone, so the bytes after this member
                // are decoded on the next round. If there are none, the failed refill now returns
                // 0 instead of reporting a cut.
                m_inMember = false;
            } else if (status == Z_OK || status == Z_BUF_ERROR) {
                // Z_BUF_ERROR only says that this call could make no progress, so it is not
                // treated as damage.
                m_inMember = true;
            } else {
                // zlib may leave msg null, for instance when it asks for a preset dictionary
                // (Z_NEED_DICT, 2); the text is then "inflate 2".
                Damaged("gzip", m_stream.msg ? m_stream.msg : "inflate " + std::to_string(status));
            }
            if (produced > 0)
                return produced;
        }
    }

private:
    Input m_input;
    z_stream m_stream {};
    bool m_inMember = false;
};

// Reads xz streams. Unlike the other readers it keeps no flag for being inside a stream: liblzma
// itself decides whether the end of the input is a proper one.
class XzReader final : public Decompressor {
public:
    explicit XzReader(RawRead raw)
        : m_input(std::move(raw))
    {
        // A dictionary of up to 1 GiB (xz -9 takes 64 MiB); a file asking
        // for more is refused rather than taking the memory.
        if (lzma_stream_decoder(&m_stream, std::uint64_t(1) << 30, LZMA_CONCATENATED) != LZMA_OK)
            throw DecompressError("cannot start reading xz data (not enough memory)");
    }
    ~XzReader() override { lzma_end(&m_stream); }

    std::size_t Read(char* buffer, std::size_t capacity) override
    {
        if (m_done)
            return 0;
        for (;;) {
            const char* next = reinterpret_cast<const char*>(m_stream.next_in);
            std::size_t available = m_stream.avail_in;
            // A failed refill does not end the reading here. With LZMA_CONCATENATED the decoder
            // reports LZMA_STREAM_END only after being told LZMA_FINISH, so it must be called once
            // more without input.
            const bool more = m_input.Refill(next, available);
            m_stream.next_in = reinterpret_cast<const std::uint8_t*>(next);
            m_stream.avail_in = more ? available : 0;
            m_stream.next_out = reinterpret_cast<std::uint8_t*>(buffer);
            m_stream.avail_out = capacity;
            const lzma_ret status = lzma_code(&m_stream, more ? LZMA_RUN : LZMA_FINISH);
            const std::size_t produced = static_cast<std::size_t>(reinterpret_cast<char*>(m_stream.next_out) - buffer);
            if (status == LZMA_STREAM_END) {
                // The last call may have produced bytes as well, so they are returned now and the
                // next Read answers 0 without touching the finished decoder.
                m_done = true;
                return produced;
            }
            // liblzma returns LZMA_OK for the first call without progress and LZMA_BUF_ERROR for
            // the second. An empty input therefore goes round the loop twice with LZMA_FINISH
            // before it is reported as cut short.
            if (status == LZMA_BUF_ERROR && !more)
                CutShort("xz");
            if (status == LZMA_MEMLIMIT_ERROR)
                throw DecompressError("the xz data needs more than 1 GiB to decompress; recompress it with a smaller dictionary (xz -6)");
            if (status == LZMA_MEM_ERROR)
                throw DecompressError("not enough memory to decompress the xz data");
            if (status != LZMA_OK && status != LZMA_BUF_ERROR)
                Damaged("xz", status == LZMA_DATA_ERROR ? "corrupt data" : status == LZMA_FORMAT_ERROR ? "not xz"
                                                                                                       : "error " + std::to_string(status));
            if (produced > 0)
                return produced;
        }
    }

private:
    Input m_input;
    // liblzma requires this initial value before lzma_stream_decoder sets the stream up.
    lzma_stream m_stream = LZMA_STREAM_INIT;
    bool m_done = false;
};

// Reads zstd frames back to back; m_in carries the unused input from one call to the next.
class ZstdReader final : public Decompressor {
public:
    explicit ZstdReader(RawRead raw)
        : m_input(std::move(raw))
        , m_stream(ZSTD_createDStream())
    {
        if (!m_stream)
            throw DecompressError("cannot start reading zstd data (not enough memory)");
    }
    ~ZstdReader() override { ZSTD_freeDStream(m_stream); }

    std::size_t Read(char* buffer, std::size_t capacity) override
    {
        for (;;) {
            const char* next = static_cast<const char*>(m_in.src) + m_in.pos;
            std::size_t available = m_in.size - m_in.pos;
            if (!m_input.Refill(next, available)) {
                if (m_inFrame)
                    CutShort("zstd");
                return 0;
            }
            // The rest becomes a new input starting at position 0: with size 10 and pos 4, next
            // points at the fifth byte and the new size is 6.
            m_in = { next, available, 0 };
            ZSTD_outBuffer out { buffer, capacity, 0 };
            const std::size_t status = ZSTD_decompressStream(m_stream, &out, &m_in);
            if (ZSTD_isError(status)) {
                // Not damage: made with --long (or at level 20 and up), it
                // asks for more memory than a reading here may take.
                if (ZSTD_getErrorCode(status) == ZSTD_error_frameParameter_windowTooLarge)
                    throw DecompressError("the zstd data was made with a window over 128 MiB (zstd --long or --ultra): decompress it first (zstd -d --long=31), "
                                          "or compress it again without --long");
                Damaged("zstd", ZSTD_getErrorName(status));
            }
            // 0: a frame ended; another may follow.
            m_inFrame = status != 0;
            if (out.pos > 0)
                return out.pos;
        }
    }

private:
    Input m_input;
    ZSTD_DStream* m_stream;
    ZSTD_inBuffer m_in { nullptr, 0, 0 };
    bool m_inFrame = false;
};

// Reads bzip2 streams back to back. The library has no reset, so each further stream needs the
// decoder closed and started again.
class Bzip2Reader final : public Decompressor {
public:
    explicit Bzip2Reader(RawRead raw)
        : m_input(std::move(raw))
    {
        Start();
    }
    ~Bzip2Reader() override { BZ2_bzDecompressEnd(&m_stream); }

    std::size_t Read(char* buffer, std::size_t capacity) override
    {
        for (;;) {
            const char* next = m_stream.next_in;
            std::size_t available = m_stream.avail_in;
            if (!m_input.Refill(next, available)) {
                if (m_inStream)
                    CutShort("bzip2");
                return 0;
            }
            // Both flags are needed: before the first stream neither is set, and the decoder the
            // constructor started is used as it is. The restart waits until more bytes are known
            // to exist, so a file's last stream causes none.
            if (!m_inStream && m_ended) {
                // A stream ended and more bytes follow: the next stream.
                BZ2_bzDecompressEnd(&m_stream);
                // Clears the input pointers too; next and available were copied out above, so the
                // bytes of the following stream are not lost.
                m_stream = {};
                Start();
            }
            m_stream.next_in = const_cast<char*>(next);
            m_stream.avail_in = static_cast<unsigned>(std::min<std::size_t>(available, UINT_MAX));
            m_stream.next_out = buffer;
            m_stream.avail_out = static_cast<unsigned>(std::min<std::size_t>(capacity, UINT_MAX));
            const int status = BZ2_bzDecompress(&m_stream);
            const std::size_t produced = static_cast<std::size_t>(m_stream.next_out - buffer);
            if (status == BZ_STREAM_END) {
                m_inStream = false;
                m_ended = true;
            } else if (status == BZ_OK) {
                m_inStream = true;
            } else {
                Damaged("bzip2", status == BZ_DATA_ERROR ? "corrupt data" : status == BZ_DATA_ERROR_MAGIC ? "not bzip2"
                                                                                                          : "error " + std::to_string(status));
            }
            if (produced > 0)
                return produced;
        }
    }

private:
    void Start()
    {
        m_ended = false;
        // The zeros ask for no diagnostic output and for the faster method, which takes more
        // memory. The stream must be zeroed beforehand so that the library uses its default
        // allocator.
        if (BZ2_bzDecompressInit(&m_stream, 0, 0) != BZ_OK)
            throw DecompressError("cannot start reading bzip2 data (not enough memory)");
    }

    Input m_input;
    bz_stream m_stream {};
    bool m_inStream = false;
    bool m_ended = false;
};

}

#endif

Compression CompressionOf(std::string_view bytes)
{
    // For input shorter than the magic, substr gives just what is there, which compares unequal,
    // so short or empty input is never read past its end.
    const auto starts = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
    if (starts("\x1f\x8b"))
        return Compression::Gzip;
    // The literal is split because \xfd followed directly by 7 would be read as one longer hex
    // escape. The length 6 is given since the magic ends in a zero byte, which would otherwise be
    // dropped.
    if (starts(std::string_view("\xfd"
                                "7zXZ\0",
            6)))
        return Compression::Xz;
    if (starts("\x28\xb5\x2f\xfd"))
        return Compression::Zstd;
    // "BZh" and the block size 1 … 9.
    if (bytes.size() >= 4 && starts("BZh") && bytes[3] >= '1' && bytes[3] <= '9')
        return Compression::Bzip2;
    return Compression::None;
}

const char* CompressionName(Compression compression)
{
    switch (compression) {
    case Compression::Gzip:
        return "gzip";
    case Compression::Xz:
        return "xz";
    case Compression::Zstd:
        return "zstd";
    case Compression::Bzip2:
        return "bzip2";
    case Compression::None:
        break;
    }
    return "none";
}

#ifdef TOLVANE_WITHOUT_COMPRESSION

std::unique_ptr<Decompressor> Decompressor::Make(Compression compression, RawRead)
{
    if (compression == Compression::None)
        return nullptr;
    throw DecompressError(std::string("a file compressed with ") + CompressionName(compression)
        + " is read by the desktop programs; here, decompress it first");
}

#else

// Returns null for Compression::None, so a caller must test the result before reading; raw has not
// been moved from in that case.
std::unique_ptr<Decompressor> Decompressor::Make(Compression compression, RawRead raw)
{
    switch (compression) {
    case Compression::Gzip:
        return std::make_unique<GzipReader>(std::move(raw));
    case Compression::Xz:
        return std::make_unique<XzReader>(std::move(raw));
    case Compression::Zstd:
        return std::make_unique<ZstdReader>(std::move(raw));
    case Compression::Bzip2:
        return std::make_unique<Bzip2Reader>(std::move(raw));
    case Compression::None:
        break;
    }
    return nullptr;
}

#endif

}
