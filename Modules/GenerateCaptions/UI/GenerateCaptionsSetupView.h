#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QWidget>

#include "Code/Common/Captions/CloudModelType.h"
#include "Code/Common/Captions/ModelLanguageType.h"
#include "Code/Common/Captions/WhisperModelType.h"
#include "Code/Common/UIKit/HintInfo.h"
#include "Modules/GenerateCaptions/GenerateCaptionsRules.h"
#include "Modules/SelectFile/AudioFile.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace tessaloom {

class StyledButton;

// The choices before a generation: on this machine or in the cloud, the model (and for the cloud
// the language), then Continue or Cancel. The choices are the view's own and start from their
// defaults (on this machine, small, regular, English) every time the view is built.
class GenerateCaptionsSetupView : public QWidget {
public:
    using ProccesingType = tessaloom::ProccesingType;
    using WhisperAction = std::function<void(WhisperModelType, const std::filesystem::path&)>;
    using AssemblyAction = std::function<void(ModelLanguageType, CloudModelType, const std::filesystem::path&)>;

    GenerateCaptionsSetupView(unaflow::Binding<std::optional<AudioFile>> selectedFile, bool isLargeFile,
                              WhisperAction generateWhisperAction, AssemblyAction generateAssemblyAction,
                              QWidget* parent = nullptr);

    ProccesingType selectedProccesingModel() const { return processing_; }
    WhisperModelType selectedWhisperModelType() const { return whisperModel_; }
    CloudModelType selectedCloudModelType() const { return cloudModel_; }
    ModelLanguageType selectedCloudLanguage() const { return language_; }
    bool isLoading() const { return isLoading_; }

    // Another report of the same file (its size may have arrived); the choices stay.
    void setIsLargeFile(bool isLargeFile);
    // The start failed before the stage left `none`: the form is usable again, the file still chosen.
    void stopLoading();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void continuePressed();
    void refresh();
    // Lays the large-file note out `shown` (0 to 1) of the way in: its slot grows from nothing to
    // the note's height, and the note rises with the slot's top edge from behind the buttons.
    void placeLargeFileNote(double shown);

    unaflow::Binding<std::optional<AudioFile>> selectedFile_;
    bool isLargeFile_;
    WhisperAction generateWhisperAction_;
    AssemblyAction generateAssemblyAction_;

    WhisperModelType whisperModel_ = WhisperModelType::small;
    CloudModelType cloudModel_ = CloudModelType::regular;
    ModelLanguageType language_ = ModelLanguageType::en;
    bool isLoading_ = false;
    ProccesingType processing_ = ProccesingType::local;

    QWidget* form_;
    QWidget* processingSection_;
    QWidget* localSection_;
    QWidget* cloudSections_;
    QWidget* largeFileNoteSlot_;
    QLabel* largeFileNote_;
    // Runs 0 to 1 (or back) when the note comes or goes, eased by the spring of the action area.
    QVariantAnimation* largeFileNoteSlide_;
    bool largeFileNoteShown_ = false;
    double largeFileNoteFraction_ = 0.0;
    StyledButton* continue_;
    QWidget* cancel_;
};

// A choice's heading (white, bold) with an information button when a hint is given, over its control.
QWidget* makeGenSectionView(const QString& title, const std::optional<HintInfo>& hint, QWidget* content,
                            QWidget* parent);
// A heading with an information button whose sheet shows what `hintContent` builds.
QWidget* makeGenSectionTitleView(const QString& title, std::function<QWidget*()> hintContent, QWidget* parent);

}  // namespace tessaloom
