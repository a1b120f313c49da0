/*
 * Pins the JSON form of an attachment: its exact encoded text, the round trip back to an equal
 * value, and the decoding error when a member is unusable.
 */
#include <gtest/gtest.h>

#include <string>

#include "API/models/Attachment.h"
#include "BaseKit/DecodingError.h"
#include "BaseKit/JSONDecoder.h"

namespace {

TEST(Attachment, EncodesBothMembersInOrderAndDecodesBackToTheSameValue) {
    const api::Attachment attachment{"https://files.example/a.mp4", "https://upload.example/a.mp4?sig=1"};
    const std::string text = attachment.encode().dump();
    // Comparing the text rather than parsed JSON makes the member order part of the check.
    EXPECT_EQ(text, R"({"public_url":"https://files.example/a.mp4","presigned_url":"https://upload.example/a.mp4?sig=1"})");
    EXPECT_EQ(basekit::JSONDecoder().decode<api::Attachment>(text), attachment);
}

TEST(Attachment, EitherMemberMissingNullOrOfAnotherTypeFailsToDecode) {
    // In turn: a member absent, a member null, and a number where a string belongs.
    for (const char* text : {R"({"public_url":"a"})", R"({"public_url":"a","presigned_url":null})",
                             R"({"public_url":1,"presigned_url":"b"})"}) {
        EXPECT_THROW(basekit::JSONDecoder().decode<api::Attachment>(std::string_view(text)), basekit::DecodingError) << text;
    }
}

}  // namespace
