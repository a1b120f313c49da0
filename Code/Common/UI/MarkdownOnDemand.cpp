// cmark-gfm, loaded when the first Markdown text is rendered rather than when the program starts.
//
// Markdown appears only on the hint sheets and the captions screens, none of which is on screen when
// the application starts; linking cmark-gfm and its extensions maps both libraries before main().
// The program therefore does not link them: the functions MarkdownView calls are defined here and
// forward to the real ones, looked up with dlopen on the first call. A cmark-gfm function the view
// starts to use needs a forwarder here too (the link fails until it has one). These definitions are
// not exported, so the extensions' own calls into cmark-gfm stay its own.
//
// Without the libraries every call answers as cmark-gfm does when it cannot work (no parser, no
// extension, no output), which MarkdownView shows as the text itself; the reason is printed once.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <iostream>
#include <mutex>

namespace {

// The extensions' library needs the core's and brings it along.
constexpr const char* markdownExtensionsLibraryName = "libcmark-gfm-extensions.so.0.29.0.gfm.6";
constexpr const char* markdownLibraryName = "libcmark-gfm.so.0.29.0.gfm.6";

struct MarkdownFunctions {
    decltype(&cmark_gfm_core_extensions_ensure_registered) ensureExtensionsRegistered = nullptr;
    decltype(&cmark_find_syntax_extension) findSyntaxExtension = nullptr;
    decltype(&cmark_parser_attach_syntax_extension) attachSyntaxExtension = nullptr;
    decltype(&cmark_parser_get_syntax_extensions) parserSyntaxExtensions = nullptr;
    decltype(&cmark_parser_new) parserNew = nullptr;
    decltype(&cmark_parser_free) parserFree = nullptr;
    decltype(&cmark_parser_feed) parserFeed = nullptr;
    decltype(&cmark_parser_finish) parserFinish = nullptr;
    decltype(&cmark_node_free) nodeFree = nullptr;
    decltype(&cmark_render_html) renderHtml = nullptr;
    decltype(&cmark_get_default_mem_allocator) defaultAllocator = nullptr;
    bool loaded = false;
};

template <class Function>
bool lookUpMarkdown(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Loaded once, on the first call from any thread; kept for the rest of the process.
const MarkdownFunctions& markdownFunctions() {
    static MarkdownFunctions functions;
    static std::once_flag once;
    std::call_once(once, [] {
        void* extensions = ::dlopen(markdownExtensionsLibraryName, RTLD_NOW | RTLD_LOCAL);
        void* core = extensions != nullptr ? ::dlopen(markdownLibraryName, RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (extensions == nullptr || core == nullptr) {
            const char* reason = ::dlerror();
            std::cerr << "Markdown is shown as plain text: " << (reason != nullptr ? reason : markdownLibraryName) << std::endl;
            return;
        }
        MarkdownFunctions found;
        const bool complete =
            lookUpMarkdown(extensions, "cmark_gfm_core_extensions_ensure_registered", found.ensureExtensionsRegistered) &&
            lookUpMarkdown(core, "cmark_find_syntax_extension", found.findSyntaxExtension) &&
            lookUpMarkdown(core, "cmark_parser_attach_syntax_extension", found.attachSyntaxExtension) &&
            lookUpMarkdown(core, "cmark_parser_get_syntax_extensions", found.parserSyntaxExtensions) &&
            lookUpMarkdown(core, "cmark_parser_new", found.parserNew) && lookUpMarkdown(core, "cmark_parser_free", found.parserFree) &&
            lookUpMarkdown(core, "cmark_parser_feed", found.parserFeed) &&
            lookUpMarkdown(core, "cmark_parser_finish", found.parserFinish) && lookUpMarkdown(core, "cmark_node_free", found.nodeFree) &&
            lookUpMarkdown(core, "cmark_render_html", found.renderHtml) &&
            lookUpMarkdown(core, "cmark_get_default_mem_allocator", found.defaultAllocator);
        if (!complete) {
            std::cerr << "Markdown is shown as plain text: " << markdownLibraryName << " lacks a function the view needs" << std::endl;
            return;
        }
        found.loaded = true;
        functions = found;
    });
    return functions;
}

// What frees a rendering when there is no library: there is never a rendering then, but the caller
// still asks for the allocator.
void* markdownFallbackCalloc(size_t count, size_t size) { return std::calloc(count, size); }
void* markdownFallbackRealloc(void* pointer, size_t size) { return std::realloc(pointer, size); }
void markdownFallbackFree(void* pointer) { std::free(pointer); }
cmark_mem markdownFallbackAllocator{markdownFallbackCalloc, markdownFallbackRealloc, markdownFallbackFree};

}  // namespace

extern "C" {

void cmark_gfm_core_extensions_ensure_registered(void) {
    const auto& f = markdownFunctions();
    if (f.loaded) f.ensureExtensionsRegistered();
}

cmark_syntax_extension* cmark_find_syntax_extension(const char* name) {
    const auto& f = markdownFunctions();
    return f.loaded ? f.findSyntaxExtension(name) : nullptr;
}

int cmark_parser_attach_syntax_extension(cmark_parser* parser, cmark_syntax_extension* extension) {
    const auto& f = markdownFunctions();
    return f.loaded ? f.attachSyntaxExtension(parser, extension) : 0;
}

cmark_llist* cmark_parser_get_syntax_extensions(cmark_parser* parser) {
    const auto& f = markdownFunctions();
    return f.loaded ? f.parserSyntaxExtensions(parser) : nullptr;
}

cmark_parser* cmark_parser_new(int options) {
    const auto& f = markdownFunctions();
    return f.loaded ? f.parserNew(options) : nullptr;
}

void cmark_parser_free(cmark_parser* parser) {
    const auto& f = markdownFunctions();
    if (f.loaded) f.parserFree(parser);
}

void cmark_parser_feed(cmark_parser* parser, const char* buffer, size_t length) {
    const auto& f = markdownFunctions();
    if (f.loaded) f.parserFeed(parser, buffer, length);
}

cmark_node* cmark_parser_finish(cmark_parser* parser) {
    const auto& f = markdownFunctions();
    return f.loaded ? f.parserFinish(parser) : nullptr;
}

void cmark_node_free(cmark_node* node) {
    const auto& f = markdownFunctions();
    if (f.loaded) f.nodeFree(node);
}

char* cmark_render_html(cmark_node* root, int options, cmark_llist* extensions) {
    const auto& f = markdownFunctions();
    return f.loaded ? f.renderHtml(root, options, extensions) : nullptr;
}

cmark_mem* cmark_get_default_mem_allocator() {
    const auto& f = markdownFunctions();
    return f.loaded ? f.defaultAllocator() : &markdownFallbackAllocator;
}

}  // extern "C"
