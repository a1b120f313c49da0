/*
 * Builds the widgets account screens are assembled from: text is looked up by key, put into styled
 * labels and buttons, and parented into small container widgets. The functions hand back raw
 * pointers, singly or in a small struct, while Qt's parent chain owns the widgets behind them.
 * header and questionRow both go through localizedText and centredLabel, then turn wrapping off
 * where a single line is wanted.
 */
#include "Modules/AccountKit/UI/AccountScreenParts.h"

#include <optional>
#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"

namespace tessaloom::accountscreen {

QString localizedText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

QLabel* centredLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Starts from the label's own palette, so only the text colour changes and the other roles
    // stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void fillBackground(QWidget& screen) {
    // A plain child widget does not paint its Window colour by itself; without this flag the
    // palette set below would not show.
    screen.setAutoFillBackground(true);
    QPalette background = screen.palette();
    background.setColor(QPalette::Window, qColor("tlBackground"));
    screen.setPalette(background);
}

// Both closures hold `text` by reference, so the string must outlive the binding and each copy of
// it.
unaflow::Binding<std::string> localText(std::string& text) {
    return unaflow::Binding<std::string>([&text] { return text; }, [&text](const std::string& value) { text = value; });
}

// Searches all descendants by object name; null when the field holds no line edit of that name.
QLineEdit* inputOf(QWidget& field) { return field.findChild<QLineEdit*>(QStringLiteral("authTextFieldInput")); }

Header header(QWidget* parent, const char* titleKey, const char* descriptionKey, int descriptionWidth,
              std::function<void()> close) {
    Header made;
    made.widget = new QWidget(parent);
    auto* column = new QVBoxLayout(made.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* topRow = new QWidget(made.widget);
    auto* topGrid = new QGridLayout(topRow);
    topGrid->setContentsMargins(20, 0, 0, 30);
    made.close = new CloseButton(std::move(close), topRow);
    topGrid->addWidget(made.close, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* logo = new QLabel(topRow);
    logo->setObjectName(QStringLiteral("accountScreenLogo"));
    logo->setPixmap(AssetCatalog::pixmap("imgLogo", {}, std::nullopt, made.widget->devicePixelRatioF()));
    // Same grid cell as the close button: the two overlap instead of sharing the width, so the
    // button's size does not push the logo sideways.
    topGrid->addWidget(logo, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(topRow);
    made.title = centredLabel(localizedText(titleKey), Font::title1(), Qt::white, made.widget);
    // centredLabel turned wrapping on; the title stays on one line.
    made.title->setWordWrap(false);
    column->addWidget(made.title);
    made.description = centredLabel(localizedText(descriptionKey), Font::headline(), qColor("grey70"), made.widget);
    made.description->setFixedWidth(descriptionWidth);
    // Nested layouts size a wrapped label from its one-line hint; it needs the height of its lines.
    made.description->setMinimumHeight(made.description->heightForWidth(descriptionWidth));
    column->addWidget(made.description, 0, Qt::AlignHCenter);
    return made;
}

Column fieldsColumn(QWidget* parent, int width, int spacing) {
    Column made;
    made.widget = new QWidget(parent);
    made.widget->setFixedWidth(width);
    made.layout = new QVBoxLayout(made.widget);
    made.layout->setContentsMargins(0, 0, 0, 0);
    made.layout->setSpacing(spacing);
    return made;
}

StyledButton* questionRow(QVBoxLayout* column, QWidget* parent, const char* questionKey, const char* buttonKey,
                          std::function<void()> action) {
    auto* footer = new QWidget(parent);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // This stretch and the equal one after the button split the spare width, which keeps question
    // and button together in the middle.
    row->addStretch(1);
    auto* question = centredLabel(localizedText(questionKey), Font::subheadline(), Qt::white, footer);
    question->setWordWrap(false);
    row->addWidget(question);
    auto* button = new StyledButton(PlainButtonStyle(true), localizedText(buttonKey), footer);
    button->setAction(std::move(action));
    row->addWidget(button);
    row->addStretch(1);
    column->addWidget(footer);
    return button;
}

}  // namespace tessaloom::accountscreen
