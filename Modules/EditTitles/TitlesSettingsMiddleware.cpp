/*
 * Runs the caption re-flow service in the background for each request and brings its outcome back
 * to the store. reduce() bumps generation_ on the middleware's queue and, for a request, posts a
 * job to the re-flow executor. The job prints its diagnostics, calls the service and posts
 * finish() back to that queue with the generation it was started under. finish() then either
 * dispatches the outcome or, when the generation has moved on, drops it and deletes the file. The
 * job holds copies and a weak pointer, so it touches no middleware state from its own thread.
 */
#include "Modules/EditTitles/TitlesSettingsMiddleware.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "BaseKit/DecimalText.h"
#include "Modules/EditTitles/EditTitlesFlow.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/EditTitles/TitlesSettingsRequests.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/runtime/GlobalQueue.h"

namespace tessaloom {
namespace {

unaflow::SourcePos middlewarePosition() {
    return unaflow::SourcePos("Modules/TitlesSettings/TitlesSettingsMiddleware", "reduce(_:for:)", 0);
}

// Rethrows the stored exception to recover its type: the service's own errors give their case
// description, and anything else goes through the general localized description.
std::string reflowErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const captions::SRTModifierService::ServiceError& serviceError) {
        return serviceError.caseDescription();
    } catch (...) {
        return unaflow::localizedDescription(std::current_exception());
    }
}

}  // namespace

TitlesSettingsEnvironment TitlesSettingsEnvironment::live() {
    return TitlesSettingsEnvironment{unaflow::globalQueue(), captions::SRTModifierService(),
                                     TitlesSettingsRequests::printToStandardOutput};
}

TitlesSettingsMiddleware::Environment TitlesSettingsMiddleware::buildLiveEnvironment(
    const std::shared_ptr<unaflow::Store<AppState>>&) {
    return TitlesSettingsEnvironment::live();
}

// The same services as live, so a middleware built this way runs the real re-flow service and
// prints to standard output.
TitlesSettingsMiddleware::Environment TitlesSettingsMiddleware::buildTestEnvironment(
    const std::shared_ptr<unaflow::Store<AppState>>&) {
    return TitlesSettingsEnvironment::live();
}

// reduce() takes each type here other than ModifySRTFile as a start-over, so a type added to this
// list supersedes running re-flows and removes earlier files unless reduce() gets a branch for it.
std::vector<std::type_index> TitlesSettingsMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<Actions::ModifySRTFile, unaflow::Actions::ResetForm<EditTitlesForm>,
                                  Actions::GoToStartCaptions, Actions::ResetCaptions, Actions::RestoreSession>();
}

std::string TitlesSettingsMiddleware::receiptText(const Actions::ModifySRTFile& request) {
    // Three cues with 3, 0 and 2 tokens print totalTokens 5 and cuesWithZeroTokens 1.
    std::size_t tokens = 0;
    std::size_t withoutTokens = 0;
    for (const auto& cue : request.subtitles.cues) {
        tokens += cue.tokens.size();
        withoutTokens += cue.tokens.empty() ? 1 : 0;
    }
    return "[DEBUG-TS-NOOP] TitlesSettingsMiddleware received ModifySRTFile\n- fileName: " + request.fileName +
           "\n- cues: " + std::to_string(request.subtitles.cues.size()) + "\n- totalTokens: " + std::to_string(tokens) +
           "\n- cuesWithZeroTokens: " + std::to_string(withoutTokens) +
           "\n- maxWordsPerLine: " + std::to_string(request.maximumWordsPerLine) +
           "\n- maxLinesPerCue: " + std::to_string(request.maximumLines);
}

void TitlesSettingsMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    // Anything that starts over supersedes the re-flows still running.
    ++generation_;
    if (const auto* request = action.as<Actions::ModifySRTFile>()) {
        // The state is the one right after the request, so this is the count the request was made under.
        start(*request, generation_, state.editTitlesForm.startOverCount.wrappedValue);
        return;
    }
    // A start over keeps only the re-flow the form now shows (a restored session's), so the files of
    // earlier runs never pile up in the caches folder.
    environment->service.removeEarlierFiles(state.editTitlesForm.modifiedSubtitlesURL.value_or(std::filesystem::path()));
}

