/*
 * Runs an HTTPS server inside the test process and answers from fixture data. The constructor
 * binds a port, loads the fixtures, registers the routes and starts the listener thread; the
 * destructor wakes stalled answers, stops the server and joins that thread. A request to a
 * registered route passes through BackendState::route, which records it, lets a matching injected
 * fault answer in its place, and otherwise runs the handler and turns thrown failures into JSON
 * errors. Server threads and the test's own calls meet in one BackendState, whose mutex guards the
 * recorded requests, faults, tokens and stall counters.
 */
#include "tests/support/backend/TestBackend.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

#include "tests/support/backend/BackendState.h"
#include "tests/support/backend/ZipFixture.h"

namespace testsupport {

namespace detail {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("test backend: cannot read fixture " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on after the inserted text, so a replacement that contains the pattern is not
// expanded again. An empty pattern must not be passed: the loop would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding, as web frameworks read a query: "%XX" escapes, and "+" for a space.
std::string decodeQueryComponent(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // %2F gives 2 * 16 + 15 = 47, the slash. An incomplete escape, such as the end of
            // 100%, falls through to the last branch and is copied.
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The path part of an address ("https://host/a/b.png?x" gives "a/b.png").
std::string objectKey(std::string_view address) {
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
        const auto slash = address.find('/');
        address = slash == std::string_view::npos ? std::string_view{} : address.substr(slash);
    }
    if (const auto query = address.find_first_of("?#"); query != std::string_view::npos) {
        address = address.substr(0, query);
    }
    while (!address.empty() && address.front() == '/') {
        address.remove_prefix(1);
    }
    return std::string(address);
}

// The sort key for age. Records without a creation value fall back to their id, so a higher id
// counts as newer.
std::int64_t created(const json& item) {
    if (item.contains("_backend") && item["_backend"].contains("created")) {
        return item["_backend"]["created"].get<std::int64_t>();
    }
    return item.value("id", std::int64_t{0});
}

}  // namespace

// Leaves the handler at once; route catches the failure and turns it into the answer, so code
// after a failed check may rely on the checked condition.
[[noreturn]] void fail(int status, json body) { throw HttpFailure{status, std::move(body)}; }

json fieldErrors(const std::string& field, const std::string& message) {
    return json{{"errors", json{{field, json::array({message})}}}};
}

std::string asciiLower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Accepts the whole text or nothing: -5 gives -5, while 12a, +5, an empty text and a number beyond
// 64 bits give no value.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Two digits come out per byte, so 16 bytes make 32 characters. Each thread has its own generator,
// which saves a lock.
std::string randomHex(std::size_t bytes) {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<unsigned>(generator() & 0xFF);
        out.push_back(hex[byte >> 4]);
        out.push_back(hex[byte & 15]);
    }
    return out;
}

void reply(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

json bodyOf(const httplib::Request& request) {
    // With the last argument false a syntax error gives a discarded value instead of an exception,
    // so broken JSON ends in the same 400 as an array or a bare number.
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        fail(400, json{{"error", "the body must be a JSON object"}});
    }
    return body;
}

std::string textMember(const json& body, const char* key) {
    // The order of the tests matters: a const json must not be indexed with a key it lacks, and
    // get would throw on a member that is no string.
    if (!body.contains(key) || !body[key].is_string() || body[key].get<std::string>().empty()) {
        fail(422, fieldErrors(key, "can't be blank"));
    }
    return body[key].get<std::string>();
}

// Only an absent parameter takes the fallback; one that is present but empty or not a whole number
// fails with 422.
std::int64_t integerParameter(const httplib::Request& request, const char* name, std::int64_t fallback) {
    if (!request.has_param(name)) {
        return fallback;
    }
    const auto value = parseInteger(request.get_param_value(name));
    if (!value) {
        fail(422, fieldErrors(name, "is not a number"));
    }
    return *value;
}

// Index 0 would be the whole matched path, so the first group is 1. Digits that do not fit 64 bits
// cannot name a record and answer 404, not 422.
std::int64_t pathId(const httplib::Request& request, std::size_t index) {
    const auto value = parseInteger(request.matches[index].str());
    if (!value) {
        fail(404, fieldErrors("id", "not found"));
    }
    return *value;
}

Paging paging(const httplib::Request& request) {
    const Paging result{integerParameter(request, "page", 1), integerParameter(request, "per_page", 20)};
    if (result.page < 1) {
        fail(422, fieldErrors("page", "must be greater than 0"));
    }
    if (result.perPage < 1 || result.perPage > 100) {
        fail(422, fieldErrors("per_page", "must be between 1 and 100"));
    }
    return result;
}

json slice(const json& list, Paging paging, std::optional<std::int64_t> limit) {
    json out = json::array();
    // Page 3 of 20 starts at index 40; a limit of 5 then gives items 40 to 44. The limit shortens
    // the page but does not move its start, a negative one is ignored, and a page past the end
    // gives an empty array.
    const auto first = (paging.page - 1) * paging.perPage;
    auto count = paging.perPage;
    if (limit && *limit >= 0) {
        count = std::min(count, *limit);
    }
    for (std::int64_t i = first; i < first + count && i < static_cast<std::int64_t>(list.size()); ++i) {
        out.push_back(list[static_cast<std::size_t>(i)]);
    }
    return out;
}

json publicRecord(json record) {
    record.erase("_backend");
    record.erase("plugin_id");
    return record;
}

json publicList(const json& list) {
    json out = json::array();
    for (const auto& item : list) {
        out.push_back(publicRecord(item));
    }
    return out;
}

// Stable sorts keep the given order among equal keys, so repeated requests page through the same
// sequence.
void sortList(json& list, const std::string& sortBy) {
    auto byName = [](const json& a, const json& b) {
        return asciiLower(a.value("name", std::string())) < asciiLower(b.value("name", std::string()));
    };
    if (sortBy.empty()) {
        return;
    } else if (sortBy == "newest") {
        std::stable_sort(list.begin(), list.end(), [](const json& a, const json& b) { return created(a) > created(b); });
    } else if (sortBy == "oldest") {
        std::stable_sort(list.begin(), list.end(), [](const json& a, const json& b) { return created(a) < created(b); });
    } else if (sortBy == "from_a_to_z") {
        std::stable_sort(list.begin(), list.end(), byName);
    } else if (sortBy == "from_z_to_a") {
        // Swapping the arguments reverses the order; negating byName would call equal names less
        // than each other, which std::stable_sort does not allow.
        std::stable_sort(list.begin(), list.end(), [&](const json& a, const json& b) { return byName(b, a); });
    } else {
        fail(422, fieldErrors("sort_by", "is not included in the list"));
    }
}

bool nameMatches(const json& item, const std::string& query) {
    return query.empty() ||
           asciiLower(item.value("name", std::string())).find(asciiLower(query)) != std::string::npos;
}

// Fixtures write {{origin}} where an address must lead back to this server, so the port has to be
// known before this is called.
json BackendState::loadFixture(const std::string& name) const {
    const std::string text = replaceAll(readFile(options.fixtures / name), "{{origin}}", origin());
    return json::parse(text);
}

void BackendState::collectMediaKeys(const json& value) {
    if (value.is_object()) {
        if (value.contains("media_url") && value["media_url"].is_string()) {
            mediaKeys.insert(objectKey(value["media_url"].get<std::string>()));
        }
        for (const auto& member : value) {
            collectMediaKeys(member);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            collectMediaKeys(element);
        }
    }
}

void BackendState::loadFixtures() {
    users = loadFixture("users.json");
    plugins = loadFixture("plugins.json");
    categories = loadFixture("categories.json");
    sections = loadFixture("sections.json");
    previewSections = loadFixture("plugin_preview_sections.json");
    settingsLinks = loadFixture("settings_links.json");
    transcript = readFile(options.fixtures / "transcript.srt");
    const json archiveDescriptions = loadFixture("archives.json");
    for (const auto& [name, description] : archiveDescriptions.items()) {
        // The description is an ordered_json, while the archive builder is handed a plain
        // nlohmann::json; going through text converts one to the other. The archives are built
        // once and kept as bytes.
        archives[name] = ZipFixture::fromDescription(nlohmann::json::parse(description.dump())).bytes();
    }
    for (const auto* fixture : {&plugins, &categories, &previewSections}) {
        collectMediaKeys(*fixture);
    }
}

// The pointer leads into the list itself, so a change through it changes the state; adding or
// removing elements may make it dangle.
json* BackendState::findById(json& list, std::int64_t id) {
    for (auto& item : list) {
        if (item.contains("id") && item["id"].is_number_integer() && item["id"].get<std::int64_t>() == id) {
            return &item;
        }
    }
    return nullptr;
}

// The header's whole value is the token, with no scheme word in front. The reference points into
// users and is good only while the mutex is held and users is not resized.
json& BackendState::requireUser(const httplib::Request& request) {
    const auto token = request.get_header_value("Authorization");
    const auto found = tokens.find(token);
    if (!request.has_header("Authorization") || found == tokens.end()) {
        fail(401, fieldErrors("token", "is missing or invalid"));
    }
    json* user = findById(users, found->second);
    // A token whose user is not in the list looks like a bad token to the client.
    if (user == nullptr) {
        fail(401, fieldErrors("token", "is missing or invalid"));
    }
    return *user;
}

void BackendState::checkOptionalToken(const httplib::Request& request) {
    const auto token = request.get_header_value("Authorization");
    if (!token.empty() && !tokens.contains(token)) {
        fail(401, fieldErrors("token", "is missing or invalid"));
    }
}

std::string BackendState::issueToken(std::int64_t userId) {
    std::string token = "tok_" + randomHex(16);
    tokens[token] = userId;
    return token;
}

void BackendState::record(const httplib::Request& request) {
    RecordedRequest entry;
    entry.method = request.method;
    entry.path = request.path;
    entry.target = request.target;
    for (const auto& [key, value] : request.headers) {
        entry.headers.emplace_back(key, value);
    }
    entry.body = request.body;
    // Parsed from the raw target to keep order and duplicates: a=1&b&c=x%20y gives a with 1, b
    // with an empty value and c with x y.
    if (const auto mark = request.target.find('?'); mark != std::string::npos) {
        std::string_view query(request.target);
        query.remove_prefix(mark + 1);
        while (!query.empty()) {
            const auto amp = query.find('&');
            const auto item = query.substr(0, amp);
            const auto equals = item.find('=');
            entry.query.emplace_back(decodeQueryComponent(item.substr(0, equals)),
                                     equals == std::string_view::npos ? std::string()
                                                                      : decodeQueryComponent(item.substr(equals + 1)));
            if (amp == std::string_view::npos) {
                break;
            }
            query.remove_prefix(amp + 1);
        }
    }
    recorded.push_back(std::move(entry));
}

// Must be called with the mutex held. The first match in injection order wins; a one-time fault is
// used up by it, while a permanent one stays and hides later faults for the same method and path.
std::optional<BackendFault> BackendState::takeFault(const httplib::Request& request) {
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->method == request.method && it->path == request.path) {
            if (it->everyTime) return it->fault;
            BackendFault fault = std::move(it->fault);
            faults.erase(it);
            return fault;
        }
    }
    return std::nullopt;
}

