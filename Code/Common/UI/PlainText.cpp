#include "Code/Common/UI/PlainText.h"

#include <QTextDocument>

namespace tessaloom {

QString plainToolTip(const QString& text) {
    // Text that does not look like markup is shown as it is: left alone, it keeps its exact form.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

}  // namespace tessaloom
