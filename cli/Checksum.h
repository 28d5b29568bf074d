#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tolvane::cli {

// A SHA-256 digest, fed piece by piece.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view bytes);
    // The digest in lower-case hexadecimal; ends the feeding.
    std::string Hex();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

}
