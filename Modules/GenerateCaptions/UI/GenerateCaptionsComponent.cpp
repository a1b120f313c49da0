/*
 * Shows the view of the current generation stage beside a panel with the chosen file's name. Each
 * setProps call stores the props, then showStage updates the view on screen or replaces it,
 * refreshFilePanel rewrites the name, and the alert presenter, if there is one, is reconciled.
 * Whether a view is kept rests on the stage's tag in shownStage_, so new progress figures alone do
 * not replace it. The finished stage is built through the router and has the whole width, with the
 * file panel hidden.
 */
#include "Modules/GenerateCaptions/UI/GenerateCaptionsComponent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsSetupView.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

using AccessibilityIds::GenerateCaptions;

namespace {

constexpr int generateScreenMargin = 50;
// The file name's share of the panel: the rest is the panel's own padding and the label.
constexpr int filePanelTextWidth = GenerateCaptionsComponent::filePanelWidth - 48;

// One line, whatever the name holds: line breaks become spaces, and a long name is shortened in the
// middle so that its extension stays readable.
QString fileNameLine(const std::string& name, const QFontMetrics& metrics, int width) {
    // Line breaks are replaced before the measuring, so the width is that of the text shown.
    // 0x2028 and 0x2029 are Unicode's line and paragraph separators.
    QString text = QString::fromStdString(name);
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QChar(0x2028), QLatin1Char(' ')).replace(QChar(0x2029), QLatin1Char(' '));
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

}  // namespace

GenerateCaptionsComponent::GenerateCaptionsComponent() {
    setMinimumSize(1110, 650);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    content_ = new QWidget(this);
    contentColumn_ = new QVBoxLayout(content_);
    contentColumn_->setContentsMargins(generateScreenMargin, generateScreenMargin, generateScreenMargin, 0);
    row->addWidget(content_, 1);

    filePanel_ = new QWidget(this);
    filePanel_->setFixedWidth(filePanelWidth);
    filePanel_->setAutoFillBackground(true);
    QPalette panelPalette = filePanel_->palette();
    panelPalette.setColor(QPalette::Window, qColor("grey20"));
    filePanel_->setPalette(panelPalette);
    auto* panelColumn = new QVBoxLayout(filePanel_);
    panelColumn->setSpacing(0);
    // This stretch and its twin below the name hold the picture and the name at mid-height.
    panelColumn->addStretch(1);
    auto* picture = new QLabel(filePanel_);
    picture->setPixmap(AssetCatalog::pixmap("imgDocumentText"));
    panelColumn->addWidget(picture, 0, Qt::AlignHCenter);
    fileName_ = new QLabel(filePanel_);
    fileName_->setFont(Font::headline());
    // refreshFilePanel colours the label and the name differently with HTML, so the format is
    // fixed here rather than guessed from the text.
    fileName_->setTextFormat(Qt::RichText);
    fileName_->setAlignment(Qt::AlignCenter);
    AccessibilityIds::setAccessiblityId(*fileName_, GenerateCaptions::fileNameText);
    // The whole width of the panel, so a name set later never waits for a layout pass to fit.
    panelColumn->addWidget(fileName_);
    panelColumn->addStretch(1);
    row->addWidget(filePanel_);
}

GenerateCaptionsComponent::~GenerateCaptionsComponent() = default;

void GenerateCaptionsComponent::setProps(const Props& props) {
    // Stored first, since showStage and refreshFilePanel read props_ without checking that it is
    // set.
    props_ = props;
    // The presenter is made once, from the first props that carry an executor. Later props do not
    // replace its binding, so that binding has to read the current status itself.
    if (!alert_ && props.main) {
        alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alertStatus, props_->main);
    }
    showStage(props.progress);
    refreshFilePanel();
    if (alert_) alert_->reconcile();
}

