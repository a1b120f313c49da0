/*
 * Builds the screens shown while a model downloads or a generation runs. A shared base constructor
 * stacks the title row, a picture and the status text in one column; each derived constructor then
 * adds its own parts below them with addPart and closes the column with finish. The spinner and
 * the elapsed-time counter are driven by show and hide events, so constructing a view starts
 * neither. Later changes go through setProgress and setStage, which update the existing widgets
 * instead of rebuilding the view.
 */
#include "Modules/GenerateCaptions/UI/GenerationProgressViews.h"

#include <optional>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/DownloadProgressView.h"
#include "Code/Common/CustomViews/UI/GradientProgressView.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::GenerateCaptions;
using AccessibilityIds::setAccessiblityId;

namespace {

QString progressText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// The colour goes in through the palette's WindowText role, which a QLabel uses for its text.
// palette() gives a read-only reference, so a copy is changed and set back.
QLabel* progressLabel(const QString& text, const QFont& font, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor(colour));
    label->setPalette(palette);
    return label;
}

// Holds its timer by value, so destroying the source also ends the ticks.
class QtSecondTicks : public TickSource {
public:
    void start(std::function<void()> onTick) override {
        // Drops the callback of an earlier start; without this, a second start would leave two
        // callbacks on each timeout and the count would run double.
        timer_.disconnect();
        timer_.setInterval(1000);
        // A coarse timer, Qt's default, may be off by about 5%, which is up to 50 ms on each of
        // these ticks.
        timer_.setTimerType(Qt::PreciseTimer);
        // Connected without a context object, so the callback lives until disconnect() or the
        // timer's end.
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
        timer_.start();
    }
    void stop() override {
        timer_.stop();
        timer_.disconnect();
    }

private:
    QTimer timer_;
};

// The platform's indeterminate spinner: an arc turning in a 30 × 30 frame.
class ProgressSpinner : public QWidget {
public:
    explicit ProgressSpinner(QWidget* parent) : QWidget(parent) {
        setFixedSize(30, 30);
        turn_.setInterval(40);
        QObject::connect(&turn_, &QTimer::timeout, this, [this] {
            // 12 degrees every 40 ms takes 30 steps for a full turn, so one turn lasts 1.2
            // seconds. The modulo keeps the angle between 0 and 348.
            angle_ = (angle_ + 12) % 360;
            update();
        });
    }

protected:
    // The timer runs only between show and hide, so a hidden spinner causes no repaints.
    void showEvent(QShowEvent*) override { turn_.start(); }
    void hideEvent(QHideEvent*) override { turn_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(qColor("grey70"), 3, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // drawArc counts in sixteenths of a degree and anticlockwise, so the minus sign turns the
        // arc clockwise, and 270 * 16 leaves a quarter of the circle open. The 3-wide pen reaches
        // 1.5 beyond the 24-wide rectangle, from 1.5 to 28.5, which stays within the 30 × 30
        // frame.
        painter.drawArc(QRectF(3, 3, 24, 24), -angle_ * 16, 270 * 16);
    }

private:
    QTimer turn_;
    int angle_ = 0;
};

}  // namespace

std::unique_ptr<TickSource> makeSecondTicks() { return std::make_unique<QtSecondTicks>(); }

TimerView::TimerView(const TickSourceFactory& ticks, QWidget* parent)
    : QWidget(parent), model_(ticks ? ticks() : makeSecondTicks()) {
    text_ = progressLabel({}, Font::headline(), "grey70", this);
    text_->setAlignment(Qt::AlignCenter);
    setAccessiblityId(*text_, GenerateCaptions::elapsedTimeText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    model_.setOnChange([this] { refresh(); });
    // The label was created empty, so the starting value is written here instead of waiting for
    // the model's first change.
    refresh();
}

void TimerView::refresh() { text_->setText(QString::fromStdString(elapsedTimeLine(model_.timeElapsed()))); }

void TimerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Counting begins here rather than in the constructor, so time before the view appears isn't
    // counted.
    model_.startTimer();
}

void TimerView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.stopTimer();
}

QWidget* makeGenerateCaptionsTitleRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(progressLabel(progressText("generate_captions_title"), Font::title1(), "grey90", row));
    // Takes up the spare width, which keeps the title at the left edge.
    layout->addStretch(1);
    return row;
}

QWidget* makeGenerateCaptionsCancelButton(std::function<void()> onCancel, QWidget* parent) {
    auto* button = new StyledButton(SecondaryButtonStyle(true, false, true), progressText("common_cancel"), parent);
    button->setFixedWidth(150);
    button->setAction(std::move(onCancel));
    setAccessiblityId(*button, GenerateCaptions::buttonForCancel);
    return button;
}

