/*
 * Checks the test that decides whether a model may be loaded, once on bytes in memory and once on
 * a file. Each generated model, intact or damaged, goes through both routes and must get the same
 * answer from both. The files live in a temporary folder made for each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "WhisperBridge/detail/ModelFileCheck.h"
#include "tests/support/TemporaryDirectory.h"
#include "whisper/TinyWhisperModel.h"

namespace {

using whisper::detail::isLoadableModel;
using whisper::detail::isLoadableModelFile;

std::filesystem::path written(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    // The temporary stream is closed when the statement ends, so the returned path can go straight
    // into the check.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(ModelFileCheck, TheTinyModelsPassFromMemoryAndFromAFile) {
    using whisper::testing::TinyModelWeights;
    testsupport::TemporaryDirectory folder;
    for (const auto weights : {TinyModelWeights::f16, TinyModelWeights::q8_0}) {
        SCOPED_TRACE(weights == TinyModelWeights::f16 ? "f16" : "q8_0");
        const auto model = whisper::testing::tinyWhisperModel(weights);
        EXPECT_TRUE(isLoadableModel(model.data(), model.size()));
        EXPECT_TRUE(isLoadableModelFile(written(folder.path() / "ggml-tiny.bin", model)));
    }
}

TEST(ModelFileCheck, EveryDamagedModelFailsInMemoryAndOnDisk) {
    testsupport::TemporaryDirectory folder;
    for (const auto& damaged : whisper::testing::damagedTinyModels()) {
        SCOPED_TRACE(damaged.name);
        EXPECT_FALSE(isLoadableModel(damaged.bytes.data(), damaged.bytes.size()));
        EXPECT_FALSE(isLoadableModelFile(written(folder.path() / "damaged.bin", damaged.bytes)));
    }
}

TEST(ModelFileCheck, AMissingFileOrFolderFails) {
    testsupport::TemporaryDirectory folder;
    EXPECT_FALSE(isLoadableModelFile(folder.path() / "absent.bin"));
    // A path that exists is not enough: a folder must be turned down as well.
    EXPECT_FALSE(isLoadableModelFile(folder.path()));
    // A null pointer with size zero is a permitted call and gets a plain refusal.
    EXPECT_FALSE(isLoadableModel(nullptr, 0));
}

}  // namespace
