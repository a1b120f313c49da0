#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "Code/Common/Captions/ModelLanguageType.h"
#include "Modules/Captions/Core/FPSOption.h"
#include "Modules/Captions/Core/Resolution.h"
#include "Modules/EditTitles/UI/EditTitlesRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QScrollArea;

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

class CaptionsAlertOverlay;
class StyledButton;
class TrailingNavigationBar;

// The edit-titles screen: on the left the header (file, language, restart, frame rate), the seven
// editor panels in one scrolling column and the three buttons that deliver the work; on the right the
// frame switch over the titles preview. The panels come from the router once, with the first props,
// and update themselves from the store, so their scrolling, open sections and focus survive every
// edit. While shown, the screen puts its "start new generation" button in the navigation bar.
class EditTitlesComponent : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;

    struct Props {
        unaflow::Binding<bool> resetPreferencesIntent = unaflow::Binding<bool>::constant(false);
        unaflow::Binding<captions::Resolution> selectedResolution =
            unaflow::Binding<captions::Resolution>::constant(captions::Resolution::ultraHD);
        unaflow::Binding<captions::FPSOption> preferredFrameRate =
            unaflow::Binding<captions::FPSOption>::constant(captions::FPSOption::fps2398);
        std::optional<std::string> selectedFileName;
        std::optional<ModelLanguageType> language;
        std::function<void()> resetPreferences;
        std::function<void()> startNewGeneration;
        std::function<void()> openInFinalCutPro;
        std::function<void()> exportFCPXML;
        std::function<void()> exportSRT;
        std::function<void()> regenerateCaptions;
        unaflow::Router<EditTitlesRoutingViews> router;
        unaflow::Binding<AlertStatus> alert = unaflow::Binding<AlertStatus>::constant(AlertStatus{});
        // Whether an export file exists: the three conversion buttons are off without one.
        bool canExport = false;
        // Where the alert's dismissal is written from; none in tests without alerts.
        std::shared_ptr<unaflow::Executor> main;

        // The values the bindings read when the props were made; they alone decide equality.
        struct Values {
            bool resetPreferencesIntent = false;
            captions::Resolution selectedResolution = captions::Resolution::ultraHD;
            captions::FPSOption preferredFrameRate = captions::FPSOption::fps2398;
            AlertStatus alert;
            friend bool operator==(const Values&, const Values&) = default;
        } values;

        friend bool operator==(const Props& a, const Props& b) {
            return a.values == b.values && a.selectedFileName == b.selectedFileName && a.language == b.language &&
                   a.canExport == b.canExport;
        }
    };

    static constexpr int confirmationWidth = 352;
    static constexpr int confirmationHeight = 158;

    explicit EditTitlesComponent(QWidget* parent = nullptr);
    ~EditTitlesComponent() override;

    void setProps(const Props& props);

    // The navigation bar's shift while the screen is shown: half the width and 20 more, leftwards.
    static double trailingOffset(int width) { return -(width * 0.5 + 20); }

    QScrollArea* editors() const { return editors_; }
    QWidget* titlesPreview() const { return preview_; }
    // The reset confirmation over the whole screen; shown while the intent is set, and while it fades out.
    CaptionsAlertOverlay* confirmation() const { return confirmation_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBottomBar();
    QWidget* buildRightColumn();
    void buildConfirmation();
    void buildPanels();
    void refresh();
    void refreshConfirmation();
    void showTrailingButton();

    std::optional<Props> props_;
    QWidget* leftColumn_ = nullptr;
    QLabel* fileName_ = nullptr;
    QWidget* languageRow_ = nullptr;
    QLabel* languageFlag_ = nullptr;
    QLabel* languageTitle_ = nullptr;
    QComboBox* frameRate_ = nullptr;
    QScrollArea* editors_ = nullptr;
    QWidget* editorColumn_ = nullptr;
    StyledButton* openInFCP_ = nullptr;
    StyledButton* exportFCPXML_ = nullptr;
    StyledButton* exportSRT_ = nullptr;
    QAbstractButton* landscape_ = nullptr;
    QAbstractButton* vertical_ = nullptr;
    QWidget* rightColumn_ = nullptr;
    QWidget* preview_ = nullptr;
    CaptionsAlertOverlay* confirmation_ = nullptr;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
    bool shown_ = false;
};

}  // namespace tessaloom
