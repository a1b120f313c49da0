#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "Code/Common/Captions/CloudModelType.h"
#include "Code/Common/Captions/GeneratingStage.h"
#include "Code/Common/Captions/ModelLanguageType.h"
#include "Code/Common/Captions/WhisperModelType.h"
#include "Modules/Captions/UI/CaptionsRouting.h"
#include "Modules/GenerateCaptions/UI/GenerationProgressViews.h"
#include "Modules/SelectFile/AudioFile.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;
class QVBoxLayout;

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

// The generate-captions screen over its props: the view of the current stage (the setup, one of the
// progress views, or the edit-titles screen of a finished generation) beside the panel naming the
// chosen file. A stage's view is made on entering the stage and updated while reports of that same
// stage arrive, so the setup's choices start from their defaults each time the stage returns to none.
class GenerateCaptionsComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;

    struct Props {
        unaflow::Binding<std::optional<AudioFile>> selectedFile =
            unaflow::Binding<std::optional<AudioFile>>::constant(std::nullopt);
        bool isLargeFile = false;
        GeneratingStage progress;
        std::function<void(WhisperModelType, const std::filesystem::path&)> generateWhisperAction;
        std::function<void(ModelLanguageType, CloudModelType, const std::filesystem::path&)> generateAssemblyAction;
        std::function<void()> cancelWhisperAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus{});
        unaflow::Router<CaptionsRouting> router;
        // Where the alert's dismissal is written from; none in tests without alerts.
        std::shared_ptr<unaflow::Executor> main;

        // What the bindings read when the props were made: props are new when these differ.
        std::optional<AudioFile> selectedFileValue;
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.selectedFileValue == b.selectedFileValue && a.isLargeFile == b.isLargeFile &&
                   a.progress == b.progress && a.alertStatusValue == b.alertStatusValue;
        }
    };

    static constexpr int filePanelWidth = 400;

    GenerateCaptionsComponent();
    ~GenerateCaptionsComponent() override;

    void setProps(const Props& props);
    // The counters of the progress views tick from here (a one-second QTimer unless set).
    void setTickSourceFactory(TickSourceFactory ticks) { ticks_ = std::move(ticks); }

    QWidget* stageView() const { return stageView_; }
    QWidget* filePanel() const { return filePanel_; }

private:
    void showStage(const GeneratingStage& stage);
    void refreshFilePanel();

    std::optional<Props> props_;
    TickSourceFactory ticks_;
    std::optional<std::size_t> shownStage_;
    QWidget* content_;
    QVBoxLayout* contentColumn_;
    QWidget* stageView_ = nullptr;
    QWidget* filePanel_;
    QLabel* fileName_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
