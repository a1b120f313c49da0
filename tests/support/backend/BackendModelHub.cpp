#include "tests/support/backend/BackendState.h"

#include <algorithm>
#include <chrono>

#include "tests/support/backend/ZipFixture.h"
#include "whisper/TinyWhisperModel.h"

namespace testsupport::detail {

namespace {

// Speech models the recogniser can load, of our own making (the generator the whisper tests use): a
// different one per name, so each download is its own file. "small" (the one the generate screen
// offers first) is sent slowly, in small pieces
// with pauses between them, so a download's progress can be watched.
struct HubModel {
    whisper::testing::TinyModelWeights weights;
    bool slow;
};

std::optional<HubModel> hubModel(std::string_view hubName) {
    using Weights = whisper::testing::TinyModelWeights;
    static const std::map<std::string, HubModel, std::less<>> models{
        {"tiny", {Weights::f16, false}},    {"base", {Weights::q8_0, false}}, {"small", {Weights::f16, true}},
        {"medium", {Weights::q8_0, false}}, {"large-v1", {Weights::f16, false}}};
    if (const auto found = models.find(hubName); found != models.end()) return found->second;
    return std::nullopt;
}

const std::string& modelBytes(whisper::testing::TinyModelWeights weights) {
    static std::mutex made;
    static std::map<whisper::testing::TinyModelWeights, std::string> cache;
    const std::lock_guard lock(made);
    auto& bytes = cache[weights];
    if (bytes.empty()) {
        const auto model = whisper::testing::tinyWhisperModel(weights);
        bytes.assign(reinterpret_cast<const char*>(model.data()), model.size());
    }
    return bytes;
}

}  // namespace

void registerModelHubRoutes(BackendState& state) {
    // The model hub answers a file request with a redirect to its storage, as the public hub does.
    state.route("GET", R"(/([A-Za-z0-9_\-]+)/whisper\.cpp/resolve/main/(ggml-[A-Za-z0-9.\-]+))",
                [&state](const httplib::Request& request, httplib::Response& response) {
              response.set_redirect(state.origin() + "/files/models/" + request.matches[2].str(), 302);
                });

    state.route("GET", R"(/files/models/ggml-([A-Za-z0-9\-]+?)(\.bin|-encoder\.mlmodelc\.zip))",
                [](const httplib::Request& request, httplib::Response& response) {
              const auto name = request.matches[1].str();
              const auto model = hubModel(name);
              if (!model) {
                  response.status = 404;
                  response.set_content("Entry not found", "text/plain");
                  return;
              }
              if (request.matches[2].str() == ".bin") {
                  const std::string& bytes = modelBytes(model->weights);
                  if (!model->slow) {
                      response.set_content(bytes, "application/octet-stream");
                      return;
                  }
                  // About three seconds: 40 pieces, 75 ms apart.
                  const std::size_t piece = bytes.size() / 40 + 1;
                  response.set_content_provider(
                      bytes.size(), "application/octet-stream",
                      [&bytes, piece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(75));
                          const std::size_t length = std::min(piece, bytes.size() - offset);
                          return sink.write(bytes.data() + offset, length);
                      });
                  return;
              }
              const auto folder = "ggml-" + name + "-encoder.mlmodelc/";
              ZipFixture zip;
              zip.add({folder, {}, ZipFixture::Entry::Kind::directory});
              zip.add({folder + "model.mil", "fake encoder for " + name + "\n", ZipFixture::Entry::Kind::file});
              response.set_content(zip.bytes(), "application/zip");
                });
}

}  // namespace testsupport::detail