void BackendState::applyFault(BackendFault fault, httplib::Response& response) {
    response.status = fault.status;
    for (const auto& [name, value] : fault.headers) {
        response.set_header(name, value);
    }
    if (fault.kind == BackendFault::Kind::answer) {
        response.set_content(fault.body, fault.contentType);
        return;
    }
    // The server calls the providers below after this method has returned, while it sends the
    // body; shared ownership keeps the text alive until then.
    auto body = std::make_shared<std::string>(std::move(fault.body));
    if (fault.kind == BackendFault::Kind::unannounced) {
        // Chunked: the length is known only when the last chunk has come.
        response.set_chunked_content_provider(
            fault.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
                if (offset < body->size()) {
                    const auto length = std::min<std::size_t>(16 * 1024, body->size() - offset);
                    return sink.write(body->data() + offset, length);
                }
                sink.done();
                return true;
            });
        return;
    }
    const auto sent = std::min(fault.sentBytes, body->size());
    const auto kind = fault.kind;
    response.set_content_provider(
        body->size(), fault.contentType,
        [this, body, sent, kind](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset < sent) {
                // Cut at sent, so a later call arrives with offset == sent and meets the stall:
                // with sent 100 and a body of 5000, the writes stop at exactly 100 bytes.
                return sink.write(body->data() + offset, std::min(length, sent - offset));
            }
            // The full length was announced already, so ending here leaves the client with a body
            // shorter than promised.
            if (kind == BackendFault::Kind::truncated) {
                return false;
            }
            if (offset == sent) {
                // Only a release that comes after this stall began ends it: a test's earlier release
                // must not let the next stall run through.
                std::unique_lock lock(mutex);
                const int releasesBefore = stallReleases;
                ++stallsWaiting;
                stallChanged.notify_all();
                stallChanged.wait(lock, [&] { return stallReleases != releasesBefore || stopping; });
                --stallsWaiting;
                // After a release a pause sends the rest, and any other stalling kind breaks the
                // answer off. Shutdown breaks it off in both cases, so the listener can be joined.
                if (kind != BackendFault::Kind::pause || stopping) return false;
            }
            return sink.write(body->data() + offset, std::min(length, body->size() - offset));
        });
}

