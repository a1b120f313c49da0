#pragma once

#include <string>

#include <QTextBrowser>

#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// A block of text, not editable, with its web addresses turned into links (http and https links
// open in the browser; nothing else opens). The text is read from the binding once, when the view
// is made: a later change of the bound value is not shown. Source Sans Pro Regular 16 in grey70 on
// no background.
class TextView : public QTextBrowser {
public:
    explicit TextView(unaflow::Binding<std::string> text, QWidget* parent = nullptr);

    // The text as HTML with its addresses as links ("https://…", "http://…", "www.…").
    static QString linkified(const QString& text);

private:
    unaflow::Binding<std::string> text_;
};

}  // namespace tessaloom
