/*
 * Builds the form for choosing where and with which model a generation runs, and starts it. The
 * pickers write their choices into the view's fields through fieldBinding, and refresh works out
 * from the fields which sections, buttons and notes show. Continue sets isLoading_, which locks
 * the form, and calls the local or cloud action with the chosen values; stopLoading unlocks the
 * form with the choices kept. The large-file note slides in and out in a slot of its own, driven
 * by largeFileNoteSlide_.
 */
#include "Modules/GenerateCaptions/UI/GenerateCaptionsSetupView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/SpringCurve.h"
#include "Code/Common/UI/CustomPicker.h"
#include "Code/Common/UI/CustomRadioButtonPicker.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/HintView.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/GenerateCaptions/UI/GenerationProgressViews.h"
#include "Modules/GenerateCaptions/UI/GenerationTypeHintView.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::GenerateCaptions;
using AccessibilityIds::setAccessiblityId;

namespace {

QString setupText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

QLabel* setupLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor("white"));
    label->setPalette(palette);
    return label;
}

HintInfo modelHint(const char* title, const char* description) {
    HintInfo info;
    info.title = platform::Localizer::localized(title);
    info.description = platform::Localizer::localized(description);
    info.width = 490;
    return info;
}

// A binding onto one of the view's own fields, for the kit's pickers.
template <class T>
unaflow::Binding<T> fieldBinding(T* field, std::function<void()> changed = {}) {
    // The binding holds a bare pointer, so the field has to outlive any read or write through it.
    // The value is stored before changed runs, so refresh sees the new choice.
    return unaflow::Binding<T>([field] { return *field; },
                               [field, changed](const T& value) {
                                   *field = value;
                                   if (changed) changed();
                               });
}

}  // namespace

// The section becomes the content's parent and so its owner; content must not be null. The content
// is kept at the left instead of stretching across the form.
QWidget* makeGenSectionView(const QString& title, const std::optional<HintInfo>& hint, QWidget* content,
                            QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(setupLabel(title, Font::subheadline(), section));
    if (hint) row->addWidget(new HintView(*hint, {}, section));
    row->addStretch(1);
    column->addLayout(row);
    content->setParent(section);
    column->addWidget(content, 0, Qt::AlignLeft);
    return section;
}

// The hint gets a function that makes its content, where makeGenSectionView passes on a HintInfo.
// Only the title row is made here; the caller adds the picker below it.
QWidget* makeGenSectionTitleView(const QString& title, std::function<QWidget*()> hintContent, QWidget* parent) {
    auto* rowWidget = new QWidget(parent);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(setupLabel(title, Font::subheadline(), rowWidget));
    auto* hint = new HintView(std::move(hintContent), rowWidget);
    hint->setObjectName(QStringLiteral("generationTypeHintButton"));
    row->addWidget(hint);
    row->addStretch(1);
    return rowWidget;
}

