#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QStringList>
#include <QWidget>

#include "Code/Common/Models/Axis.h"
#include "Modules/Captions/Core/Position.h"
#include "Modules/Captions/Core/TextStyle.h"
#include "UnaflowCore/store/Binding.h"

class QAbstractButton;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QPushButton;
class QVariantAnimation;

namespace tessaloom {

class FontPreviewMenu;
class SteppableNumericInput;
class TextPreferencesNumericRow;

// The typography and placement of the captions: a column of rows 12 apart, 24 in from the left and
// right: the header with "reset all", then size, font (family and style menus), alignment, line
// spacing, tracking, baseline and position. It calls only its props. Its own state: the counter
// whose every step rebuilds the three position inputs, and the names the two font menus fall back to
// after a try-out, which follow the form whenever a menu is shut. The position inputs always show the
// position the form holds: a change made elsewhere (the row's reset, a confirmed reset of the whole
// style, a vertical alignment) replaces the input it concerns, while the numbers an input sent itself
// and the store has not answered yet leave it alone. The line-spacing row is dimmed to 0.35 and
// disabled while multi-line titles are off. On screen, a new alignment fades its icon in and the old
// one out with the panels' spring (each button's animation: "alignmentFade").
// Parts: AccessibilityIds::TextPreferences.
class TextPreferencesComponent : public QWidget {
public:
    struct Props {
        unaflow::Binding<double> fontSize = unaflow::Binding<double>::constant(50);
        unaflow::Binding<std::string> fontFamily = unaflow::Binding<std::string>::constant("Helvetica");
        unaflow::Binding<std::string> fontWeight = unaflow::Binding<std::string>::constant("Regular");
        std::vector<std::string> availableFontWeights;
        unaflow::Binding<captions::TextStyle::TextAlignment> textAlignment =
            unaflow::Binding<captions::TextStyle::TextAlignment>::constant(captions::TextStyle::TextAlignment::center);
        unaflow::Binding<double> lineSpacing = unaflow::Binding<double>::constant(0);
        unaflow::Binding<double> tracking = unaflow::Binding<double>::constant(0);
        unaflow::Binding<double> baseline = unaflow::Binding<double>::constant(0);
        captions::Position position{};
        bool isMultilineEnabled = false;
        std::function<void(Axis, double)> updatePosition;
        std::function<void()> resetAllPreferences;

        // What the bindings read when the props were made; tells one set of props from the next.
        struct Values {
            double fontSize = 50;
            std::string fontFamily = "Helvetica";
            std::string fontWeight = "Regular";
            captions::TextStyle::TextAlignment textAlignment = captions::TextStyle::TextAlignment::center;
            double lineSpacing = 0;
            double tracking = 0;
            double baseline = 0;
            friend bool operator==(const Values&, const Values&) = default;
        } values;

        friend bool operator==(const Props& a, const Props& b) {
            return a.values == b.values && a.availableFontWeights == b.availableFontWeights && a.position == b.position &&
                   a.isMultilineEnabled == b.isMultilineEnabled;
        }
    };

    explicit TextPreferencesComponent(QWidget* parent = nullptr);

    void setProps(const Props& props);
    const Props& props() const { return props_; }

    // The families the family menu lists, in this order (the machine's, unless set).
    void setFamilies(const QStringList& families);
    int pixelsFieldUpdateCount() const { return pixelsFieldUpdateCount_; }
    FontPreviewMenu* familyMenu() const { return familyMenu_; }
    FontPreviewMenu* styleMenu() const { return styleMenu_; }

private:
    QWidget* makeHeader();
    QWidget* makeFontRow();
    QWidget* makeAlignmentRow();
    QWidget* makePositionRow();
    void rebuildPositionInputs();
    void placePositionInput(std::size_t index);
    void followFormPosition();
    void raiseUpdateCount();
    void showAlignment(bool animated);
    void showMultiline(bool animated);
    std::string localeName() const;

    Props props_;
    bool hasProps_ = false;
    int pixelsFieldUpdateCount_ = 0;
    int builtUpdateCount_ = -1;
    QStringList families_;
    // The form's style while no family is being tried out: what a try-out puts back.
    std::string styleBeforeTryOut_ = "Regular";

    TextPreferencesNumericRow* sizeRow_ = nullptr;
    TextPreferencesNumericRow* lineSpacingRow_ = nullptr;
    TextPreferencesNumericRow* trackingRow_ = nullptr;
    TextPreferencesNumericRow* baselineRow_ = nullptr;
    FontPreviewMenu* familyMenu_ = nullptr;
    FontPreviewMenu* styleMenu_ = nullptr;
    std::array<QAbstractButton*, 6> alignmentButtons_{};
    QGraphicsOpacityEffect* lineSpacingDimming_ = nullptr;
    QVariantAnimation* lineSpacingFade_ = nullptr;
    QHBoxLayout* positionInputs_ = nullptr;
    std::array<SteppableNumericInput*, 3> positionFields_{};
    // Per input, the numbers it reported that no props have brought back yet, oldest first.
    std::array<std::vector<double>, 3> sentPositions_{};
};

}  // namespace tessaloom
