#include "tests/support/backend/TestBackend.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <stdlib.h>

#include "tests/support/backend/PngFixture.h"
#include "tests/support/backend/TestCertificate.h"
#include "tests/support/backend/ZipFixture.h"

#ifndef TESSALOOM_BACKEND_FIXTURES
#error "TESSALOOM_BACKEND_FIXTURES must name the fixture folder"
#endif

namespace testsupport {

namespace {

using json = nlohmann::ordered_json;

// Thrown by a handler to answer with an error status and a JSON error body.
struct HttpFailure {
    int status;
    json body;
};

[[noreturn]] void fail(int status, json body) { throw HttpFailure{status, std::move(body)}; }

json fieldErrors(const std::string& field, const std::string& message) {
    return json{{"errors", json{{field, json::array({message})}}}};
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("test backend: cannot read fixture " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string asciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || text.empty()) {
        return std::nullopt;
    }
    return value;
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
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string encodePathSegment(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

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

std::optional<std::string> base64Decode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    while (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
    }
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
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

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (asciiLower(key) == asciiLower(std::string(name))) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::queryValue(std::string_view name) const {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

struct TestBackend::State {
    struct PendingFault {
        std::string method;
        std::string path;
        BackendFault fault;
    };
    struct Upload {
        std::string filename;
        std::string signature;
        std::optional<std::string> bytes;
    };
    struct Job {
        json record;
        int stage = 0;  // 0 queued, 1 processing, 2 finished
        bool fails = false;
    };

    Options options;
    TestCertificate certificate;
    std::filesystem::path certificateDirectory;
    std::filesystem::path authorityFile;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread listener;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stallChanged;
    int stallsStarted = 0;
    bool stallsReleased = false;
    bool stopping = false;

    json users = json::array();
    json plugins = json::array();
    json categories = json::array();
    json sections = json::array();
    json previewSections = json::array();
    json settingsLinks = json::array();
    std::map<std::string, std::string> archives;
    std::string transcript;
    std::set<std::string> mediaKeys;

    std::map<std::string, std::int64_t> tokens;
    std::vector<RecordedRequest> recorded;
    std::vector<PendingFault> faults;
    std::map<std::string, Upload> uploads;
    std::map<std::int64_t, Job> jobs;
    std::int64_t nextAttachment = 1;
    std::int64_t nextJob = 1;
    std::int64_t nextUser = 100;
    std::int64_t nextAccount = 1000;

    std::string origin() const { return "https://" + options.host + ":" + std::to_string(port); }

    // ---- fixtures -------------------------------------------------------------------------------

    json loadFixture(const std::string& name) const {
        const std::string text = replaceAll(readFile(options.fixtures / name), "{{origin}}", origin());
        return json::parse(text);
    }

    void collectMediaKeys(const json& value) {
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

    void loadFixtures() {
        users = loadFixture("users.json");
        plugins = loadFixture("plugins.json");
        categories = loadFixture("categories.json");
        sections = loadFixture("sections.json");
        previewSections = loadFixture("plugin_preview_sections.json");
        settingsLinks = loadFixture("settings_links.json");
        transcript = readFile(options.fixtures / "transcript.srt");
        const json archiveDescriptions = loadFixture("archives.json");
        for (const auto& [name, description] : archiveDescriptions.items()) {
            archives[name] = ZipFixture::fromDescription(nlohmann::json::parse(description.dump())).bytes();
        }
        for (const auto* fixture : {&plugins, &categories, &previewSections}) {
            collectMediaKeys(*fixture);
        }
    }

    // ---- helpers for handlers (called with `mutex` held) ------------------------------------------

    static json publicUser(const json& user) {
        return json{{"id", user["id"]},
                    {"email", user["email"]},
                    {"first_name", user["first_name"]},
                    {"last_name", user["last_name"]},
                    {"accounts", user["accounts"]}};
    }

    static json publicRecord(json record) {
        record.erase("_backend");
        record.erase("plugin_id");
        return record;
    }

    json* findById(json& list, std::int64_t id) {
        for (auto& item : list) {
            if (item.contains("id") && item["id"].is_number_integer() && item["id"].get<std::int64_t>() == id) {
                return &item;
            }
        }
        return nullptr;
    }

    json& requireUser(const httplib::Request& request) {
        const auto token = request.get_header_value("Authorization");
        const auto found = tokens.find(token);
        if (!request.has_header("Authorization") || found == tokens.end()) {
            fail(401, fieldErrors("token", "is missing or invalid"));
        }
        json* user = findById(users, found->second);
        if (user == nullptr) {
            fail(401, fieldErrors("token", "is missing or invalid"));
        }
        return *user;
    }

    // The catalog can be browsed signed out; a token that was given must still be valid.
    void checkOptionalToken(const httplib::Request& request) {
        const auto token = request.get_header_value("Authorization");
        if (!token.empty() && !tokens.contains(token)) {
            fail(401, fieldErrors("token", "is missing or invalid"));
        }
    }

    std::string issueToken(std::int64_t userId) {
        std::string token = "tok_" + randomHex(16);
        tokens[token] = userId;
        return token;
    }

    static json bodyOf(const httplib::Request& request) {
        json body = json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            fail(400, json{{"error", "the body must be a JSON object"}});
        }
        return body;
    }

    static std::string textMember(const json& body, const char* key) {
        if (!body.contains(key) || !body[key].is_string() || body[key].get<std::string>().empty()) {
            fail(422, fieldErrors(key, "can't be blank"));
        }
        return body[key].get<std::string>();
    }

    static std::int64_t integerParameter(const httplib::Request& request, const char* name,
                                         std::int64_t fallback) {
        if (!request.has_param(name)) {
            return fallback;
        }
        const auto value = parseInteger(request.get_param_value(name));
        if (!value) {
            fail(422, fieldErrors(name, "is not a number"));
        }
        return *value;
    }

    static std::int64_t pathId(const httplib::Request& request, std::size_t index = 1) {
        const auto value = parseInteger(request.matches[index].str());
        if (!value) {
            fail(404, fieldErrors("id", "not found"));
        }
        return *value;
    }

    struct Paging {
        std::int64_t page;
        std::int64_t perPage;
    };

    static Paging paging(const httplib::Request& request) {
        const Paging result{integerParameter(request, "page", 1), integerParameter(request, "per_page", 20)};
        if (result.page < 1) {
            fail(422, fieldErrors("page", "must be greater than 0"));
        }
        if (result.perPage < 1 || result.perPage > 100) {
            fail(422, fieldErrors("per_page", "must be between 1 and 100"));
        }
        return result;
    }

    static json slice(const json& list, Paging paging, std::optional<std::int64_t> limit = std::nullopt) {
        json out = json::array();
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

    static std::int64_t created(const json& item) {
        if (item.contains("_backend") && item["_backend"].contains("created")) {
            return item["_backend"]["created"].get<std::int64_t>();
        }
        return item.value("id", std::int64_t{0});
    }

    static void sortList(json& list, const std::string& sortBy) {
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
            std::stable_sort(list.begin(), list.end(), [&](const json& a, const json& b) { return byName(b, a); });
        } else {
            fail(422, fieldErrors("sort_by", "is not included in the list"));
        }
    }

    static bool nameMatches(const json& item, const std::string& query) {
        return query.empty() ||
               asciiLower(item.value("name", std::string())).find(asciiLower(query)) != std::string::npos;
    }

    static bool hasPluginType(const json& plugin, const std::string& type) {
        if (type.empty()) {
            return true;
        }
        for (const auto& entry : plugin.value("types", json::array())) {
            if (entry.value("name", std::string()) == type) {
                return true;
            }
        }
        return false;
    }

    json pluginList(const httplib::Request& request, const std::vector<std::int64_t>* only) {
        const auto type = request.get_param_value("plugin_type");
        const auto query = request.get_param_value("name_query");
        json list = json::array();
        for (const auto& plugin : plugins) {
            const auto id = plugin["id"].get<std::int64_t>();
            if (only != nullptr && std::find(only->begin(), only->end(), id) == only->end()) {
                continue;
            }
            if (hasPluginType(plugin, type) && nameMatches(plugin, query)) {
                list.push_back(plugin);
            }
        }
        sortList(list, request.get_param_value("sort_by"));
        return list;
    }

    static json publicList(const json& list) {
        json out = json::array();
        for (const auto& item : list) {
            out.push_back(publicRecord(item));
        }
        return out;
    }

    json sectionItem(const json& reference) {
        const auto type = reference.value("item_type", std::string());
        json* record = findById(type == "plugin" ? plugins : categories, reference.value("id", std::int64_t{0}));
        json item = json{{"item_type", type}};
        if (record != nullptr) {
            const json fields = publicRecord(*record);
            for (const auto& [key, value] : fields.items()) {
                item[key] = value;
            }
        }
        return item;
    }

    json publicSection(const json& section, std::int64_t itemsLimit) {
        json out = publicRecord(section);
        json items = json::array();
        for (const auto& reference : section["items"]) {
            if (static_cast<std::int64_t>(items.size()) >= itemsLimit) {
                break;
            }
            items.push_back(sectionItem(reference));
        }
        out["items_count"] = section["items"].size();
        out["items"] = items;
        return out;
    }

    void advance(Job& job) {
        if (job.stage >= 2) {
            return;
        }
        ++job.stage;
        const auto id = job.record["id"].get<std::int64_t>();
        if (job.stage == 1) {
            job.record["status"] = "processing";
        } else if (job.fails) {
            job.record["status"] = "error";
            job.record["error_message"] = "The audio could not be transcribed.";
            job.record["retry_count"] = 1;
        } else {
            const auto file = origin() + "/files/subtitles/" + std::to_string(id) + ".srt";
            job.record["status"] = "completed";
            job.record["processed_url"] = file;
            job.record["subtitles_file"] = json{
                {"id", 5000 + id},
                {"media_url", "https://" + options.bucketName + ".s3.amazonaws.com/subtitles/" + std::to_string(id) + ".srt"},
                {"signed_url", file},
                {"media_type", "srt"},
                {"cover", false}};
        }
    }

    // ---- routes ---------------------------------------------------------------------------------

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    static void reply(httplib::Response& response, int status, const json& body) {
        response.status = status;
        response.set_content(body.dump(), "application/json");
    }

    void record(const httplib::Request& request) {
        RecordedRequest entry;
        entry.method = request.method;
        entry.path = request.path;
        entry.target = request.target;
        for (const auto& [key, value] : request.headers) {
            entry.headers.emplace_back(key, value);
        }
        entry.body = request.body;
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

    std::optional<BackendFault> takeFault(const httplib::Request& request) {
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->method == request.method && it->path == request.path) {
                BackendFault fault = std::move(it->fault);
                faults.erase(it);
                return fault;
            }
        }
        return std::nullopt;
    }

    void applyFault(BackendFault fault, httplib::Response& response) {
        response.status = fault.status;
        for (const auto& [name, value] : fault.headers) {
            response.set_header(name, value);
        }
        if (fault.kind == BackendFault::Kind::answer) {
            response.set_content(fault.body, fault.contentType);
            return;
        }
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
                    return sink.write(body->data() + offset, std::min(length, sent - offset));
                }
                if (kind == BackendFault::Kind::truncated) {
                    return false;
                }
                std::unique_lock lock(mutex);
                ++stallsStarted;
                stallChanged.notify_all();
                stallChanged.wait(lock, [this] { return stallsReleased || stopping; });
                return false;
            });
    }

