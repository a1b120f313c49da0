#include "tests/support/backend/BackendState.h"

#include "tests/support/backend/ZipFixture.h"

namespace testsupport::detail {

namespace {

// Fake model files: a fixed pattern, large enough that a download reports progress several times.
std::optional<std::size_t> modelSize(std::string_view hubName) {
    static const std::map<std::string, std::size_t, std::less<>> sizes{
        {"tiny", 512 * 1024}, {"base", 768 * 1024}, {"small", 1024 * 1024},
        {"medium", 1536 * 1024}, {"large-v1", 2048 * 1024}};
    if (const auto found = sizes.find(hubName); found != sizes.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::string modelBytes(std::string_view hubName, std::size_t size) {
    std::string bytes = "ggml-fake-model:" + std::string(hubName) + "\n";
    bytes.reserve(size);
    while (bytes.size() < size) {
        bytes.push_back(static_cast<char>('a' + bytes.size() % 26));
    }
    bytes.resize(size);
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
              const auto size = modelSize(name);
              if (!size) {
                  response.status = 404;
                  response.set_content("Entry not found", "text/plain");
                  return;
              }
              if (request.matches[2].str() == ".bin") {
                  response.set_content(modelBytes(name, *size), "application/octet-stream");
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
