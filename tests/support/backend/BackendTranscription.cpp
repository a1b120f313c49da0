/*
 * Plays a remote transcription service whose jobs move only when they are polled. The POST route
 * checks that the audio address names a stored upload and files a queued job; a GET of that job
 * pushes it one stage on through advance, until it ends completed or in error. A completed job
 * carries the address of a cue file, which the last route serves from the one shared transcript.
 */
#include "tests/support/backend/BackendState.h"

namespace testsupport::detail {

namespace {

// Called with the state's mutex held. The first poll after creation shows processing, the second
// the final state, and later polls leave the record alone, so the result stays the same.
void advance(BackendState& state, BackendState::Job& job) {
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
        const auto file = state.origin() + "/files/subtitles/" + std::to_string(id) + ".srt";
        job.record["status"] = "completed";
        job.record["processed_url"] = file;
        // For job 7 the file id is 5007. The signed address leads back to this backend's own
        // route.
        job.record["subtitles_file"] = json{
            {"id", 5000 + id},
            {"media_url", "https://" + state.options.bucketName + ".s3.amazonaws.com/subtitles/" + std::to_string(id) + ".srt"},
            {"signed_url", file},
            {"media_type", "srt"},
            {"cover", false}};
    }
}

}  // namespace

void registerTranscriptionRoutes(BackendState& state) {
    state.jsonRoute("POST", "/api/v1/subtitles_jobs", [&state](const httplib::Request& request) {
        const json& user = state.requireUser(request);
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
        const auto prefix = state.origin() + "/storage/";
        // The key is the first path segment after the prefix: origin/storage/ab12/voice.wav gives
        // ab12.
        const auto key = audio.rfind(prefix, 0) == 0 ? audio.substr(prefix.size(), audio.find('/', prefix.size()) - prefix.size()) : std::string();
        const auto upload = state.uploads.find(key);
        // An upload entry without bytes is refused like an unknown key.
        if (upload == state.uploads.end() || !upload->second.bytes) {
            fail(422, fieldErrors("audio_url", "is not an uploaded file"));
        }
        const auto id = state.nextJob++;
        BackendState::Job job;
        // The outcome is fixed here by the upload's file name: Fail-1.wav makes a job that ends in
        // error at its second poll.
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
        state.jobs[id] = job;
        // The stored record keeps _owner for the check on later polls; only the copy that goes out
        // loses it.
        json out = job.record;
        out.erase("_owner");
        return std::pair{201, json{{"subtitles_job", out}}};
    });

    state.jsonRoute("GET", R"(/api/v1/subtitles_jobs/(-?\d+))", [&state](const httplib::Request& request) {
        const json& user = state.requireUser(request);
        const auto found = state.jobs.find(pathId(request));
        // Another user's job answers like one that does not exist, and is not advanced.
        if (found == state.jobs.end() || found->second.record["_owner"] != user["id"]) {
            fail(404, fieldErrors("subtitles_job", "not found"));
        }
        advance(state, found->second);
        json out = found->second.record;
        out.erase("_owner");
        return std::pair{200, json{{"subtitles_job", out}}};
    });

    state.route("GET", R"(/files/subtitles/(\d+)\.srt)", [&state](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(state.mutex);
        const auto id = parseInteger(request.matches[1].str());
        // Too many digits for 64 bits give no id and end in the same 404 as an unknown or
        // unfinished job.
        const auto found = id ? state.jobs.find(*id) : state.jobs.end();
        if (found == state.jobs.end() || found->second.record["status"] != "completed") {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        response.set_content(state.transcript, "application/x-subrip");
    });
}

}  // namespace testsupport::detail
