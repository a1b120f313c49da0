// libcurl, loaded when the first transfer or URL check needs it rather than when the program starts.
//
// The backend client is the only user of libcurl, and libcurl brings its whole TLS, Kerberos, LDAP,
// SSH and RTMP stack (some twenty shared libraries) into every process that links it. The program
// therefore does not link libcurl: the functions of it that the client calls are defined here and
// forward to the real ones, which are looked up in libcurl (dlopen) on the first call. A function of
// libcurl that the client starts to use needs a forwarder here too (the link fails until it has one).
//
// Without libcurl every call answers as libcurl answers when it cannot work (a failed initialisation,
// no handle, an error code), so the requests fail with an error instead of the program failing to
// start; the reason is printed once.
// Declarations only: libcurl's type-checking macros would stand in the way of the definitions below.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <iostream>
#include <mutex>

namespace {

constexpr const char* curlLibraryName = "libcurl.so.4";

struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    bool loaded = false;
};

template <class Function>
bool lookUpCurl(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Loaded once, on the first call from any thread; kept for the rest of the process.
const CurlFunctions& curlFunctions() {
    static CurlFunctions functions;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = ::dlopen(curlLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = ::dlerror();
            std::cerr << "The backend cannot be reached: " << (reason != nullptr ? reason : curlLibraryName) << std::endl;
            return;
        }
        CurlFunctions found;
        const bool complete =
            lookUpCurl(library, "curl_global_init", found.globalInit) && lookUpCurl(library, "curl_easy_init", found.easyInit) &&
            lookUpCurl(library, "curl_easy_cleanup", found.easyCleanup) &&
            lookUpCurl(library, "curl_easy_setopt", found.easySetopt) &&
            lookUpCurl(library, "curl_easy_getinfo", found.easyGetinfo) &&
            lookUpCurl(library, "curl_easy_strerror", found.easyStrerror) &&
            lookUpCurl(library, "curl_multi_init", found.multiInit) &&
            lookUpCurl(library, "curl_multi_cleanup", found.multiCleanup) &&
            lookUpCurl(library, "curl_multi_add_handle", found.multiAddHandle) &&
            lookUpCurl(library, "curl_multi_remove_handle", found.multiRemoveHandle) &&
            lookUpCurl(library, "curl_multi_perform", found.multiPerform) &&
            lookUpCurl(library, "curl_multi_poll", found.multiPoll) &&
            lookUpCurl(library, "curl_multi_wakeup", found.multiWakeup) &&
            lookUpCurl(library, "curl_multi_info_read", found.multiInfoRead) &&
            lookUpCurl(library, "curl_slist_append", found.slistAppend) &&
            lookUpCurl(library, "curl_slist_free_all", found.slistFreeAll) && lookUpCurl(library, "curl_free", found.free) &&
            lookUpCurl(library, "curl_url", found.url) && lookUpCurl(library, "curl_url_cleanup", found.urlCleanup) &&
            lookUpCurl(library, "curl_url_get", found.urlGet) && lookUpCurl(library, "curl_url_set", found.urlSet);
        if (!complete) {
            std::cerr << "The backend cannot be reached: " << curlLibraryName << " lacks a function the client needs"
                      << std::endl;
            return;
        }
        found.loaded = true;
        functions = found;
    });
    return functions;
}

}  // namespace

// libcurl's prototypes put an enum before the "...", and these forwarders must keep them; clang warns
// that va_start after an enum parameter is undefined, which holds only for enums narrower than int
// (libcurl's are int-sized, and libcurl's own definitions do the same).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode curl_global_init(long flags) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    const auto& curl = curlFunctions();
    if (curl.loaded) curl.easyCleanup(handle);
}

// The value's type follows from the option's number range, as libcurl reads it.
CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...) {
    const auto& curl = curlFunctions();
    if (!curl.loaded) return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result = CURLE_OK;
    const int kind = static_cast<int>(option);
    if (kind < CURLOPTTYPE_OBJECTPOINT) {
        result = curl.easySetopt(handle, option, va_arg(arguments, long));
    } else if (kind < CURLOPTTYPE_FUNCTIONPOINT) {
        result = curl.easySetopt(handle, option, va_arg(arguments, void*));
    } else if (kind < CURLOPTTYPE_OFF_T) {
        using AnyFunction = void (*)();
        result = curl.easySetopt(handle, option, va_arg(arguments, AnyFunction));
    } else if (kind < CURLOPTTYPE_BLOB) {
        result = curl.easySetopt(handle, option, va_arg(arguments, curl_off_t));
    } else {
        result = curl.easySetopt(handle, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO info, ...) {
    const auto& curl = curlFunctions();
    if (!curl.loaded) return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    void* destination = va_arg(arguments, void*);
    va_end(arguments);
    return curl.easyGetinfo(handle, info, destination);
}

const char* curl_easy_strerror(CURLcode code) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.easyStrerror(code) : "libcurl is not available";
}

CURLM* curl_multi_init() {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.multiInit() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.multiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.multiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeout, int* ready) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.multiPoll(multi, extra, count, timeout, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.multiWakeup(multi) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
    const auto& curl = curlFunctions();
    if (!curl.loaded) {
        if (queued != nullptr) *queued = 0;
        return nullptr;
    }
    return curl.multiInfoRead(multi, queued);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    const auto& curl = curlFunctions();
    if (curl.loaded) curl.slistFreeAll(list);
}

void curl_free(void* pointer) {
    const auto& curl = curlFunctions();
    if (curl.loaded) curl.free(pointer);
}

CURLU* curl_url() {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.url() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
    const auto& curl = curlFunctions();
    if (curl.loaded) curl.urlCleanup(url);
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** text, unsigned int flags) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.urlGet(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* text, unsigned int flags) {
    const auto& curl = curlFunctions();
    return curl.loaded ? curl.urlSet(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