void TitlesSettingsMiddleware::start(const Actions::ModifySRTFile& request, std::uint64_t generation,
                                     std::uint64_t startOverCount) {
    const Environment& services = *environment;
    services.print(receiptText(request));
    // Everything the job uses is copied into it, because the middleware may be gone before the job
    // runs. The weak pointer does not prolong the middleware's life.
    services.reflowExecutor->post([weak = weak_from_this(), service = services.service, print = services.print,
                                   request, generation, startOverCount] {
        // The service takes int counts; a count beyond int's range is as invalid as one below 1.
        const auto limited = [](std::int64_t count) {
            // Clamped before the cast, so a bad count cannot wrap into a plausible one: 3 stays 3,
            // -2 becomes 0, and anything above int's maximum becomes that maximum.
            return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
        };
        // A steady clock, so a change of the system time cannot distort the elapsed time.
        const auto began = std::chrono::steady_clock::now();
        const auto elapsed = [&] {
            return basekit::twoDecimalsText(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        };
        std::optional<unaflow::AnyAction> outcome;
        // Stays empty unless the service returned a file, which is how finish() knows whether
        // there is one to handle.
        std::filesystem::path written;
        try {
            auto result = service.modifySubtitles(request.fileName, request.subtitles.cues,
                                                  limited(request.maximumWordsPerLine), limited(request.maximumLines));
            print("[DEBUG-TS-NOOP] modifySubtitles succeeded in " + elapsed() + "s → " + result.url.string() +
                  " (modCues=" + std::to_string(result.cues.size()) + ")");
            // Copied before result.url is moved into the action below, since finish() needs the
            // path apart from the action.
            written = result.url;
            captions::Subtitles cues;
            cues.cues = std::move(result.cues);
            outcome = Actions::UpdateSRTFile{std::move(cues), std::move(result.url), startOverCount};
        } catch (...) {
            const std::string text = reflowErrorText(std::current_exception());
            print("[DEBUG-TS-NOOP] modifySubtitles THREW after " + elapsed() + "s: " + text);
            outcome = unaflow::Actions::Error(
                "Error while modifying SRT - " + text, unaflow::AnyHashable(EditTitlesFlow::id()), std::nullopt,
                unaflow::Actions::Error::Meta{{EditTitlesForm::startOverCountMetaKey, startOverCount}});
        }
        // Without the middleware there is no queue to report to, so the job ends here and its
        // outcome is not dispatched.
        const auto alive = std::static_pointer_cast<TitlesSettingsMiddleware>(weak.lock());
        const auto queue = alive ? alive->queue() : nullptr;
        if (!queue) return;
        // Posted rather than called, because generation_ belongs to that queue. The weak pointer
        // is locked again inside, as the middleware can be destroyed while this waits.
        queue->post([weak, generation, outcome = std::move(outcome), written = std::move(written)] {
            if (const auto self = std::static_pointer_cast<TitlesSettingsMiddleware>(weak.lock())) {
                self->finish(generation, *outcome, written);
            }
        });
    });
}

void TitlesSettingsMiddleware::finish(std::uint64_t generation, unaflow::AnyAction outcome,
                                      const std::filesystem::path& written) {
    // If two requests raise the count to 4 and then 5, the result started under 4 is dropped here
    // even when it arrives last.
    if (generation != generation_) {
        environment->print("[DEBUG-TS-NOOP] modifySubtitles result dropped: a newer request or a reset superseded it");
        if (!written.empty()) {
            // The overload with an error code does not throw on a file system error, so a file
            // that cannot be removed does not disturb the queue.
            std::error_code ignored;
            std::filesystem::remove(written, ignored);
        }
        return;
    }
    // After an error written is empty, so the earlier files are kept: the form may still point at
    // one of them.
    if (const auto store = this->store()) store->dispatch(std::move(outcome), unaflow::ActionPriority::Default, middlewarePosition());
    // The new re-flow replaces every earlier one the form could still point at.
    if (!written.empty()) environment->service.removeEarlierFiles(written);
}

}  // namespace tessaloom
