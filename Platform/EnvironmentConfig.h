#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The deployment settings of a build, read from the main bundle's information keys (BundleInfo).
// The set of keys is closed and nothing has a default: a key the build lacks, or one that holds a
// value of the wrong type, ends the process through FatalError at the moment it is read. Nothing is
// cached; every call looks the value up again.
class EnvironmentConfig {
public:
    enum class Key {
        backendHost,           // "BASE_API_KEY": backend host name, without scheme
        contentDeliveryHost,   // "BASE_CDN_KEY": content delivery host name, without scheme
        buildName,             // "BASE_KEY": name of the build, compared with "Dev"
        storageBucket,         // "BASE_S3_BUCKET_NAME"
        targetName,            // "BASE_TARGET_NAME": suffix of the keychain service and access group
        analyticsServiceKey,   // "ANALYTICS_SERVICE_KEY"
        deepLinkServiceKey,    // "DEEP_LINK_SERVICE_KEY"
        captionsPlugin,        // "CAPTIONS_PLAGIN_ID": integer identifier of the captions plugin
        titleTemplateVersion,  // "TEXT_BACKGROUND_VERSION": version of the Motion title templates
    };

    // Every key, in declaration order.
    static constexpr Key allKeys[] = {
        Key::backendHost,         Key::contentDeliveryHost, Key::buildName,
        Key::storageBucket,       Key::targetName,          Key::analyticsServiceKey,
        Key::deepLinkServiceKey,  Key::captionsPlugin,      Key::titleTemplateVersion,
    };

    // The name of the key's entry in the information dictionary.
    static std::string_view infoKey(Key key);

    // The text stored under the key, unchanged (an empty text is a valid value).
    static std::string stringValue(Key key);
    // The key's value as an integer: an integer, a real number with an exact integer value, or a
    // text of an optional sign and decimal digits within the signed 64-bit range.
    static std::int64_t intValue(Key key);

    // The three fatal messages.
    static constexpr std::string_view notFoundMessage = "Object not found by key ";
    static constexpr std::string_view notConvertibleMessage = "Object value can not be converted";
    static constexpr std::string_view notParsableMessage = "Object value can not be converted to string";
};

}  // namespace platform
