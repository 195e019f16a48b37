// Flate (zlib format) compression of content streams, for /FlateDecode.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace brevund {

class FlateCompressor {
public:
    explicit FlateCompressor(int level = 4);  // libdeflate's level, 1 (fastest) to 12
    ~FlateCompressor();
    FlateCompressor(const FlateCompressor&) = delete;
    FlateCompressor& operator=(const FlateCompressor&) = delete;

    // data compressed into out (replacing what out held).
    void compress(std::string_view data, std::string& out);

private:
    struct Library;
    std::unique_ptr<Library> library_;
};

}  // namespace brevund