// Leaves the column open: the derived constructor must add its parts and then call finish().
// Without that second stretch, the one above the picture would push everything to the bottom.
GenerationProgressView::GenerationProgressView(const QString& status, QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // With no automatic spacing, the gaps are exactly those given by addSpacing and by addPart's
    // `above`.
    column_->setSpacing(0);
    column_->addWidget(makeGenerateCaptionsTitleRow(this));
    column_->addStretch(1);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("progressPicture"));
    // A template in grey: nothing on screen looks finished while the work still runs.
    picture->setPixmap(AssetCatalog::pixmap("imgSuccessCode", QSize(128, 113), qColor("grey50")));
    picture->setFixedSize(128, 113);
    picture->setAlignment(Qt::AlignCenter);
    column_->addWidget(picture, 0, Qt::AlignHCenter);
    column_->addSpacing(24);

    status_ = progressLabel(status, Font::title2(), "white", this);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    setAccessiblityId(*status_, GenerateCaptions::statusText);
    column_->addWidget(status_);
    column_->addSpacing(20);
}

// Parts appear in the order of the calls. A first part can pass 0, since the status text already
// has 20 of space below it.
void GenerationProgressView::addPart(QWidget* part, int above) {
    if (above > 0) column_->addSpacing(above);
    column_->addWidget(part, 0, Qt::AlignHCenter);
}

// Balances the stretch under the title row, which centres the content in the remaining height. A
// part added after this would land below the stretch, at the bottom edge.
void GenerationProgressView::finish() { column_->addStretch(1); }

// The only one of these views without a Cancel button.
AudioProcessingView::AudioProcessingView(const TickSourceFactory& ticks, QWidget* parent)
    : GenerationProgressView(progressText("generate_captions_processing_audio"), parent) {
    auto* spinner = new ProgressSpinner(this);
    setAccessiblityId(*spinner, GenerateCaptions::spinner);
    addPart(spinner, 0);
    addPart(new TimerView(ticks, this), 16);
    finish();
}

WhisperGeneratingView::WhisperGeneratingView(double progress, std::function<void()> onCancel,
                                             const TickSourceFactory& ticks, QWidget* parent)
    : GenerationProgressView(progressText("generate_captions_generating"), parent),
      bar_(new GradientProgressView(progress, this)) {
    // addPart centres its widget instead of filling the column's width, so the bar needs a width
    // of its own.
    bar_->setFixedWidth(300);
    setAccessiblityId(*bar_, GenerateCaptions::progressBar);
    addPart(bar_, 0);
    addPart(makeGenerateCaptionsCancelButton(std::move(onCancel), this), 14);
    addPart(new TimerView(ticks, this), 12);
    finish();
}

void WhisperGeneratingView::setProgress(double progress) { bar_->setProgress(progress); }

AssemblyGeneratingView::AssemblyGeneratingView(std::function<void()> onCancel, const TickSourceFactory& ticks,
                                               QWidget* parent)
    : GenerationProgressView(progressText("generate_captions_generating"), parent) {
    auto* spinner = new ProgressSpinner(this);
    setAccessiblityId(*spinner, GenerateCaptions::spinner);
    addPart(spinner, 0);
    addPart(makeGenerateCaptionsCancelButton(std::move(onCancel), this), 16);
    addPart(new TimerView(ticks, this), 12);
    finish();
}

// Has no elapsed-time counter, so it takes no tick source.
DownloadStageProgressView::DownloadStageProgressView(TitleSettings title, const DownloadProgress& progress,
                                                     bool isEncoder, std::function<void()> onCancel, QWidget* parent)
    : GenerationProgressView(QString::fromStdString(downloadStageTitleText(title, isEncoder)), parent),
      download_(new DownloadProgressView(progress, this)) {
    setAccessiblityId(*download_, GenerateCaptions::downloadProgress);
    addPart(download_, 0);
    addPart(makeGenerateCaptionsCancelButton(std::move(onCancel), this), 14);
    finish();
}

// Title and progress change together, so the status text and the download part describe the same
// stage. The title comes from the same function as in the constructor.
void DownloadStageProgressView::setStage(TitleSettings title, const DownloadProgress& progress, bool isEncoder) {
    status_->setText(QString::fromStdString(downloadStageTitleText(title, isEncoder)));
    download_->setProgress(progress);
}

}  // namespace tessaloom
