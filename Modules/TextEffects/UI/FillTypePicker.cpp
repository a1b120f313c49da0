/*
 * Builds a labelled pair of buttons, reports the type of the one pressed and paints whichever type
 * the owner says is selected. A press changes nothing on screen by itself: it calls the owner's
 * callback, and the highlight moves only when setProps brings a new selection. The constructor
 * ends by running setProps on default props, so both buttons are styled from the start.
 */
#include "Modules/TextEffects/UI/FillTypePicker.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/TextEffects/UI/EffectRowGrid.h"
#include "Modules/TextEffects/UI/TextEffectsNames.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {

// HexArgb writes the colour as #AARRGGBB, which Qt style sheets accept, so a translucent plate
// keeps its alpha.
QString fillSegmentStyle(bool selected) {
    return QStringLiteral("QPushButton { border: none; border-radius: 6px; padding: 6px 0; background: %1; color: %2; }")
        .arg(selected ? qColor("quaternary").name(QColor::HexArgb) : QStringLiteral("transparent"),
             qColor(selected ? "white" : "grey90").name(QColor::HexArgb));
}

}  // namespace

FillTypePicker::FillTypePicker(QWidget* parent) : QWidget(parent) {
    nameTextEffectsPart(*this, AccessibilityIds::TextEffects::fillTypePicker);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* label = makeEffectGridLabel(QString::fromStdString(platform::Localizer::localized("text_effects_color")), this);
    row->addWidget(label);

    auto* segments = new QWidget(this);
    segments->setFixedWidth(189);
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    // The reference captures serve only while the constructor runs. The click handler outlives it
    // and therefore holds the type by value.
    const auto makeSegment = [&](captions::FillType type, AccessibilityIds::TextEffects id) {
        auto* segment = new QPushButton(QString::fromUtf8(captions::rawValue(type).data(),
                                                          static_cast<qsizetype>(captions::rawValue(type).size())),
                                        segments);
        nameTextEffectsPart(*segment, id);
        segment->setFont(Font::caption1());
        segment->setCursor(Qt::PointingHandCursor);
        segment->setFocusPolicy(Qt::NoFocus);  // a plain button: no focus ring on the plate
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(segment, &QPushButton::clicked, this, [this, type] {
            // Calls a copy, because the callback may lead to setProps, which replaces
            // props_.onChange while it is still running.
            const auto onChange = props_.onChange;
            if (onChange) onChange(type);
        });
        segmentRow->addWidget(segment, 1);
        return segment;
    };
    colorSegment_ = makeSegment(captions::FillType::color, AccessibilityIds::TextEffects::fillTypeColorSegment);
    gradientSegment_ = makeSegment(captions::FillType::gradient, AccessibilityIds::TextEffects::fillTypeGradientSegment);
    row->addWidget(segments);
    row->addStretch(1);
    // Has to follow the creation of both segments, as setProps uses their pointers unchecked.
    setProps({});
}

void FillTypePicker::setProps(Props props) {
    props_ = std::move(props);
    // One comparison drives both buttons, so exactly one is highlighted; a type other than color
    // selects the gradient segment.
    const bool color = props_.selectedFillType == captions::FillType::color;
    colorSegment_->setStyleSheet(fillSegmentStyle(color));
    gradientSegment_->setStyleSheet(fillSegmentStyle(!color));
    // The style sheet does not depend on this property; it makes the selection readable from the
    // widget itself.
    colorSegment_->setProperty("selected", color);
    gradientSegment_->setProperty("selected", !color);
}

}  // namespace tessaloom
