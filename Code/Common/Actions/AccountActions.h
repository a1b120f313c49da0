/*
 * Declares small value types that carry account requests and their results, each told apart by its
 * type. Equality is memberwise, so two instances of an action without members are equal. Those
 * with members also build a printable text through RecordDescription, starting with the action's
 * name, and pass each member either as a field with its value or as a secret by label alone.
 */
#pragma once

#include <string>

#include "Code/Common/Models/User.h"
#include "UnaflowCore/store/RecordDescription.h"

// The actions of sign-in, sign-up, password reset, the signed-in user and the profile. Every user
// prints with its token redacted, and every password as <redacted>.
namespace tessaloom::Actions {

struct SignIn {
    friend bool operator==(const SignIn&, const SignIn&) = default;
};

struct SetUserSignedIn {
    User user;
    // The whole user is passed as an ordinary field, so keeping the token out of the text rests on
    // how User prints itself, not on this line.
    std::string description() const { return unaflow::RecordDescription("SetUserSignedIn").field("user", user).str(); }
    friend bool operator==(const SetUserSignedIn&, const SetUserSignedIn&) = default;
};

struct SignUp {
    friend bool operator==(const SignUp&, const SignUp&) = default;
};

struct UserSignedUp {
    friend bool operator==(const UserSignedUp&, const UserSignedUp&) = default;
};

struct SendForgotPassword {
    friend bool operator==(const SendForgotPassword&, const SendForgotPassword&) = default;
};

struct DidResetPassword {
    friend bool operator==(const DidResetPassword&, const DidResetPassword&) = default;
};

struct SyncUserFromKeychain {
    friend bool operator==(const SyncUserFromKeychain&, const SyncUserFromKeychain&) = default;
};

struct LoadUserInfo {
    friend bool operator==(const LoadUserInfo&, const LoadUserInfo&) = default;
};

struct UpdateUser {
    User user;
    std::string description() const { return unaflow::RecordDescription("UpdateUser").field("user", user).str(); }
    friend bool operator==(const UpdateUser&, const UpdateUser&) = default;
};

struct DeleteUser {
    friend bool operator==(const DeleteUser&, const DeleteUser&) = default;
};

struct Logout {
    friend bool operator==(const Logout&, const Logout&) = default;
};

struct UpdateUserName {
    std::string name;
    // The name is held back like a password: secret gets the label only, so the value never
    // reaches the text.
    std::string description() const { return unaflow::RecordDescription("UpdateUserName").secret("name").str(); }
    friend bool operator==(const UpdateUserName&, const UpdateUserName&) = default;
};

struct UpdateUserEmail {
    std::string email;
    std::string password;
    // The email is printed in full and only the password is hidden. Equality still compares both,
    // so two actions can print alike and yet differ.
    std::string description() const {
        return unaflow::RecordDescription("UpdateUserEmail").field("email", email).secret("password").str();
    }
    friend bool operator==(const UpdateUserEmail&, const UpdateUserEmail&) = default;
};

struct DidUpdateUserEmail {
    friend bool operator==(const DidUpdateUserEmail&, const DidUpdateUserEmail&) = default;
};

struct UpdateUserPassword {
    std::string currentPassword;
    std::string newPassword;
    std::string confirmPassword;
    // A new password member needs its own secret call here; passing it to field would print it.
    // The three texts are carried as given, without comparing newPassword with confirmPassword.
    std::string description() const {
        return unaflow::RecordDescription("UpdateUserPassword")
            .secret("currentPassword")
            .secret("newPassword")
            .secret("confirmPassword")
            .str();
    }
    friend bool operator==(const UpdateUserPassword&, const UpdateUserPassword&) = default;
};

struct DidUpdateUserPassword {
    friend bool operator==(const DidUpdateUserPassword&, const DidUpdateUserPassword&) = default;
};

}  // namespace tessaloom::Actions