GenerateCaptionsSetupView::GenerateCaptionsSetupView(unaflow::Binding<std::optional<AudioFile>> selectedFile,
                                                     bool isLargeFile, WhisperAction generateWhisperAction,
                                                     AssemblyAction generateAssemblyAction, QWidget* parent)
    : QWidget(parent),
      selectedFile_(std::move(selectedFile)),
      isLargeFile_(isLargeFile),
      generateWhisperAction_(std::move(generateWhisperAction)),
      generateAssemblyAction_(std::move(generateAssemblyAction)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    form_ = new QWidget(this);
    outer->addWidget(form_);

    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(24);
    column->addWidget(makeGenerateCaptionsTitleRow(form_));

    // Only this picker has a change callback, because its value decides which sections show. The
    // model and language choices are just stored, and read when Continue is pressed.
    auto* processing = new CustomRadioButtonPicker<ProccesingType>(
        fieldBinding(&processing_, [this] { refresh(); }), {ProccesingType::local, ProccesingType::cloud});
    setAccessiblityId(*processing, GenerateCaptions::processingTypePicker);
    processingSection_ = new QWidget(form_);
    auto* processingColumn = new QVBoxLayout(processingSection_);
    processingColumn->setContentsMargins(0, 0, 0, 0);
    processingColumn->setSpacing(8);
    processingColumn->addWidget(makeGenSectionTitleView(setupText("generate_captions_choose_type"),
                                                        [] { return new GenerationTypeHintView; }, processingSection_));
    processing->setParent(processingSection_);
    processingColumn->addWidget(processing, 0, Qt::AlignLeft);
    column->addWidget(processingSection_);

    auto* whisper = new CustomPicker<WhisperModelType>(whisperModelPickerItems(), fieldBinding(&whisperModel_));
    setAccessiblityId(*whisper, GenerateCaptions::whisperModelPicker);
    localSection_ = makeGenSectionView(setupText("generate_captions_choose_model"),
                                       modelHint("local_model_hint_title", "local_model_hint_description"), whisper, form_);
    column->addWidget(localSection_);

    // The two cloud sections share one parent, so refresh can swap them for localSection_ as a
    // whole.
    cloudSections_ = new QWidget(form_);
    auto* cloudColumn = new QVBoxLayout(cloudSections_);
    cloudColumn->setContentsMargins(0, 0, 0, 0);
    cloudColumn->setSpacing(24);
    auto* cloudModel = new CustomPicker<CloudModelType>(cloudModelPickerItems(), fieldBinding(&cloudModel_));
    setAccessiblityId(*cloudModel, GenerateCaptions::cloudModelPicker);
    cloudColumn->addWidget(makeGenSectionView(setupText("generate_captions_choose_model"),
                                              modelHint("remote_model_hint_title", "remote_model_hint_description"),
                                              cloudModel, cloudSections_));
    auto* language = new CustomPicker<ModelLanguageType>(modelLanguagePickerItems(), fieldBinding(&language_));
    setAccessiblityId(*language, GenerateCaptions::languagePicker);
    cloudColumn->addWidget(
        makeGenSectionView(setupText("generate_captions_choose_language"), std::nullopt, language, cloudSections_));
    column->addWidget(cloudSections_);
    column->addStretch(1);

    // The slot is in the layout and the note is not: the note is placed by hand at full height,
    // and the slot's fixed height, starting at 0, cuts off what is not yet to be seen.
    largeFileNoteSlot_ = new QWidget(form_);
    largeFileNoteSlot_->setFixedHeight(0);
    largeFileNoteSlot_->hide();
    largeFileNote_ = setupLabel(setupText("generate_captions_setup_view_large_file_label"), Font::callout(),
                                largeFileNoteSlot_);
    largeFileNote_->setWordWrap(true);
    setAccessiblityId(*largeFileNote_, GenerateCaptions::largeFileNote);
    column->addWidget(largeFileNoteSlot_);
    largeFileNoteSlide_ = new QVariantAnimation(this);
    largeFileNoteSlide_->setObjectName(QStringLiteral("largeFileNoteSlide"));
    largeFileNoteSlide_->setStartValue(0.0);
    largeFileNoteSlide_->setEndValue(1.0);
    // The curve's duration is turned from seconds into milliseconds. The animation itself runs
    // evenly between 0 and 1, and the curve turns that into the shown part of the note.
    largeFileNoteSlide_->setDuration(static_cast<int>(std::lround(SpringCurve{0.5}.duration() * 1000)));
    connect(largeFileNoteSlide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { placeLargeFileNote(SpringCurve{0.5}.value(value.toDouble())); });
    // Sets the exact end, whatever the curve gave last. The slot is hidden only after sliding out,
    // and it has to be, since a visible slot of height 0 would still take the column's spacing of
    // 24.
    connect(largeFileNoteSlide_, &QVariantAnimation::finished, this, [this] {
        placeLargeFileNote(largeFileNoteShown_ ? 1.0 : 0.0);
        if (!largeFileNoteShown_) largeFileNoteSlot_->hide();
    });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    continue_ = new StyledButton(MainButtonStyle(true), setupText("common_continue"), form_);
    continue_->setFixedWidth(150);
    continue_->setAction([this] { continuePressed(); });
    setAccessiblityId(*continue_, GenerateCaptions::buttonForContinue);
    buttons->addWidget(continue_);
    // Cancel only writes "no file" through the binding; leaving the screen is up to the binding's
    // setter.
    cancel_ = makeGenerateCaptionsCancelButton([this] { selectedFile_.set(std::nullopt); }, form_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // Runs last, as it needs the sections, the note's slide and both buttons to exist.
    refresh();
}

void GenerateCaptionsSetupView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can wrap the note onto more or fewer lines, so its height is worked out again
    // for the part last shown.
    placeLargeFileNote(largeFileNoteFraction_);
}