void BackendState::route(const std::string& method, const std::string& pattern, Handler handler) {
    auto wrapped = [this, handler = std::move(handler)](const httplib::Request& request,
                                                         httplib::Response& response) {
        std::optional<BackendFault> fault;
        {
            // The lock ends with this block: handlers from jsonRoute take the same mutex again,
            // and locking a std::mutex twice in one thread is undefined behaviour.
            std::lock_guard lock(mutex);
            record(request);
            fault = takeFault(request);
        }
        if (fault) {
            applyFault(std::move(*fault), response);
            return;
        }
        // HttpFailure is no std::exception and needs its own catch. Any other standard exception,
        // such as a json type error, becomes a 500 with its text.
        try {
            handler(request, response);
        } catch (const HttpFailure& failure) {
            reply(response, failure.status, failure.body);
        } catch (const std::exception& error) {
            reply(response, 500, json{{"error", error.what()}});
        }
    };
    if (method == "GET") {
        server->Get(pattern, wrapped);
    } else if (method == "POST") {
        server->Post(pattern, wrapped);
    } else if (method == "PUT") {
        server->Put(pattern, wrapped);
    } else {
        server->Delete(pattern, wrapped);
    }
}

void BackendState::jsonRoute(const std::string& method, const std::string& pattern, JsonHandler handler) {
    route(method, pattern, [this, handler = std::move(handler)](const httplib::Request& request,
                                                                httplib::Response& response) {
        std::pair<int, json> answer;
        {
            // The handler builds its answer as a value under the lock, so it can be serialised
            // after the lock is gone. A throw releases the lock before route sees it.
            std::lock_guard lock(mutex);
            answer = handler(request);
        }
        if (answer.first == 204) {
            response.status = 204;
        } else {
            reply(response, answer.first, answer.second);
        }
    });
}

}  // namespace detail

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (detail::asciiLower(key) == detail::asciiLower(std::string(name))) {
            return value;
        }
    }
    return std::nullopt;
}