void GenerateCaptionsComponent::showStage(const GeneratingStage& stage) {
    const Props& props = *props_;
    const bool finished = stage.as<GeneratingStage::Finished>() != nullptr;
    // The tag tells the kind of stage, not its figures, so a report with new progress lands here.
    // The casts below rely on shownStage_ naming the branch further down that made stageView_: a
    // stage given another view class there needs the same class here. Stages without a branch here
    // keep their view untouched.
    if (shownStage_ == stage.tag() && stageView_) {
        // Another report of the stage on screen: the view stays and shows the new figures.
        if (const auto* generating = stage.as<GeneratingStage::GeneratingCaptions>()) {
            static_cast<WhisperGeneratingView*>(stageView_)->setProgress(generating->progress);
        } else if (const auto* model = stage.as<GeneratingStage::DownloadingModel>()) {
            static_cast<DownloadStageProgressView*>(stageView_)->setStage(DownloadStageTitle::regular(title(model->type)),
                                                                          model->progress, false);
        } else if (const auto* encoder = stage.as<GeneratingStage::DownloadingEncoder>()) {
            static_cast<DownloadStageProgressView*>(stageView_)->setStage(
                DownloadStageTitle::regular(title(encoder->type)), encoder->progress, true);
        } else if (const auto* preparing = stage.as<GeneratingStage::PreparingModel>()) {
            static_cast<DownloadStageProgressView*>(stageView_)->setStage(
                DownloadStageTitle::custom(platform::Localizer::localized("generate_captions_preparing_model")),
                preparing->progress, false);
        } else if (stage.as<GeneratingStage::None>()) {
            auto* setup = static_cast<GenerateCaptionsSetupView*>(stageView_);
            setup->setIsLargeFile(props.isLargeFile);
            // A failure reported before any stage began (no recogniser, a refused model, a request
            // the backend turned down) leaves the form as it was before Continue.
            if (props.alertStatusValue.isPresented()) setup->stopLoading();
        }
        return;
    }

    // The stage can change while the old view's own click handler is still running, as when
    // Continue starts a generation, so the view is hidden at once and deleted later from the event
    // loop. The loop after this clears the stretch left in the column, which would otherwise pile
    // up with each change.
    if (stageView_) {
        contentColumn_->removeWidget(stageView_);
        stageView_->hide();
        stageView_->deleteLater();
        stageView_ = nullptr;
    }
    while (contentColumn_->count() > 0) delete contentColumn_->takeAt(0);
    shownStage_ = stage.tag();

    auto cancel = props.cancelWhisperAction;
    if (stage.as<GeneratingStage::None>()) {
        stageView_ = new GenerateCaptionsSetupView(props.selectedFile, props.isLargeFile, props.generateWhisperAction,
                                                   props.generateAssemblyAction);
    } else if (stage.as<GeneratingStage::ProcessingAudio>()) {
        stageView_ = new AudioProcessingView(ticks_);
    } else if (const auto* model = stage.as<GeneratingStage::DownloadingModel>()) {
        stageView_ = new DownloadStageProgressView(DownloadStageTitle::regular(title(model->type)), model->progress,
                                                   false, cancel);
    } else if (const auto* encoder = stage.as<GeneratingStage::DownloadingEncoder>()) {
        stageView_ = new DownloadStageProgressView(DownloadStageTitle::regular(title(encoder->type)),
                                                   encoder->progress, true, cancel);
    } else if (const auto* preparing = stage.as<GeneratingStage::PreparingModel>()) {
        stageView_ = new DownloadStageProgressView(
            DownloadStageTitle::custom(platform::Localizer::localized("generate_captions_preparing_model")),
            preparing->progress, false, cancel);
    } else if (const auto* generating = stage.as<GeneratingStage::GeneratingCaptions>()) {
        stageView_ = new WhisperGeneratingView(generating->progress, cancel, ticks_);
    } else if (stage.as<GeneratingStage::GeneratingAssembly>()) {
        stageView_ = new AssemblyGeneratingView(cancel, ticks_);
    } else if (const auto* done = stage.as<GeneratingStage::Finished>()) {
        auto built = props.router.view(CaptionsRoute::editTitles(done->captions));
        // The route's content is one of two alternatives, and the widget is moved out of whichever
        // is held. release() leaves it without an owner until setParent below hands it to
        // content_.
        std::unique_ptr<QWidget> widget =
            built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
        stageView_ = widget.release();
    }
    const int margin = finished ? 0 : generateScreenMargin;
    contentColumn_->setContentsMargins(margin, margin, margin, 0);
    // With no widget from the router the column stays empty, and the next report of the stage
    // builds again because stageView_ is null.
    if (stageView_) {
        stageView_->setParent(content_);
        contentColumn_->addWidget(stageView_, 1);
        stageView_->show();
    }
    if (!finished) contentColumn_->addStretch(0);
    filePanel_->setVisible(!finished);
}

void GenerateCaptionsComponent::refreshFilePanel() {
    const std::optional<AudioFile> file = props_->selectedFileValue;
    const QString label = QString::fromStdString(platform::Localizer::localized("generate_captions_file_name"));
    const QFontMetrics metrics(fileName_->font());
    // The name gets what the label leaves of 352 pixels: a label 100 wide leaves 252. The floor of
    // 40 keeps a little of the name when a translated label takes nearly all of it.
    const int nameWidth = std::max(40, filePanelTextWidth - metrics.horizontalAdvance(label));
    const QString name = file ? fileNameLine(file->name, metrics, nameWidth) : QString();
    // Both texts are escaped, so a name with < or & in it shows as typed. All four values go into
    // one arg() call, because in chained calls a "%3" inside a file name would be taken for a
    // placeholder.
    fileName_->setText(QStringLiteral("<span style=\"color:%1\">%2</span><span style=\"color:%3\">%4</span>")
                           .arg(qColor("grey70").name(), label.toHtmlEscaped(), qColor("white").name(),
                                name.toHtmlEscaped()));
}

}  // namespace tessaloom