    void route(const std::string& method, const std::string& pattern, Handler handler) {
        auto wrapped = [this, handler = std::move(handler)](const httplib::Request& request,
                                                             httplib::Response& response) {
            std::optional<BackendFault> fault;
            {
                std::lock_guard lock(mutex);
                record(request);
                fault = takeFault(request);
            }
            if (fault) {
                applyFault(std::move(*fault), response);
                return;
            }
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

    // A handler that works on the state under the lock and answers with JSON.
    using JsonHandler = std::function<std::pair<int, json>(const httplib::Request&)>;
    void jsonRoute(const std::string& method, const std::string& pattern, JsonHandler handler) {
        route(method, pattern, [this, handler = std::move(handler)](const httplib::Request& request,
                                                                    httplib::Response& response) {
            std::pair<int, json> answer;
            {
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

    void installAuthRoutes() {
        jsonRoute("POST", "/api/v1/auth/registration", [this](const httplib::Request& request) {
            const json body = bodyOf(request);
            const auto email = textMember(body, "email");
            const auto password = textMember(body, "password");
            if (body.value("password_confirmation", std::string()) != password) {
                fail(422, fieldErrors("password_confirmation", "doesn't match Password"));
            }
            if (password.size() < 6) {
                fail(422, fieldErrors("password", "is too short (minimum is 6 characters)"));
            }
            for (const auto& user : users) {
                if (user["email"] == email) {
                    fail(422, fieldErrors("email", "has already been taken"));
                }
            }
            const auto id = nextUser++;
            users.push_back(json{{"id", id},
                                 {"email", email},
                                 {"password", password},
                                 {"first_name", ""},
                                 {"last_name", ""},
                                 {"accounts", json::array({json{{"id", nextAccount++},
                                                                {"email", email},
                                                                {"provider", "email"},
                                                                {"current", true}}})},
                                 {"library", json::array()}});
            return std::pair{201, json{{"message", "Welcome! Your account is ready."}}};
        });

        route("POST", "/api/v1/auth/session", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const json body = bodyOf(request);
            for (const auto& user : users) {
                if (user["email"] == body.value("email", std::string()) &&
                    user["password"] == body.value("password", std::string())) {
                    response.set_header("Authorization", issueToken(user["id"].get<std::int64_t>()));
                    reply(response, 200, json{{"user", publicUser(user)}});
                    return;
                }
            }
            fail(401, fieldErrors("email", "or password is invalid"));
        });

        route("GET", "/api/v1/auth/session", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const json& user = requireUser(request);
            response.set_header("Authorization", request.get_header_value("Authorization"));
            reply(response, 200, json{{"user", publicUser(user)}});
        });

        route("POST", "/api/v1/auth/oauth", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const json body = bodyOf(request);
            textMember(body, "access_key");
            const auto provider = textMember(body, "provider");
            const auto email = textMember(body, "email");
            json* found = nullptr;
            for (auto& user : users) {
                if (user["email"] == email) {
                    found = &user;
                }
            }
            if (found == nullptr) {
                users.push_back(json{{"id", nextUser++},
                                     {"email", email},
                                     {"password", randomHex(8)},
                                     {"first_name", body.value("name", std::string())},
                                     {"last_name", ""},
                                     {"accounts", json::array()},
                                     {"library", json::array()}});
                found = &users.back();
            }
            bool known = false;
            for (auto& account : (*found)["accounts"]) {
                account["current"] = account["provider"] == provider;
                known = known || account["provider"] == provider;
            }
            if (!known) {
                (*found)["accounts"].push_back(
                    json{{"id", nextAccount++}, {"email", email}, {"provider", provider}, {"current", true}});
            }
            response.set_header("Authorization", issueToken((*found)["id"].get<std::int64_t>()));
            reply(response, 200, json{{"user", publicUser(*found)}});
        });

        jsonRoute("POST", "/api/v1/auth/password_reset", [](const httplib::Request& request) {
            textMember(bodyOf(request), "email");
            // The same answer whether or not the address is known, so nobody can probe for accounts.
            return std::pair{200, json{{"message", "If the address is known, a reset link is on its way."}}};
        });

        jsonRoute("PUT", "/api/v1/auth/email", [this](const httplib::Request& request) {
            json& user = requireUser(request);
            const json body = bodyOf(request);
            const auto email = textMember(body, "new_email");
            if (body.value("password", std::string()) != user["password"]) {
                fail(422, fieldErrors("password", "is invalid"));
            }
            user["email"] = asciiLower(email);
            return std::pair{200, json::object()};
        });

        jsonRoute("PUT", "/api/v1/auth/password", [this](const httplib::Request& request) {
            json& user = requireUser(request);
            const json body = bodyOf(request);
            if (body.value("current_password", std::string()) != user["password"]) {
                fail(422, fieldErrors("current_password", "is invalid"));
            }
            const auto password = textMember(body, "password");
            if (body.value("password_confirmation", std::string()) != password) {
                fail(422, fieldErrors("password_confirmation", "doesn't match Password"));
            }
            user["password"] = password;
            return std::pair{200, json::object()};
        });

        jsonRoute("PUT", R"(/api/v1/users/(-?\d+))", [this](const httplib::Request& request) {
            json& user = requireUser(request);
            if (user["id"].get<std::int64_t>() != pathId(request)) {
                fail(403, json{{"errors", json{{"base", "You can only change your own account"}}}});
            }
            user["first_name"] = textMember(bodyOf(request), "first_name");
            return std::pair{200, json{{"user", publicUser(user)}}};
        });

        jsonRoute("DELETE", R"(/api/v1/users/(-?\d+))", [this](const httplib::Request& request) {
            const json& user = requireUser(request);
            const auto id = user["id"].get<std::int64_t>();
            if (id != pathId(request)) {
                fail(403, json{{"errors", json{{"base", "You can only delete your own account"}}}});
            }
            std::erase_if(tokens, [id](const auto& entry) { return entry.second == id; });
            for (auto it = users.begin(); it != users.end(); ++it) {
                if ((*it)["id"] == id) {
                    users.erase(it);
                    break;
                }
            }
            return std::pair{204, json()};
        });
    }

    void installPluginRoutes() {
        jsonRoute("GET", "/api/v1/plugins", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            return std::pair{200, json{{"plugins", publicList(slice(pluginList(request, nullptr), paging(request)))}}};
        });

        jsonRoute("GET", R"(/api/v1/categories/(-?\d+)/plugins)", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            const auto category = pathId(request);
            if (findById(categories, category) == nullptr) {
                fail(404, fieldErrors("category", "not found"));
            }
            std::vector<std::int64_t> ids;
            for (const auto& plugin : plugins) {
                for (const auto& id : plugin["_backend"].value("categories", json::array())) {
                    if (id == category) {
                        ids.push_back(plugin["id"].get<std::int64_t>());
                    }
                }
            }
            const auto limit = integerParameter(request, "items_limit", 100);
            return std::pair{200, json{{"plugins", publicList(slice(pluginList(request, &ids), paging(request), limit))}}};
        });

        jsonRoute("GET", R"(/api/v1/plugins/(-?\d+))", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            const json* plugin = findById(plugins, pathId(request));
            if (plugin == nullptr) {
                fail(404, fieldErrors("plugin", "not found"));
            }
            return std::pair{200, json{{"plugin", publicRecord(*plugin)}}};
        });

        jsonRoute("DELETE", R"(/api/v1/plugins/(-?\d+))", [this](const httplib::Request& request) {
            json& user = requireUser(request);
            const auto id = pathId(request);
            auto& library = user["library"];
            const auto found = std::find(library.begin(), library.end(), json(id));
            if (found == library.end()) {
                fail(404, fieldErrors("plugin", "is not in your library"));
            }
            library.erase(found);
            return std::pair{204, json()};
        });

        jsonRoute("GET", R"(/api/v1/plugins/(-?\d+)/recommendations)", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            const json* plugin = findById(plugins, pathId(request));
            if (plugin == nullptr) {
                fail(404, fieldErrors("plugin", "not found"));
            }
            json list = json::array();
            for (const auto& id : (*plugin)["_backend"].value("recommendations", json::array())) {
                if (const json* recommended = findById(plugins, id.get<std::int64_t>())) {
                    list.push_back(*recommended);
                }
            }
            const auto limit = integerParameter(request, "items_limit", 100);
            return std::pair{200, json{{"recommendations", publicList(slice(list, paging(request), limit))}}};
        });