// Parameter names compare exactly, unlike header names; the first of several wins.
std::optional<std::string> RecordedRequest::queryValue(std::string_view name) const {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}
TestBackend::TestBackend() : TestBackend(Options{}) {}

TestBackend::TestBackend(Options options) : state_(std::make_unique<detail::BackendState>()) {
    auto& state = *state_;
    state.options = std::move(options);

    std::string folder = (std::filesystem::temp_directory_path() / "tessaloom-backend-XXXXXX").string();
    // mkdtemp overwrites the X letters in place, so it needs a writable buffer, and folder then
    // holds the real name.
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("test backend: cannot create a folder for its certificate");
    }
    state.certificateDirectory = folder;
    state.authorityFile = state.certificateDirectory / "authority.pem";
    {
        std::ofstream out(state.authorityFile, std::ios::binary);
        out << state.certificate.authorityPEM();
    }

    state.server = std::make_unique<httplib::SSLServer>(state.certificate.serverCertificate(), state.certificate.serverKey());
    if (!state.server->is_valid()) {
        throw std::runtime_error("test backend: the TLS server could not be set up");
    }
    state.server->set_payload_max_length(256u * 1024 * 1024);
    state.server->set_keep_alive_max_count(100);
    if (state.options.logRequests) {
        state.server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
            // Paths and statuses only: headers carry session tokens.
            std::cout << request.method << ' ' << request.path << " -> " << response.status << std::endl;
        });
    }
    // Port 0 asks the system for a free port. A failed bind leaves the port at 0 or sets it
    // negative, and both are caught below.
    if (state.options.port == 0) {
        state.port = state.server->bind_to_any_port(state.options.host);
    } else if (state.server->bind_to_port(state.options.host, state.options.port)) {
        state.port = state.options.port;
    }
    if (state.port <= 0) {
        // The destructor does not run for an object whose constructor throws, so the folder is
        // removed by hand.
        std::filesystem::remove_all(state.certificateDirectory);
        throw std::runtime_error("test backend: cannot listen on " + state.options.host);
    }

    // Comes after binding, because the fixtures take in the origin with its port, and before
    // listening, because the handlers work on them.
    state.loadFixtures();
    detail::registerAccountRoutes(state);
    detail::registerCatalogRoutes(state);
    detail::registerPluginRoutes(state);
    detail::registerTranscriptionRoutes(state);
    detail::registerMediaRoutes(state);
    detail::registerModelHubRoutes(state);
    // Gives a bare error status, such as the 404 for a path no route matches, a short text; error
    // bodies written by handlers stay.
    state.server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // An injected error answer streamed by a content provider keeps its own body.
        if (response.body.empty() && !response.content_provider_) {
            response.set_content("Not Found", "text/plain");
        }
    });
    // The thread borrows the server; the destructor joins it before the state that owns the server
    // goes away.
    state.listener = std::thread([server = state.server.get()] { server->listen_after_bind(); });
    // stop() does nothing to a server whose accept loop has not started yet, and the loop would then
    // run for ever: wait for it here, so the destructor always finds it running. The socket is
    // already listening, so requests made before this returns would queue anyway.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!state.server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestBackend::~TestBackend() {
    {
        std::lock_guard lock(state_->mutex);
        // Set under the mutex, or a provider could test the old value and fall asleep just after
        // the notification. Waking the stalls comes before the join, which would otherwise wait
        // for them.
        state_->stopping = true;
    }
    state_->stallChanged.notify_all();
    state_->server->stop();
    if (state_->listener.joinable()) {
        state_->listener.join();
    }
    std::error_code ignored;
    std::filesystem::remove_all(state_->certificateDirectory, ignored);
}

