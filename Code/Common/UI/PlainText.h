#pragma once

#include <QString>

namespace tessaloom {

// Text from the backend, a file or the user, given to a tool tip. Qt shows a tip that looks like
// markup as markup (bold, pictures, links); such a text is handed over escaped, as one paragraph,
// so it shows as typed. Labels take such text with setTextFormat(Qt::PlainText) instead.
QString plainToolTip(const QString& text);

}  // namespace tessaloom