        jsonRoute("GET", R"(/api/v1/users/(-?\d+)/plugins)", [this](const httplib::Request& request) {
            const json& user = requireUser(request);
            if (user["id"].get<std::int64_t>() != pathId(request)) {
                fail(403, json{{"errors", json{{"base", "You can only see your own library"}}}});
            }
            std::vector<std::int64_t> ids;
            for (const auto& id : user["library"]) {
                ids.push_back(id.get<std::int64_t>());
            }
            return std::pair{200, json{{"plugins", publicList(slice(pluginList(request, &ids), paging(request)))}}};
        });

        jsonRoute("GET", R"(/api/v1/plugins/(-?\d+)/download)", [this](const httplib::Request& request) {
            json& user = requireUser(request);
            const auto id = pathId(request);
            const json* plugin = findById(plugins, id);
            if (plugin == nullptr) {
                fail(404, fieldErrors("plugin", "not found"));
            }
            auto& library = user["library"];
            if (std::find(library.begin(), library.end(), json(id)) == library.end()) {
                library.push_back(id);
            }
            const auto archive = (*plugin)["_backend"].value("archive", std::string());
            return std::pair{200, json{{"download_link", origin() + pluginArchivePath(archive)}}};
        });

        route("GET", R"(/files/plugins/([A-Za-z0-9_\-]+)\.zip)",
              [this](const httplib::Request& request, httplib::Response& response) {
                  std::lock_guard lock(mutex);
                  const auto found = archives.find(request.matches[1].str());
                  if (found == archives.end()) {
                      response.status = 404;
                      response.set_content("Not Found", "text/plain");
                      return;
                  }
                  response.set_content(found->second, "application/zip");
              });
    }

