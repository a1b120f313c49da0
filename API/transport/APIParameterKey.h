/*
 * Gives request parameters a typed key and translates each to the exact text sent to the backend.
 * Code names the enumerator, and rawValue supplies the snake_case spelling, so nameQuery becomes
 * "name_query".
 */
#pragma once

#include <string_view>

namespace api {

// The keys that requests carry in their query, their JSON body or their header fields.
enum class APIParameterKey {
    email,
    password,
    passwordConfirmation,
    name,
    provider,
    accessKey,
    currentDatetime,
    page,
    perPage,
    itemsLimit,
    newEmail,
    currentPassword,
    pluginType,
    sortBy,
    nameQuery,
    firstName,
    audioUrl,
    languageCode,
    assemblyType,
    transcribeByWord,
    filename,
};

// Being constexpr, it can also be used in constant expressions. The views point at string
// literals, so they stay valid for the whole program and need no copy.
constexpr std::string_view rawValue(APIParameterKey key) {
    switch (key) {
        case APIParameterKey::email: return "email";
        case APIParameterKey::password: return "password";
        case APIParameterKey::passwordConfirmation: return "password_confirmation";
        case APIParameterKey::name: return "name";
        // The texts are a contract with the backend: an enumerator can be renamed freely, but
        // changing its text changes the request.
        case APIParameterKey::provider: return "provider";
        case APIParameterKey::accessKey: return "access_key";
        case APIParameterKey::currentDatetime: return "current_datetime";
        case APIParameterKey::page: return "page";
        case APIParameterKey::perPage: return "per_page";
        case APIParameterKey::itemsLimit: return "items_limit";
        case APIParameterKey::newEmail: return "new_email";
        case APIParameterKey::currentPassword: return "current_password";
        case APIParameterKey::pluginType: return "plugin_type";
        case APIParameterKey::sortBy: return "sort_by";
        case APIParameterKey::nameQuery: return "name_query";
        case APIParameterKey::firstName: return "first_name";
        case APIParameterKey::audioUrl: return "audio_url";
        case APIParameterKey::languageCode: return "language_code";
        case APIParameterKey::assemblyType: return "assembly_type";
        case APIParameterKey::transcribeByWord: return "transcribe_by_word";
        case APIParameterKey::filename: return "filename";
    }
    // A key added without a case above would end up here and be sent under an empty name.
    return {};
}

}  // namespace api
