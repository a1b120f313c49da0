#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace tessaloom {

// The licence notices of the components the application ships, as one scrolling column of plain text:
// the scroll view 50 points below the top and 50 from the leading edge, 50 points of room above the
// first notice and below the last, every notice in full, what is compiled in (the fonts first) before
// the Debian packages, wrapped (long addresses break anywhere rather than scroll sideways), neither
// selectable nor editable. Each notice stands under its heading (what it covers, in the headline face,
// white), its text at body size in grey90; a blank line parts two notices.
//
// The column is one plain-text view rather than a label per notice: the notices run to megabytes,
// which a plain-text view lays out lazily as it scrolls.
class LicensesComponent final : public QWidget {
public:
    struct Props {
        friend bool operator==(const Props&, const Props&) = default;
    };

    static constexpr int margin = 50;

    LicensesComponent();

    void setProps(const Props&) {}

    QPlainTextEdit* text() const { return text_; }

private:
    QPlainTextEdit* text_;
};

}  // namespace tessaloom