    void installCatalogRoutes() {
        jsonRoute("GET", "/api/v1/categories", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            const auto type = request.get_param_value("plugin_type");
            const auto query = request.get_param_value("name_query");
            json list = json::array();
            for (const auto& category : categories) {
                const bool typeMatches = type.empty() || (category.contains("type") && category["type"].is_object() &&
                                                          category["type"].value("name", std::string()) == type);
                if (typeMatches && nameMatches(category, query)) {
                    list.push_back(category);
                }
            }
            sortList(list, request.get_param_value("sort_by"));
            return std::pair{200, json{{"categories", publicList(slice(list, paging(request)))}}};
        });

        jsonRoute("GET", R"(/api/v1/plugins/(-?\d+)/plugin_preview_sections)", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            const auto plugin = pathId(request);
            if (findById(plugins, plugin) == nullptr) {
                fail(404, fieldErrors("plugin", "not found"));
            }
            const auto limit = integerParameter(request, "items_limit", 10);
            json list = json::array();
            for (const auto& section : previewSections) {
                if (section["plugin_id"] == plugin) {
                    json out = publicRecord(section);
                    out["items_count"] = section["plugin_previews"].size();
                    out["plugin_previews"] = slice(section["plugin_previews"], Paging{1, 100}, limit);
                    list.push_back(out);
                }
            }
            return std::pair{200, json{{"plugin_preview_sections", slice(list, paging(request))}}};
        });

        jsonRoute("GET", R"(/api/v1/plugin_preview_sections/(-?\d+)/plugin_previews)",
                  [this](const httplib::Request& request) {
                      checkOptionalToken(request);
                      const json* section = findById(previewSections, pathId(request));
                      if (section == nullptr) {
                          fail(404, fieldErrors("plugin_preview_section", "not found"));
                      }
                      return std::pair{200, json{{"plugin_previews", slice((*section)["plugin_previews"], paging(request))}}};
                  });

        jsonRoute("GET", "/api/v1/sections", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            const auto limit = integerParameter(request, "items_limit", 10);
            json list = json::array();
            for (const auto& section : slice(sections, paging(request))) {
                list.push_back(publicSection(section, limit));
            }
            return std::pair{200, json{{"sections", list}}};
        });

        jsonRoute("GET", R"(/api/v1/sections/(-?\d+)/items)", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            const json* section = findById(sections, pathId(request));
            if (section == nullptr) {
                fail(404, fieldErrors("section", "not found"));
            }
            json items = json::array();
            for (const auto& reference : (*section)["items"]) {
                items.push_back(sectionItem(reference));
            }
            sortList(items, request.get_param_value("sort_by"));
            const auto limit = integerParameter(request, "items_limit", 100);
            return std::pair{200, json{{"items", slice(items, paging(request), limit)}}};
        });

        jsonRoute("GET", "/api/v1/settings_links", [this](const httplib::Request& request) {
            checkOptionalToken(request);
            return std::pair{200, json{{"settings_links", slice(settingsLinks, paging(request))}}};
        });
    }

    void installTranscriptionRoutes() {
        jsonRoute("POST", "/api/v1/temp_attachments", [this](const httplib::Request& request) {
            requireUser(request);
            const auto filename = textMember(bodyOf(request), "filename");
            const auto key = "att" + std::to_string(nextAttachment++);
            const auto signature = randomHex(12);
            uploads[key] = Upload{filename, signature, std::nullopt};
            const auto address = origin() + "/storage/" + key + "/" + encodePathSegment(filename);
            return std::pair{201, json{{"attachment", json{{"public_url", address},
                                                           {"presigned_url", address + "?X-Signature=" + signature}}}}};
        });

        route("PUT", R"(/storage/([a-z0-9]+)/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const auto found = uploads.find(request.matches[1].str());
            if (found == uploads.end() || request.get_param_value("X-Signature") != found->second.signature) {
                // What a storage service says about a bad signature: XML, not JSON.
                response.status = 403;
                response.set_content("<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code></Error>",
                                     "application/xml");
                return;
            }
            found->second.bytes = request.body;
            response.status = 200;
        });

        route("GET", R"(/storage/([a-z0-9]+)/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const auto found = uploads.find(request.matches[1].str());
            if (found == uploads.end() || !found->second.bytes) {
                response.status = 404;
                response.set_content("<?xml version=\"1.0\"?><Error><Code>NoSuchKey</Code></Error>", "application/xml");
                return;
            }
            response.set_content(*found->second.bytes, "application/octet-stream");
        });

        jsonRoute("POST", "/api/v1/subtitles_jobs", [this](const httplib::Request& request) {
            const json& user = requireUser(request);
            const json body = bodyOf(request);
            const auto audio = textMember(body, "audio_url");
            const auto language = textMember(body, "language_code");
            const auto assembly = textMember(body, "assembly_type");
            if (assembly != "best" && assembly != "nano") {
                fail(422, fieldErrors("assembly_type", "is not included in the list"));
            }
            if (!body.contains("transcribe_by_word") || !body["transcribe_by_word"].is_boolean()) {
                fail(422, fieldErrors("transcribe_by_word", "must be true or false"));
            }
            const auto prefix = origin() + "/storage/";
            const auto key = audio.rfind(prefix, 0) == 0 ? audio.substr(prefix.size(), audio.find('/', prefix.size()) - prefix.size()) : std::string();
            const auto upload = uploads.find(key);
            if (upload == uploads.end() || !upload->second.bytes) {
                fail(422, fieldErrors("audio_url", "is not an uploaded file"));
            }
            const auto id = nextJob++;
            Job job;
            job.fails = asciiLower(upload->second.filename).find("fail") != std::string::npos;
            job.record = json{{"id", id},
                              {"uid", "job-" + randomHex(6)},
                              {"audio_url", audio},
                              {"language_code", language},
                              {"status", "queued"},
                              {"assembly_type", assembly},
                              {"error_message", nullptr},
                              {"transcribe_by_word", body["transcribe_by_word"]},
                              {"retry_count", 0},
                              {"processed_url", nullptr},
                              {"subtitles_file", nullptr},
                              {"_owner", user["id"]}};
            jobs[id] = job;
            json out = job.record;
            out.erase("_owner");
            return std::pair{201, json{{"subtitles_job", out}}};
        });

        jsonRoute("GET", R"(/api/v1/subtitles_jobs/(-?\d+))", [this](const httplib::Request& request) {
            const json& user = requireUser(request);
            const auto found = jobs.find(pathId(request));
            if (found == jobs.end() || found->second.record["_owner"] != user["id"]) {
                fail(404, fieldErrors("subtitles_job", "not found"));
            }
            advance(found->second);
            json out = found->second.record;
            out.erase("_owner");
            return std::pair{200, json{{"subtitles_job", out}}};
        });

        route("GET", R"(/files/subtitles/(\d+)\.srt)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const auto id = parseInteger(request.matches[1].str());
            const auto found = id ? jobs.find(*id) : jobs.end();
            if (found == jobs.end() || found->second.record["status"] != "completed") {
                response.status = 404;
                response.set_content("Not Found", "text/plain");
                return;
            }
            response.set_content(transcript, "application/x-subrip");
        });
    }

    void installMediaRoutes() {
        // The model hub answers a file request with a redirect to its storage, as the public hub does.
        route("GET", R"(/([A-Za-z0-9_\-]+)/whisper\.cpp/resolve/main/(ggml-[A-Za-z0-9.\-]+))",
              [this](const httplib::Request& request, httplib::Response& response) {
                  response.set_redirect(origin() + "/files/models/" + request.matches[2].str(), 302);
              });

        route("GET", R"(/files/models/ggml-([A-Za-z0-9\-]+?)(\.bin|-encoder\.mlmodelc\.zip))",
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

        // Content delivery: the path is base64 of {"bucket", "key", optional "edits": {"resize": ...}}.
        route("GET", R"(/cdn/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            const auto decoded = base64Decode(request.matches[1].str());
            const json order = decoded ? json::parse(*decoded, nullptr, false) : json();
            if (!order.is_object() || order.value("bucket", std::string()) != options.bucketName ||
                !order.contains("key") || !order["key"].is_string()) {
                response.status = 400;
                response.set_content(R"({"message":"Bad request"})", "application/json");
                return;
            }
            const auto key = order["key"].get<std::string>();
            {
                std::lock_guard lock(mutex);
                if (!mediaKeys.contains(key)) {
                    response.status = 404;
                    response.set_content(R"({"message":"The specified key does not exist."})", "application/json");
                    return;
                }
            }
            std::int64_t width = 640;
            std::int64_t height = 360;
            if (order.contains("edits")) {
                const auto resize = order["edits"].value("resize", json::object());
                width = resize.value("width", std::int64_t{0});
                height = resize.value("height", std::int64_t{0});
                if (width < 1 || height < 1 || width > 4096 || height > 4096 || resize.value("fit", "") != "cover") {
                    response.status = 400;
                    response.set_content(R"({"message":"Bad resize"})", "application/json");
                    return;
                }
            }
            const auto hash = std::hash<std::string>{}(key);
            response.set_content(PngFixture::solid(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                                   static_cast<std::uint8_t>(hash), static_cast<std::uint8_t>(hash >> 8),
                                                   static_cast<std::uint8_t>(hash >> 16)),
                                 "image/png");
        });

        route("GET", R"(/files/media/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            const auto key = request.matches[1].str();
            bool known = false;
            {
                std::lock_guard lock(mutex);
                known = mediaKeys.contains(key);
            }
            if (!known) {
                response.status = 404;
                response.set_content("Not Found", "text/plain");
                return;
            }
            const auto hash = std::hash<std::string>{}(key);
            response.set_content(PngFixture::solid(64, 36, static_cast<std::uint8_t>(hash),
                                                   static_cast<std::uint8_t>(hash >> 8),
                                                   static_cast<std::uint8_t>(hash >> 16)),
                                 "image/png");
        });
    }
};