// Read without the lock, as the constructor sets it before the listener thread starts.
int TestBackend::port() const { return state_->port; }

std::string TestBackend::apiHost() const { return state_->options.host + ":" + std::to_string(state_->port); }

std::string TestBackend::cdnHost() const { return apiHost() + "/cdn"; }

std::string TestBackend::origin() const { return state_->origin(); }

std::string TestBackend::modelHubBase() const { return origin() + "/ggerganov"; }

std::string TestBackend::bucketName() const { return state_->options.bucketName; }

const std::filesystem::path& TestBackend::certificateAuthorityFile() const { return state_->authorityFile; }

// The id is not checked: a token for an unknown user is issued, and requireUser answers it with
// 401.
std::string TestBackend::tokenFor(std::int64_t userId) {
    std::lock_guard lock(state_->mutex);
    return state_->issueToken(userId);
}

// Returns a copy, so the test can read it while the server goes on recording.
std::vector<RecordedRequest> TestBackend::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorded;
}

std::optional<RecordedRequest> TestBackend::lastRequest() const {
    std::lock_guard lock(state_->mutex);
    if (state_->recorded.empty()) {
        return std::nullopt;
    }
    return state_->recorded.back();
}

// Searches from the back to find the newest match. The path is compared with the decoded one, so
// it must be given without its query.
std::optional<RecordedRequest> TestBackend::lastRequest(std::string_view method, std::string_view path) const {
    std::lock_guard lock(state_->mutex);
    for (auto it = state_->recorded.rbegin(); it != state_->recorded.rend(); ++it) {
        if (it->method == method && it->path == path) {
            return *it;
        }
    }
    return std::nullopt;
}

void TestBackend::clearRequests() {
    std::lock_guard lock(state_->mutex);
    state_->recorded.clear();
}

// Serves one request; injecting a fault twice covers the next two matching requests.
void TestBackend::injectFault(std::string method, std::string path, BackendFault fault) {
    std::lock_guard lock(state_->mutex);
    state_->faults.push_back({std::move(method), std::move(path), std::move(fault)});
}

void TestBackend::injectFaultEveryTime(std::string method, std::string path, BackendFault fault) {
    std::lock_guard lock(state_->mutex);
    state_->faults.push_back({std::move(method), std::move(path), std::move(fault), true});
}

void TestBackend::clearFaults() {
    std::lock_guard lock(state_->mutex);
    state_->faults.clear();
}

// Returns true at once if an answer is already stalled, and false when the limit passes without
// one. Waiting here before releaseStalls makes sure that the release meets a stall.
bool TestBackend::waitForStall(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->stallChanged.wait_for(lock, limit, [this] { return state_->stallsWaiting > 0; });
}

void TestBackend::releaseStalls() {
    {
        std::lock_guard lock(state_->mutex);
        // Counting releases instead of setting a flag frees every answer stalled now and leaves
        // nothing behind for later ones.
        ++state_->stallReleases;
    }
    state_->stallChanged.notify_all();
}

std::optional<std::string> TestBackend::storedUpload(std::string_view publicUrl) const {
    // An address ending in /storage/ab12/voice.wav looks up ab12. No value comes back for a
    // foreign address, an unknown key or an upload without bytes.
    const auto prefix = origin() + "/storage/";
    if (publicUrl.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    publicUrl.remove_prefix(prefix.size());
    const auto key = std::string(publicUrl.substr(0, publicUrl.find('/')));
    std::lock_guard lock(state_->mutex);
    const auto found = state_->uploads.find(key);
    if (found == state_->uploads.end()) {
        return std::nullopt;
    }
    return found->second.bytes;
}

// Takes the name without its extension: title gives /files/plugins/title.zip, a path in the form
// that injectFault and lastRequest compare with.
std::string TestBackend::pluginArchivePath(std::string_view archiveName) {
    return "/files/plugins/" + std::string(archiveName) + ".zip";
}

}  // namespace testsupport