// Shows the given part of the note: at 0.5, with a note 40 high, the slot is 20 high and the
// note's upper half is visible. The note keeps its full height throughout, so its text is not
// squeezed during the slide.
void GenerateCaptionsSetupView::placeLargeFileNote(double shown) {
    largeFileNoteFraction_ = shown;
    const int width = form_->contentsRect().width();
    const int height = largeFileNote_->heightForWidth(width);
    largeFileNoteSlot_->setFixedHeight(static_cast<int>(std::lround(shown * height)));
    largeFileNote_->setGeometry(0, 0, width, height);
}

void GenerateCaptionsSetupView::setIsLargeFile(bool isLargeFile) {
    isLargeFile_ = isLargeFile;
    refresh();
}

void GenerateCaptionsSetupView::stopLoading() {
    if (!isLoading_) return;
    isLoading_ = false;
    refresh();
}

void GenerateCaptionsSetupView::continuePressed() {
    if (isLoading_) return;
    const std::optional<AudioFile> file = selectedFile_.get();
    // Leaves before isLoading_ is set, so a press without a file does not lock the form.
    if (!file) return;
    // Set before the action is called: if the call itself leads to stopLoading, the flag must
    // already be up to be lowered, and setting it afterwards would lock the form again.
    isLoading_ = true;
    refresh();
    // The start may replace this view (the stage changes), so nothing of it is touched afterwards.
    if (processing_ == ProccesingType::local) {
        if (generateWhisperAction_) generateWhisperAction_(whisperModel_, file->url);
    } else {
        if (generateAssemblyAction_) generateAssemblyAction_(language_, cloudModel_, file->url);
    }
}

// Derives what is shown from the fields, so it can follow any change to them; a call with nothing
// changed leaves the slide alone.
void GenerateCaptionsSetupView::refresh() {
    const std::optional<AudioFile> file = selectedFile_.get();
    processingSection_->setVisible(offersProcessingChoice(file));
    const bool local = processing_ == ProccesingType::local;
    localSection_->setVisible(local);
    cloudSections_->setVisible(!local);
    // The note needs all three: a local run, a large file and a start under way. A file size that
    // becomes known during loading still brings it in, through setIsLargeFile.
    const bool note = local && isLargeFile_ && isLoading_;
    if (note != largeFileNoteShown_) {
        largeFileNoteShown_ = note;
        if (note) largeFileNoteSlot_->show();
        // A note leaving half way in turns back from where it is.
        largeFileNoteSlide_->setDirection(note ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        // A running slide only turns round; start() is for one at rest, which begins at 0 going
        // forward and at 1 going backward.
        if (largeFileNoteSlide_->state() != QAbstractAnimation::Running) largeFileNoteSlide_->start();
    }
    continue_->setButtonStyle(MainButtonStyle(true, isLoading_));
    cancel_->setVisible(!isLoading_);
    // Disabling form_ disables everything inside it, so no choice can change after the action has
    // been given its values.
    form_->setEnabled(!isLoading_);
}

}  // namespace tessaloom