TestBackend::TestBackend() : TestBackend(Options{}) {}

TestBackend::TestBackend(Options options) : state_(std::make_unique<State>()) {
    auto& state = *state_;
    state.options = std::move(options);

    std::string folder = (std::filesystem::temp_directory_path() / "tessaloom-backend-XXXXXX").string();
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
    if (state.options.port == 0) {
        state.port = state.server->bind_to_any_port(state.options.host);
    } else if (state.server->bind_to_port(state.options.host, state.options.port)) {
        state.port = state.options.port;
    }
    if (state.port <= 0) {
        std::filesystem::remove_all(state.certificateDirectory);
        throw std::runtime_error("test backend: cannot listen on " + state.options.host);
    }

    state.loadFixtures();
    state.installAuthRoutes();
    state.installPluginRoutes();
    state.installCatalogRoutes();
    state.installTranscriptionRoutes();
    state.installMediaRoutes();
    state.server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            response.set_content("Not Found", "text/plain");
        }
    });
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

std::filesystem::path TestBackend::defaultFixtures() { return TESSALOOM_BACKEND_FIXTURES; }

int TestBackend::port() const { return state_->port; }

std::string TestBackend::apiHost() const { return state_->options.host + ":" + std::to_string(state_->port); }

std::string TestBackend::cdnHost() const { return apiHost() + "/cdn"; }

std::string TestBackend::origin() const { return state_->origin(); }

std::string TestBackend::modelHubBase() const { return origin() + "/ggerganov"; }

std::string TestBackend::bucketName() const { return state_->options.bucketName; }

const std::filesystem::path& TestBackend::certificateAuthorityFile() const { return state_->authorityFile; }

std::string TestBackend::tokenFor(std::int64_t userId) {
    std::lock_guard lock(state_->mutex);
    return state_->issueToken(userId);
}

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

void TestBackend::injectFault(std::string method, std::string path, BackendFault fault) {
    std::lock_guard lock(state_->mutex);
    state_->faults.push_back({std::move(method), std::move(path), std::move(fault)});
}

bool TestBackend::waitForStall(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->stallChanged.wait_for(lock, limit, [this] { return state_->stallsStarted > 0; });
}

void TestBackend::releaseStalls() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stallsReleased = true;
    }
    state_->stallChanged.notify_all();
}

std::optional<std::string> TestBackend::storedUpload(std::string_view publicUrl) const {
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

std::string TestBackend::pluginArchivePath(std::string_view archiveName) {
    return "/files/plugins/" + std::string(archiveName) + ".zip";
}

}  // namespace testsupport
