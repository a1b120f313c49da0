#pragma once

#include <variant>

#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginPreview.h"
#include "Code/Common/Models/PluginPreviewSection.h"

namespace tessaloom {

// Where the plugin page sends the user: a recommended plugin's page (pushed), a media section's
// gallery, one preview and the sign-in screen (sheets), and the captions tool. The views are made on
// the widget side (PluginDetailsRoutingViews). Routes compare by value, so the page's navigation
// rebuilds a pushed page only for another plugin.
struct PluginDetailsRouting {
    struct Route {
        struct PluginDetails {
            Plugin::Id id;
            friend bool operator==(const PluginDetails&, const PluginDetails&) = default;
        };
        struct GalleryDetails {
            PluginPreviewSection::Id id;
            friend bool operator==(const GalleryDetails&, const GalleryDetails&) = default;
        };
        struct PreviewDetails {
            PluginPreview::Id id;
            friend bool operator==(const PreviewDetails&, const PreviewDetails&) = default;
        };
        struct SignIn {
            friend bool operator==(const SignIn&, const SignIn&) = default;
        };
        struct Captions {
            friend bool operator==(const Captions&, const Captions&) = default;
        };

        std::variant<PluginDetails, GalleryDetails, PreviewDetails, SignIn, Captions> value;

        static Route pluginDetails(Plugin::Id id) { return Route{PluginDetails{id}}; }
        static Route galleryDetails(PluginPreviewSection::Id id) { return Route{GalleryDetails{id}}; }
        static Route previewDetails(PluginPreview::Id id) { return Route{PreviewDetails{id}}; }
        static Route signIn() { return Route{SignIn{}}; }
        static Route captions() { return Route{Captions{}}; }

        friend bool operator==(const Route&, const Route&) = default;
    };
};

}  // namespace tessaloom
