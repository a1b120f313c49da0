#pragma once

#include <functional>
#include <string>

#include <QColor>
#include <QFont>
#include <QString>

#include "UnaflowCore/store/Binding.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace tessaloom {

class CloseButton;
class StyledButton;

// The pieces the account screens (sign-up, password reset) share with the sign-in screen's look:
// the dark background, the header with the close button and the logo over one row, the title and its
// description, and the texts a screen keeps to itself until a valid submit.
namespace accountscreen {

QString localizedText(const char* key);

// A wrapped, centred label in the given font and colour.
QLabel* centredLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent);

// Fills the widget with "tlBackground".
void fillBackground(QWidget& screen);

// A binding to one of the screen's own texts: what the user types stays there until a valid submit.
unaflow::Binding<std::string> localText(std::string& text);

// The line edit inside an AuthTextField.
QLineEdit* inputOf(QWidget& field);

struct Header {
    QWidget* widget = nullptr;
    CloseButton* close = nullptr;
    QLabel* title = nullptr;
    QLabel* description = nullptr;
};

// The close button at the leading edge with the logo centred over the same row (30 below it), then
// the title (title1, white, one line) and the description (headline, grey70, wrapped to
// `descriptionWidth`). The caller names the close button and the title.
Header header(QWidget* parent, const char* titleKey, const char* descriptionKey, int descriptionWidth,
              std::function<void()> close);

// The column of the fields and the main button: exactly `width` wide, `spacing` between items.
struct Column {
    QWidget* widget = nullptr;
    QVBoxLayout* layout = nullptr;
};
Column fieldsColumn(QWidget* parent, int width, int spacing);

// A centred row of the question (subheadline, white) and, 5 to its right, a plain button that runs
// `action`. Returns the button, for its identifier.
StyledButton* questionRow(QVBoxLayout* column, QWidget* parent, const char* questionKey, const char* buttonKey,
                          std::function<void()> action);

}  // namespace accountscreen
}  // namespace tessaloom
