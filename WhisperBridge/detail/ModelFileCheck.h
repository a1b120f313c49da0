#pragma once

#include <cstddef>
#include <filesystem>

namespace whisper::detail {

// Whether whisper.cpp 1.9.1 can load the ggml speech model in `path` (or in `data`) without harm.
// The library trusts its files: some header values abort the process, others make it allocate
// without bound, and it loads files that end early or carry more than they should. So before it
// sees a file, this walks it the way the loader will: the magic; every header value within what the
// loader and the recogniser handle (the published models' sizes: 1500 audio and 448 text positions,
// 80 or 128 mel bands, a vocabulary of 51864 to 51866 tokens, half-precision or one of the legacy
// quantised weight types); the mel filters; the vocabulary, which must hold the blank token the decoder
// suppresses; and the tensor table, each tensor named once, shaped and typed as the header implies,
// its data inside the file, all of them present, and nothing after the last. It reads only headers,
// skipping over the weights.
bool isLoadableModelFile(const std::filesystem::path& path) noexcept;
bool isLoadableModel(const void* data, std::size_t size) noexcept;

}  // namespace whisper::detail
