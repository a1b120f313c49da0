/*
 * Checks the choices offered for caption generation and the stage value that reports its progress.
 * The model and language enums are converted from raw text, mapped to the names used elsewhere and
 * listed for pickers, while GeneratingStage is compared by case and by payload. The raw text of a
 * choice and its external name can differ, and the tests keep the two apart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Code/Common/Captions/CloudModelType.h"
#include "Code/Common/Captions/GeneratingStage.h"
#include "Code/Common/Captions/ModelLanguageType.h"
#include "Code/Common/Captions/WhisperModelType.h"
#include "Code/Common/UIKit/Pickerable.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

// Checked at compile time: a type that stops meeting the picker's requirements breaks the build
// and not a test run.
static_assert(Pickerable<WhisperModelType>);
static_assert(Pickerable<CloudModelType>);
static_assert(Pickerable<ModelLanguageType>);

TEST(WhisperModelTypeTest, RawValuesHubNamesAndPickerItems) {
    EXPECT_EQ(whisperModelTypeFromRawValue("large"), WhisperModelType::large);
    // "large-v1" is the hub name and not the raw value, so it does not parse back; parsing is also
    // case-sensitive, which rules out "Tiny".
    EXPECT_EQ(whisperModelTypeFromRawValue("large-v1"), std::nullopt);
    EXPECT_EQ(whisperModelTypeFromRawValue("Tiny"), std::nullopt);
    EXPECT_EQ(hubName(WhisperModelType::large), "large-v1");
    EXPECT_EQ(hubName(WhisperModelType::small), "small");
    // The picker leaves out large, although it is a valid model and comes first in
    // allWhisperModelTypes. A raw value of "large" therefore still parses without being on offer.
    EXPECT_EQ(whisperModelPickerItems(), (std::vector<WhisperModelType>{WhisperModelType::medium, WhisperModelType::small,
                                                                        WhisperModelType::base, WhisperModelType::tiny}));
    EXPECT_EQ(allWhisperModelTypes.front(), WhisperModelType::large);
    EXPECT_EQ(image(WhisperModelType::base), std::nullopt);
    EXPECT_EQ(title(WhisperModelType::tiny), platform::Localizer::localized("generate_captions_model_tiny"));
}

TEST(CloudModelTypeTest, TravelsAsItsAssemblyType) {
    using AssemblyType = api::SubtitlesJobRemote::AssemblyType;
    // The pairing is easy to swap by mistake: regular travels as nano and fast travels as best.
    EXPECT_EQ(assemblyType(CloudModelType::regular), AssemblyType::nano);
    EXPECT_EQ(assemblyType(CloudModelType::fast), AssemblyType::best);
    EXPECT_EQ(api::rawValue(assemblyType(CloudModelType::regular)), "nano");
    EXPECT_EQ(api::rawValue(assemblyType(CloudModelType::fast)), "best");
    EXPECT_EQ(cloudModelTypeFromRawValue("fast"), CloudModelType::fast);
    // Only the enum's own raw values parse; the travelling name "best" gives nothing.
    EXPECT_EQ(cloudModelTypeFromRawValue("best"), std::nullopt);
    EXPECT_EQ(cloudModelPickerItems(), (std::vector<CloudModelType>{CloudModelType::regular, CloudModelType::fast}));
}

TEST(ModelLanguageTypeTest, CodesAreExactAndNameTheFlag) {
    EXPECT_EQ(modelLanguageTypeFromRawValue("en"), ModelLanguageType::en);
    EXPECT_EQ(modelLanguageTypeFromRawValue("EN"), std::nullopt);
    EXPECT_EQ(modelLanguageTypeFromRawValue("vi"), ModelLanguageType::vi);
    EXPECT_EQ(image(ModelLanguageType::uk), ImageResource{"uk"});
    ASSERT_EQ(modelLanguagePickerItems().size(), 17u);
    // The round trip over the whole list catches a language whose text is missing from the parser
    // or shared with another one.
    for (const ModelLanguageType language : allModelLanguageTypes) {
        EXPECT_EQ(modelLanguageTypeFromRawValue(rawValue(language)), language);
    }
    EXPECT_EQ(title(ModelLanguageType::ja), platform::Localizer::localized("generate_captions_language_ja"));
}

TEST(GeneratingStageTest, StagesCompareByCaseAndPayload) {
    const DownloadProgress half{0.5, 10, 20};
    EXPECT_EQ(GeneratingStage(), GeneratingStage::none());
    EXPECT_EQ(GeneratingStage::downloadingModel(WhisperModelType::base, half),
              GeneratingStage::downloadingModel(WhisperModelType::base, half));
    // Same model and progress on both sides, so the case alone has to make them unequal.
    EXPECT_NE(GeneratingStage::downloadingModel(WhisperModelType::base, half),
              GeneratingStage::downloadingEncoder(WhisperModelType::base, half));
    EXPECT_NE(GeneratingStage::downloadingModel(WhisperModelType::base, half),
              GeneratingStage::downloadingModel(WhisperModelType::tiny, half));
    // Only the last number differs, 20 against 21, which shows that the whole DownloadProgress is
    // compared and not just its fraction.
    EXPECT_NE(GeneratingStage::preparingModel(half), GeneratingStage::preparingModel({0.5, 10, 21}));
    EXPECT_NE(GeneratingStage::generatingCaptions(0.25), GeneratingStage::generatingCaptions(0.5));
    EXPECT_NE(GeneratingStage::processingAudio(), GeneratingStage::generatingAssembly());

    const CaptionsInfo remote{std::nullopt, "1\n00:00:00,000 --> 00:00:01,000\nHi\n", "/tmp/srt_files/a.srt"};
    CaptionsInfo otherFile = remote;
    // The subtitle text stays the same; a different file path is enough to make two finished
    // stages unequal.
    otherFile.srtFileURL = "/tmp/srt_files/b.srt";
    EXPECT_EQ(GeneratingStage::finished(remote), GeneratingStage::finished(remote));
    EXPECT_NE(GeneratingStage::finished(remote), GeneratingStage::finished(otherFile));
}

TEST(GeneratingStageTest, TagsFollowTheCaseOrder) {
    const DownloadProgress done{1, 1, 1};
    // The position in this list is the expected tag, so none() has tag 5 although it is the
    // default stage. Inserting a stage in the middle shifts the tags after it.
    const std::vector<GeneratingStage> inOrder{
        GeneratingStage::downloadingModel(WhisperModelType::base, done),
        GeneratingStage::downloadingEncoder(WhisperModelType::base, done),
        GeneratingStage::preparingModel(done),
        GeneratingStage::generatingCaptions(1),
        GeneratingStage::finished({}),
        GeneratingStage::none(),
        GeneratingStage::processingAudio(),
        GeneratingStage::generatingAssembly()};
    for (std::size_t tag = 0; tag < inOrder.size(); ++tag) EXPECT_EQ(inOrder[tag].tag(), tag);
    EXPECT_EQ(GeneratingStage::generatingCaptions(0.5).description(), "generatingCaptions(progress: 0.5)");
}

}  // namespace
}  // namespace tessaloom
