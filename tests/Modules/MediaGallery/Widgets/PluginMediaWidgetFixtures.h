#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QTest>
#include <QUrl>

#include "API/models/PluginPreviewStorable.h"
#include "Code/Common/Models/PluginPreview.h"
#include "Modules/MediaGallery/UI/MediaGalleryComponent.h"
#include "Modules/PreviewDetails/UI/PreviewDetailsComponent.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/backend/PngFixture.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/Settle.h"

namespace tessaloom::mediatest {

// A preview as the backend sends it: with a picture at the test bucket, or without one.
inline PluginPreview preview(std::int64_t id, std::string name, bool withPicture = true) {
    api::PluginPreviewStorable record;
    record.id = id;
    record.name = std::move(name);
    if (withPicture) {
        record.image = api::Media{id + 3000, "https://tessaloom-test-media.s3.amazonaws.com/previews/" + std::to_string(id) + ".png",
                                  "", "image", false};
    }
    return PluginPreview::fromStorable(record);
}

inline std::vector<PluginPreview> previews(int count, std::int64_t from = 1) {
    std::vector<PluginPreview> made;
    for (int i = 0; i < count; ++i) made.push_back(preview(from + i, "Preview " + std::to_string(from + i)));
    return made;
}

// The gallery's props without a store, recording every call ("loadMore", "dismiss") in order. The
// router shows a label naming the preview instead of its page.
struct GalleryModel {
    std::string name = "Styles";
    std::vector<PluginPreview> items;
    MediaGalleryComponent::AlertStatus alert;
    std::vector<std::string> calls;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();

    MediaGalleryComponent::Props props() {
        MediaGalleryComponent::Props props;
        props.name = name;
        props.items = items;
        props.loadMoreAction = [this] { calls.push_back("loadMore"); };
        props.dismissAction = [this] { calls.push_back("dismiss"); };
        props.alertStatus = {[this] { return alert; }, [this](const MediaGalleryComponent::AlertStatus& value) { alert = value; }};
        props.router = unaflow::Router<MediaGalleryRoutingViews>(MediaGalleryRoutingViews{}, [](const MediaGalleryRouting::Route& route) {
            auto label = std::make_unique<QLabel>(QStringLiteral("preview %1").arg(route.previewDetails.value));
            label->setObjectName(QStringLiteral("routedPreview"));
            return std::unique_ptr<QWidget>(std::move(label));
        });
        props.main = main;
        props.alertStatusValue = alert;
        return props;
    }
};

// The preview page's props without a store; "dismiss" is recorded.
struct PreviewModel {
    std::optional<PluginPreview> shown;
    std::vector<std::string> calls;

    PreviewDetailsComponent::Props props() {
        return PreviewDetailsComponent::Props{shown, [this] { calls.push_back("dismiss"); }, {}};
    }
};

// Pictures served by a loopback backend: a preview whose unscaled address answers with a PNG of the
// given size, or stalls until the backend is released.
struct PictureServer {
    testsupport::TestBackend backend;

    PictureServer() { testsupport::pointClientsAt(backend); }

    PluginPreview serving(std::int64_t id, int width, int height) {
        const PluginPreview made = preview(id, "Picture " + std::to_string(id));
        backend.injectFault("GET", pathOf(made),
                            testsupport::BackendFault::answer(200, testsupport::PngFixture::solid(width, height, 0x3d, 0x7e, 0xd8),
                                                              "image/png"));
        return made;
    }
    PluginPreview stalling(std::int64_t id) {
        const PluginPreview made = preview(id, "Picture " + std::to_string(id));
        backend.injectFault("GET", pathOf(made), testsupport::BackendFault::stall("\x89PNG", 1));
        return made;
    }

    static std::string pathOf(const PluginPreview& preview) {
        return PreviewDetailsComponent::pictureAddress(preview)->path(QUrl::FullyEncoded).toStdString();
    }
};

// Runs the event loop until `done` holds; the limit is a safety net for a broken test.
inline ::testing::AssertionResult pumpUntil(const std::function<bool()>& done, unaflow::QtMainExecutor* main = nullptr) {
    return testsupport::runEventsUntil(done, main);
}

}  // namespace tessaloom::mediatest
