#include "Checksum.h"

// libmd: a small library of message digests, much lighter to load than a
// full cryptography library for one checksum.
#include <sha2.h>

namespace tolvane::cli {

struct Sha256::Context {
    SHA2_CTX digest;
};

Sha256::Sha256()
    : m_context(std::make_unique<Context>())
{
    SHA256Init(&m_context->digest);
}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes)
{
    SHA256Update(&m_context->digest, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string Sha256::Hex()
{
    std::uint8_t digest[SHA256_DIGEST_LENGTH];
    SHA256Final(digest, &m_context->digest);
    static const char* const Digits = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 15];
    }
    return hex;
}

}
