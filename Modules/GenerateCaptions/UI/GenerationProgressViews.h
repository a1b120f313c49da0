#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "Code/Common/Captions/DownloadProgress.h"
#include "Modules/GenerateCaptions/GenerateCaptionsRules.h"
#include "Modules/GenerateCaptions/TimerViewModel.h"

class QLabel;
class QVBoxLayout;

namespace tessaloom {

class DownloadProgressView;
class GradientProgressView;

// Makes the tick source of each elapsed-time counter; empty means a one-second QTimer.
using TickSourceFactory = std::function<std::unique_ptr<TickSource>()>;

// A one-second QTimer on the GUI thread.
std::unique_ptr<TickSource> makeSecondTicks();

// The localised elapsed time, counting while it is on screen and keeping its count while hidden.
class TimerView : public QWidget {
public:
    explicit TimerView(const TickSourceFactory& ticks = {}, QWidget* parent = nullptr);
    TimerViewModel& viewModel() { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    TimerViewModel model_;
    QLabel* text_;
};

// The screen's title row, shared by the setup and every progress view.
QWidget* makeGenerateCaptionsTitleRow(QWidget* parent);
// The 150-wide Cancel in the secondary style's warning look, calling onCancel when pressed.
QWidget* makeGenerateCaptionsCancelButton(std::function<void()> onCancel, QWidget* parent);

// The four views share one layout: title row, the picture, the status text, then their own part.
class GenerationProgressView : public QWidget {
protected:
    GenerationProgressView(const QString& status, QWidget* parent);
    // Adds the view's own part under the status text, with `above` points of space over it.
    void addPart(QWidget* part, int above);
    void finish();
    QLabel* status_;

private:
    QVBoxLayout* column_;
};

class AudioProcessingView : public GenerationProgressView {
public:
    explicit AudioProcessingView(const TickSourceFactory& ticks = {}, QWidget* parent = nullptr);
};

class WhisperGeneratingView : public GenerationProgressView {
public:
    WhisperGeneratingView(double progress, std::function<void()> onCancel, const TickSourceFactory& ticks = {},
                          QWidget* parent = nullptr);
    void setProgress(double progress);

private:
    GradientProgressView* bar_;
};

class AssemblyGeneratingView : public GenerationProgressView {
public:
    explicit AssemblyGeneratingView(std::function<void()> onCancel, const TickSourceFactory& ticks = {},
                                    QWidget* parent = nullptr);
};

class DownloadStageProgressView : public GenerationProgressView {
public:
    using TitleSettings = DownloadStageTitle;
    DownloadStageProgressView(TitleSettings title, const DownloadProgress& progress, bool isEncoder,
                              std::function<void()> onCancel, QWidget* parent = nullptr);
    void setStage(TitleSettings title, const DownloadProgress& progress, bool isEncoder);

private:
    DownloadProgressView* download_;
};

}  // namespace tessaloom
